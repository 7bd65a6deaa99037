// The test client's socket plumbing.
#include "tests/support/LoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net_testing {

namespace {
// Port and address go in network byte order. Port 0 asks the system to choose one when binding.
sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}
} // namespace

LoopbackClient::LoopbackClient(int port, int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect(), because TCP settles its window scaling during the handshake.
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // Five seconds without data makes recv() fail, which the readers treat like a closed
    // connection.
    timeval limit{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in addr = loopback(port);
    // A refused connection leaves fd_ at -1: connected() is then false and the other methods do no
    // socket work.
    if (connect(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) close();
}

LoopbackClient::~LoopbackClient() { close(); }

void LoopbackClient::send(const std::string &bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed peer into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Bytes after the newline stay in buffer_ for the next call: if "a\nb" arrives, this returns "a"
// and keeps "b". An empty line also returns "", so closed() is what tells the two apart.
std::string LoopbackClient::readLine() {
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        char chunk[1024];
        ssize_t n = fd_ >= 0 ? recv(fd_, chunk, sizeof chunk, 0) : 0;
        if (n <= 0) {
            closed_ = true;
            return "";
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

void LoopbackClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LoopbackClient::readable(int ms) {
    // Bytes left over from an earlier read count as readable, since poll() would not see them.
    if (!buffer_.empty() || fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

void LoopbackClient::shutdownWrite() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

std::string LoopbackClient::readAll() {
    // Starts with what readLine() received but did not return, so no bytes are lost between the
    // two.
    std::string all = buffer_;
    buffer_.clear();
    char chunk[4096];
    for (ssize_t n; fd_ >= 0 && (n = recv(fd_, chunk, sizeof chunk, 0)) > 0;)
        all.append(chunk, static_cast<size_t>(n));
    closed_ = true;
    return all;
}

int unusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = loopback(0);
    bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    // Reads back the port the system picked for the bind to port 0.
    getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace net_testing
