// A fresh temporary directory for one test; deleted with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The directory as the writable-directory setting wants it: ending with "/".
    std::string dir() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

} // namespace testing_support
