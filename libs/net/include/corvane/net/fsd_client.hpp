#pragma once
// The client of the online air-traffic network: FSD text lines over TCP.
//
//   out: "#AP<callsign>:SERVER:<cid>:<password>:1:9:1:<name>"      login
//        "@<mode>:<callsign>:<squawk>:1:<lat>:<lon>:<alt>:<gs>:<pbh>:0"
//        "$FP<callsign>:SERVER:I:<type>:<tas>:<dep>:0000:0000:<alt>:<dest>:02:00:04:00::<remarks>:<route>"
//        "#TM<callsign>:@<freq code>:<text>"                         radio text
//        "#DP<callsign>:SERVER"                                      log-off
//   in:  "@..." pilot positions, "%..." ATC stations, "#TM..." text messages;
//        every other line is ignored.
//
// Every line ends in CR LF. Fields are separated by colons, so CR and LF are
// taken out of every field the client sends and ':' out of every field but
// the last, free-text one; a login field holding one of them, or any other
// control byte, is refused at connect instead. The password goes out once, in the login line, and
// is wiped from memory once sent; it is never kept, logged or shown.
//
// The client never blocks after connecting: lines go through an outgoing
// queue that `poll` flushes, so a line the socket takes only in part is
// finished later and never cut. A closed or failed connection marks the
// client disconnected and says so in the message log; incoming lines, the
// pilot and station tables and the outgoing queue are capped.
//
// [SECTION] Records
// [SECTION] Packed pitch, bank and heading
// [SECTION] Lines sent
// [SECTION] What the client hears
// [SECTION] The client
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "corvane/formats/error.hpp"
#include "corvane/net/tcp_stream.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------

using FsdClock = std::chrono::steady_clock;

// Another pilot, replaced by each newer report of its callsign.
struct FsdPilot {
    std::string callsign;
    FsdClock::time_point last_update{};  // when the report was read
    double latitude_deg = 0.0;
    double longitude_deg = 0.0;
    float altitude_ft = 0.0f;
    float ground_speed_kt = 0.0f;  // 0 when unreadable
    float pitch_deg = 0.0f;        // -180..180
    float bank_deg = 0.0f;         // -180..180
    float heading_deg = 0.0f;      // 0..360
    std::uint16_t squawk = 2000;   // decimal; 2000 when unreadable
    bool on_ground = false;

    // An "@" line; nothing when it has fewer than 9 fields or its latitude,
    // longitude or altitude is not a finite number.
    static std::optional<FsdPilot> parse(std::string_view line, FsdClock::time_point now);
};

// An ATC position; stations never expire.
struct FsdAtcStation {
    std::string callsign;
    double latitude_deg = 0.0;     // 0 when unreadable
    double longitude_deg = 0.0;    // 0 when unreadable
    float frequency_mhz = 122.8f;  // 122.8 when unreadable

    // A "%" line; nothing when it has fewer than 7 fields.
    static std::optional<FsdAtcStation> parse(std::string_view line);
};

// A flight plan as the online-network window fills it.
struct FsdFlightPlan {
    std::string callsign;
    std::string aircraft_type;
    std::string departure;
    std::string destination;
    std::string route;
    std::string remarks;
    std::uint32_t cruise_altitude_ft = 0;
    std::uint32_t true_airspeed_kt = 0;
};

// One position report as the frame gives it.
struct FsdPosition {
    bool mode_c = false;
    bool ident = false;
    std::uint16_t squawk = 2000;
    double latitude_deg = 0.0;
    double longitude_deg = 0.0;
    float altitude_ft = 0.0f;
    float ground_speed_kt = 0.0f;
    float pitch_deg = 0.0f;
    float bank_deg = 0.0f;
    float heading_deg = 0.0f;
    bool on_ground = false;
};

// ---------------------------------------------------------------------------
// [SECTION] Packed pitch, bank and heading
// ---------------------------------------------------------------------------
// One 32-bit word: pitch in bits 22-31 and bank in bits 12-21 (each the
// negated angle as a fraction of a turn, in 1024ths), heading in bits 2-11
// (fraction of a turn, in 1024ths), bit 1 on ground, bit 0 clear.

std::uint32_t fsd_pack_pbh(float pitch_deg, float bank_deg, float heading_deg, bool on_ground);

