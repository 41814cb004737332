#include "corvane/formats/apt_dat.hpp"

#include <utility>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

constexpr std::size_t kReadBufferBytes = 262144;

// Words of a row from index `first` on, joined by single spaces.
std::string join_words(const std::vector<std::string_view>& words, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i > first) out.push_back(' ');
        out.append(words[i]);
    }
    return out;
}

void split_into(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    Words it(line);
    std::string_view w;
    while (it.next(w)) words.push_back(w);
}

// A row code is written as plain digits: "+15" or "015" name no row.
std::optional<int> row_code(std::string_view head) {
    if (head.empty() || head.size() > 4 || head[0] == '0') return std::nullopt;
    for (char c : head)
        if (c < '0' || c > '9') return std::nullopt;
    return parse_i32(head);
}

bool is_header_line(std::string_view trimmed) {
    return trimmed.size() >= 2 && trimmed[0] == '1' && (trimmed[1] == ' ' || trimmed[1] == '\t');
}

std::optional<AptPoint> point_at(const std::vector<std::string_view>& w, std::size_t i) {
    if (w.size() <= i + 1) return std::nullopt;
    const auto lat = parse_f64(w[i]);
    const auto lon = parse_f64(w[i + 1]);
    if (!lat || !lon) return std::nullopt;
    return AptPoint{*lat, *lon};
}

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
    void pavement_node(int code);
    void feature_node(int code);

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
    case 100: runway(line); return;
    case 110: {
        split_into(line, w_);
        finish_pavement();
        finish_feature();
        AptPavement p;
        if (w_.size() > 1) p.surface = parse_i32(w_[1]).value_or(1);
        pavement_ = std::move(p);
        state_ = NodeState::Pavement;
        return;
    }
    case 120:
        finish_feature();
        feature_ = AptLinearFeature{};
        state_ = NodeState::Feature;
        return;
    case 111: case 112: case 113: case 114: case 115: case 116:
        if (state_ == NodeState::Pavement && *code <= 114) {
            split_into(line, w_);
            pavement_node(*code);
        } else if (state_ == NodeState::Feature && *code != 113 && *code != 114) {
            split_into(line, w_);
            feature_node(*code);
        }
        return;
    default: break;
    }

    split_into(line, w_);
    const auto& w = w_;
    switch (*code) {
    case 15: {
        if (w.size() < 5) return;
        const auto p = point_at(w, 1);
        const auto hdg = parse_f32(w[3]);
        if (!p || !hdg) return;
        ap_.start_locations.push_back({join_words(w, 4), p->lat, p->lon, *hdg});
        return;
    }
    case 1300: {
        if (w.size() < 7) return;
        const auto p = point_at(w, 1);
        const auto hdg = parse_f32(w[3]);
        if (!p || !hdg) return;
        ap_.start_locations.push_back({join_words(w, 6), p->lat, p->lon, *hdg});
        return;
    }
    case 18: {
        if (w.size() < 4) return;
        const auto p = point_at(w, 1);
        if (!p) return;
        ap_.beacons.push_back({p->lat, p->lon, parse_i32(w[3]).value_or(1)});
        return;
    }
    case 19: {
        if (w.size() < 4) return;
        const auto p = point_at(w, 1);
        if (!p) return;
        const auto lit = parse_i32(w[3]);
        ap_.windsocks.push_back({p->lat, p->lon, lit.has_value() && *lit != 0});
        return;
    }
    case 20: {
        if (w.size() < 7) return;
        const auto p = point_at(w, 1);
        const auto hdg = parse_f32(w[3]);
        if (!p || !hdg) return;
        ap_.signs.push_back({join_words(w, 6), p->lat, p->lon, *hdg});
        return;
    }
    case 1201: {
        if (w.size() < 5) return;
        const auto p = point_at(w, 1);
        const auto id = parse_i32(w[4]);
        if (!p || !id) return;
        ap_.taxi_nodes.push_back({std::string(w[3]), join_words(w, 5), p->lat, p->lon, *id});
        return;
    }
    case 1202: {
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

void AirportCollector::pavement_node(int code) {
    if (const auto p = point_at(w_, 1)) pavement_->points.push_back(*p);
    if (code == 113 || code == 114) {
        finish_pavement();
        state_ = NodeState::Idle;
    }
}

void AirportCollector::feature_node(int code) {
    if (w_.size() >= 3) {
        if (const auto p = point_at(w_, 1)) {
            if (feature_->points.empty()) {
                // Rows 112 and 116 carry the control point before the type.
                const std::size_t ti = (code == 111 || code == 115) ? 3 : 5;
                if (w_.size() > ti) {
                    const auto t = parse_i32(w_[ti]);
                    if (t && *t > 0) feature_->line_type = *t;
                }
            }
            feature_->points.push_back(*p);
        }
    }
    if (code == 115 || code == 116) {
        finish_feature();
        state_ = NodeState::Idle;
    }
}

// One pass over the lines handed out by `next_line` (false at the end).
template <class NextLine>
tl::expected<AptAirport, AptError> scan(NextLine&& next_line, std::string_view icao) {
    const std::string wanted = to_upper_ascii(icao);
    std::optional<AirportCollector> collecting;
    std::string decoded;  // a line that was not UTF-8, decoded lossily
    std::string_view raw;
    while (next_line(raw)) {
        std::string_view line = trim(raw);
        if (line.size() < 2) continue;
        const bool header = is_header_line(line);
        if (!header && !collecting) continue;
        if (header && collecting) return std::move(*collecting).finish();
        if (!is_valid_utf8(line)) {
            decoded = utf8_lossy(line);
            line = decoded;
        }
        if (header) {
            auto h = parse_apt_header(line);
            if (!h || to_upper_ascii(h->icao) != wanted) continue;
            AptAirport ap;
            ap.icao = std::move(h->icao);
            ap.name = std::move(h->name);
            ap.elevation_ft = h->elevation_ft;
            collecting.emplace(std::move(ap));
            continue;
        }
        if (line.size() < 3) continue;
        collecting->row(line);
    }
    if (collecting) return std::move(*collecting).finish();
    return tl::unexpected(AptError{AptError::Kind::NotFound, wanted});
}

}  // namespace

std::string AptError::message() const {
    if (kind == Kind::NotFound) return fmt::format("airport '{}' not found in apt.dat", detail);
    return fmt::format("failed to read apt.dat: {}", detail);
}

std::optional<AptHeader> parse_apt_header(std::string_view line) {
    std::vector<std::string_view> w;
    split_into(line, w);
    if (w.size() < 5 || w[0] != "1") return std::nullopt;
    const auto elev = parse_f32(w[1]);
    if (!elev) return std::nullopt;
    return AptHeader{*elev, std::string(w[4]), join_words(w, 5)};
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

tl::expected<AptAirport, AptError> parse_apt_dat(std::string_view text, std::string_view icao) {
    LineSplitter lines(text, LineBreaks::Lf);
    return scan([&](std::string_view& line) { return lines.next(line); }, icao);
}

tl::expected<AptAirport, AptError> load_apt_dat(const std::filesystem::path& path, std::string_view icao) {
    auto reader = FileLineReader::open(path, kReadBufferBytes);
    if (!reader) return tl::unexpected(AptError{AptError::Kind::Io, reader.error().text});
    auto result = scan([&](std::string_view& line) { return reader->next(line); }, icao);
    // A read failure ends the lines early: what was collected is incomplete.
    if (reader->error()) return tl::unexpected(AptError{AptError::Kind::Io, reader->error()->text});
    return result;
}

tl::expected<AptAirport, AptError> AptAirport::load(const std::filesystem::path& path, std::string_view icao) {
    return load_apt_dat(path, icao);
}

}  // namespace corvane
