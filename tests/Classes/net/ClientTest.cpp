// The web client against a scripted service on 127.0.0.1: the form body as the service reads it, the
// reply to the callback, and failures (refused, an error status, a reply over the cap) reaching only the
// error listeners, after which the client is freed.
#include "Classes/net/Client.h"
#include "Classes/net/ServiceSettings.h"
#include "tests/Classes/net/ScriptedService.h"
#include "tests/support/TempDir.h"

#include "platform/base/Files.h"
#include "platform/net/http/HttpClient.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <httplib.h>
// The resolver header that the server library pulls in defines STATUS as a macro.
#undef STATUS

#include <optional>
#include <sys/stat.h>

using testing_support::ScriptedReply;
using testing_support::ScriptedService;

namespace {

// Runs web::Client and web::ServiceSettings against real sockets and real files, with nothing
// mocked inside the process. A test scripts its replies first, sends through sendAndReceive, and
// only then calls deliver(), which waits for the background work and drains the main queue; until
// that call no result may be expected. The settings tests skip the network and read what lands in
// the temporary directory. The HTTP client, the main queue, the settings and the file paths are
// process-wide state, so the fixture resets them around each test.
class WebClient : public ::testing::Test {
  protected:
    void SetUp() override {
        // `dir` is a member and so exists before SetUp runs: each test starts in its own empty
        // save directory, where the settings and device id files are looked for.
        platform::Files::setWritableDir(dir.path().string());
        platform::HttpClient::resetShared();
    }
    void TearDown() override {
        platform::HttpClient::resetShared();
        // Callbacks still queued may hold references to locals of the test that has just ended, so
        // they are dropped, not run.
        platform::MainQueue::clear();
        web::ServiceSettings::reset();
        platform::Files::reset();
    }
    // Runs what the next frame would: the request ends, its reply is handled on this thread.
    static void deliver() {
        // The wait comes first: drained earlier, the queue could still be empty because the
        // request had not finished.
        platform::BackgroundJob::waitIdle();
        platform::MainQueue::drain();
    }
    testing_support::TempDir dir;
};

} // namespace

TEST_F(WebClient, PostsTheFormAsTheServiceReadsIt) {
    ScriptedService service;
    service.script("login", {{200, "{\"code\":0}"}});
    std::optional<std::string> reply;
    // The callback captures `reply` by reference, which holds because it runs inside deliver(),
    // while this frame is still alive.
    web::Client::sendAndReceive(service.base() + "user.php?ac=login", {{"type", platform::Variant("explore")}},
                                [&](std::string body) { reply = body; });
    // The value carries the characters that have a meaning in a form body. Left unescaped, "&"
    // would end the field after "a", and "+" would come back as a space.
    web::Client::sendAndReceive(service.base() + "user.php?ac=login",
                                {{"name", platform::Variant("星 a&b=c+d")}, {"device", platform::Variant("x")}},
                                [](std::string) {});
    deliver();
    // "(none)" tells a callback that never ran from one that got an empty body.
    EXPECT_EQ("{\"code\":0}", reply.value_or("(none)"));
    const std::vector<std::string> bodies = service.bodies("login");
    ASSERT_EQ(2u, bodies.size());
    // Each pair is followed by "&", the last one included.
    EXPECT_EQ("type=explore&", bodies[0]);
    httplib::Params form;
    // The second body is decoded the way the server library decodes it, so the test pins neither
    // the order of the fields nor the style of the escapes.
    httplib::detail::parse_query_text(bodies[1], form);
    ASSERT_EQ(1u, form.count("name"));
    EXPECT_EQ("星 a&b=c+d", form.find("name")->second);
    EXPECT_EQ("x", form.find("device")->second);
}

