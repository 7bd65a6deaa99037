// Parsing of the headless runner's flags.
#include "HeadlessArgs.h"

void HeadlessArgs::add(const std::string &flag, const std::string &valueName, const std::string &help,
                       Handler handler) {
    flags.push_back(Flag{flag, valueName, help, std::move(handler)});
}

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
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left += "  ";
        text += left + f.help + "\n";
    }
    return text;
}
