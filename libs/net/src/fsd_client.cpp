/*
 * Keeps one session with an FSD server over a non-blocking TCP stream, using colon-separated text
 * lines. Going out, a builder turns values into one CRLF-ended line, enqueue() takes the line over
 * and flush() writes as much as the socket accepts; the rest waits for the next enqueue() or
 * poll_at(). Coming in, poll_at() reads chunks and hands them to FsdTraffic, which reassembles
 * lines and keeps bounded tables of pilots and stations and a bounded log. connect() must queue
 * the login line before anything else, and nothing is queued after logoff(). A failed or ended
 * stream goes through disconnect(), which empties the queue but leaves the received tables
 * readable.
 */
#include "corvane/net/fsd_client.hpp"

#include <algorithm>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// Limits only the TCP connect in FsdClient::connect(), which blocks its caller; name resolution
// runs before it and is not covered.
constexpr std::chrono::seconds kConnectTimeout{3};
constexpr std::chrono::seconds kPilotLifetime{45};
constexpr std::size_t kReadChunk = 4096;
// A server that floods must not hold the frame: the rest waits for the next poll.
constexpr std::size_t kMaxReadPerPoll = 256 * 1024;

// Overwrites a text before it is released, so no copy of a secret outlives it.
void wipe(std::string& s) {
    // explicit_bzero is not optimised away, whereas a plain memset before the text is released
    // could be.
    if (!s.empty()) ::explicit_bzero(s.data(), s.size());
    s.clear();
}

// Splits at ':' into at most `max_parts` parts; the last part keeps its colons.
std::vector<std::string_view> split_fields(std::string_view s, std::size_t max_parts = SIZE_MAX) {
    std::vector<std::string_view> out;
    for (;;) {
        // Stops one short of the limit so that the remainder becomes the last part: "a:b:c:d" with
        // a limit of 3 gives "a", "b" and "c:d". The result has at least one part, even for empty
        // text, and the parts are views into the caller's text, which must outlive them.
        if (out.size() + 1 >= max_parts) break;
        const std::size_t colon = s.find(':');
        if (colon == std::string_view::npos) break;
        out.push_back(s.substr(0, colon));
        s.remove_prefix(colon + 1);
    }
    out.push_back(s);
    return out;
}

// CR and LF are dropped in every field because either could end the line early and let the rest
// pass as a new command. A colon would shift the fields after it, so it survives only in the last
// field.
void append_clean(std::string& out, std::string_view field, bool last) {
    for (char c : field)
        if (c != '\r' && c != '\n' && (last || c != ':')) out.push_back(c);
}

// Fraction of a turn in 1024ths, 0..1024: nearest(frac(x) x 1024).
std::uint32_t turn_1024(float turns) {
    // fmod keeps the sign of its input, so negative turns are lifted into 0..1: -10/360 gives
    // -0.0278, then 0.9722, then 995.6, rounded to 996. Values just under a full turn round up to
    // 1024, which fsd_pack_pbh() has to fold back to 0.
    float f = std::fmod(turns, 1.0f);
    if (f < 0.0f) f += 1.0f;
    return saturating_cast<std::uint32_t>(std::round(f * 1024.0f));
}

// Number parsers may accept "nan" or "inf"; this and the float version treat those like text that
// is not a number, so callers have a single failure case.
std::optional<double> finite_f64(std::string_view word) {
    const auto v = parse_f64(word);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}
