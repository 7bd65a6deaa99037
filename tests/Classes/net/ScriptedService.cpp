// The scripted service runs in its own thread; a held reply waits on a condition, never on a timer.
#include "tests/Classes/net/ScriptedService.h"

#include <httplib.h>

#include <chrono>

namespace testing_support {

// Runs an httplib server on a free loopback port in a thread of its own. The handler notes each
// request's body under its action and picks the reply, while the test scripts, counts and reads
// from its own thread; one mutex guards what they share. The port is bound before the thread
// starts, so base() is usable at once. release() lets held replies go for good, and the destructor
// calls it before stopping the server and joining.
ScriptedService::ScriptedService() : server(std::make_unique<httplib::Server>()) {
    server->set_tcp_nodelay(true);
    // One request a connection: the end of a test never waits for an idle connection of the game.
    server->set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        const std::string action = req.get_param_value("ac");
        ScriptedReply reply{404, "{}", false};
        {
            std::unique_lock lock(mutex);
            std::vector<std::string> &list = seen[action];
            list.push_back(req.body);
            auto it = replies.find(action);
            // This request is already in the list, so with two replies the first three requests
            // take entries 0, 1 and 1. The check for an empty list keeps the index from going
            // below zero.
            if (it != replies.end() && !it->second.empty())
                reply = it->second[std::min(list.size(), it->second.size()) - 1];
            // The wait gives up the mutex, so other requests and release() can go on meanwhile.
            // After 20 seconds the reply goes out regardless.
            if (reply.hold) released.wait_for(lock, std::chrono::seconds(20), [this] { return !open; });
        }
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    };
    server->Post("/rank.php", handler);
    server->Post("/user.php", handler);
    port = server->bind_to_any_port("127.0.0.1");
    open = true;
    thread = std::thread([this] { server->listen_after_bind(); });
}

ScriptedService::~ScriptedService() {
    release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // stop() acts only on a running server; called earlier it would do nothing, and the join below
    // could wait forever.
    while (!server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    server->stop();
    thread.join();
}

std::string ScriptedService::base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

void ScriptedService::script(const std::string &action, std::vector<ScriptedReply> list) {
    std::lock_guard lock(mutex);
    // The requests seen so far still count: after two of them, a new list of three answers the
    // next with its third entry.
    replies[action] = std::move(list);
}

int ScriptedService::count(const std::string &action) const {
    std::lock_guard lock(mutex);
    auto it = seen.find(action);
    return it == seen.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::string> ScriptedService::bodies(const std::string &action) const {
    std::lock_guard lock(mutex);
    auto it = seen.find(action);
    return it == seen.end() ? std::vector<std::string>{} : it->second;
}

void ScriptedService::release() {
    {
        std::lock_guard lock(mutex);
        // Changed under the mutex so that a handler between its test of the flag and its sleep
        // cannot miss the wake-up.
        open = false;
    }
    released.notify_all();
}

} // namespace testing_support
