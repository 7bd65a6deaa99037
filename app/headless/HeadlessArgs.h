// The headless runner's command line: flags registered with their help text and a handler, parsed in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

class HeadlessArgs {
  public:
    // Gets the flag's value ("" for a flag without one); returns false with a reason to refuse it.
    using Handler = std::function<bool(const std::string &value, std::string &error)>;

    // Gets the flag's values: every required one, then the optional ones that were given.
    using ListHandler = std::function<bool(const std::vector<std::string> &values, std::string &error)>;

    // `valueName` empty: a plain switch; otherwise the flag takes one value (`--flag VALUE` or `--flag=VALUE`).
    void add(const std::string &flag, const std::string &valueName, const std::string &help, Handler handler);
    // A flag with several values (`--drag X1 Y1 X2 Y2 [SECONDS]`): the required ones always follow it; each
    // optional one is taken when the next argument does not start with "--".
    void add(const std::string &flag, const std::vector<std::string> &required,
             const std::vector<std::string> &optional, const std::string &help, ListHandler handler);
    // Runs each flag's handler in command-line order; false with one line in `error` on the first problem.
    bool parse(int argc, const char *const *argv, std::string &error) const;
    std::string usage(const std::string &program) const;

  private:
    struct Flag {
        std::string name;
        std::string valueName;
        std::string help;
        Handler handler;
        std::vector<std::string> required, optional;
        ListHandler listHandler;
    };
    const Flag *find(const std::string &name) const;
    std::vector<Flag> flags;
};
