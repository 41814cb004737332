/*
 * Exchanges simulator data over one UDP socket. receive drains waiting datagrams from allowed
 * senders: value writes and commands are returned to the caller, while RREF requests change the
 * stored subscriptions. send_rref_updates later reads those subscriptions and sends each
 * subscriber its current values. Limits on subscriptions and on new names bound what the network
 * can add. Position and attitude sentences go separately to an optional fixed target, at most
 * twice a second.
 */
#include "corvane/net/udp_exchange.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/formats/binary.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// A longer datagram is reported as oversize and skipped whole, not parsed from its first part.
constexpr std::size_t kReceiveBuffer = 1024;
// A flood must not hold the frame: the rest waits for the next frame.
constexpr int kMaxDatagramsPerDrain = 4096;
// Caps the name length of RREF requests only; DREF and CMND names may run to the end of the
// datagram.
constexpr std::size_t kMaxRrefNameBytes = 400;
// Senders warned about refused names; beyond this many, the rest go unwarned.
constexpr std::size_t kMaxWarnedSenders = 256;

// The array holds four letters and a terminator, but only the letters are compared; the fifth byte
// of a packet is not checked.
bool has_tag(std::span<const std::byte> b, const char (&tag)[5]) {
    return b.size() >= 4 && std::memcmp(b.data(), tag, 4) == 0;
}

// Bytes from `offset` up to the first zero byte, the end, or `limit` bytes.
std::string_view name_bytes(std::span<const std::byte> b, std::size_t offset, std::size_t limit) {
    const std::string_view all = as_text(b.subspan(offset));
    std::string_view name = all.substr(0, std::min(all.size(), limit));
    if (const std::size_t z = name.find('\0'); z != std::string_view::npos) name = name.substr(0, z);
    return name;
}

// Refuses invalid UTF-8 outright, and names that are empty once trimmed.
std::optional<std::string> strict_name(std::string_view raw) {
    if (!is_valid_utf8(raw)) return std::nullopt;
    const std::string_view t = trim_unicode(raw);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

}  // namespace

// The layout is four tag bytes, one skipped byte, the float at offset 5 and the name from offset
// 9. More than 9 bytes are required, so the float read cannot run short.
std::optional<DrefPacket> parse_dref_packet(std::span<const std::byte> bytes) {
    if (!has_tag(bytes, "DREF") || bytes.size() <= 9) return std::nullopt;
    ByteCursor c(bytes);
    c.skip(5);
    const float value = *c.f32();
    // Values from outside never carry NaN or infinity into the simulation.
    if (!std::isfinite(value)) return std::nullopt;
    auto name = strict_name(name_bytes(bytes, 9, bytes.size()));
    if (!name) return std::nullopt;
    return DrefPacket{value, std::move(*name)};
}

std::optional<std::string> parse_cmnd_packet(std::span<const std::byte> bytes) {
    if (!has_tag(bytes, "CMND") || bytes.size() <= 5) return std::nullopt;
    return strict_name(name_bytes(bytes, 5, bytes.size()));
}

// Two 32-bit integers follow the skipped byte, at offsets 5 and 9, and the name starts at 13. A
// datagram of exactly 13 bytes is accepted with an empty name.
std::optional<RrefPacket> parse_rref_packet(std::span<const std::byte> bytes) {
    if (!has_tag(bytes, "RREF") || bytes.size() <= 12) return std::nullopt;
    ByteCursor c(bytes);
    c.skip(5);
    RrefPacket p;
    p.frequency = *c.i32();
    p.index = *c.i32();
    // Unlike the other two parsers, this one repairs bad UTF-8 instead of refusing the packet. The
    // std::string copy is made while the temporary text still exists.
    p.name = std::string(trim_unicode(utf8_lossy(name_bytes(bytes, 13, kMaxRrefNameBytes))));
    return p;
}

