/*
 * Wraps a bound UDP socket owned by one object, which closes it on destruction or when another is
 * moved in. receive takes one datagram per call and sorts the outcome into statuses, so that a
 * caller can loop until nothing is waiting. Neither receiving nor sending blocks.
 */
#include "corvane/net/udp_socket.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

// Closes the descriptor held so far, then leaves -1 in the source so that only one object closes
// the new one.
UdpSocket& UdpSocket::operator=(UdpSocket&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) ::close(fd_);
}

Result<UdpSocket> UdpSocket::bind(const SocketAddress& address) {
    if (address.empty()) return fail("invalid address");
    const int fd = ::socket(address.is_v6() ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(std::strerror(errno));
    UdpSocket s;
    // Ownership passes to s here, so a failed bind closes the descriptor on return.
    s.fd_ = fd;
    if (::bind(fd, address.raw(), static_cast<socklen_t>(address.raw_len())) != 0) return fail(std::strerror(errno));
    const int flags = ::fcntl(fd, F_GETFL, 0);
    // receive and send_to also pass MSG_DONTWAIT, so they don't depend on this flag.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);  // a failure here is ignored
    return s;
}

UdpSocket::Received UdpSocket::receive(std::span<std::byte> buffer) {
    Received r;
    sockaddr_storage from{};
    socklen_t from_len = sizeof from;
    // MSG_TRUNC makes the call report the datagram's real length.
    const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &from_len);
    if (n < 0) {
        switch (errno) {
        // Where both names have the same value, a second case label would not compile, hence the
        // condition.
        case EAGAIN:
#if EAGAIN != EWOULDBLOCK
        case EWOULDBLOCK:
#endif
            r.status = Status::WouldBlock;
            break;
        // These errors don't mean the socket is unusable, so the caller may simply try the next
        // datagram.
        case ECONNREFUSED:
        case ECONNRESET:
        case EHOSTUNREACH:
        case ENETUNREACH:
        case EINTR:
            r.status = Status::Transient;
            break;
        default:
            r.status = Status::Failed;
            break;
        }
        return r;
    }
    // The sender is filled in before the size check, so an oversize result names it too.
    r.from = SocketAddress(reinterpret_cast<const sockaddr*>(&from), from_len);
    // With a 1024-byte buffer and a 1500-byte datagram, n is 1500 although only 1024 bytes were
    // stored.
    if (static_cast<std::size_t>(n) > buffer.size()) {
        r.status = Status::Oversize;
        return r;
    }
    r.status = Status::Datagram;
    r.length = static_cast<std::size_t>(n);
    return r;
}

// True means the kernel took the whole datagram, not that it arrived. A full send buffer gives
// false instead of waiting.
bool UdpSocket::send_to(std::span<const std::byte> bytes, const SocketAddress& to) {
    if (fd_ < 0 || to.empty()) return false;
    const ssize_t n = ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT, to.raw(),
                               static_cast<socklen_t>(to.raw_len()));
    return n == static_cast<ssize_t>(bytes.size());
}

// Reveals the port the system chose when the socket was bound to port 0.
SocketAddress UdpSocket::local_address() const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return {};
    return SocketAddress(reinterpret_cast<const sockaddr*>(&a), len);
}

}  // namespace corvane
