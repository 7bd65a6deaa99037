// The headless runner's command line: flags registered with their help text and a handler, parsed in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

class HeadlessArgs {
  public:
    // Gets the flag's value ("" for a flag without one); returns false with a reason to refuse it.
    using Handler = std::function<bool(const std::string &value, std::string &error)>;

    // `valueName` empty: a plain switch; otherwise the flag takes one value (`--flag VALUE` or `--flag=VALUE`).
    void add(const std::string &flag, const std::string &valueName, const std::string &help, Handler handler);
    // Runs each flag's handler in command-line order; false with one line in `error` on the first problem.
    bool parse(int argc, const char *const *argv, std::string &error) const;
    std::string usage(const std::string &program) const;

  private:
    struct Flag {
        std::string name;
        std::string valueName;
        std::string help;
        Handler handler;
    };
    const Flag *find(const std::string &name) const;
    std::vector<Flag> flags;
};
