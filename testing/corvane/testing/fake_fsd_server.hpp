#pragma once
// A small FSD server for loopback tests: listens on 127.0.0.1, accepts one
// client and reads and writes raw bytes, all on the test's own thread (the
// client never blocks, so one thread drives both ends).
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace corvane::test {

// Calls `step` until `done` holds or `timeout` has passed; true when done.
inline bool eventually(const std::function<bool()>& done, const std::function<void()>& step = {},
                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (step) step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FakeFsdServer {
public:
    // `receive_buffer`: a small kernel receive buffer makes a stalled server
    // fill up quickly (0 keeps the default).
    explicit FakeFsdServer(int receive_buffer = 0) {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receive_buffer > 0) ::setsockopt(listen_fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    FakeFsdServer(const FakeFsdServer&) = delete;
    FakeFsdServer& operator=(const FakeFsdServer&) = delete;
    ~FakeFsdServer() {
        close_client();
        if (listen_fd_ >= 0) ::close(listen_fd_);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // The client's connect completes in the kernel's backlog; this takes it.
    bool accept(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1) return false;
        fd_ = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        return fd_ >= 0;
    }

    // Reads what has arrived; true when the client has closed its end.
    bool read_some() {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n > 0) {
                received.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            return n == 0;
        }
    }
    // Reads until `received` holds `text`.
    bool read_until(std::string_view text) {
        return eventually([&] { return received.find(text) != std::string::npos; }, [&] { read_some(); });
    }
    // Reads until the client closes its end.
    bool read_to_end() {
        bool closed = false;
        return eventually([&] { return closed; }, [&] { closed = read_some(); });
    }
    // Takes one line (with its CR LF) from what was received, or "".
    std::string take_line() {
        const std::size_t end = received.find("\r\n");
        if (end == std::string::npos) return "";
        std::string line = received.substr(0, end + 2);
        received.erase(0, end + 2);
        return line;
    }

    // Sends as much as the socket takes now; the bytes taken.
    std::size_t send_some(std::string_view bytes) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // Sends everything; `step` runs while the socket is full (the client
    // must read for a large send to finish).
    bool send(std::string_view bytes, const std::function<void()>& step = {}) {
        return eventually([&] { return bytes.empty(); }, [&] {
            bytes.remove_prefix(send_some(bytes));
            if (step) step();
        });
    }

    // Closes with a reset instead of an orderly end.
    void reset_client() {
        linger l{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        close_client();
    }
    void close_client() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::string received;

private:
    int listen_fd_ = -1;
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace corvane::test