// The header takes 5 bytes and each pair 8, so three pairs make 29 bytes.
std::vector<std::byte> udp_rref_reply(std::span<const std::pair<std::int32_t, float>> pairs) {
    ByteWriter w(5 + 8 * pairs.size());
    w.raw("RREF").u8(0);
    for (const auto& [index, value] : pairs) w.i32(index).f32(value);
    return w.take();
}

// Longitude comes before latitude. For -122.3093, 47.449, 100, 90 and 50 the text is
// "XGPSCorvane,-122.309300,47.449000,100.0,90.0,50.0".
std::string efb_gps_sentence(double longitude, double latitude, float altitude_m, float track_deg,
                             float ground_speed_mps) {
    return fmt::format("XGPSCorvane,{:.6f},{:.6f},{:.1f},{:.1f},{:.1f}", longitude, latitude, altitude_m, track_deg,
                       ground_speed_mps);
}

std::string efb_att_sentence(float heading_deg, float pitch_deg, float roll_deg) {
    return fmt::format("XATTCorvane,{:.1f},{:.1f},{:.1f}", heading_deg, pitch_deg, roll_deg);
}

Result<UdpExchange> UdpExchange::open(std::string_view bind_address) {
    UdpSettings s;
    s.bind_address = std::string(bind_address);
    return open(s);
}

Result<UdpExchange> UdpExchange::open(const UdpSettings& settings) {
    auto addr = SocketAddress::resolve(settings.bind_address);
    if (!addr) return fail(fmt::format("UDP bind failed: {}", addr.error().text));
    auto sock = UdpSocket::bind(*addr);
    if (!sock) return fail(fmt::format("UDP bind failed: {}", sock.error().text));
    UdpExchange x;
    x.socket_ = std::move(*sock);
    // A rule that doesn't parse adds no entry, so a typing error cannot widen who is accepted.
    for (const std::string& rule : settings.allowed_senders)
        if (auto r = AddressRule::parse(rule)) x.allowed_.push_back(*r);
    x.max_per_sender_ = settings.max_subscriptions_per_sender;
    x.max_total_ = settings.max_subscriptions;
    x.max_new_names_ = settings.max_new_names;
    x.reset_efb_timer(Clock::now());
    // parse takes only a numeric address. A host name leaves the target unset, and send_efb_at
    // then sends nothing.
    if (!settings.efb_target.empty()) x.efb_target_ = SocketAddress::parse(settings.efb_target);
    return x;
}

// With no rules the answer is false, so an empty list refuses every sender.
bool UdpExchange::allowed(const SocketAddress& sender) const {
    return std::any_of(allowed_.begin(), allowed_.end(), [&](const AddressRule& r) { return r.matches(sender); });
}

// Despite its name this only removes: it drops the entry with this sender and index. Subscribing
// again under the same index therefore replaces the old entry.
void UdpExchange::update_subscription(const SocketAddress& sender, std::int32_t index) {
    std::erase_if(subscriptions_, [&](const RrefSubscription& s) { return s.index == index && s.sender == sender; });
}

// Removal comes first, so a replaced entry doesn't count against either limit. A frequency of zero
// or less stops there and so unsubscribes; a request over a limit is dropped without a reply.
void UdpExchange::subscribe(const SocketAddress& sender, RrefPacket&& req) {
    update_subscription(sender, req.index);
    if (req.frequency <= 0) return;
    if (subscriptions_.size() >= max_total_) return;
    const auto mine = std::count_if(subscriptions_.begin(), subscriptions_.end(),
                                    [&](const RrefSubscription& s) { return s.sender == sender; });
    if (static_cast<std::size_t>(mine) >= max_per_sender_) return;
    subscriptions_.push_back(RrefSubscription{sender, std::move(req.name), req.frequency, req.index});
}

