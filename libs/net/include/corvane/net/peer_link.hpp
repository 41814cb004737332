#pragma once
// The peer link: copies of the simulator see each other through one fixed
// 68-byte UDP datagram per frame. Little-endian IEEE 754 numbers:
//
//   0-3    "CRVN"
//   4      version, 1
//   5      name length n, 0..15 (a larger byte is read as 15)
//   6-21   the first n bytes of the name, zero-filled to 16 bytes
//   22-33  position x, y, z (local frame, metres, y up)
//   34-49  orientation quaternion x, y, z, w
//   50-53  indicated airspeed, knots
//   54-57  propeller angle, degrees
//   58-67  zero
//
// Only datagrams from the configured peer address are heard; datagrams with
// a number that is not finite or a quaternion of (nearly) zero length are
// refused, so a stored orientation is always of unit length.
// Peers are known by name and forgotten 5 s after their last datagram.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "corvane/formats/error.hpp"
#include "corvane/net/socket_address.hpp"
#include "corvane/net/udp_socket.hpp"

namespace corvane {

using PeerClock = std::chrono::steady_clock;

// One peer as last heard.
struct PeerState {
    PeerClock::time_point last_heard{};
    std::array<float, 4> orientation{0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w; unit length
    std::string name;
    std::array<float, 3> position{};  // local frame, metres
    float airspeed_kt = 0.0f;
    float prop_angle_deg = 0.0f;
};

// The datagram.
struct PeerPacket {
    static constexpr std::size_t kSize = 68;
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::size_t kMaxNameBytes = 15;
    // Byte offsets of the layout above.
    static constexpr std::size_t kNameOffset = 6;
    static constexpr std::size_t kNameField = 16;
    static constexpr std::size_t kPositionOffset = 22;
    static constexpr std::size_t kTailOffset = 58;

    std::string name;  // sent as its first 15 bytes
    std::array<float, 3> position{};
    std::array<float, 4> orientation{0.0f, 0.0f, 0.0f, 1.0f};
    float airspeed_kt = 0.0f;
    float prop_angle_deg = 0.0f;

    std::array<std::byte, kSize> encode() const;
    // The state a datagram carries (orientation divided by its length);
    // nothing for a short datagram, a wrong code or version, a number that
    // is not finite or a quaternion shorter than 1e-6. Bytes past 68 are
    // ignored.
    static std::optional<PeerState> decode(std::span<const std::byte> bytes, PeerClock::time_point now);
};

class PeerLink {
public:
    using Clock = PeerClock;
    static constexpr std::chrono::seconds kPeerLifetime{5};
    static constexpr std::size_t kMaxPeers = 64;

    // Binds the link's own socket and resolves the one peer it talks to.
    // Errors: "Peer link bind failed: {}", "Peer address {}: {}".
    static Result<PeerLink> open(std::string_view bind_address, std::string_view peer_address);

    // Sends one datagram to the peer; errors are ignored.
    void send(std::string_view own_name, const std::array<float, 3>& position, const std::array<float, 4>& orientation,
              float airspeed_kt, float prop_angle_deg);
    // Drains the socket, stores what the peer sent (not under the own name)
    // and forgets peers silent for 5 s.
    void receive(std::string_view own_name) { receive_at(Clock::now(), own_name); }
    void receive_at(Clock::time_point now, std::string_view own_name);
    // Removes every peer last heard 5 s or more before `now`.
    void expire_peers(Clock::time_point now);

    const std::map<std::string, PeerState>& peers() const { return peers_; }
    const SocketAddress& peer_address() const { return peer_; }
    void set_peer_address(const SocketAddress& peer) { peer_ = peer; }
    SocketAddress local_address() const { return socket_.local_address(); }

private:
    PeerLink() = default;

    UdpSocket socket_;
    SocketAddress peer_;
    std::map<std::string, PeerState> peers_;
};

}  // namespace corvane
