// A blocking TCP client on 127.0.0.1 for the network tests, with a receive time-out so a broken service fails
// the test instead of hanging it.
#pragma once

#include <string>

namespace net_testing {

class LoopbackClient {
  public:
    // A receive buffer in bytes (0: the system's) makes a client that reads slowly.
    explicit LoopbackClient(int port, int receiveBuffer = 0);
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient &) = delete;
    LoopbackClient &operator=(const LoopbackClient &) = delete;

    bool connected() const { return fd_ >= 0; }
    void send(const std::string &bytes);
    // The next line without its "\n"; "" with `closed()` true when the other side closed (or timed out).
    std::string readLine();
    bool closed() const { return closed_; }
    // Whether a read would find bytes (or the end) within `ms` milliseconds.
    bool readable(int ms);
    void close();
    // Says it will send nothing more, and keeps reading.
    void shutdownWrite();
    // Reads until the other side closes; the bytes that came.
    std::string readAll();

  private:
    int fd_ = -1;
    bool closed_ = false;
    std::string buffer_;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
int unusedPort();

} // namespace net_testing
