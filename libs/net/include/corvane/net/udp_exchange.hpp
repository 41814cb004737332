#pragma once
// The UDP data exchange: other programs drive and watch the simulator through
// one socket.
//
//   in:  "DREF" 0 <f32 value> <name>\0             dataref write
//        "CMND" 0 <name>\0                         command by name
//        "RREF" 0 <i32 freq> <i32 index> <name>\0  subscribe (freq > 0) or
//                                                  unsubscribe (freq <= 0)
//   out: "RREF" 0 { <i32 index> <f32 value> }*     every frame, per subscriber
//        "XGPSCorvane,..." and "XATTCorvane,..."   EFB sentences every 0.5 s
//
// Numbers are little-endian; byte 4 of a request is ignored. Only senders
// that an allowed-address rule matches are heard (default: this machine);
// subscriptions are capped per sender and in total, and replies are split so
// that each fits one datagram. The dataref store never forgets a name, so
// the names that writes may add to it are capped too: writes to names the
// store holds always pass.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corvane/formats/error.hpp"
#include "corvane/net/socket_address.hpp"
#include "corvane/net/udp_socket.hpp"

namespace corvane {

class DatarefMap;

// Where the exchange listens and whom it hears.
struct UdpSettings {
    std::string bind_address = "0.0.0.0:49000";
    // Sender rules: single addresses or prefixes ("192.168.1.0/24").
    std::vector<std::string> allowed_senders = {"127.0.0.0/8", "::1"};
    std::size_t max_subscriptions_per_sender = 256;
    std::size_t max_subscriptions = 1024;
    // Distinct dataref names that DREF writes may add to the store while the
    // exchange is open; later writes to other new names are dropped.
    std::size_t max_new_names = 4096;
    // Where the EFB sentences go (a numeric address and port); empty, or an
    // address that does not parse, sends none.
    std::string efb_target = "127.0.0.1:49002";
};

struct RrefSubscription {
    SocketAddress sender;
    std::string name;
    std::int32_t frequency = 0;  // > 0 in the table; never sets the sending rate
    std::int32_t index = 0;      // the peer's own number, echoed in replies
};

// What one drain received, in arrival order, duplicates kept.
struct UdpInput {
    std::vector<std::pair<std::string, float>> writes;
    std::vector<std::string> commands;
};

struct DrefPacket {
    float value = 0.0f;
    std::string name;
};
struct RrefPacket {
    std::int32_t frequency = 0;
    std::int32_t index = 0;
    std::string name;
};

// Request decoders: nothing when the tag, length or name rules fail.
// DREF: > 9 bytes, a finite value, a UTF-8 name non-empty after trimming.
std::optional<DrefPacket> parse_dref_packet(std::span<const std::byte> bytes);
// CMND: > 5 bytes, a UTF-8 name non-empty after trimming.
std::optional<std::string> parse_cmnd_packet(std::span<const std::byte> bytes);
// RREF: > 12 bytes; at most 400 name bytes, decoded lossily; may be empty.
std::optional<RrefPacket> parse_rref_packet(std::span<const std::byte> bytes);

// One reply datagram: "RREF", 0, then index and value of each pair.
std::vector<std::byte> udp_rref_reply(std::span<const std::pair<std::int32_t, float>> pairs);
// Pairs per reply datagram, so that one reply fits a 1472-byte payload.
inline constexpr std::size_t kRrefPairsPerDatagram = (1472 - 5) / 8;

// The two EFB sentences, as sent.
std::string efb_gps_sentence(double longitude, double latitude, float altitude_m, float track_deg, float ground_speed_mps);
std::string efb_att_sentence(float heading_deg, float pitch_deg, float roll_deg);

class UdpExchange {
public:
    using Clock = std::chrono::steady_clock;

    // Binds the socket. Error: "UDP bind failed: {}".
    static Result<UdpExchange> open(std::string_view bind_address);
    static Result<UdpExchange> open(const UdpSettings& settings);

    // Drains every waiting datagram; stores subscription requests. A DREF
    // to a name `datarefs` does not hold counts against `max_new_names`;
    // past the cap it is dropped and the sender is warned about once.
    UdpInput receive(const DatarefMap& datarefs);
    // Removes every subscription of this sender with this index.
    void update_subscription(const SocketAddress& sender, std::int32_t index);

    // Sends the EFB pair when 0.5 s have passed since the last one.
    void send_efb(double longitude, double latitude, float altitude_m, float track_deg, float ground_speed_mps,
                  float heading_deg, float pitch_deg, float roll_deg) {
        send_efb_at(Clock::now(), longitude, latitude, altitude_m, track_deg, ground_speed_mps, heading_deg, pitch_deg,
                    roll_deg);
    }
    void send_efb_at(Clock::time_point now, double longitude, double latitude, float altitude_m, float track_deg,
                     float ground_speed_mps, float heading_deg, float pitch_deg, float roll_deg);

    const std::vector<RrefSubscription>& subscriptions() const { return subscriptions_; }
    // New names DREF writes were allowed to add, and writes dropped past the cap.
    std::size_t new_names() const { return new_names_; }
    std::size_t refused_new_name_writes() const { return refused_new_name_writes_; }
    SocketAddress local_address() const { return socket_.local_address(); }
    // Sends one datagram from the exchange's socket; false on error.
    bool send_to(std::span<const std::byte> bytes, const SocketAddress& to) { return socket_.send_to(bytes, to); }

    // Timer start: set 2 s before `now` so the first EFB pair goes at once.
    void reset_efb_timer(Clock::time_point now) { efb_last_ = now - std::chrono::seconds(2); }

private:
    UdpExchange() = default;
    bool allowed(const SocketAddress& sender) const;
    void subscribe(const SocketAddress& sender, RrefPacket&& req);
    // Whether a write may add `name`; `admitted` holds the names this drain
    // already let in (they reach the store only after the drain).
    bool admit_new_name(const std::string& name, const SocketAddress& sender,
                        std::unordered_set<std::string>& admitted);

    UdpSocket socket_;
    std::vector<AddressRule> allowed_;
    std::size_t max_per_sender_ = 256;
    std::size_t max_total_ = 1024;
    std::size_t max_new_names_ = 4096;
    std::size_t new_names_ = 0;
    std::size_t refused_new_name_writes_ = 0;
    std::unordered_set<SocketAddress, SocketAddressHash> warned_senders_;
    std::vector<RrefSubscription> subscriptions_;
    Clock::time_point efb_last_{};
    std::optional<SocketAddress> efb_target_;
};

// Once per frame: one reply per subscriber address (split when it would not
// fit one datagram) with every subscribed value read from `datarefs`.
void send_rref_updates(UdpExchange& udp, const DatarefMap& datarefs);

}  // namespace corvane
