#pragma once
// An IPv4 or IPv6 socket address (address and port), comparable and
// hashable, with the text forms "1.2.3.4:5" and "[::1]:5".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

struct sockaddr;

namespace corvane {

class SocketAddress {
public:
    SocketAddress() = default;
    // From a platform address; an unknown family gives an empty address.
    SocketAddress(const sockaddr* sa, std::size_t len);

    // Parses a numeric "ip:port" or "[ipv6]:port" without name resolution.
    static std::optional<SocketAddress> parse(std::string_view text);
    // Resolves "host:port" (names allowed); the first address found.
    static Result<SocketAddress> resolve(std::string_view text);

    bool empty() const { return len_ == 0; }
    bool is_v6() const;
    std::uint16_t port() const;
    // Address bytes (4 or 16), without the port.
    std::vector<std::uint8_t> ip_bytes() const;
    bool is_loopback() const;

    const sockaddr* raw() const { return reinterpret_cast<const sockaddr*>(storage_); }
    std::size_t raw_len() const { return len_; }

    std::string to_string() const;

    // Address, port and, for IPv6, flow information and scope.
    friend bool operator==(const SocketAddress& a, const SocketAddress& b);
    std::size_t hash() const;

private:
    alignas(8) unsigned char storage_[28] = {};  // large enough for sockaddr_in6
    std::size_t len_ = 0;
};

struct SocketAddressHash {
    std::size_t operator()(const SocketAddress& a) const { return a.hash(); }
};

// A sender filter entry: one address ("192.168.1.20", "::1") or a prefix
// ("192.168.1.0/24", "fd00::/8"). IPv4 entries also match IPv4-mapped IPv6.
class AddressRule {
public:
    static std::optional<AddressRule> parse(std::string_view text);
    bool matches(const SocketAddress& addr) const;

private:
    std::vector<std::uint8_t> bytes_;
    int prefix_bits_ = 0;
};

}  // namespace corvane