std::optional<float> finite_f32(std::string_view word) {
    const auto v = parse_f32(word);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

std::optional<FsdPilot> FsdPilot::parse(std::string_view line, FsdClock::time_point now) {
    // Reads the layout that fsd_position_line() writes. After the '@', part 0 is the mode, 1 the
    // callsign, 2 the squawk, 4 to 6 latitude, longitude and altitude, 7 the ground speed and 8
    // the packed attitude; parts 0 and 3 are not used. Fewer than nine parts reject the line,
    // while further parts are ignored.
    if (!line.starts_with('@')) return std::nullopt;
    const auto f = split_fields(line.substr(1));
    if (f.size() < 9) return std::nullopt;
    // Positions that are not finite numbers would carry NaN into the scene.
    const auto lat = finite_f64(trim_unicode(f[4]));
    const auto lon = finite_f64(trim_unicode(f[5]));
    const auto alt = finite_f32(trim_unicode(f[6]));
    if (!lat || !lon || !alt) return std::nullopt;
    FsdPilot p;
    p.callsign = std::string(trim_unicode(f[1]));
    p.last_update = now;
    p.latitude_deg = *lat;
    p.longitude_deg = *lon;
    p.altitude_ft = *alt;
    // From here on a bad field falls back to a default instead of rejecting the report: speed 0,
    // squawk 2000, and a zero attitude word, which unpacks to level, heading 0 and airborne.
    p.ground_speed_kt = finite_f32(trim_unicode(f[7])).value_or(0.0f);
    p.squawk = parse_u16(trim_unicode(f[2])).value_or(2000);
    const FsdAttitude a = fsd_unpack_pbh(parse_u32(trim_unicode(f[8])).value_or(0));
    p.pitch_deg = a.pitch_deg;
    p.bank_deg = a.bank_deg;
    p.heading_deg = a.heading_deg;
    p.on_ground = a.on_ground;
    return p;
}

std::optional<FsdAtcStation> FsdAtcStation::parse(std::string_view line) {
    if (!line.starts_with('%')) return std::nullopt;
    const auto f = split_fields(line.substr(1));
    if (f.size() < 7) return std::nullopt;
    FsdAtcStation s;
    s.callsign = std::string(f[0]);
    // Reverses fsd_frequency_code(): 22800 becomes 22.8 + 100 = 122.8 MHz. An unreadable code
    // leaves the member's default, and an unreadable position becomes 0, so the station is still
    // listed.
    if (const auto code = finite_f32(f[1])) s.frequency_mhz = *code / 1000.0f + 100.0f;
    s.latitude_deg = finite_f64(f[5]).value_or(0.0);
    s.longitude_deg = finite_f64(f[6]).value_or(0.0);
    return s;
}

// ---------------------------------------------------------------------------
// Packed pitch, bank and heading
// ---------------------------------------------------------------------------

std::uint32_t fsd_pack_pbh(float pitch_deg, float bank_deg, float heading_deg, bool on_ground) {
    // Pitch and bank are stored with the sign reversed, in 1024ths of a turn; fsd_unpack_pbh()
    // reverses it again. A pitch of 10 degrees packs as 996, and a heading of 359.9 rounds to 1024
    // and is masked to 0. Pitch takes bits 22 to 31, bank 12 to 21, heading 2 to 11, and bit 1 is
    // the ground flag.
    const std::uint32_t p = turn_1024(-pitch_deg / 360.0f);
    const std::uint32_t b = turn_1024(-bank_deg / 360.0f);
    const std::uint32_t h = turn_1024(heading_deg / 360.0f) & 0x3FFu;
    // A full turn (1024) falls out of each field: shifted off the top for
    // pitch, masked away for bank and heading.
    return (p << 22) | ((b << 12) & 0x3FF000u) | (h << 2) | (on_ground ? 2u : 0u);
}

// The negated field runs from 0 down to almost -360, so values below -180 gain a full turn and the
// result lies from -180 up to just under 180. A field of 996 gives -350.16 and then 9.84 degrees,
// within one step (about 0.35 degrees) of the 10 that was packed.
FsdAttitude fsd_unpack_pbh(std::uint32_t word) {
    FsdAttitude a;
    a.pitch_deg = -static_cast<float>(word >> 22) / 1024.0f * 360.0f;
    if (a.pitch_deg < -180.0f) a.pitch_deg += 360.0f;
    a.bank_deg = -static_cast<float>((word >> 12) & 0x3FFu) / 1024.0f * 360.0f;
    if (a.bank_deg < -180.0f) a.bank_deg += 360.0f;
    a.heading_deg = static_cast<float>((word >> 2) & 0x3FFu) / 1024.0f * 360.0f;
    a.on_ground = (word & 2u) != 0;
    return a;
}

// ---------------------------------------------------------------------------
// Lines sent
// ---------------------------------------------------------------------------

std::string fsd_clean_field(std::string_view field, bool last) {
    std::string out;
    out.reserve(field.size());
    append_clean(out, field, last);
    return out;
}

Result<void> fsd_check_login_fields(std::string_view callsign, std::string_view cid, std::string_view password,
                                    std::string_view pilot_name) {
    // Control bytes (NUL, CR and LF among them) end or split the line for
    // servers, or act on a terminal that shows it; ':' splits the fields
    // but may stand in the last, free-text one.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20u || c == '\x7f'; };
    struct Field {
        std::string_view value;
        const char* name;
        bool colon_allowed;
    };
    const Field fields[] = {{callsign, "Callsign", false},
                            {cid, "CID", false},
                            {password, "Password", false},
                            {pilot_name, "Pilot name", true}};
    // The first broken rule decides the message, in the order of the array and, within a field,
    // length, control characters, colon. Fields are refused here instead of being silently
    // cleaned, since a login with altered characters would be a different login.
    for (const Field& f : fields) {
        if (f.value.size() > kFsdLoginFieldMaxBytes)
            return fail(fmt::format("{} is longer than {} bytes", f.name, kFsdLoginFieldMaxBytes));
        // The test casts to unsigned char first; where char is signed, the bytes of non-ASCII
        // UTF-8 text are negative and would otherwise count as control characters.
        if (std::any_of(f.value.begin(), f.value.end(), control))
            return fail(fmt::format("{} must not contain a control character", f.name));
        if (!f.colon_allowed && f.value.find(':') != std::string_view::npos)
            return fail(fmt::format("{} must not contain ':'", f.name));
    }
    return {};
}

std::string fsd_login_line(std::string_view callsign, std::string_view cid, std::string_view password,
                           std::string_view pilot_name) {
    // Built in one allocation sized up front, so no reallocation leaves a
    // stray copy of the password behind.
    constexpr std::string_view kServer = ":SERVER:", kTail = ":1:9:1:";
    std::string line;
    // The raw field sizes are an upper bound because append_clean() only removes characters. The 3
    // is "#AP", the 1 the colon before the password and the 2 the CRLF. Any text added to the line
    // must be counted here too, or the string may reallocate.
    line.reserve(3 + callsign.size() + kServer.size() + cid.size() + 1 + password.size() + kTail.size() +
                 pilot_name.size() + 2);
    line += "#AP";
    append_clean(line, callsign, false);
    line += kServer;
    append_clean(line, cid, false);
    line += ':';
    append_clean(line, password, false);
    line += kTail;
    append_clean(line, pilot_name, true);
    line += "\r\n";
    return line;
}

std::string fsd_position_line(std::string_view callsign, const FsdPosition& p) {
    // Ident takes precedence over mode C. The altitude and speed are rounded before formatting
    // because "{:.0f}" alone rounds exact halves to even: 2.5 would print as 2 instead of 3.
    const char* mode = p.ident ? "Y" : p.mode_c ? "N" : "S";
    return fmt::format("@{}:{}:{:04}:1:{:.5f}:{:.5f}:{:.0f}:{:.0f}:{}:0\r\n", mode, fsd_clean_field(callsign), p.squawk,
                       p.latitude_deg, p.longitude_deg, std::round(p.altitude_ft), std::round(p.ground_speed_kt),
                       fsd_pack_pbh(p.pitch_deg, p.bank_deg, p.heading_deg, p.on_ground));
}

std::string fsd_flight_plan_line(const FsdFlightPlan& plan) {
    // The route stands last so that it may keep its colons; the remarks before it lose theirs.
    // Empty fields still keep their separators, so the positions of later fields do not move.
    return fmt::format("$FP{}:SERVER:I:{}:{}:{}:0000:0000:{}:{}:02:00:04:00::{}:{}\r\n", fsd_clean_field(plan.callsign),
                       fsd_clean_field(plan.aircraft_type), plan.true_airspeed_kt, fsd_clean_field(plan.departure),
                       plan.cruise_altitude_ft, fsd_clean_field(plan.destination), fsd_clean_field(plan.remarks),
                       fsd_clean_field(plan.route, true));
}

std::int32_t fsd_frequency_code(float frequency_mhz) {
    // The rounding is needed because a float cannot hold most frequencies exactly: 122.8 gives a
    // value close to 22800, and plain truncation could yield 22799.
    return saturating_cast<std::int32_t>(std::round((frequency_mhz - 100.0f) * 1000.0f));
}

std::string fsd_text_line(std::string_view callsign, float frequency_mhz, std::string_view text) {
    return fmt::format("#TM{}:@{}:{}\r\n", fsd_clean_field(callsign), fsd_frequency_code(frequency_mhz),
                       fsd_clean_field(text, true));
}

std::string fsd_logoff_line(std::string_view callsign) {
    return fmt::format("#DP{}:SERVER\r\n", fsd_clean_field(callsign));
}

// ---------------------------------------------------------------------------
// What the client hears
// ---------------------------------------------------------------------------

void FsdTraffic::feed(std::span<const std::byte> bytes, FsdClock::time_point now) {
    // Each turn of the loop consumes one line or the rest of the input. Given "@N:AB" and then
    // "C:1\n%X", the first call stores "@N:AB", the second completes "@N:ABC:1" and stores "%X".
    // The stored part never exceeds kFsdMaxLineBytes, so a server that sends no line feed cannot
    // grow it without limit.
    std::string_view in = as_text(bytes);
    while (!in.empty()) {
        const std::size_t lf = in.find('\n');
        // The overlong line was counted when its start was dropped; its tail is discarded up to
        // the line feed and not counted again.
        if (skipping_) {
            if (lf == std::string_view::npos) return;
            skipping_ = false;
            in.remove_prefix(lf + 1);
            continue;
        }
        if (lf == std::string_view::npos) {
            if (partial_.size() + in.size() > kFsdMaxLineBytes) {
                partial_.clear();
                skipping_ = true;
                overlong();
                return;
            }
            partial_.append(in);
            return;
        }
        const std::string_view piece = in.substr(0, lf);
        in.remove_prefix(lf + 1);
        // The end of this overlong line is already in hand and removed from the input, so
        // skipping_ stays false; setting it would swallow the next, good line.
        if (partial_.size() + piece.size() > kFsdMaxLineBytes) {
            partial_.clear();
            overlong();
            continue;
        }
        // Decoded per whole line, so a character split between two reads
        // arrives intact.
        if (partial_.empty()) {
            handle_line(utf8_lossy(piece), now);
        } else {
            partial_.append(piece);
            handle_line(utf8_lossy(partial_), now);
            partial_.clear();
        }
    }
}

void FsdTraffic::overlong() {
    ++overlong_lines_;
    push_log("Skipped an overlong line from the FSD server");
}

void FsdTraffic::drop_partial_line() {
    // Called when the stream ends, so that half a line, or a pending skip, cannot affect bytes fed
    // later. The tables and the log are kept.
    partial_.clear();
    skipping_ = false;
}

void FsdTraffic::handle_line(std::string_view raw, FsdClock::time_point now) {
    const std::string_view line = trim_unicode(raw);
    if (line.empty()) return;
    if (line.front() == '@') {
        auto pilot = FsdPilot::parse(line, now);
        if (!pilot || pilot->callsign == own_callsign_) return;  // the server echoes our own reports
        // A known pilot is updated even when the table is full; only new callsigns are refused
        // until others expire. The key is copied first because the record that holds it is then
        // moved. Stations follow the same scheme.
        if (auto it = pilots_.find(pilot->callsign); it != pilots_.end()) {
            it->second = std::move(*pilot);
        } else if (pilots_.size() < kFsdMaxPilots) {
            std::string key = pilot->callsign;
            pilots_.emplace(std::move(key), std::move(*pilot));
        }
    } else if (line.starts_with("#TM")) {
        // The limit of three keeps colons in the message: "#TMABC:@22800:hi: all" is logged as
        // "ABC -> @22800: hi: all".
        const auto parts = split_fields(line.substr(3), 3);
        if (parts.size() == 3) push_log(fmt::format("{} -> {}: {}", parts[0], parts[1], parts[2]));
    } else if (line.front() == '%') {
        auto station = FsdAtcStation::parse(line);
        if (!station) return;
        if (auto it = stations_.find(station->callsign); it != stations_.end()) {
            it->second = std::move(*station);
        } else if (stations_.size() < kFsdMaxStations) {
            std::string key = station->callsign;
            stations_.emplace(std::move(key), std::move(*station));
        }
    }
}

void FsdTraffic::expire_pilots(FsdClock::time_point now) {
    std::erase_if(pilots_, [&](const auto& kv) {
        // Ages compare the caller's time with the one stored by feed(), so both must come from the
        // same clock. A pilot goes once 45 full seconds have passed without a valid report.
        return std::chrono::duration_cast<std::chrono::seconds>(now - kv.second.last_update) >= kPilotLifetime;
    });
}

void FsdTraffic::push_log(std::string line) {
    log_.push_back(std::move(line));
    while (log_.size() > kFsdMaxLogLines) log_.pop_front();
}

// ---------------------------------------------------------------------------
// The client
// ---------------------------------------------------------------------------

Result<FsdClient> FsdClient::connect(std::string_view server, std::string_view callsign, std::string_view cid,
                                     std::string_view password, std::string_view pilot_name) {
    // The fields are checked before any network use, so a bad login costs no blocking lookup or
    // connection.
    if (auto ok = fsd_check_login_fields(callsign, cid, password, pilot_name); !ok)
        return tl::unexpected(ok.error());
    auto address = SocketAddress::resolve(server);
    if (!address) return fail(fmt::format("DNS error: {}", address.error().text));
    if (address->empty()) return fail("No address resolved");
    auto stream = TcpStream::connect(*address, kConnectTimeout);
    if (!stream) return fail(fmt::format("TCP connect failed: {}", stream.error().text));

    FsdClient c;
    c.s_.callsign = std::string(callsign);
    c.s_.traffic = FsdTraffic(c.s_.callsign);
    c.s_.stream = std::move(*stream);
    // Any offset of at least one second would do, as that is the interval send_position_at()
    // enforces.
    c.s_.last_report = Clock::now() - std::chrono::seconds(5);  // the first report goes at once
    c.push_log(fmt::format("Connected to FSD {} as {}", server, c.s_.callsign));
    // The stream must be in place by now, as enqueue() discards lines while disconnected. If this
    // first write fails, connect() still returns a client, already disconnected and with the
    // reason in its message and log.
    c.enqueue(fsd_login_line(callsign, cid, password, pilot_name));
    return c;
}

FsdClient& FsdClient::operator=(FsdClient&& o) noexcept {
    // Without this check, assigning a client to itself would log off and close its live session.
    if (this != &o) {
        close_session();
        s_ = std::move(o.s_);
    }
    return *this;
}

FsdClient::~FsdClient() { close_session(); }

void FsdClient::close_session() {
    // The logoff line needs the open stream, so it goes first. It gets one non-blocking attempt,
    // and whatever the socket does not take is discarded. The queue is wiped because it may still
    // hold the login line with the password.
    logoff();
    s_.stream.close();
    for (std::string& line : s_.out) wipe(line);
    s_.out.clear();
    s_.front_sent = 0;
    s_.queued_bytes = 0;
}

// Takes the line over: it is either queued or wiped, so callers need not clean up after a refusal.
void FsdClient::enqueue(std::string&& line) {
    if (!connected() || s_.logged_off) {
        wipe(line);
        return;
    }
    // An empty queue accepts a line of any size; otherwise one larger than the limit could never
    // be sent. queued_bytes counts only bytes the socket has not taken yet.
    if (!s_.out.empty() && s_.queued_bytes + line.size() > kMaxQueuedBytes) {
        ++s_.dropped_lines;
        if (!s_.stall_reported) {
            push_log("FSD server is not reading; outgoing lines are dropped");
            s_.stall_reported = true;
        }
        wipe(line);
        return;
    }
    s_.queued_bytes += line.size();
    s_.out.push_back(std::move(line));
    flush();
}

void FsdClient::flush() {
    while (!s_.out.empty() && connected()) {
        std::string& front = s_.out.front();
        // A write may take part of a line, so front_sent remembers where to resume: if 12 bytes of
        // a 30-byte line are taken, the next write starts at byte 12. Lines are never interleaved,
        // because only the front one is written.
        const TcpStream::Io io = s_.stream.write(as_bytes(front).subspan(s_.front_sent));
        // Zero bytes taken is handled like a full socket, since trying again at once could loop
        // forever.
        if (io.status == TcpStream::Status::WouldBlock || (io.status == TcpStream::Status::Done && io.bytes == 0)) return;
        if (io.status != TcpStream::Status::Done) {
            // disconnect() empties the queue, which leaves the reference to the front line
            // dangling, so the function must return straight after it.
            disconnect(fmt::format("connection failed ({})", tcp_error_text(io.error)));
            return;
        }
        s_.front_sent += io.bytes;
        s_.queued_bytes -= io.bytes;
        if (s_.front_sent == front.size()) {
            wipe(front);
            s_.out.pop_front();
            s_.front_sent = 0;
        }
    }
    // The warning is armed again only once the queue has fully drained, giving one log line per
    // stall instead of one per dropped line.
    if (s_.out.empty()) s_.stall_reported = false;
}

void FsdClient::disconnect(std::string reason) {
    // Only the first cause is recorded; later calls find the stream closed and leave the message
    // alone.
    if (!connected()) return;
    s_.stream.close();
    for (std::string& line : s_.out) wipe(line);
    s_.out.clear();
    s_.front_sent = 0;
    s_.queued_bytes = 0;
    s_.traffic.drop_partial_line();
    s_.disconnect_message = fmt::format("Disconnected from FSD server: {}", reason);
    push_log(s_.disconnect_message);
}

void FsdClient::send_position_at(Clock::time_point now, const FsdPosition& position) {
    // Reports go out at most once a second, except that ident is sent on every call. An ident
    // report also restarts the interval for the ordinary ones.
    if (!position.ident && std::chrono::duration_cast<std::chrono::seconds>(now - s_.last_report).count() < 1) return;
    s_.last_report = now;
    enqueue(fsd_position_line(s_.callsign, position));
}

void FsdClient::poll_at(Clock::time_point now) {
    if (connected()) {
        flush();
        std::array<std::byte, kReadChunk> buf{};
        std::size_t total = 0;
        // The limit is tested before each read, so a poll may exceed it by less than one chunk.
        // disconnect() closes the stream, which ends the loop through connected(); bytes read
        // before that have already been fed.
        while (connected() && total < kMaxReadPerPoll) {
            const TcpStream::Io io = s_.stream.read(buf);
            if (io.status == TcpStream::Status::Done) {
                total += io.bytes;
                s_.traffic.feed(std::span<const std::byte>(buf.data(), io.bytes), now);
            } else if (io.status == TcpStream::Status::WouldBlock) {
                break;
            } else if (io.status == TcpStream::Status::Closed) {
                disconnect("the server closed the connection");
            } else {
                disconnect(fmt::format("connection failed ({})", tcp_error_text(io.error)));
            }
        }
    }
    // Runs while disconnected too, so pilots from a lost session still age out instead of staying
    // in place.
    s_.traffic.expire_pilots(now);
}

void FsdClient::file_flight_plan(const FsdFlightPlan& plan) {
    enqueue(fsd_flight_plan_line(plan));
    // The altitude is logged in hundreds of feet, padded to three digits: 9500 becomes FL095.
    push_log(fmt::format("Filed FP: {} -> {} FL{:03} ({})", fsd_clean_field(plan.departure),
                         fsd_clean_field(plan.destination), plan.cruise_altitude_ft / 100,
                         fsd_clean_field(plan.aircraft_type)));
}

void FsdClient::send_text(float frequency_mhz, std::string_view text) {
    enqueue(fsd_text_line(s_.callsign, frequency_mhz, text));
    push_log(fmt::format("[{:.3f}] {}: {}", frequency_mhz, s_.callsign, fsd_clean_field(text, true)));
}

void FsdClient::logoff() {
    if (s_.logged_off || !connected()) return;
    enqueue(fsd_logoff_line(s_.callsign));
    // Set after enqueue(), which refuses lines once the flag is up and would discard the logoff
    // line itself. poll_at() still flushes what is queued and reads until the stream ends.
    s_.logged_off = true;
}

}  // namespace corvane
