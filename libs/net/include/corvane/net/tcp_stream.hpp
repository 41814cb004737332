#pragma once
// The TCP seam: one POSIX stream socket, connected with a time-out and then
// used without blocking. Everything above it (line framing, the FSD lines,
// the outgoing queue) is testable without a network.
//
//   connect(address, time-out) -> stream      read(buffer) -> bytes or a status
//   write(bytes) -> bytes taken or a status    close()
//
// Writes use MSG_NOSIGNAL, so a peer that has gone away gives an error
// instead of a signal.
#include <chrono>
#include <cstddef>
#include <span>
#include <string>

#include "corvane/formats/error.hpp"
#include "corvane/net/socket_address.hpp"

namespace corvane {

class TcpStream {
public:
    TcpStream() = default;
    TcpStream(TcpStream&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    TcpStream& operator=(TcpStream&& o) noexcept;
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;
    ~TcpStream();

    // Connects and returns a non-blocking stream; blocks for at most
    // `timeout`. Error text: the system's message, or "connection timed out".
    static Result<TcpStream> connect(const SocketAddress& address, std::chrono::milliseconds timeout);

    enum class Status {
        Done,        // `bytes` bytes were read or taken for sending (at least one)
        WouldBlock,  // nothing to read, or no room to send, right now
        Closed,      // read: the peer ended the stream
        Failed,      // any other error; `error` holds errno
    };
    struct Io {
        Status status = Status::WouldBlock;
        std::size_t bytes = 0;
        int error = 0;
    };
    // Both never block. An interrupted call is retried inside.
    Io read(std::span<std::byte> buffer);
    Io write(std::span<const std::byte> bytes);

    void close();
    bool is_open() const { return fd_ >= 0; }
    SocketAddress local_address() const;

private:
    int fd_ = -1;
};

// The system's message for an errno value from `TcpStream::Io`.
std::string tcp_error_text(int error);

}  // namespace corvane
