#include "corvane/formats/apt_dat.hpp"

#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"
#include "apt_dat_internal.hpp"

namespace corvane {

namespace {

// The row codes the reader acts on.
enum class AptRow : int {
    AirportHeader = 1,
    StartLocationOld = 15,
    Beacon = 18,
    Windsock = 19,
    Sign = 20,
    Runway = 100,
    Pavement = 110,
    Node = 111,
    BezierNode = 112,
    CloseNode = 113,
    CloseBezierNode = 114,
    EndNode = 115,
    EndBezierNode = 116,
    LinearFeature = 120,
    TaxiNode = 1201,
    TaxiEdge = 1202,
    StartLocation = 1300,
};

// A row code is written as plain digits: "+15" or "015" name no row.
std::optional<AptRow> row_code(std::string_view head) {
    if (head.empty() || head.size() > 4 || head[0] == '0') return std::nullopt;
    for (char c : head)
        if (c < '0' || c > '9') return std::nullopt;
    const auto code = parse_i32(head);
    if (!code) return std::nullopt;
    return static_cast<AptRow>(*code);
}

// "failed to read apt.dat: {}" with the line reader's own text.
tl::unexpected<Error> io_failure(std::string_view reader_text, int os_code) {
    return fail(ErrorKind::Io, fmt::format("failed to read apt.dat: {}", reader_text), os_code);
}

constexpr bool is_apt_blank(char c) { return c == ' ' || c == '\t'; }

// An airport, seaplane base or heliport header: "1", "16" or "17" followed
// by a blank (a space or a tab).
bool is_header_line(std::string_view trimmed) {
    if (trimmed.size() < 2 || trimmed[0] != '1') return false;
    if (is_apt_blank(trimmed[1])) return true;
    return trimmed.size() >= 3 && (trimmed[1] == '6' || trimmed[1] == '7') && is_apt_blank(trimmed[2]);
}

std::optional<AptPoint> point_at(const std::vector<std::string_view>& w, std::size_t i) {
    if (w.size() <= i + 1) return std::nullopt;
    const auto lat = parse_f64(w[i]);
    const auto lon = parse_f64(w[i + 1]);
    if (!lat || !lon) return std::nullopt;
    return AptPoint{*lat, *lon};
}

// ---------------------------------------------------------------------------
// Skipping to the next header
// ---------------------------------------------------------------------------

// Whether a byte may begin white space that trimming removes: any byte up to
// 0x20, and the lead bytes of the Unicode white space characters (C2, E1 to
// E3). The scan checks the line itself.
constexpr bool may_begin_space(unsigned char c) { return c <= 0x20 || c == 0xC2 || (c >= 0xE1 && c <= 0xE3); }

// Whether a line whose first bytes are d[0, n) may be a header: "1", "16" or
// "17" and a blank, or a line led by white space other than an empty line
// (the one between two airports). Most rows begin with a "1" (100, 110 to
// 116, 120, 1201 ...), so the next bytes matter. A line cut off before it
// can be judged is let through.
inline bool may_be_header(const char* d, std::size_t n) {
    if (d[0] == '\n' || (d[0] == '\r' && n > 1 && d[1] == '\n')) return false;
    if (may_begin_space(static_cast<unsigned char>(d[0]))) return true;
    if (d[0] != '1') return false;
    if (n < 2 || is_apt_blank(d[1])) return true;
    if (d[1] != '6' && d[1] != '7') return false;
    return n < 3 || is_apt_blank(d[2]);
}

// The line scan while searching: only lines that begin with white space or
// a row code of one byte, or of two ending in "6" or "7", reach the scan's
// test (which wants "1", "16" and "17"), so the lines between two headers
// are never split or looked at one by one. This is what makes the search
// for an airport near the end of a world file cheap.
constexpr LineScan kHeaderScan{.short_codes = true, .second_min = '6', .second_max = '7'};

// ---------------------------------------------------------------------------
// Rows of the requested airport
// ---------------------------------------------------------------------------

// Collects the rows of the requested airport. The node rows 111 to 116 feed
// at most one pending pavement and one pending linear feature, depending on
// which of the two was opened last.
class AirportCollector {
public:
    explicit AirportCollector(AptAirport airport) : ap_(std::move(airport)) {}

    void row(std::string_view line);

    // The airport ends (next header or end of the file): whatever is still
    // pending is finished like at a row that closes it.
    AptAirport finish() && {
        finish_pavement();
        finish_feature();
        return std::move(ap_);
    }

private:
    enum class NodeState { Idle, Pavement, Feature };

    void finish_pavement() {
        if (pavement_ && pavement_->points.size() >= 3) ap_.pavements.push_back(std::move(*pavement_));
        pavement_.reset();
    }
    void finish_feature() {
        if (feature_ && feature_->points.size() >= 2) ap_.linear_features.push_back(std::move(*feature_));
        feature_.reset();
    }

    void runway(std::string_view line);
    void pavement_node(AptRow code);
    void feature_node(AptRow code);