struct FsdAttitude {
    float pitch_deg = 0.0f;    // -180..180
    float bank_deg = 0.0f;     // -180..180
    float heading_deg = 0.0f;  // 0..360
    bool on_ground = false;
};
FsdAttitude fsd_unpack_pbh(std::uint32_t word);

// ---------------------------------------------------------------------------
// [SECTION] Lines sent
// ---------------------------------------------------------------------------
// Each returns the whole line with its CR LF, fields already cleaned.

// The caller wipes the result once it is sent (it holds the password).
std::string fsd_login_line(std::string_view callsign, std::string_view cid, std::string_view password,
                           std::string_view pilot_name);
// Mode letter: "Y" identing, else "N" with mode C, else "S".
std::string fsd_position_line(std::string_view callsign, const FsdPosition& p);
std::string fsd_flight_plan_line(const FsdFlightPlan& plan);
std::string fsd_text_line(std::string_view callsign, float frequency_mhz, std::string_view text);
std::string fsd_logoff_line(std::string_view callsign);

// Refuses login fields the protocol cannot carry as they are, since
// cleaning them would send another identity or a wrong password: a control
// byte (below 0x20, or DEL) in any field, ':' in any but the pilot name,
// and a field longer than kFsdLoginFieldMaxBytes. The error names the
// field, never its value.
inline constexpr std::size_t kFsdLoginFieldMaxBytes = 128;
Result<void> fsd_check_login_fields(std::string_view callsign, std::string_view cid, std::string_view password,
                                    std::string_view pilot_name);

// nearest((MHz - 100) x 1000) in 32-bit floats, saturated: 122.8 -> 22800.
std::int32_t fsd_frequency_code(float frequency_mhz);
// A field as it is sent: CR and LF removed, and ':' too unless `last`.
std::string fsd_clean_field(std::string_view field, bool last = false);

// ---------------------------------------------------------------------------
// [SECTION] What the client hears
// ---------------------------------------------------------------------------

inline constexpr std::size_t kFsdMaxLineBytes = 4096;  // longer incoming lines are skipped
inline constexpr std::size_t kFsdMaxPilots = 1024;     // new callsigns beyond this are ignored
inline constexpr std::size_t kFsdMaxStations = 1024;
inline constexpr std::size_t kFsdMaxLogLines = 40;

// The server's traffic as the client keeps it: incoming bytes are framed
// into lines (split at LF, each line decoded as UTF-8 on its own, white
// space trimmed) and dispatched into the pilot and station tables and the
// message log. Needs no socket.
class FsdTraffic {
public:
    // `own_callsign`: the callsign whose echoed positions are dropped.
    explicit FsdTraffic(std::string own_callsign = {}) : own_callsign_(std::move(own_callsign)) {}

    // Appends bytes read from the stream and handles every complete line;
    // an incomplete last line waits for the next call.
    void feed(std::span<const std::byte> bytes, FsdClock::time_point now);
    // One line without its line feed.
    void handle_line(std::string_view line, FsdClock::time_point now);
    // Removes pilots last heard 45 s or more before `now`.
    void expire_pilots(FsdClock::time_point now);
    // Appends a display line, dropping the oldest beyond 40.
    void push_log(std::string line);
    // Forgets an incomplete line (the stream it came from has ended).
    void drop_partial_line();

    const std::map<std::string, FsdPilot>& pilots() const { return pilots_; }
    const std::map<std::string, FsdAtcStation>& atc_stations() const { return stations_; }
    // Oldest first.
    const std::deque<std::string>& message_log() const { return log_; }
    // Bytes of the incomplete line held back; never above kFsdMaxLineBytes.
    std::size_t buffered_bytes() const { return partial_.size(); }
    // Incoming lines skipped for being longer than kFsdMaxLineBytes.
    std::size_t overlong_lines() const { return overlong_lines_; }

private:
    void overlong();

    std::string own_callsign_;
    std::string partial_;
    bool skipping_ = false;  // inside an overlong line, until its line feed
    std::size_t overlong_lines_ = 0;
    std::map<std::string, FsdPilot> pilots_;
    std::map<std::string, FsdAtcStation> stations_;
    std::deque<std::string> log_;
};

