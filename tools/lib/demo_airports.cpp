#include "demo_airports.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "ground_offset.hpp"

namespace corvane::tools {

namespace {

constexpr double kFieldRadiansPerDegree = std::numbers::pi / 180.0;

// The layout, from the first runway's width: the taxiway's centre line lies
// kTaxiOffsetWidths runway widths plus kTaxiOffsetExtraM from the runway's
// centre line; the ramp starts kRampGapM beyond the taxiway's edge.
constexpr double kTaxiOffsetWidths = 2.5;
constexpr double kTaxiOffsetExtraM = 40.0;
constexpr double kTaxiWidthShare = 0.5;  // of the runway's width
constexpr double kTaxiMinWidthM = 8.0;
constexpr double kRampGapM = 40.0;
// Gates per runway class: a runway this wide or wider takes airliners.
constexpr double kWideRunwayM = 30.0;
constexpr double kWideGateSpacingM = 60.0, kWideRampDepthM = 90.0;
constexpr double kNarrowGateSpacingM = 25.0, kNarrowRampDepthM = 40.0;
// A gate stands this share of the ramp's depth from its near edge.
constexpr double kGateDepthShare = 0.6;
// The ramp's taxi node lies this far into the ramp.
constexpr double kRampNodeInsetM = 10.0;

// Runway markings: precision on airliner runways, visual on a strip.
constexpr int kPrecisionMarkings = 3;
constexpr int kVisualMarkings = 1;

// ---------------------------------------------------------------------------
// The fields
// ---------------------------------------------------------------------------

constexpr std::array<DemoRunwaySpec, 2> kJfkRunways{{
    {"04L", "22R", 31.3, 3400.0, 60.0, 0.0, 0.0},
    {"13R", "31L", 121.2, 3000.0, 60.0, -1000.0, 1900.0},
}};
constexpr std::array<DemoRunwaySpec, 2> kSfoRunways{{
    {"10L", "28R", 117.9, 3200.0, 60.0, 0.0, 0.0},
    {"01R", "19L", 27.9, 2300.0, 60.0, -800.0, -1550.0},
}};
constexpr std::array<DemoRunwaySpec, 2> kHeathrowRunways{{
    {"09L", "27R", 89.7, 3600.0, 50.0, 0.0, 0.0},
    {"09R", "27L", 89.7, 3400.0, 50.0, 200.0, 1400.0},
}};
constexpr std::array<DemoRunwaySpec, 1> kInnsbruckRunways{{
    {"08", "26", 81.0, 2000.0, 45.0, 0.0, 0.0},
}};
constexpr std::array<DemoRunwaySpec, 1> kSugarbushRunways{{
    {"04", "22", 25.0, 785.0, 15.0, 0.0, 0.0},
}};

constexpr std::string_view kAirlinerGate = "gate jets|turboprops|props";
constexpr std::string_view kTieDown = "tie_down props";

const std::array<DemoAirportSpec, 5> kDemoAirports{{
    {"KJFK", "Corvane New York Kennedy", 40.63980, -73.77890, 13, kJfkRunways, DemoTaxiSide::Left, 4, kAirlinerGate,
     "Gate"},
    {"KSFO", "Corvane San Francisco Intl", 37.61900, -122.37500, 13, kSfoRunways, DemoTaxiSide::Right, 4,
     kAirlinerGate, "Gate"},
    {"EGLL", "Corvane London Heathrow", 51.47750, -0.46139, 83, kHeathrowRunways, DemoTaxiSide::Right, 4,
     kAirlinerGate, "Stand"},
    {"LOWI", "Corvane Innsbruck", 47.26028, 11.34389, 1907, kInnsbruckRunways, DemoTaxiSide::Left, 3, kAirlinerGate,
     "Stand"},
    {"0B7", "Corvane Warren-Sugarbush", 44.11750, -72.82690, 1470, kSugarbushRunways, DemoTaxiSide::Right, 2, kTieDown,
     "Tie-down"},
}};

// ---------------------------------------------------------------------------
// Places
// ---------------------------------------------------------------------------

// Metres east and north of the reference point.
struct FieldOffset {
    double east_m = 0.0, north_m = 0.0;
};

FieldOffset operator+(FieldOffset a, FieldOffset b) { return {a.east_m + b.east_m, a.north_m + b.north_m}; }
FieldOffset operator*(double k, FieldOffset a) { return {k * a.east_m, k * a.north_m}; }

FieldOffset heading_unit(double heading_deg) {
    const double h = heading_deg * kFieldRadiansPerDegree;
    return {std::sin(h), std::cos(h)};
}

// A runway's frame: its centre, its heading and the side the taxiway lies on.
struct RunwayFrame {
    FieldOffset centre;
    FieldOffset along;   // unit, end 1 to end 2
    FieldOffset across;  // unit, to the taxiway's side
    double heading_deg = 0.0;

