// A stand-in for the ranking service on 127.0.0.1 that answers each action with the replies a test scripts
// (in order, the last one repeating), counts the requests per action and keeps their form bodies.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

struct ScriptedReply {
    int status = 200;
    std::string body;
    // Holds the reply back until release() (or the end of the service), for a client's time-out.
    bool hold = false;
};

class ScriptedService {
  public:
    ScriptedService();
    ~ScriptedService();
    ScriptedService(const ScriptedService &) = delete;
    ScriptedService &operator=(const ScriptedService &) = delete;

    // The base address ("http://127.0.0.1:P/").
    std::string base() const;
    // `action` is the "ac" of the query: "getRankList", "addExplore", "login", "createUserRole".
    void script(const std::string &action, std::vector<ScriptedReply> replies);
    int count(const std::string &action) const;
    std::vector<std::string> bodies(const std::string &action) const;
    void release();

  private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = -1;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    std::map<std::string, std::vector<ScriptedReply>> replies;
    std::map<std::string, std::vector<std::string>> seen;
};

} // namespace testing_support