// ---------------------------------------------------------------------------
// [SECTION] The client
// ---------------------------------------------------------------------------

class FsdClient {
public:
    using Clock = FsdClock;

    // Checks the login fields (`fsd_check_login_fields`) before anything
    // goes out, resolves "host:port", connects (blocking for name resolution
    // and at most 3 s), sends the login line. Errors: the field check's,
    // "DNS error: {}", "No address resolved", "TCP connect failed: {}". The
    // password is used for the login line only.
    static Result<FsdClient> connect(std::string_view server, std::string_view callsign, std::string_view cid,
                                     std::string_view password, std::string_view pilot_name);

    FsdClient(FsdClient&&) noexcept = default;
    FsdClient& operator=(FsdClient&& o) noexcept;
    FsdClient(const FsdClient&) = delete;
    FsdClient& operator=(const FsdClient&) = delete;
    // Sends the log-off line (as far as the socket takes it) and closes.
    ~FsdClient();

    // The position report, at most once a whole second unless identing (an
    // ident report goes at once and restarts the wait).
    void send_position(bool mode_c, bool ident, std::uint16_t squawk, double latitude_deg, double longitude_deg,
                       float altitude_ft, float ground_speed_kt, float pitch_deg, float bank_deg, float heading_deg,
                       bool on_ground) {
        send_position_at(Clock::now(), FsdPosition{mode_c, ident, squawk, latitude_deg, longitude_deg, altitude_ft,
                                                   ground_speed_kt, pitch_deg, bank_deg, heading_deg, on_ground});
    }
    void send_position_at(Clock::time_point now, const FsdPosition& position);

    // Flushes the outgoing queue, reads everything waiting (at most 256 KiB
    // a call, the rest next time), handles every complete line and expires
    // silent pilots.
    void poll() { poll_at(Clock::now()); }
    void poll_at(Clock::time_point now);

    // Sends the flight plan and logs "Filed FP: {} -> {} FL{:03} ({})".
    void file_flight_plan(const FsdFlightPlan& plan);
    // Sends a radio text and logs "[{:.3}] {}: {}".
    void send_text(float frequency_mhz, std::string_view text);
    void push_log(std::string line) { s_.traffic.push_log(std::move(line)); }
    // Sends the log-off line once; the destructor calls it.
    void logoff();
    void expire_pilots(Clock::time_point now) { s_.traffic.expire_pilots(now); }

    // False once the server closed the stream or it failed; nothing is sent
    // or read after that, and the message log says why.
    bool connected() const { return s_.stream.is_open(); }
    // The message log's line that said why the link ended ("Disconnected
    // from FSD server: the server closed the connection"); empty while the
    // link is up and after a log-off of the client's own.
    const std::string& disconnect_message() const { return s_.disconnect_message; }
    const std::string& callsign() const { return s_.callsign; }
    const std::map<std::string, FsdPilot>& pilots() const { return s_.traffic.pilots(); }
    const std::map<std::string, FsdAtcStation>& atc_stations() const { return s_.traffic.atc_stations(); }
    const std::deque<std::string>& message_log() const { return s_.traffic.message_log(); }
    const FsdTraffic& traffic() const { return s_.traffic; }
    // Bytes waiting in the outgoing queue.
    std::size_t queued_bytes() const { return s_.queued_bytes; }
    // Lines dropped because the outgoing queue was full.
    std::size_t dropped_lines() const { return s_.dropped_lines; }
    SocketAddress local_address() const { return s_.stream.local_address(); }

    // Outgoing bytes held while the server does not read; a line that does
    // not fit is dropped whole.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

private:
    FsdClient() = default;
    void enqueue(std::string&& line);
    void flush();
    void disconnect(std::string reason);
    void close_session();

    struct State {
        std::string callsign;
        TcpStream stream;
        FsdTraffic traffic;
        Clock::time_point last_report{};
        // Whole lines; the first may be partly sent (`front_sent` bytes).
        std::deque<std::string> out;
        std::size_t front_sent = 0;
        std::size_t queued_bytes = 0;
        std::size_t dropped_lines = 0;
        bool stall_reported = false;
        bool logged_off = false;
        std::string disconnect_message;
    };
    State s_;
};

}  // namespace corvane
