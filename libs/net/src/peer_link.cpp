#include "corvane/net/peer_link.hpp"

#include <algorithm>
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

void put_f32(std::array<std::byte, PeerPacket::kSize>& out, std::size_t at, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (std::size_t k = 0; k < 4; ++k) out[at + k] = static_cast<std::byte>((u >> (8 * k)) & 0xffu);
}

}  // namespace

std::array<std::byte, PeerPacket::kSize> PeerPacket::encode() const {
    std::array<std::byte, kSize> out{};
    std::memcpy(out.data(), "CRVN", 4);
    out[4] = std::byte{1};
    const std::size_t n = std::min(name.size(), kMaxNameBytes);
    out[5] = static_cast<std::byte>(n);
    std::memcpy(out.data() + 6, name.data(), n);
    for (std::size_t i = 0; i < 3; ++i) put_f32(out, 22 + 4 * i, position[i]);
    for (std::size_t i = 0; i < 4; ++i) put_f32(out, 34 + 4 * i, orientation[i]);
    put_f32(out, 50, airspeed_kt);
    put_f32(out, 54, prop_angle_deg);
    return out;
}

std::optional<PeerState> PeerPacket::decode(std::span<const std::byte> bytes, PeerClock::time_point now) {
    if (bytes.size() < kSize) return std::nullopt;
    if (std::memcmp(bytes.data(), "CRVN", 4) != 0 || bytes[4] != std::byte{1}) return std::nullopt;
    const std::size_t n = std::min<std::size_t>(std::to_integer<std::size_t>(bytes[5]), kMaxNameBytes);

    ByteCursor c(bytes.first(kSize));
    c.seek(22);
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
    const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!(len > 0.0f) || !finite(len)) return std::nullopt;  // no rotation to draw with
    for (std::size_t i = 0; i < 4; ++i) s.orientation[i] = q[i] / len;

    s.name = utf8_lossy(as_text(bytes.subspan(6, n)));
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
