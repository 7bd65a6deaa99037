// Which language a start shows: the one given on the command line for this run, else the one the player chose
// (kept in the save), else the system's. A first start stores the one it shows as the player's.
#pragma once

#include <string>

namespace data {

// The language of a locale as the environment names it: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides: a locale of a listed language's own ("zh_CN.UTF-8", "zh_TW") shows that one,
// anything else (none at all too) English.
std::string languageOfLocale(const char *lcAll, const char *lcMessages, const char *lang);
// languageOfLocale() of this process's environment, or the language set in its stead.
std::string systemLanguage();
// What systemLanguage() answers instead of reading the environment ("" reads it again): a test's results must
// not hang on the machine's locale. False, and nothing changes, for a language the tables do not carry.
bool setSystemLanguage(const std::string &language);

// The language `--language` asked for ("" for none): it wins over the save's and the system's for this run.
// False, and nothing changes, for a language the tables do not carry.
bool setRunLanguage(const std::string &language);
std::string runLanguage();

// The language a start shows before its save is read, and the one a first start stores: the run's, else the
// system's.
std::string startLanguage();
// The language a start shows once the save is read: the run's, else the player's `stored` choice when the tables
// carry it, else the system's.
std::string chosenLanguage(const std::string &stored);

} // namespace data