// Decides whether a write to a name not yet in the dataref map may pass. The set lets one name use
// up the allowance once per drain, however many writes carry it.
bool UdpExchange::admit_new_name(const std::string& name, const SocketAddress& sender,
                                 std::unordered_set<std::string>& admitted) {
    if (admitted.contains(name)) return true;
    if (new_names_ < max_new_names_) {
        ++new_names_;
        admitted.insert(name);
        return true;
    }
    ++refused_new_name_writes_;
    // The insert succeeds only the first time for a sender, so each gets one warning. Testing the
    // size first keeps the set from growing past its cap.
    if (warned_senders_.size() < kMaxWarnedSenders && warned_senders_.insert(sender).second)
        logger_for("corvane").warn(
            "UDP: {} may add no more dataref names ({} added from the network); its writes to new names are dropped",
            sender.to_string(), new_names_);
    return false;
}

UdpInput UdpExchange::receive(const DatarefMap& datarefs) {
    UdpInput in;
    std::array<std::byte, kReceiveBuffer> buf{};
    // The writes are only collected here and the map is const, so a name admitted earlier in this
    // drain is still missing from it. This set remembers such names.
    std::unordered_set<std::string> admitted;
    // Each pass counts, including those for refused senders and skipped datagrams.
    for (int n = 0; n < kMaxDatagramsPerDrain; ++n) {
        const UdpSocket::Received r = socket_.receive(buf);
        if (r.status == UdpSocket::Status::WouldBlock || r.status == UdpSocket::Status::Failed) break;
        if (r.status != UdpSocket::Status::Datagram) continue;  // oversize or a stale error: next datagram
        // The sender is checked before any parsing, so a refused one can neither subscribe nor use
        // up the new-name allowance.
        if (!allowed(r.from)) continue;
        const std::span<const std::byte> d(buf.data(), r.length);
        // The three tags differ, so at most one parser accepts a datagram. Anything else is
        // ignored silently.
        if (auto dref = parse_dref_packet(d)) {
            if (!datarefs.contains(dref->name) && !admit_new_name(dref->name, r.from, admitted)) continue;
            in.writes.emplace_back(std::move(dref->name), dref->value);
        } else if (auto cmnd = parse_cmnd_packet(d)) {
            in.commands.push_back(std::move(*cmnd));
        } else if (auto rref = parse_rref_packet(d)) {
            subscribe(r.from, std::move(*rref));
        }
    }
    return in;
}

void UdpExchange::send_efb_at(Clock::time_point now, double longitude, double latitude, float altitude_m,
                              float track_deg, float ground_speed_mps, float heading_deg, float pitch_deg,
                              float roll_deg) {
    // A call 499 ms after the last accepted one does nothing; one at 500 ms goes through and
    // restarts the wait.
    if (now - efb_last_ < std::chrono::milliseconds(500)) return;
    efb_last_ = now;
    if (!efb_target_) return;
    const std::string gps = efb_gps_sentence(longitude, latitude, altitude_m, track_deg, ground_speed_mps);
    const std::string att = efb_att_sentence(heading_deg, pitch_deg, roll_deg);
    socket_.send_to(as_bytes(gps), *efb_target_);
    socket_.send_to(as_bytes(att), *efb_target_);
}

// Sends the current value of every subscription once per call; the stored frequency is not
// consulted here, so the caller's pace sets the rate.
void send_rref_updates(UdpExchange& udp, const DatarefMap& datarefs) {
    const auto& subs = udp.subscriptions();
    if (subs.empty()) return;
    // Grouping by sender lets one datagram carry many values for the same subscriber.
    std::unordered_map<SocketAddress, std::vector<std::pair<std::int32_t, float>>, SocketAddressHash> groups;
    for (const RrefSubscription& s : subs) groups[s.sender].emplace_back(s.index, datarefs.get(s.name));
    for (const auto& [to, pairs] : groups) {
        const std::span<const std::pair<std::int32_t, float>> all(pairs);
        // Long lists are split into full chunks with the remainder last; each chunk becomes a
        // complete reply with its own header.
        for (std::size_t at = 0; at < all.size(); at += kRrefPairsPerDatagram) {
            const auto chunk = all.subspan(at, std::min(kRrefPairsPerDatagram, all.size() - at));
            udp.send_to(udp_rref_reply(chunk), to);  // a failed send loses this frame's values only
        }
    }
}

}  // namespace corvane
