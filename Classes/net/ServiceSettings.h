// The two settings of the ranking service: its base address (shipped in "ranking.json", or given on the
// command line with --rank-url) and this save's device id, made once from the system's random source and kept
// beside save.db. The device id is a credential of the player's ranking account: it is never logged.
#pragma once

#include <string>

namespace web {

class ServiceSettings {
  public:
    // The base address, ending with "/"; "" when none is set (the ranking then says it cannot connect).
    static std::string serviceBaseUrl();
    // Overrides the shipped address for this run ("" goes back to the shipped one).
    static void setServiceBaseUrl(const std::string &url);
    // 32 hex digits; made on the first call for a save and read back afterwards. "" when it can be neither
    // read nor written.
    static std::string deviceId();
    // The file that holds it, in the writable folder.
    static std::string deviceIdFile();
    // Forgets the override and the ids read (tests, the reset of the save).
    static void reset();
};

} // namespace web
