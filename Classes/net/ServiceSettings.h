// The two settings of the ranking service: its base address (given on the command line with --rank-url, else
// in the player's own "ranking.json" in the writable folder, else in the shipped one, which names none) and this save's device id, made once from the system's random source and kept
// beside save.db. The device id is a credential of the player's ranking account: it is never logged.
#pragma once

#include <string>

namespace web {

class ServiceSettings {
  public:
    // The base address, ending with "/"; "" when none is set (the ranking then says so and where to set one).
    static std::string serviceBaseUrl();
    // The player's settings file that may name the address: "ranking.json" in the writable folder.
    static std::string settingsFile();
    // Overrides the shipped address for this run ("" goes back to the shipped one).
    static void setServiceBaseUrl(const std::string &url);
    // Why there is no device id: the file holds something else (never overwritten: it may be the player's
    // account, damaged), or no file can be written beside the save.
    enum class Trouble { NONE, MALFORMED, UNWRITABLE };
    // 32 hex digits; made on the first call for a save and read back afterwards. "" when it can be neither
    // read nor written, with the reason in `trouble`.
    static std::string deviceId(Trouble *trouble = nullptr);
    // The file that holds it, in the writable folder.
    static std::string deviceIdFile();
    // Forgets the override and the ids read (tests, the reset of the save).
    static void reset();
};

} // namespace web
