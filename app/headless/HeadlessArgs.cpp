// Parsing of the headless runner's flags.
#include "HeadlessArgs.h"

// Turns a command line into handler calls. Both forms of add() append to one list, and parse()
// looks each argument up there by name, collects the values that flag wants and calls its handler
// before reading on. A flag has either a single-value handler or a list handler, and the one that
// is set decides how parse() reads it. Handlers that ran before a bad argument are not undone.
void HeadlessArgs::add(const std::string &flag, const std::string &valueName, const std::string &help,
                       Handler handler) {
    flags.push_back(Flag{flag, valueName, help, std::move(handler), {}, {}, nullptr});
}

void HeadlessArgs::add(const std::string &flag, const std::vector<std::string> &required,
                       const std::vector<std::string> &optional, const std::string &help, ListHandler handler) {
    // The help text's value part is built from the names: NAME required and SECONDS optional give
    // "NAME [SECONDS]".
    std::string valueName;
    for (const std::string &r : required)
        valueName += (valueName.empty() ? "" : " ") + r;
    for (const std::string &o : optional)
        valueName += (valueName.empty() ? "[" : " [") + o + "]";
    Flag f{flag, valueName, help, nullptr, required, optional, std::move(handler)};
    flags.push_back(std::move(f));
}

// The first match wins, so a second flag added under the same name is never reached. The pointer
// is into the vector and holds only until the next add().
const HeadlessArgs::Flag *HeadlessArgs::find(const std::string &name) const {
    for (const Flag &f : flags)
        if (f.name == name) return &f;
    return nullptr;
}

bool HeadlessArgs::parse(int argc, const char *const *argv, std::string &error) const {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        const size_t eq = arg.find('=');
        // The split is at the first '=', so the value may contain more of them: "--tap=a=b" gives
        // "a=b".
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Flag *flag = find(arg);
        if (!flag) {
            error = "unknown argument " + arg + " (try --help)";
            return false;
        }
        if (flag->listHandler) {
            if (inlineValue) {
                error = arg + " takes its values as separate arguments (" + flag->valueName + ")";
                return false;
            }
            std::vector<std::string> values;
            for (const std::string &name : flag->required) {
                // Only the exact name of a registered flag counts as a missing value here, so a
                // negative number such as -5 is accepted.
                if (i + 1 >= argc || find(argv[i + 1])) {
                    error = arg + " needs " + flag->valueName + " (" + name + " is missing)";
                    return false;
                }
                values.push_back(argv[++i]);
            }
            for (std::size_t o = 0; o < flag->optional.size(); ++o) {
                // Stopping leaves i on the last value taken, so the outer loop reads the next flag
                // as usual.
                if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) break;
                values.push_back(argv[++i]);
            }
            std::string reason;
            if (!flag->listHandler(values, reason)) {
                std::string given;
                for (const std::string &v : values)
                    given += " " + v;
                error = arg + ": " + (reason.empty() ? "bad values" + given : reason);
                return false;
            }
            continue;
        }
        if (flag->valueName.empty()) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
        } else if (!inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value (" + flag->valueName + ")";
                return false;
            }
            value = argv[++i];
        }
        std::string reason;
        if (!flag->handler(value, reason)) {
            error = arg + ": " + (reason.empty() ? "bad value " + value : reason);
            return false;
        }
    }
    return true;
}

std::string HeadlessArgs::usage(const std::string &program) const {
    std::string text = "usage: " + program + " [options]\n";
    for (const Flag &f : flags) {
        std::string left = "  " + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
        // Help starts in column 28: "  --seed S" is 10 characters and gets 18 spaces, while a
        // longer left part gets just two.
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left += "  ";
        text += left + f.help + "\n";
    }
    return text;
}
