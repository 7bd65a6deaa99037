// The developer console over a real socket on 127.0.0.1: commands run on the main thread, answers reach the
// client that asked, and nothing a client sends stops the service.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/net/console/Console.h"
#include "platform/net/console/HttpGuard.h"
#include "tests/support/LoopbackClient.h"

namespace {

using net_testing::LoopbackClient;

// Stands in for the main-thread queue: the console thread posts, the test thread runs.
class Inbox {
  public:
    // The returned function keeps a pointer to this Inbox, so the Inbox must outlive the console
    // that holds it. The lock is released before the notify, so a woken waiter does not run
    // straight into a held mutex.
    platform::Console::Poster poster() {
        return [this](std::function<void()> job) {
            {
                std::lock_guard lock(mutex_);
                jobs_.push_back(std::move(job));
            }
            ready_.notify_all();
        };
    }
    // Waits until a job is posted; false when none came within the safety limit.
    bool waitPosted() {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a job posted earlier is not missed, and a
        // spurious wake-up does not count as a job. The job itself stays in the queue.
        return ready_.wait_for(lock, std::chrono::seconds(5), [this] { return !jobs_.empty(); });
    }
    // Runs the next posted job on this thread.
    bool runNext() {
        if (!waitPosted()) return false;
        std::function<void()> job;
        {
            // waitPosted has let go of the mutex by now, but the front job is still there because
            // only the test thread takes jobs out. The lock ends before the job runs, so the
            // console thread can post meanwhile and a job that posts again does not deadlock.
            std::lock_guard lock(mutex_);
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
};

// The inbox is declared before the console, so it is built first and destroyed last; the poster
// handed to the console never points at a dead queue.
struct ConsoleFixture {
    Inbox inbox;
    platform::Console console{inbox.poster()};
    std::thread::id handlerThread;

    ConsoleFixture() {
        console.addCommand("echo", "repeats its words", [this](const std::string &args) {
            handlerThread = std::this_thread::get_id();
            return args;
        });
        console.addCommand("quiet", "answers nothing", [](const std::string &) { return std::string(); });
    }
};

TEST(Console, RunsACommandOnTheMainThreadAndAnswersTheClient) {
    ConsoleFixture f;
    // Port 0 lets the system choose a free port, which keeps tests from colliding on a fixed
    // number; port() then tells the client where to connect.
    ASSERT_TRUE(f.console.start(0));
    ASSERT_GT(f.console.port(), 0);
    LoopbackClient client(f.console.port());
    ASSERT_TRUE(client.connected());
    // The line ends in "\r\n", yet the expected answer has no "\r": the console strips it along
    // with the newline. The multibyte text must come back byte for byte.
    client.send("echo 道具 plus 110101 5\r\n");
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ(std::this_thread::get_id(), f.handlerThread);
    EXPECT_EQ("道具 plus 110101 5", client.readLine());
}

TEST(Console, ExecuteSplitsTheNameFromTheRestOfTheLine) {
    struct Case {
        const char *name;
        const char *line;
        const char *answer;
    };
    // Only the outer spaces and the gap after the name are dropped: "  echo   fog off  " yields
    // the name echo and the words "fog off". In the binary name, the three unprintable bytes come
    // back as three question marks, so raw bytes are not echoed to the client.
    const Case cases[] = {
        {"words after the name", "echo on", "on"},
        {"spaces around", "  echo   fog off  ", "fog off"},
        {"no words", "echo", ""},
        {"empty line", "", ""},
        {"unknown name", "teleport 3 4", "unknown command: teleport (type help)"},
        {"binary name", "\x01\xff\x02 x", "unknown command: ??? (type help)"},
        {"tab after the name", "echo\tstatus", "status"},
    };
    ConsoleFixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // execute runs the command directly on the calling thread, so neither a started console
        // nor the inbox is needed.
        EXPECT_EQ(c.answer, f.console.execute(c.line));
    }
}

TEST(Console, HelpListsEveryCommandWithItsText) {
    ConsoleFixture f;
    std::string help = f.console.execute("help");
    EXPECT_NE(std::string::npos, help.find("echo: repeats its words\n"));
    EXPECT_NE(std::string::npos, help.find("quiet: answers nothing\n"));
    EXPECT_NE(std::string::npos, help.find("help: "));
}

TEST(Console, RefusesAnOverlongLineAndKeepsServing) {
    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    LoopbackClient client(f.console.port());
    // 10240 bytes without a newline pass the 4096 limit. The refusal goes out while the line is
    // still open and without a job for the main thread, so no runNext comes before the read.
    client.send(std::string(10 * 1024, 'x'));
    EXPECT_EQ("line refused: longer than 4096 bytes", client.readLine());
    // The rest of the long line is dropped up to its newline; the next line is a command again.
    client.send(std::string(100, 'y') + "\necho still here\n");
    // One job is enough: the 100 leftover bytes belong to the refused line and are not posted as a
    // command.
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("still here", client.readLine());
}

TEST(Console, ServesTwoClientsAtOnce) {
    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    LoopbackClient first(f.console.port());
    LoopbackClient second(f.console.port());
    first.send("echo one\n");
    // Running the job before the next client sends fixes the order across the two sockets, which
    // would otherwise depend on timing.
    ASSERT_TRUE(f.inbox.runNext());
    second.send("nosuch\n");
    // An unknown name is also answered through the main thread, so it takes a runNext like a real
    // command.
    ASSERT_TRUE(f.inbox.runNext());
    second.send("echo two\n");
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("one", first.readLine());
    EXPECT_EQ("unknown command: nosuch (type help)", second.readLine());
    EXPECT_EQ("two", second.readLine());
}

TEST(Console, SurvivesClientsThatLeaveMidLineOrSendBinary) {
    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    {
        LoopbackClient leaver(f.console.port());
        // With no newline this never becomes a job, so the next runNext picks up the binary
        // client's line and not this one.
        leaver.send("ech");
    }
    {
        LoopbackClient binary(f.console.port());
        // The length is given because the text starts with zero bytes; a plain C string would be
        // empty.
        binary.send(std::string("\0\0\xfe\xff\n", 5));
        ASSERT_TRUE(f.inbox.runNext()); // answered "unknown command", then the client is gone
    }
    LoopbackClient client(f.console.port());
    client.send("echo fine\n");
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("fine", client.readLine());
}

TEST(Console, AnswersABurstOfLinesInOrder) {
    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    LoopbackClient client(f.console.port());
    std::string burst;
    for (int i = 0; i < 200; ++i)
        burst += "echo " + std::to_string(i) + "\n";
    client.send(burst); // more than the console takes before its answers are out: it pauses and resumes
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(f.inbox.runNext()) << i;
        ASSERT_EQ(std::to_string(i), client.readLine());
    }
}

TEST(Console, TurnsAwayClientsBeyondTheCap) {
    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (size_t i = 0; i < platform::Console::kMaxClients; ++i) {
        clients.push_back(std::make_unique<LoopbackClient>(f.console.port()));
        // A round trip makes sure the console has taken this client before the next one knocks.
        clients.back()->send("echo " + std::to_string(i) + "\n");
        ASSERT_TRUE(f.inbox.runNext());
        ASSERT_EQ(std::to_string(i), clients.back()->readLine());
    }
    // The extra client sends nothing; the refusal comes on connecting. The first client is then
    // served again, so turning one away does not disturb those already in.
    LoopbackClient extra(f.console.port());
    EXPECT_EQ("console busy: too many clients", extra.readLine());
    clients.front()->send("echo served\n");
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("served", clients.front()->readLine());
}

TEST(Console, StartFailsWhenThePortIsTaken) {
    ConsoleFixture first;
    ASSERT_TRUE(first.console.start(0));
    Inbox inbox;
    platform::Console second(inbox.poster());
    // The failed start must leave the second console not running, so that it does not look like a
    // live service.
    EXPECT_FALSE(second.start(first.console.port()));
    EXPECT_FALSE(second.running());
    EXPECT_FALSE(first.console.start(0)) << "a running console does not start twice";
}

TEST(Console, StopDropsAnswersStillOnTheirWay) {
    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    LoopbackClient client(f.console.port());
    client.send("echo late\n");
    // Waits without running the job, so the command is known to be queued but not executed when
    // stop is called.
    ASSERT_TRUE(f.inbox.waitPosted());
    f.console.stop();
    EXPECT_FALSE(f.console.running());
    EXPECT_EQ(0, f.console.port());
    EXPECT_EQ("", client.readLine());
    EXPECT_TRUE(client.closed());
    ASSERT_TRUE(f.inbox.runNext()); // the line posted before the stop finds the service gone
    // A default thread id stands for no thread; the echo handler would have overwritten it.
    EXPECT_EQ(std::thread::id(), f.handlerThread) << "the command did not run after the stop";
    ASSERT_TRUE(f.console.start(0)) << "a stopped console starts again";
}

TEST(Console, AnswersEveryLineOfAClientThatHalfCloses) {
    // As `printf 'echo a\necho b\n' | nc -N 127.0.0.1 5678` does; words after the last newline are cut off.
    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    LoopbackClient client(f.console.port());
    // Three pieces but only two newlines, so exactly two jobs are expected. Both answers must
    // still be sent after the client has closed its writing side.
    client.send("echo a\necho b\necho cut of");
    client.shutdownWrite();
    ASSERT_TRUE(f.inbox.runNext());
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("a\nb\n", client.readAll());
    EXPECT_TRUE(client.closed());
}

TEST(Console, DropsAClientThatNeverReadsItsAnswers) {
    ConsoleFixture f;
    // With its newline an answer takes 4001 bytes, so a batch of 16 produces 64016 bytes for a
    // client that does not read.
    const std::string page(4000, 'p');
    f.console.addCommand("page", "a long answer", [&page](const std::string &) { return page; });
    ASSERT_TRUE(f.console.start(0));
    LoopbackClient sink(f.console.port(), 4096);
    LoopbackClient probe(f.console.port());
    // A round trip for both makes sure the console has taken them in; otherwise the count of 2 in
    // the loop condition could fail before the first batch.
    for (LoopbackClient *client : {&sink, &probe}) {
        client->send("echo hello\n");
        ASSERT_TRUE(f.inbox.runNext());
        ASSERT_EQ("hello", client->readLine());
    }
    int sent = 0;
    // Batches of lines, each followed by a round trip of the probe: once the probe has its answer, the console
    // has taken every earlier answer and decided about the sink.
    for (int batch = 0; batch < 64 && f.console.clientCount() == 2; ++batch) {
        std::string lines;
        for (int i = 0; i < 16; ++i)
            lines += "page\n";
        sink.send(lines);
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(f.inbox.runNext());
        sent += 16;
        probe.send("echo ping\n");
        ASSERT_TRUE(f.inbox.runNext());
        ASSERT_EQ("ping", probe.readLine());
    }
    EXPECT_EQ(1u, f.console.clientCount()) << "the sink is dropped";
    const std::string got = sink.readAll();
    // Fewer bytes arrived than the commands produced, so the rest was discarded and not delivered
    // late.
    EXPECT_LT(got.size(), static_cast<size_t>(sent) * (page.size() + 1));
    EXPECT_LT(got.size(), 8 * platform::Console::kMaxPendingOutput) << "memory held for it stayed small";
    probe.send("echo still served\n");
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("still served", probe.readLine());
}

TEST(Console, ClosesIdleClientsSoNewOnesGetIn) {
    // Declared before the fixture so that it outlives the console calling the clock, and atomic so
    // that the console's thread can read it while the test moves time.
    std::atomic<long long> ms{0};
    ConsoleFixture f;
    f.console.setIdleClock([&ms] { return platform::Console::TimePoint(std::chrono::milliseconds(ms.load())); },
                           std::chrono::seconds(60));
    ASSERT_TRUE(f.console.start(0));
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (size_t i = 0; i < platform::Console::kMaxClients; ++i) {
        idle.push_back(std::make_unique<LoopbackClient>(f.console.port()));
        idle.back()->send("echo " + std::to_string(i) + "\n");
        ASSERT_TRUE(f.inbox.runNext());
        ASSERT_EQ(std::to_string(i), idle.back()->readLine());
    }
    // The clients last spoke at 0 ms. At 59 s they are under the 60 s limit and keep their places;
    // at 61 s they are over it. checkIdle makes the console look at the moved clock, so no real
    // waiting is needed.
    ms = 59 * 1000;
    f.console.checkIdle();
    LoopbackClient early(f.console.port());
    EXPECT_EQ("console busy: too many clients", early.readLine()) << "not idle long enough yet";

    ms = 61 * 1000;
    f.console.checkIdle();
    for (auto &client : idle) {
        // The reason is sent before the connection closes, so a client can tell an idle close from
        // a lost connection.
        EXPECT_EQ("console: closed after 60 s without a word", client->readLine());
        EXPECT_EQ("", client->readLine());
        EXPECT_TRUE(client->closed());
    }
    // With the cap reached earlier, being served now shows that the closed clients gave their
    // places back.
    LoopbackClient late(f.console.port());
    late.send("echo in\n");
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("in", late.readLine());
}

TEST(Console, AWebPagesRequestIsDroppedBeforeAnyOfItsLinesRuns) {
    // What a page's fetch() or a form post sends to 127.0.0.1, in the pieces it may arrive in.
    const std::string head = "POST / HTTP/1.1\r\nHost: 127.0.0.1:5678\r\nUser-Agent: Mozilla/5.0\r\n"
                             "Content-Type: text/plain\r\nContent-Length: 20\r\n\r\n";
    struct Case {
        const char *name;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"request, headers and body at once", {head + "\necho plus 110101 7\n"}},
        {"the request line alone first", {"POST / HTTP/1.1\r\n", head.substr(17) + "echo plus 110101 7\n"}},
        {"a GET with the command in its target", {"GET /echo%20plus HTTP/1.1\r\n\r\n"}},
        {"headers without a request line", {"X-Anything: 1\r\necho plus 110101 7\n"}},
        {"a header after lines with nothing to run", {"\r\n  \r\n", "Host: 127.0.0.1\necho plus 110101 7\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleFixture f;
        std::vector<std::string> ran;
        f.console.addCommand("note", "", [&ran](const std::string &args) {
            ran.push_back(args);
            return args;
        });
        f.console.addCommand("POST", "", [&ran](const std::string &args) {
            ran.push_back("POST " + args);
            return args;
        });
        ASSERT_TRUE(f.console.start(0));
        {
            LoopbackClient page(f.console.port());
            for (const std::string &piece : c.pieces)
                page.send(piece);
            // The farewell line may be lost to the reset of a request not read to its end; the close is not.
            std::string said = page.readLine();
            if (!said.empty()) {
                EXPECT_EQ("console: HTTP requests are refused", said);
                said = page.readLine();
            }
            EXPECT_EQ("", said);
            EXPECT_TRUE(page.closed());
        }
        // A terminal after it: its line is the first that runs, so nothing the page sent was posted before.
        LoopbackClient terminal(f.console.port());
        terminal.send("note after\n");
        ASSERT_TRUE(f.inbox.runNext());
        EXPECT_EQ("after", terminal.readLine());
        EXPECT_EQ(std::vector<std::string>{"after"}, ran);
    }
}

TEST(Console, ATerminalsLinesAreNotTakenForHttp) {
    struct Case {
        const char *line;
        bool requestLine, header;
    };
    const Case cases[] = {
        {"POST / HTTP/1.1", true, false},
        {"GET /x?ac=1 HTTP/1.0\r", true, false},
        {"PRI * HTTP/2.0", true, false},
        {"Host: 127.0.0.1:5678", false, true},
        {"content-length:20", false, true},
        {"item plus 110101 7", false, false},
        {"echo POST / HTTP/1.1", false, false},
        {"crusade move 3:4", false, false},
        {"echo Host: x", false, false},
        {"help", false, false},
        {":", false, false},
        {"POST  HTTP/1.1", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.requestLine, platform::http_guard::isRequestLine(c.line));
        EXPECT_EQ(c.header, platform::http_guard::isHeader(c.line));
    }
    // A request line later in a terminal's session is only a line with an unknown command.
    bool heard = false;
    EXPECT_FALSE(platform::http_guard::speaksHttp("echo a\nPOST / HTTP/1.1\n", heard));
    EXPECT_TRUE(heard);
    // A line still on its way is not looked at yet.
    heard = false;
    EXPECT_FALSE(platform::http_guard::speaksHttp("Host: x", heard));
    EXPECT_FALSE(heard);

    ConsoleFixture f;
    ASSERT_TRUE(f.console.start(0));
    LoopbackClient client(f.console.port());
    client.send("echo Host: x\r\necho GET / HTTP/1.1\n");
    ASSERT_TRUE(f.inbox.runNext());
    ASSERT_TRUE(f.inbox.runNext());
    EXPECT_EQ("Host: x", client.readLine());
    EXPECT_EQ("GET / HTTP/1.1", client.readLine());
}

} // namespace
