// The HTTP client against a server on 127.0.0.1: form bodies arrive as sent, cookies come back, and every
// failure arrives as an error on the main thread, never on the worker.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <thread>

#include "tests/support/LoopbackClient.h"
#include "LoopbackHttpServer.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/net/http/HttpClient.h"
#include "platform/tasks/BackgroundJob.h"
#include "platform/tasks/MainQueue.h"
#include "tests/support/TempDir.h"

namespace {

using net_testing::CannedReply;
using net_testing::LoopbackHttpServer;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;

// Drives the HTTP client against a local server and checks both sides: the requests the server
// recorded and the reply the callback received. A request goes out on a background job, its reply
// is queued on the main queue, and the callback runs when that queue is drained; exchange walks
// through these steps and records the response with the thread it came on. The queue, the writable
// directory and the log sink are shared by the process, so tests that use them clear or restore
// them.
struct Reply {
    std::optional<HttpResponse> response;
    std::thread::id thread;
};

// Sends one request and runs the frame work that delivers its reply: wait for the background jobs, drain the
// main queue. The reply is checked not to arrive before the drain.
Reply exchange(HttpClient &client, HttpRequest request) {
    // Drops callbacks left by an earlier test, which the drain below would otherwise run too.
    platform::MainQueue::clear();
    Reply reply;
    // The callback writes to a local by reference. That works because the drain runs it before
    // this function returns.
    client.send(std::move(request), [&reply](const HttpResponse &r) {
        reply.response = r;
        reply.thread = std::this_thread::get_id();
    });
    // Once the worker is idle the reply is already queued, so an empty result here means it is
    // held for the drain and not merely slow.
    platform::BackgroundJob::waitIdle();
    EXPECT_FALSE(reply.response.has_value()) << "the reply waits for the main thread";
    platform::MainQueue::drain();
    return reply;
}

HttpRequest post(const std::string &url, const std::string &body) {
    HttpRequest r;
    r.url = url;
    r.body = body;
    return r;
}

TEST(HttpClient, FormBodyArrivesAsSentAndTheReplyOnTheMainThread) {
    LoopbackHttpServer server;
    server.reply({CannedReply{200, "{\"code\":0}", {}}});
    HttpClient client;
    // The expected body below follows from this value: the star character becomes its three UTF-8
    // bytes %E6%98%9F, the space a plus, "&" %26 and "=" %3D. Left unencoded, the last two would
    // split the value into further pairs.
    std::string body = HttpClient::formBody({{"name", "星 a&b=c"}});
    Reply reply = exchange(client, post(server.url("/rank.php?ac=addExplore"), body));

    ASSERT_TRUE(reply.response.has_value());
    EXPECT_EQ(std::this_thread::get_id(), reply.thread);
    EXPECT_TRUE(reply.response->succeeded);
    EXPECT_EQ(200, reply.response->status);
    EXPECT_EQ("{\"code\":0}", reply.response->body);
    auto requests = server.requests();
    ASSERT_EQ(1u, requests.size());
    const auto &seen = requests[0];
    EXPECT_EQ("POST", seen.method);
    EXPECT_EQ("/rank.php?ac=addExplore", seen.path);
    EXPECT_EQ("name=%E6%98%9F+a%26b%3Dc&", seen.body);
    EXPECT_EQ("application/x-www-form-urlencoded", seen.headers.at("content-type"));
}

TEST(HttpClient, SendsBackTheCookieOfTheFirstReplyAndKeepsItInAPrivateFile) {
    testing_support::TempDir dir;
    // The cookie file is placed in the writable directory, so this has to be set before cookies
    // are enabled.
    platform::Files::setWritableDir(dir.dir());
    LoopbackHttpServer server;
    server.reply({CannedReply{200, "logged in", {"Set-Cookie: sid=abc123; Path=/"}}, CannedReply{200, "list", {}}});
    {
        // The block destroys this client before the file is examined and before another client
        // opens the same file.
        HttpClient client;
        client.enableCookies();
        exchange(client, post(server.url("/user.php?ac=login"), "a=1&"));
        Reply second = exchange(client, post(server.url("/rank.php?ac=getRankList"), "type=explore&"));
        ASSERT_TRUE(second.response && second.response->succeeded);
    }
    ASSERT_EQ(2u, server.requests().size());
    // The first request has no cookie to send, which shows that the one in the second came from
    // the server's reply.
    EXPECT_EQ(0u, server.requests()[0].headers.count("cookie"));
    EXPECT_EQ("sid=abc123", server.requests()[1].headers.at("cookie"));

    std::string jar = dir.dir() + "cookies.txt";
    struct stat info {};
    ASSERT_EQ(0, stat(jar.c_str(), &info));
    // The mask removes the file type bits; what remains must be read and write for the owner
    // alone, since the cookie stands for a login.
    EXPECT_EQ(0600u, info.st_mode & 0777);

    HttpClient later; // a new start of the game reads the cookie back from the file
    later.enableCookies();
    // Only the request the server saw matters here, so the reply is ignored.
    exchange(later, post(server.url("/rank.php?ac=getRankList"), "type=explore&"));
    ASSERT_EQ(3u, server.requests().size());
    EXPECT_EQ("sid=abc123", server.requests()[2].headers.at("cookie"));
    platform::Files::reset();
}

TEST(HttpClient, FailuresArriveAsErrorsOnTheMainThread) {
    struct Case {
        const char *name;
        bool stall;
        bool refused;
        int status;
        int expectedStatus;
    };
    // Status 0 means no HTTP reply came at all. A 404 or 500 keeps its status but still counts as
    // a failure, so callers can test succeeded alone.
    const Case cases[] = {
        {"time-out", true, false, 200, 0},
        {"refused connection", false, true, 200, 0},
        {"server error", false, false, 500, 500},
        {"not found", false, false, 404, 404},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        if (c.stall) server.stall();
        server.reply({CannedReply{c.status, "oops", {}}});
        HttpClient client;
        // Short limits keep the stalled server from holding up the test.
        client.setTimeouts(1000, 300);
        std::string url =
            c.refused ? "http://127.0.0.1:" + std::to_string(net_testing::unusedPort()) + "/x" : server.url("/x");
        Reply reply = exchange(client, post(url, "k=v&"));
        ASSERT_TRUE(reply.response.has_value());
        EXPECT_EQ(std::this_thread::get_id(), reply.thread);
        EXPECT_FALSE(reply.response->succeeded);
        EXPECT_EQ(c.expectedStatus, reply.response->status);
        EXPECT_FALSE(reply.response->error.empty());
    }
}

TEST(HttpClient, LogsNeitherBodiesNorCookies) {
    testing_support::TempDir dir;
    platform::Files::setWritableDir(dir.dir());
    std::vector<std::string> lines;
    platform::setLogSink([&lines](platform::LogLevel, const std::string &line) { lines.push_back(line); });
    LoopbackHttpServer server;
    // The same marker word is put in the request body, the reply body and the cookie, so one
    // search over the log covers all three. The second request is there because the client then
    // has a cookie to send back.
    server.reply({CannedReply{500, "reply-SECRET", {"Set-Cookie: sid=cookie-SECRET; Path=/"}}});
    {
        HttpClient client;
        client.enableCookies();
        exchange(client, post(server.url("/user.php?ac=login"), "deviceId=device-SECRET&"));
        exchange(client, post(server.url("/user.php?ac=login"), "deviceId=device-SECRET&"));
    }
    platform::setLogSink(nullptr);
    platform::Files::reset();
    // Without this check the loop below would pass on an empty log and prove nothing.
    EXPECT_FALSE(lines.empty()) << "a failed request is logged";
    for (const std::string &line : lines)
        EXPECT_EQ(std::string::npos, line.find("SECRET")) << line;
}

TEST(HttpClient, CancelledRequestsDeliverNothing) {
    LoopbackHttpServer server;
    HttpClient client;
    platform::MainQueue::clear();
    bool called = false;
    client.send(post(server.url("/x"), "a=b&"), [&](const HttpResponse &) { called = true; });
    client.cancelPending();
    // Waiting and draining after the cancel gives a stray reply the chance to arrive; checking
    // straight away would pass even if it were only late.
    platform::BackgroundJob::waitIdle();
    platform::MainQueue::drain();
    EXPECT_FALSE(called);
}

TEST(HttpClient, EncodesFormValuesAsAnHtmlFormDoes) {
    struct Case {
        const char *text;
        const char *encoded;
    };
    // Form encoding differs from plain URL encoding: a space becomes "+", so a real plus must
    // become %2B, and "*" stays while "~" turns into %7E. The percent sign is encoded too, or
    // "100%" would read as a broken escape.
    const Case cases[] = {
        {"explore", "explore"}, {"a b", "a+b"},     {"&=", "%26%3D"}, {"中", "%E4%B8%AD"},
        {"*-._~", "*-._%7E"},   {"100%", "100%25"}, {"", ""},         {"a+b", "a%2Bb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.encoded, HttpClient::formEncode(c.text));
    }
}

TEST(HttpClient, FormBodyEndsEveryPairWithAnAmpersand) {
    EXPECT_EQ("type=explore&", HttpClient::formBody({{"type", "explore"}}));
    EXPECT_EQ("", HttpClient::formBody({}));
    std::string two = HttpClient::formBody({{"uid", 7}, {"name", "a b"}});
    // Either order is accepted, so callers must not depend on the order of the pairs. The number 7
    // is written as plain decimal text.
    EXPECT_TRUE(two == "uid=7&name=a+b&" || two == "name=a+b&uid=7&") << two;
}

} // namespace

TEST(HttpClient, RefusesAReplyBodyOverTheRequestsCap) {
    struct Case {
        const char *name;
        std::size_t bodySize;
        std::size_t cap;
        bool succeeded;
    };
    // The cap is inclusive: 4096 bytes pass and 4097 fail. A cap of 0 switches the limit off, so
    // the 3145728-byte body gets through.
    const Case cases[] = {
        {"at the cap", 4096, 4096, true},
        {"one byte over", 4097, 4096, false},
        {"far over", 3 << 20, 4096, false},
        {"no cap", 3 << 20, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.reply({CannedReply{200, std::string(c.bodySize, 'x'), {}}});
        HttpClient client;
        HttpRequest request = post(server.url("/x"), "k=v&");
        request.maxBodyBytes = c.cap;
        Reply reply = exchange(client, request);
        ASSERT_TRUE(reply.response.has_value());
        EXPECT_EQ(c.succeeded, reply.response->succeeded);
        // A refused reply carries an empty body, not its first 4096 bytes, so a caller cannot
        // mistake a cut-off text for a whole one.
        EXPECT_EQ(c.succeeded ? c.bodySize : 0u, reply.response->body.size());
        if (!c.succeeded) {
            EXPECT_EQ("reply too large", reply.response->error);
        }
    }
}
