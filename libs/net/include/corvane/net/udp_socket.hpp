#pragma once
// The UDP seam: a non-blocking POSIX datagram socket. Everything above it
// (request parsing, subscriptions, replies) is testable without a network.
//
//   bind(address) -> socket        receive(buffer) -> datagram or a status
//   send_to(bytes, address)        local_address()
//
// Send errors are reported as false and are meant to be ignored by callers;
// MSG_NOSIGNAL keeps a send from raising a signal.
#include <cstddef>
#include <span>

#include "corvane/formats/error.hpp"
#include "corvane/net/socket_address.hpp"

namespace corvane {

class UdpSocket {
public:
    UdpSocket() = default;
    UdpSocket(UdpSocket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    UdpSocket& operator=(UdpSocket&& o) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    // Binds a non-blocking socket. Error text: the system's message.
    static Result<UdpSocket> bind(const SocketAddress& address);

    enum class Status {
        Datagram,   // `length` bytes from `from` are in the buffer
        Oversize,   // a datagram longer than the buffer was dropped
        WouldBlock, // nothing waiting
        Transient,  // an error reported for an earlier send (refused port, ...)
        Failed,     // any other error
    };
    struct Received {
        Status status = Status::WouldBlock;
        std::size_t length = 0;
        SocketAddress from;
    };
    Received receive(std::span<std::byte> buffer);
    bool send_to(std::span<const std::byte> bytes, const SocketAddress& to);
    SocketAddress local_address() const;
    bool is_open() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace corvane
