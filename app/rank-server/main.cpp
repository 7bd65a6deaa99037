// The ranking service as its own program: rank-server --port P --db FILE [--listen ADDR] [--redis HOST:PORT].
// It listens on 127.0.0.1 unless told otherwise, prints the port it listens on (useful with --port 0), writes
// one line per request, and stops cleanly on SIGINT or SIGTERM.
#include "RankService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>

namespace {

void usage(FILE *to) {
    std::fprintf(to, "usage: rank-server --port P --db FILE [--listen ADDR] [--redis HOST:PORT] [--quiet]\n"
                     "  --port P            the port to listen on (0: any free port, printed at start)\n"
                     "  --db FILE           the SQLite file of the players (created when missing)\n"
                     "  --listen ADDR       the address to listen on (default 127.0.0.1)\n"
                     "  --redis HOST:PORT   keep the players in Redis instead of the SQLite file\n"
                     "  --redis-prefix P    the prefix of every Redis key (default \"rank:\")\n"
                     "  --quiet             no line per request\n"
                     "  --registrations-per-minute N   per client address (default 10, 0: no limit)\n"
                     "  --reports-per-minute N         per session (default 30, 0: no limit)\n"
                     "  --max-value N       the highest exploration value taken (default: the game's areas)\n"
                     "  --behind-proxy      the client's address is the proxy's X-Real-IP header\n");
}

} // namespace

// Exits with 2 for a command line it cannot use, 1 when the store, the listening or the run fails,
// and 0 after --help or a run that ended well.
int main(int argc, char **argv) {
    std::string db, address = "127.0.0.1", redis, prefix = "rank:";
    // Port 0 is a valid choice, so -1 stands for an option that was not given.
    int port = -1;
    bool quiet = false;
    rank::ServiceOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it. For an option at
        // the end of the line it returns false, so the else-if chain falls through to the usage
        // text and exit code 2.
        auto value = [&](std::string &out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        // A count from 0 to `most`, or false.
        auto count = [&](long long most, long long &out) {
            if (!value(text)) return false;
            char *end = nullptr;
            out = std::strtoll(text.c_str(), &end, 10);
            // The whole text has to be a number: "12x" stops at the x and is refused. strtoll
            // clamps a number too large for it to the largest long long, which then fails the test
            // against `most`.
            return !text.empty() && !*end && out >= 0 && out <= most;
        };
        long long n = 0;
        if (arg == "--registrations-per-minute" || arg == "--reports-per-minute" || arg == "--max-value") {
            // Both limits fit an int, so the casts below lose nothing.
            if (!count(arg == "--max-value" ? 2147483647LL : 1000000LL, n)) {
                std::fprintf(stderr, "rank-server: %s wants a number\n", arg.c_str());
                return 2;
            }
            if (arg == "--registrations-per-minute") options.registrationsPerMinute = static_cast<int>(n);
            if (arg == "--reports-per-minute") options.reportsPerMinute = static_cast<int>(n);
            if (arg == "--max-value") options.maxValue = n;
        } else if (arg == "--behind-proxy") {
            options.behindProxy = true;
        } else if (arg == "--port" && value(text)) {
            char *end = nullptr;
            long p = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end || p < 0 || p > 65535) {
                std::fprintf(stderr, "rank-server: --port wants a number from 0 to 65535\n");
                return 2;
            }
            port = static_cast<int>(p);
        } else if (arg == "--db" && value(db)) {
        } else if (arg == "--listen" && value(address)) {
        } else if (arg == "--redis" && value(redis)) {
        } else if (arg == "--redis-prefix" && value(prefix)) {
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help") {
            usage(stdout);
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    // A port and one of the two stores are required. When both --db and --redis are given, Redis
    // is used and the file is not opened.
    if (port < 0 || (db.empty() && redis.empty())) {
        usage(stderr);
        return 2;
    }

    // The signals are taken by one thread that stops the server; the others never see them.
    sigset_t signals;
    // Threads inherit the signal mask of the thread that starts them, so the block has to come
    // before the store, the service and the waiter are made. A signal that arrives before the
    // waiter is ready stays pending until sigwait takes it.
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the other side has closed raises SIGPIPE, whose default action would
    // end the whole process; ignored, the write just fails with an error.
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    std::unique_ptr<rank::RankStore> store =
        redis.empty() ? rank::openSqliteStore(db, error) : rank::openRedisStore(redis, prefix, error);
    if (!store) {
        std::fprintf(stderr, "rank-server: %s\n", error.c_str());
        return 1;
    }
    rank::RankService service(*store, options);
    std::mutex out;
    if (!quiet)
        service.setAccessLog([&out](const std::string &line) {
            // Keeps the lines whole when requests on several threads log at once. The flush makes
            // a line appear at once even when stdout is a pipe or a file.
            std::lock_guard lock(out);
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    // Binding comes before the waiter thread starts: returning from main past a joinable
    // std::thread would end the program through std::terminate.
    const int bound = service.bind(address, port);
    if (bound < 0) {
        std::fprintf(stderr, "rank-server: cannot listen on %s:%d\n", address.c_str(), port);
        return 1;
    }
    // Prints the port really bound, which differs from `port` when that was 0, and flushes so that
    // a program reading the output can connect right away.
    std::printf("rank-server: listening on %s:%d (%s)\n", address.c_str(), bound, redis.empty() ? "sqlite" : "redis");
    std::fflush(stdout);

    std::thread waiter([&] {
        int sig = 0;
        // sigwait needs the signals blocked in this thread, which the mask inherited from main
        // ensures. It returns in an ordinary thread and not in a signal handler, so stop() may
        // take locks or allocate.
        sigwait(&signals, &sig);
        service.stop();
    });
    const bool ok = service.run();
    // Ended by a signal or by a failure: in the second case the waiter still waits, so wake it.
    pthread_kill(waiter.native_handle(), SIGTERM);
    // The waiter uses `service` and `signals` by reference, so it has to finish before main
    // returns and destroys them.
    waiter.join();
    return ok ? 0 : 1;
}
