// The developer console's commands: a developer on this machine gives items, moves the expedition party,
// switches fog and encounters, adds talents and heroes and fires tasks from a terminal (nc 127.0.0.1 5678).
// Every command answers with one line that says what it did or why it did nothing.
#pragma once

#include <functional>
#include <string>

class DebugCommand {
  public:
    static constexpr int port = 5678;

    // Shows or hides the fog of the open expedition map; false when no map is open.
    using FogSwitch = std::function<bool(bool on)>;

    static DebugCommand *getInstance();
    // Registers the six commands and opens the console on 127.0.0.1 at `listenPort` (0: any free port).
    // False, with one log line, when the port cannot be taken.
    static bool launch(int listenPort = port);
    // The map screen may hand over its own switch; without one the console looks for the running scene's
    // tile layer named "fogLayer", which is the expedition map's fog.
    static void setFogSwitch(FogSwitch fogSwitch);

    // The handlers, each run on the main thread with the rest of the line after the command's name.
    std::string item(const std::string &args);
    std::string status(const std::string &args);
    std::string crusade(const std::string &args);
    std::string talent(const std::string &args);
    std::string task(const std::string &args);
    std::string role(const std::string &args);

  private:
    DebugCommand() = default;
    std::string crusadeMove(const std::string &xWord, const std::string &yWord);
    std::string crusadeFog(const std::string &word);
};