TEST_F(WebClient, FailuresReachOnlyTheErrorListenersAndFreeTheClient) {
    struct Case {
        const char *name;
        ScriptedReply reply;
        bool refused;
    };
    // The second row is one byte above the cap, the smallest reply that must be refused; the third
    // is 10 << 20 = 10485760 bytes. Both arrive with status 200, so the size alone makes them
    // fail.
    const Case cases[] = {
        {"server error", {500, "{\"code\":0}"}, false},
        {"reply over the cap", {200, std::string(web::Client::MAX_REPLY_BYTES + 1, ' ')}, false},
        {"ten megabytes", {200, std::string(10 << 20, '[')}, false},
        {"nobody listening", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string url;
        std::unique_ptr<ScriptedService> service;
        if (c.refused) {
            ScriptedService gone; // its port is free again once it has stopped
            url = gone.base() + "rank.php?ac=getRankList";
        } else {
            service = std::make_unique<ScriptedService>();
            service->script("getRankList", {c.reply});
            url = service->base() + "rank.php?ac=getRankList";
        }
        bool called = false;
        std::string error;
        // Starts at -1 because 0 is the status expected when the connection is refused; a listener
        // that was never called stays distinguishable.
        int status = -1;
        // Only a weak reference is kept, so the test does not prolong the client's life. The
        // listeners can be added after sending because the outcome is handed over in deliver().
        std::weak_ptr<web::Client> client = web::Client::sendAndReceive(url, {{"type", platform::Variant("explore")}},
                                                                        [&](std::string) { called = true; });
        client.lock()->addListener(web::Client::ERR, [&](const std::string &why) { error = why; });
        client.lock()->addListener(web::Client::STATUS, [&](const int &code) { status = code; });
        deliver();
        EXPECT_FALSE(called);
        EXPECT_FALSE(error.empty());
        // The status listener hears the real code even when the reply is rejected: 500, then 200
        // for both oversized replies, and 0 when there was no reply at all.
        EXPECT_EQ(c.refused ? 0 : c.reply.status, status);
        EXPECT_TRUE(client.expired());
    }
}

TEST_F(WebClient, KeepsOneDeviceIdPerSaveInAPrivateFile) {
    const std::string first = web::ServiceSettings::deviceId();
    ASSERT_EQ(32u, first.size());
    struct stat st {};
    ASSERT_EQ(0, stat(web::ServiceSettings::deviceIdFile().c_str(), &st));
    // The mask keeps the nine permission bits and drops the file type; 0600 is read and write for
    // the owner only.
    EXPECT_EQ(0600u, st.st_mode & 0777);
    web::ServiceSettings::reset(); // a new start of the game on the same save
    EXPECT_EQ(first, web::ServiceSettings::deviceId());

    testing_support::TempDir other; // another save
    // There is no reset() here: the id has to follow the writable directory by itself and not stay
    // with the first save's.
    platform::Files::setWritableDir(other.path().string());
    const std::string second = web::ServiceSettings::deviceId();
    EXPECT_EQ(32u, second.size());
    EXPECT_NE(first, second);
}

TEST_F(WebClient, TheCommandLineAddressWinsOverThePlayersFileWhichWinsOverTheShippedNone) {
    platform::Files::setResourceRoot(MANOR_RESOURCES_DIR);
    // The shipped file names no service: an installed game has none until the player sets one.
    EXPECT_EQ("", web::ServiceSettings::serviceBaseUrl());
    EXPECT_EQ((dir.path() / "ranking.json").string(), web::ServiceSettings::settingsFile());
    const auto write = [&](const std::string &text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next read.
        std::ofstream(web::ServiceSettings::settingsFile(), std::ios::trunc) << text;
    };
    struct Case {
        const char *what;
        std::string file;
        const char *expected;
    } cases[] = {
        {"the player's address", R"({"serviceBaseUrl":"http://127.0.0.1:7/r"})", "http://127.0.0.1:7/r/"},
        {"an empty address", R"({"serviceBaseUrl":""})", ""},
        {"not JSON", "serviceBaseUrl=http://127.0.0.1:7/", ""},
        {"an address that is not text", R"({"serviceBaseUrl":7})", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write(c.file);
        // The file changes between cases without a reset(), so each call has to see its present
        // content. A missing final slash is added: ".../r" is returned as ".../r/". Unusable
        // content counts as no address and raises no error.
        EXPECT_EQ(c.expected, web::ServiceSettings::serviceBaseUrl());
        web::ServiceSettings::setServiceBaseUrl("http://127.0.0.1:9/base");
        EXPECT_EQ("http://127.0.0.1:9/base/", web::ServiceSettings::serviceBaseUrl());
        web::ServiceSettings::setServiceBaseUrl("");
        // With the override taken back, the answer is the file's again, so the override was not
        // written over the player's choice.
        EXPECT_EQ(c.expected, web::ServiceSettings::serviceBaseUrl());
    }
}
