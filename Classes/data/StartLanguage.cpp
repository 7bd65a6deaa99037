// The start's language from the command line, the save and the environment.
#include "Classes/data/StartLanguage.h"

#include "Classes/data/Localized.h"

#include <cstdlib>
#include <mutex>

namespace data {

namespace {
std::mutex runMutex;
std::string run;
std::string system; // "" reads the environment

const char *const kFallback = "en-us";

// Sets one of the languages above; "" clears it, a language the tables do not carry is refused.
bool setListedOrNone(std::string &slot, const std::string &language) {
    if (!language.empty() && !isLanguage(language)) return false;
    std::lock_guard<std::mutex> guard(runMutex);
    slot = language;
    return true;
}

// The listed language of the locale's own language ("zh_CN.UTF-8" -> the first listed "zh-..."), else English.
std::string languageOfName(const std::string &locale) {
    const std::string own = locale.substr(0, locale.find_first_of("_.@-"));
    for (const std::string &language : languages())
        if (!own.empty() && language.compare(0, own.size() + 1, own + "-") == 0) return language;
    return kFallback;
}
} // namespace

std::string languageOfLocale(const char *lcAll, const char *lcMessages, const char *lang) {
    for (const char *value : {lcAll, lcMessages, lang})
        if (value && *value) return languageOfName(value);
    return kFallback;
}

std::string systemLanguage() {
    {
        std::lock_guard<std::mutex> guard(runMutex);
        if (!system.empty()) return system;
    }
    return languageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

bool setSystemLanguage(const std::string &language) { return setListedOrNone(system, language); }

bool setRunLanguage(const std::string &language) { return setListedOrNone(run, language); }

std::string runLanguage() {
    std::lock_guard<std::mutex> guard(runMutex);
    return run;
}

std::string startLanguage() {
    const std::string given = runLanguage();
    return given.empty() ? systemLanguage() : given;
}

std::string chosenLanguage(const std::string &stored) {
    const std::string given = runLanguage();
    if (!given.empty()) return given;
    return isLanguage(stored) ? stored : systemLanguage();
}

} // namespace data