    // `a` metres along from the centre, `c` metres across towards the side.
    FieldOffset at(double a, double c) const { return centre + a * along + c * across; }
};

RunwayFrame runway_frame(const DemoRunwaySpec& first, const DemoRunwaySpec& runway, DemoTaxiSide side) {
    const FieldOffset first_along = heading_unit(first.true_heading_deg);
    const FieldOffset first_right = heading_unit(first.true_heading_deg + 90.0);
    RunwayFrame f;
    f.centre = runway.along_m * first_along + runway.across_m * first_right;
    f.along = heading_unit(runway.true_heading_deg);
    f.across = heading_unit(runway.true_heading_deg + (side == DemoTaxiSide::Right ? 90.0 : -90.0));
    f.heading_deg = runway.true_heading_deg;
    return f;
}

double wrapped_heading(double deg) {
    const double w = std::fmod(deg, 360.0);
    return w < 0.0 ? w + 360.0 : w;
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

class AirportWriter {
public:
    explicit AirportWriter(const DemoAirportSpec& spec) : spec_(spec) {}

    std::string lat_lon(FieldOffset p) const {
        const GroundPoint g = ground_offset(spec_.lat, spec_.lon, p.east_m, p.north_m);
        return fmt::format("{:.8f} {:.8f}", g.lat, g.lon);
    }

    void row(std::string_view text) {
        out_ += text;
        out_ += '\n';
    }

    void runway(const DemoRunwaySpec& r, const RunwayFrame& f) {
        const int markings = r.width_m >= kWideRunwayM ? kPrecisionMarkings : kVisualMarkings;
        const std::string end = fmt::format("0.00 0.00 {} 0 1 1", markings);
        row(fmt::format("100 {:.2f} 1 1 0.25 1 2 1 {} {} {} {} {} {}", r.width_m, r.ident_1,
                        lat_lon(f.at(-0.5 * r.length_m, 0.0)), end, r.ident_2,
                        lat_lon(f.at(0.5 * r.length_m, 0.0)), end));
    }

    // A rectangle of pavement from `a0` to `a1` along and `c0` to `c1`
    // across the runway frame.
    void pavement(std::string_view name, const RunwayFrame& f, double a0, double a1, double c0, double c1) {
        row(fmt::format("110 1 0.25 {:.2f} {}", f.heading_deg, name));
        const std::array<FieldOffset, 4> corners{f.at(a0, c0), f.at(a1, c0), f.at(a1, c1), f.at(a0, c1)};
        for (std::size_t i = 0; i < corners.size(); ++i)
            row(fmt::format("{} {}", i + 1 == corners.size() ? 113 : 111, lat_lon(corners[i])));
    }

    std::string take() { return std::move(out_); }

private:
    const DemoAirportSpec& spec_;
    std::string out_;
};

// The line of `text` that starts at `at`, without its line end; `next` is
// where the following line starts.
std::string_view line_at(std::string_view text, std::size_t at, std::size_t& next) {
    const std::size_t end = text.find('\n', at);
    next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The ICAO of an airport header row ("1 433 1 0 KSEA name"); empty for
// every other row. Seaplane bases (16) and heliports (17) count too.
std::string_view header_icao(std::string_view line) {
    if (!(line.starts_with("1 ") || line.starts_with("16 ") || line.starts_with("17 "))) return {};
    std::size_t at = 0;
    for (int word = 0; word < 4; ++word) {
        at = line.find(' ', at);
        if (at == std::string_view::npos) return {};
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) return {};
    }
    return line.substr(at, line.find(' ', at) - at);
}

bool is_generated(std::string_view icao) {
    return std::any_of(kDemoAirports.begin(), kDemoAirports.end(),
                       [&](const DemoAirportSpec& s) { return s.icao == icao; });
}

}  // namespace

std::span<const DemoAirportSpec> demo_airport_specs() { return kDemoAirports; }

std::string demo_airport_rows(const DemoAirportSpec& spec) {
    AirportWriter w(spec);
    w.row(fmt::format("1 {} 1 0 {} {}", spec.elevation_ft, spec.icao, spec.name));
    if (spec.runways.empty()) {
        w.row("");
        return w.take();
    }
    const DemoRunwaySpec& first = spec.runways.front();
    std::vector<RunwayFrame> frames;
    for (const DemoRunwaySpec& r : spec.runways) {
        frames.push_back(runway_frame(first, r, spec.taxi_side));
        w.runway(r, frames.back());
    }

    // The first runway's taxiway, connectors, link and ramp.
    const RunwayFrame& f = frames.front();
    const double half = 0.5 * first.length_m;
    const double taxi_width = std::max(kTaxiWidthShare * first.width_m, kTaxiMinWidthM);
    const double taxi_c = kTaxiOffsetWidths * first.width_m + kTaxiOffsetExtraM;
    const double edge_c = 0.5 * first.width_m;
    const double taxi_near = taxi_c - 0.5 * taxi_width, taxi_far = taxi_c + 0.5 * taxi_width;
    const bool wide = first.width_m >= kWideRunwayM;
    const double spacing = wide ? kWideGateSpacingM : kNarrowGateSpacingM;
    const double depth = wide ? kWideRampDepthM : kNarrowRampDepthM;
    const double ramp_near = taxi_far + kRampGapM, ramp_far = ramp_near + depth;
    const double ramp_half = 0.5 * spacing * std::max(spec.gates, 1);
    w.pavement("Taxiway A", f, -half, half, taxi_near, taxi_far);
    w.pavement("Connector A1", f, -half, -half + taxi_width, edge_c, taxi_near);
    w.pavement("Connector A2", f, half - taxi_width, half, edge_c, taxi_near);
    w.pavement("Link B", f, -0.5 * taxi_width, 0.5 * taxi_width, taxi_far, ramp_near);
    w.pavement("Ramp", f, -ramp_half, ramp_half, ramp_near, ramp_far);

    // Gates in a row across the ramp, noses to the runway.
    const double gate_heading = wrapped_heading(f.heading_deg + (spec.taxi_side == DemoTaxiSide::Right ? 270.0 : 90.0));
    for (int g = 0; g < spec.gates; ++g) {
        const double a = -ramp_half + spacing * (g + 0.5);
        w.row(fmt::format("1300 {} {:.2f} {} {} {}", w.lat_lon(f.at(a, ramp_near + kGateDepthShare * depth)),
                          gate_heading, spec.gate_kind, spec.gate_prefix, g + 1));
    }

    // The taxi network: both runway ends, A1, A's middle, A2 and the ramp.
    const double connector_a = half - 0.5 * taxi_width;
    w.row("1200");
    w.row(fmt::format("1201 {} both 1 {}", w.lat_lon(f.at(-half, 0.0)), first.ident_1));
    w.row(fmt::format("1201 {} both 2 {}", w.lat_lon(f.at(half, 0.0)), first.ident_2));
    w.row(fmt::format("1201 {} both 3 A1", w.lat_lon(f.at(-connector_a, taxi_c))));
    w.row(fmt::format("1201 {} both 4 A", w.lat_lon(f.at(0.0, taxi_c))));
    w.row(fmt::format("1201 {} both 5 A2", w.lat_lon(f.at(connector_a, taxi_c))));
    w.row(fmt::format("1201 {} init 6 Ramp", w.lat_lon(f.at(0.0, ramp_near + kRampNodeInsetM))));
    w.row(fmt::format("1202 1 2 twoway runway {}/{}", first.ident_1, first.ident_2));
    w.row("1202 1 3 twoway taxiway A1");
    w.row("1202 3 4 twoway taxiway A");
    w.row("1202 4 5 twoway taxiway A");
    w.row("1202 5 2 twoway taxiway A2");
    w.row("1202 4 6 twoway taxiway B");
    w.row("");
    return w.take();
}

Result<std::string> with_demo_airports(std::string_view apt_dat) {
    std::string out;
    out.reserve(apt_dat.size());
    bool skipping = false;  // inside an airport that is written afresh
    for (std::size_t at = 0, next = 0; at < apt_dat.size(); at = next) {
        const std::string_view line = line_at(apt_dat, at, next);
        if (line == "99") {
            for (const DemoAirportSpec& spec : kDemoAirports) out += demo_airport_rows(spec);
            out += apt_dat.substr(at);
            return out;
        }
        if (const std::string_view icao = header_icao(line); !icao.empty()) skipping = is_generated(icao);
        if (!skipping) out += apt_dat.substr(at, next - at);
    }
    return fail("apt.dat has no \"99\" end row");
}

}  // namespace corvane::tools
