/*
 * Wraps a non-blocking TCP socket that one TcpStream object owns through its descriptor. connect
 * waits for the handshake up to a timeout, after which read and write return at once with a
 * status, a byte count and an error number. Moving hands the descriptor over and leaves -1 behind,
 * which the other methods treat as closed.
 */
#include "corvane/net/tcp_stream.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

// The self check matters because close() would otherwise discard the very descriptor being
// assigned.
TcpStream& TcpStream::operator=(TcpStream&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

TcpStream::~TcpStream() { close(); }

// Resetting to -1 makes a second call, or the destructor after an explicit close, do nothing.
void TcpStream::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The returned string copies the text before buf goes out of scope.
std::string tcp_error_text(int error) {
    char buf[256] = {};
    // GNU strerror_r returns the text, which may or may not be `buf`.
    return ::strerror_r(error, buf, sizeof buf);
}

Result<TcpStream> TcpStream::connect(const SocketAddress& address, std::chrono::milliseconds timeout) {
    if (address.empty()) return fail("invalid address");
    const int fd = ::socket(address.is_v6() ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail(tcp_error_text(errno));
    // From here the stream owns fd, so each early return below closes it.
    TcpStream s;
    s.fd_ = fd;
    if (::connect(fd, address.raw(), static_cast<socklen_t>(address.raw_len())) == 0) return s;
    // An interrupted connect carries on in the background, so EINTR is waited for just like
    // EINPROGRESS.
    if (errno != EINPROGRESS && errno != EINTR) return fail(tcp_error_text(errno));

    // Wait for the handshake, restarting after signals with the time left.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The remaining time is cut to whole milliseconds, so less than 1 ms left counts as timed
        // out.
        if (left.count() <= 0) return fail("connection timed out");
        pollfd p{fd, POLLOUT, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(left.count()));
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return fail(tcp_error_text(errno));
        if (rc == 0) return fail("connection timed out");
        break;
    }
    // poll also reports a failed handshake as ready, so SO_ERROR decides the outcome. It delivers
    // the error in err, not in errno.
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return fail(tcp_error_text(errno));
    if (err != 0) return fail(tcp_error_text(err));
    return s;
}

namespace {

// Turns an errno value into a result; a socket that merely isn't ready is kept apart from a real
// failure.
TcpStream::Io io_error(int error) {
    TcpStream::Io r;
    if (error == EAGAIN || error == EWOULDBLOCK) {
        r.status = TcpStream::Status::WouldBlock;
    } else {
        r.status = TcpStream::Status::Failed;
        r.error = error;
    }
    return r;
}

}  // namespace

TcpStream::Io TcpStream::read(std::span<std::byte> buffer) {
    if (fd_ < 0) return Io{Status::Failed, 0, EBADF};
    // A zero-length recv returns 0, which would be mistaken below for the peer closing.
    if (buffer.empty()) return Io{};
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) return Io{Status::Done, static_cast<std::size_t>(n), 0};
        if (n == 0) return Io{Status::Closed, 0, 0};
        if (errno == EINTR) continue;
        return io_error(errno);
    }
}

// May accept only part of the bytes; the caller must send the rest, starting at the returned
// count. MSG_NOSIGNAL turns a broken connection into an error result instead of SIGPIPE.
TcpStream::Io TcpStream::write(std::span<const std::byte> bytes) {
    if (fd_ < 0) return Io{Status::Failed, 0, EBADF};
    if (bytes.empty()) return Io{Status::Done, 0, 0};
    for (;;) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) return Io{Status::Done, static_cast<std::size_t>(n), 0};
        if (errno == EINTR) continue;
        return io_error(errno);
    }
}

// Asks the kernel, so it shows the port the system picked. A closed stream or a failed query gives
// an empty address.
SocketAddress TcpStream::local_address() const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
    return SocketAddress(reinterpret_cast<const sockaddr*>(&a), len);
}

}  // namespace corvane
