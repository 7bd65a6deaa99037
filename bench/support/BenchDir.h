// A scratch folder for one benchmark run: made under the system's temporary folder, deleted with everything in
// it when the run ends; and clearing the save a run left in it. Header-only, since each benchmark file is a program of
// its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

class BenchDir {
  public:
    // The folder is named `prefix` and six random characters.
    explicit BenchDir(const std::string &prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir &) = delete;
    BenchDir &operator=(const BenchDir &) = delete;

    const std::filesystem::path &path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Deletes the save.db in `folder` with its journals, so the next start there finds no save.
inline void removeSave(const std::filesystem::path &folder) {
    for (const char *file : {"save.db", "save.db-wal", "save.db-shm", "save.db-journal"})
        std::filesystem::remove(folder / file);
}

} // namespace bench_support
