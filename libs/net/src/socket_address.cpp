/*
 * Holds IPv4 and IPv6 socket addresses in one raw buffer and matches them against prefix rules.
 * Text goes through a shared host and port splitter, then becomes a numeric address directly or,
 * in resolve, through a system lookup. The stored length tells the two families apart, and the
 * accessors rely on it before reading the buffer. Rules compare the bytes from ip_bytes, so they
 * ignore ports.
 */
#include "corvane/net/socket_address.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// Splits "host:port" or "[host]:port".
bool split_host_port(std::string_view text, std::string& host, std::string& port) {
    // For "[::1]:80" the bracket closes at index 4, so the host is "::1" and the port text starts
    // at index 6.
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        // The size test must come before text[close + 1], because the bracket may be the last
        // character.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') return false;
        host = std::string(text.substr(1, close - 1));
        port = std::string(text.substr(close + 2));
    } else {
        // The last colon is taken, so "::1:80" gives the host "::1", which the colon check below
        // then refuses.
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return false;
        host = std::string(text.substr(0, colon));
        port = std::string(text.substr(colon + 1));
        if (host.find(':') != std::string::npos) return false;  // bare IPv6 needs brackets
    }
    // Success promises that parse_u16 accepts the port, which lets parse dereference its result
    // without a test.
    return !host.empty() && parse_u16(port).has_value();
}

}  // namespace

// Copies exactly one structure of the matching family, even if len is larger, as it is for a
// sockaddr_storage. A null pointer, another family or a short length copies nothing; resolve
// detects that through empty().
SocketAddress::SocketAddress(const sockaddr* sa, std::size_t len) {
    if (!sa) return;
    if (sa->sa_family == AF_INET && len >= sizeof(sockaddr_in)) {
        std::memcpy(storage_, sa, sizeof(sockaddr_in));
        len_ = sizeof(sockaddr_in);
    } else if (sa->sa_family == AF_INET6 && len >= sizeof(sockaddr_in6)) {
        std::memcpy(storage_, sa, sizeof(sockaddr_in6));
        len_ = sizeof(sockaddr_in6);
    }
}

// Accepts numeric hosts only and never does a name lookup. IPv4 is tried first, then IPv6; a host
// name fails both and gives nullopt.
std::optional<SocketAddress> SocketAddress::parse(std::string_view text) {
    std::string host, port;
    if (!split_host_port(text, host, port)) return std::nullopt;
    const std::uint16_t p = *parse_u16(port);
    sockaddr_in v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(p);
        return SocketAddress(reinterpret_cast<const sockaddr*>(&v4), sizeof v4);
    }
    sockaddr_in6 v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(p);
        return SocketAddress(reinterpret_cast<const sockaddr*>(&v6), sizeof v6);
    }
    return std::nullopt;
}

Result<SocketAddress> SocketAddress::resolve(std::string_view text) {
    // Numeric text returns here, so getaddrinfo runs only for names.
    if (auto numeric = parse(text)) return *numeric;
    std::string host, port;
    if (!split_host_port(text, host, port)) return fail(fmt::format("invalid socket address: {}", text));
    addrinfo hints{};
    // Either family may come back; only the first entry of the list is used.
    hints.ai_family = AF_UNSPEC;
    // Fixing one socket type keeps the list from repeating an address for each type. The type is
    // not stored in the result.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* res = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &res);
    if (rc != 0 || !res) return fail(fmt::format("failed to look up address information: {}", ::gai_strerror(rc)));
    // The constructor copies the bytes, so the list can be freed straight afterwards.
    SocketAddress out(res->ai_addr, res->ai_addrlen);
    ::freeaddrinfo(res);
    if (out.empty()) return fail(fmt::format("no usable address for {}", text));
    return out;
}

// The constructor stores one of two structure sizes, so the length doubles as the family mark.
bool SocketAddress::is_v6() const { return len_ == sizeof(sockaddr_in6); }

// Returns the port in host byte order, or 0 for an empty address.
std::uint16_t SocketAddress::port() const {
    if (len_ == 0) return 0;
    if (is_v6()) return ntohs(reinterpret_cast<const sockaddr_in6*>(storage_)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(storage_)->sin_port);
}

std::vector<std::uint8_t> SocketAddress::ip_bytes() const {
    if (len_ == 0) return {};
    if (is_v6()) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(storage_);
        return {a->sin6_addr.s6_addr, a->sin6_addr.s6_addr + 16};
    }
    const auto* a = reinterpret_cast<const sockaddr_in*>(storage_);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&a->sin_addr);
    return {b, b + 4};
}

