#include "corvane/net/peer_link.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "corvane/formats/binary.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

constexpr std::size_t kReceiveBuffer = 256;
// A flood must not hold the frame: the rest waits for the next frame.
constexpr int kMaxDatagramsPerDrain = 1024;
// Shorter quaternions are refused like zero-length ones: a real orientation
// is sent at unit length.
constexpr double kMinQuaternionLength = 1e-6;

}  // namespace

std::array<std::byte, PeerPacket::kSize> PeerPacket::encode() const {
    const std::size_t n = std::min(name.size(), kMaxNameBytes);
    ByteWriter w(kSize);
    w.raw("CRVN").u8(kVersion).u8(static_cast<std::uint8_t>(n));
    w.raw(std::string_view(name).substr(0, n)).zeros(kNameField - n);
    for (float v : position) w.f32(v);
    for (float v : orientation) w.f32(v);
    w.f32(airspeed_kt).f32(prop_angle_deg).zeros(kSize - kTailOffset);
    std::array<std::byte, kSize> out{};
    assert(w.size() == kSize && "PeerPacket::encode(): layout must fill the datagram exactly");
    std::memcpy(out.data(), w.bytes().data(), kSize);
    return out;
}

std::optional<PeerState> PeerPacket::decode(std::span<const std::byte> bytes, PeerClock::time_point now) {
    if (bytes.size() < kSize) return std::nullopt;
    if (std::memcmp(bytes.data(), "CRVN", 4) != 0 || bytes[4] != std::byte{kVersion}) return std::nullopt;
    const std::size_t n = std::min<std::size_t>(std::to_integer<std::size_t>(bytes[5]), kMaxNameBytes);

    ByteCursor c(bytes.first(kSize));
    c.seek(kPositionOffset);
    PeerState s;
    for (float& v : s.position) v = *c.f32();
    std::array<float, 4> q{};
    for (float& v : q) v = *c.f32();
    s.airspeed_kt = *c.f32();
    s.prop_angle_deg = *c.f32();

    const auto finite = [](float v) { return std::isfinite(v); };
    if (!std::all_of(s.position.begin(), s.position.end(), finite) || !std::all_of(q.begin(), q.end(), finite) ||
        !finite(s.airspeed_kt) || !finite(s.prop_angle_deg))
        return std::nullopt;
    // In double: the squares of float components near 1e-20 fall below the
    // float range and would give a length smaller than a component.
    double sum = 0.0;
    for (float v : q) sum += static_cast<double>(v) * static_cast<double>(v);
    const double len = std::sqrt(sum);
    if (!(len >= kMinQuaternionLength)) return std::nullopt;  // no rotation to draw with
    for (std::size_t i = 0; i < 4; ++i) s.orientation[i] = static_cast<float>(static_cast<double>(q[i]) / len);

    s.name = utf8_lossy(as_text(bytes.subspan(kNameOffset, n)));
    s.last_heard = now;
    return s;
}

Result<PeerLink> PeerLink::open(std::string_view bind_address, std::string_view peer_address) {
    auto bind_at = SocketAddress::resolve(bind_address);
    if (!bind_at) return fail(fmt::format("Peer link bind failed: {}", bind_at.error().text));
    auto peer = SocketAddress::resolve(peer_address);
    if (!peer) return fail(fmt::format("Peer address {}: {}", peer_address, peer.error().text));
    auto sock = UdpSocket::bind(*bind_at);
    if (!sock) return fail(fmt::format("Peer link bind failed: {}", sock.error().text));
    PeerLink link;
    link.socket_ = std::move(*sock);
    link.peer_ = *peer;
    return link;
}

void PeerLink::send(std::string_view own_name, const std::array<float, 3>& position,
                    const std::array<float, 4>& orientation, float airspeed_kt, float prop_angle_deg) {
    const PeerPacket p{std::string(own_name.substr(0, PeerPacket::kMaxNameBytes)), position, orientation, airspeed_kt,
                       prop_angle_deg};
    const auto bytes = p.encode();
    socket_.send_to(bytes, peer_);  // a lost datagram is replaced by the next frame's
}

void PeerLink::receive_at(Clock::time_point now, std::string_view own_name) {
    std::array<std::byte, kReceiveBuffer> buf{};
    for (int i = 0; i < kMaxDatagramsPerDrain; ++i) {
        const UdpSocket::Received r = socket_.receive(buf);
        if (r.status == UdpSocket::Status::WouldBlock || r.status == UdpSocket::Status::Failed) break;
        if (r.status == UdpSocket::Status::Transient) continue;  // an earlier send found no listener
        if (!(r.from == peer_)) continue;
        // A datagram longer than the buffer arrives cut to the buffer's size,
        // which still holds the 68 bytes that are read.
        const std::size_t length = r.status == UdpSocket::Status::Oversize ? buf.size() : r.length;
        auto state = PeerPacket::decode(std::span<const std::byte>(buf.data(), length), now);
        if (!state || state->name == own_name) continue;
        if (auto it = peers_.find(state->name); it != peers_.end()) {
            it->second = std::move(*state);
        } else if (peers_.size() < kMaxPeers) {
            std::string key = state->name;
            peers_.emplace(std::move(key), std::move(*state));
        }
    }
    expire_peers(now);
}

void PeerLink::expire_peers(Clock::time_point now) {
    std::erase_if(peers_, [&](const auto& kv) {
        return std::chrono::duration_cast<std::chrono::seconds>(now - kv.second.last_heard) >= kPeerLifetime;
    });
}

}  // namespace corvane