    AptAirport ap_;
    NodeState state_ = NodeState::Idle;
    std::optional<AptPavement> pavement_;
    std::optional<AptLinearFeature> feature_;
    std::vector<std::string_view> w_;  // words of the current row
};

void AirportCollector::row(std::string_view line) {
    // The row code stands before the first space; a tab there does not count.
    const std::size_t sp = line.find(' ');
    if (sp == std::string_view::npos) return;
    const auto code = row_code(line.substr(0, sp));
    if (!code) return;

    switch (*code) {
    case AptRow::Runway: runway(line); return;
    case AptRow::Pavement: {
        split_into(line, w_);
        finish_pavement();
        finish_feature();
        AptPavement p;
        if (w_.size() > 1) p.surface = parse_i32(w_[1]).value_or(1);
        pavement_ = std::move(p);
        state_ = NodeState::Pavement;
        return;
    }
    case AptRow::LinearFeature:
        finish_feature();
        feature_ = AptLinearFeature{};
        state_ = NodeState::Feature;
        return;
    case AptRow::Node:
    case AptRow::BezierNode:
    case AptRow::CloseNode:
    case AptRow::CloseBezierNode:
    case AptRow::EndNode:
    case AptRow::EndBezierNode: {
        const bool closes_loop = *code == AptRow::CloseNode || *code == AptRow::CloseBezierNode;
        const bool ends_line = *code == AptRow::EndNode || *code == AptRow::EndBezierNode;
        if (state_ == NodeState::Pavement && !ends_line) {
            split_into(line, w_);
            pavement_node(*code);
        } else if (state_ == NodeState::Feature && !closes_loop) {
            split_into(line, w_);
            feature_node(*code);
        }
        return;
    }
    default: break;
    }

    split_into(line, w_);
    const auto& w = w_;
    switch (*code) {
    case AptRow::StartLocationOld: {
        if (w.size() < 5) return;
        const auto p = point_at(w, 1);
        const auto hdg = parse_f32(w[3]);
        if (!p || !hdg) return;
        ap_.start_locations.push_back({join_words(w, 4), p->lat, p->lon, *hdg});
        return;
    }
    case AptRow::StartLocation: {
        if (w.size() < 7) return;
        const auto p = point_at(w, 1);
        const auto hdg = parse_f32(w[3]);
        if (!p || !hdg) return;
        ap_.start_locations.push_back({join_words(w, 6), p->lat, p->lon, *hdg});
        return;
    }
    case AptRow::Beacon: {
        if (w.size() < 4) return;
        const auto p = point_at(w, 1);
        if (!p) return;
        ap_.beacons.push_back({p->lat, p->lon, parse_i32(w[3]).value_or(1)});
        return;
    }
    case AptRow::Windsock: {
        if (w.size() < 4) return;
        const auto p = point_at(w, 1);
        if (!p) return;
        const auto lit = parse_i32(w[3]);
        ap_.windsocks.push_back({p->lat, p->lon, lit.has_value() && *lit != 0});
        return;
    }
    case AptRow::Sign: {
        if (w.size() < 7) return;
        const auto p = point_at(w, 1);
        const auto hdg = parse_f32(w[3]);
        if (!p || !hdg) return;
        ap_.signs.push_back({join_words(w, 6), p->lat, p->lon, *hdg});
        return;
    }
    case AptRow::TaxiNode: {
        if (w.size() < 5) return;
        const auto p = point_at(w, 1);
        const auto id = parse_i32(w[4]);
        if (!p || !id) return;
        ap_.taxi_nodes.push_back({std::string(w[3]), join_words(w, 5), p->lat, p->lon, *id});
        return;
    }
    case AptRow::TaxiEdge: {
        if (w.size() < 5) return;
        const auto from = parse_i32(w[1]);
        const auto to = parse_i32(w[2]);
        if (!from || !to) return;
        AptTaxiEdge e;
        e.name = join_words(w, 5);
        e.from = *from;
        e.to = *to;
        e.one_way = iequals_ascii(w[3], "oneway");
        e.runway = iequals_ascii(w[4], "runway");
        ap_.taxi_edges.push_back(std::move(e));
        return;
    }
    default: return;
    }
}

void AirportCollector::runway(std::string_view line) {
    auto rwy = parse_apt_runway(line);
    if (!rwy) return;
    finish_pavement();
    ap_.runways.push_back(std::move(*rwy));
    if (state_ == NodeState::Pavement) state_ = NodeState::Idle;
}

void AirportCollector::pavement_node(AptRow code) {
    if (const auto p = point_at(w_, 1)) pavement_->points.push_back(*p);
    if (code == AptRow::CloseNode || code == AptRow::CloseBezierNode) {
        finish_pavement();
        state_ = NodeState::Idle;
    }
}

void AirportCollector::feature_node(AptRow code) {
    if (w_.size() >= 3) {
        if (const auto p = point_at(w_, 1)) {
            if (feature_->points.empty()) {
                // Rows 112 and 116 carry the control point before the type.
                const std::size_t ti = (code == AptRow::Node || code == AptRow::EndNode) ? 3 : 5;
                if (w_.size() > ti) {
                    const auto t = parse_i32(w_[ti]);
                    if (t && *t > 0) feature_->line_type = *t;
                }
            }
            feature_->points.push_back(*p);
        }
    }
    if (code == AptRow::EndNode || code == AptRow::EndBezierNode) {
        finish_feature();
        state_ = NodeState::Idle;
    }
}

// Whether a header line's ICAO (its fifth word) is `wanted`, ignoring ASCII
// case. Checked before the header is parsed, so the headers of the other
// airports are passed over without building anything.
bool names_icao(std::string_view header, std::string_view wanted) {
    Words words(header);
    std::string_view word;
    for (int i = 0; i < 5; ++i)
        if (!words.next(word)) return false;
    return iequals_ascii(word, wanted);
}

// One pass over the lines (a LineSplitter or a FileLineReader): while
// searching, only lines that may be headers are looked at; once the airport
// is found, every line. Lines are trimmed of Unicode white space.
template <class Lines>
Result<AptAirport> scan(Lines& lines, std::string_view icao) {
    const std::string wanted = to_upper_ascii(icao);
    // While searching, the header of another airport is passed over in the
    // buffer: only the wanted header (and a line cut off at the end of the
    // buffer, or one that is not UTF-8) is handed out.
    const auto may_be_wanted_header = [&wanted](const char* d, std::size_t n, bool whole) {
        if (!may_be_header(d, n)) return false;
        if (!whole) return true;
        const std::string_view line = trim_unicode(line_at(d, n));
        return is_header_line(line) && (!is_valid_utf8(line) || names_icao(line, wanted));
    };
    std::optional<AirportCollector> collecting;
    std::string decoded;  // a line that was not UTF-8, decoded lossily
    std::string_view raw;
    while (collecting ? lines.next(raw) : lines.next_candidate(raw, kHeaderScan, may_be_wanted_header)) {
        std::string_view line = trim_unicode(raw);
        if (line.size() < 2) continue;
        const bool header = is_header_line(line);
        if (!header && !collecting) continue;
        if (header && collecting) return std::move(*collecting).finish();
        if (!is_valid_utf8(line)) {
            decoded = utf8_lossy(line);
            line = decoded;
        }
        if (header) {
            if (!names_icao(line, wanted)) continue;
            auto h = parse_apt_header(line);
            if (!h) continue;
            AptAirport ap;
            ap.icao = std::move(h->icao);
            ap.kind = h->kind;
            ap.name = std::move(h->name);
            ap.elevation_ft = h->elevation_ft;
            collecting.emplace(std::move(ap));
            continue;
        }
        if (line.size() < 3) continue;
        collecting->row(line);
    }
    // A read failure ends the lines early: what was collected is incomplete.
    if constexpr (std::is_same_v<Lines, FileLineReader>) {
        if (const auto& e = lines.error()) return io_failure(e->text, e->os_code);
    }
    if (collecting) return std::move(*collecting).finish();
    return fail(ErrorKind::NotFound, fmt::format("airport '{}' not found in apt.dat", wanted));
}

}  // namespace

std::optional<AptHeader> parse_apt_header(std::string_view line) {
    std::vector<std::string_view> w;
    split_into(line, w);
    if (w.size() < 5) return std::nullopt;
    AptAirportKind kind = AptAirportKind::Land;
    if (w[0] == "16")
        kind = AptAirportKind::SeaplaneBase;
    else if (w[0] == "17")
        kind = AptAirportKind::Heliport;
    else if (w[0] != "1")
        return std::nullopt;
    const auto elev = parse_f32(w[1]);
    if (!elev) return std::nullopt;
    return AptHeader{kind, *elev, std::string(w[4]), join_words(w, 5)};
}

std::optional<AptRunway> parse_apt_runway(std::string_view line) {
    std::vector<std::string_view> w;
    split_into(line, w);
    if (w.size() < 20 || w[0] != "100") return std::nullopt;
    const auto width = parse_f32(w[1]);
    const auto end_1 = point_at(w, 9);
    const auto end_2 = point_at(w, 18);
    if (!width || !end_1 || !end_2) return std::nullopt;
    AptRunway r;
    r.ident_1 = std::string(w[8]);
    r.ident_2 = std::string(w[17]);
    r.lat_1 = end_1->lat;
    r.lon_1 = end_1->lon;
    r.lat_2 = end_2->lat;
    r.lon_2 = end_2->lon;
    r.width_m = *width;
    r.surface = parse_i32(w[2]).value_or(1);
    return r;
}

Result<AptAirport> parse_apt_dat(std::string_view text, std::string_view icao) {
    LineSplitter lines(text, LineBreaks::Lf);
    return scan(lines, icao);
}

Result<AptAirport> load_apt_dat(const std::filesystem::path& path, std::string_view icao,
                                std::size_t buffer_bytes) {
    auto lines = FileLineReader::open(path, buffer_bytes);
    if (!lines) return io_failure(lines.error().text, lines.error().os_code);
    return scan(*lines, icao);
}

}  // namespace corvane