bool SocketAddress::is_loopback() const {
    const auto ip = ip_bytes();
    if (ip.size() == 4) return ip[0] == 127;
    if (ip.size() == 16) {
        static const std::uint8_t v6_loop[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        if (std::memcmp(ip.data(), v6_loop, 16) == 0) return true;
        static const std::uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        return std::memcmp(ip.data(), mapped, 12) == 0 && ip[12] == 127;
    }
    return false;
}

// IPv6 gets brackets, the form that split_host_port needs to find the port again. The scope id is
// not printed.
std::string SocketAddress::to_string() const {
    if (len_ == 0) return "";
    char buf[INET6_ADDRSTRLEN] = {};
    if (is_v6()) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(storage_)->sin6_addr, buf, sizeof buf);
        return fmt::format("[{}]:{}", buf, port());
    }
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(storage_)->sin_addr, buf, sizeof buf);
    return fmt::format("{}:{}", buf, port());
}

// Compares field by field, so padding such as sin_zero cannot make equal addresses differ. Ports
// stay in network order on both sides, which is enough for equality.
bool operator==(const SocketAddress& a, const SocketAddress& b) {
    if (a.len_ != b.len_) return false;
    if (a.len_ == 0) return true;
    if (a.is_v6()) {
        const auto* x = reinterpret_cast<const sockaddr_in6*>(a.storage_);
        const auto* y = reinterpret_cast<const sockaddr_in6*>(b.storage_);
        return x->sin6_port == y->sin6_port && x->sin6_flowinfo == y->sin6_flowinfo &&
               x->sin6_scope_id == y->sin6_scope_id && std::memcmp(&x->sin6_addr, &y->sin6_addr, 16) == 0;
    }
    const auto* x = reinterpret_cast<const sockaddr_in*>(a.storage_);
    const auto* y = reinterpret_cast<const sockaddr_in*>(b.storage_);
    return x->sin_port == y->sin_port && x->sin_addr.s_addr == y->sin_addr.s_addr;
}

// Mixes in the IP bytes, then the port. Flow info and scope id are left out although equality
// checks them; equal addresses still hash alike, and those differing only there just collide.
std::size_t SocketAddress::hash() const {
    std::size_t h = 1469598103934665603ULL;
    for (std::uint8_t b : ip_bytes()) h = (h ^ b) * 1099511628211ULL;
    return (h ^ port()) * 1099511628211ULL;
}

std::optional<AddressRule> AddressRule::parse(std::string_view text) {
    std::string_view ip = trim(text);
    // -1 stands for "no slash given" and later becomes the full width, keeping it distinct from an
    // explicit /0.
    int bits = -1;
    if (const std::size_t slash = ip.find('/'); slash != std::string_view::npos) {
        const auto b = parse_u8(ip.substr(slash + 1));
        if (!b) return std::nullopt;
        bits = *b;
        ip = ip.substr(0, slash);
    }
    const std::string host(ip);
    AddressRule r;
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v4);
        r.bytes_.assign(p, p + 4);
    } else if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        r.bytes_.assign(v6.s6_addr, v6.s6_addr + 16);
    } else {
        return std::nullopt;
    }
    const int max_bits = static_cast<int>(r.bytes_.size()) * 8;
    // The limit depends on the family: /33 fails for IPv4 but is fine for IPv6.
    if (bits > max_bits) return std::nullopt;
    r.prefix_bits_ = bits < 0 ? max_bits : bits;
    return r;
}

bool AddressRule::matches(const SocketAddress& addr) const {
    std::vector<std::uint8_t> ip = addr.ip_bytes();
    // IPv4-mapped IPv6 senders (dual-stack sockets) match IPv4 rules.
    static const std::uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (bytes_.size() == 4 && ip.size() == 16 && std::memcmp(ip.data(), mapped, 12) == 0) ip.erase(ip.begin(), ip.begin() + 12);
    if (ip.size() != bytes_.size()) return false;
    int bits = prefix_bits_;
    // For /20, bits runs 20, 12, 4, giving the masks 0xff, 0xff and 0xf0; the fourth byte is not
    // compared. With /0 the loop never runs and each address of that family matches.
    for (std::size_t i = 0; i < ip.size() && bits > 0; ++i, bits -= 8) {
        const auto mask = static_cast<std::uint8_t>(bits >= 8 ? 0xff : 0xff << (8 - bits));
        if ((ip[i] & mask) != (bytes_[i] & mask)) return false;
    }
    return true;
}

}  // namespace corvane
