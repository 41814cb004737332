// The built-in glass cockpit of a blank sheet, recorded as drawing steps.
// Phases: primary flight displays, N1 gauges, EGT windows, autopilot
// windows, radio windows, flight-management pages, then the two maps.
#include "corvane/panel/panel_glass.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/panel/panel_route_map.hpp"
#include "panel_screens_internal.hpp"

namespace corvane {

namespace {

using panel::clamp_or_low;
using panel::i64;

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------
constexpr PackedColor kWhite = pack_color(245, 248, 252);
constexpr PackedColor kDark = pack_color(10, 12, 16);
constexpr PackedColor kMagenta = pack_color(250, 65, 238);
constexpr PackedColor kGreen = pack_color(65, 248, 115);
constexpr PackedColor kSky = pack_color(28, 128, 212);
constexpr PackedColor kGround = pack_color(138, 86, 40);
constexpr PackedColor kYellow = pack_color(255, 220, 40);
constexpr PackedColor kWindow = pack_color(18, 16, 20);
constexpr PackedColor kAutopilotText = pack_color(235, 240, 248);
constexpr PackedColor kRadioText = pack_color(255, 175, 55);
constexpr PackedColor kPageFill = pack_color(8, 10, 14);
constexpr PackedColor kPageText = pack_color(235, 240, 245);
constexpr PackedColor kActiveFix = pack_color(250, 70, 240);
constexpr PackedColor kPagePrompt = pack_color(85, 225, 250);
constexpr PackedColor kPageStatus = pack_color(70, 245, 115);

// ---------------------------------------------------------------------------
// Primary flight display (offsets from its centre column and row)
// ---------------------------------------------------------------------------
constexpr i64 kBallHalfRows = 112, kBallHalfColumns = 108;
constexpr float kPixelsPerPitchDeg = 4.2f;
// At this limit the horizon is 30 * 4.2 = 126 pixels from the centre, beyond the ball's 112 half
// rows, so with wings level the ball shows a single colour.
constexpr float kMaxBallPitchDeg = 30.0f;
constexpr float kHorizonHalfWidth = 1.6f;
constexpr float kPitchBarStepDeg = 10.0f, kPitchBarHalf = 26.0f, kPitchBarLimit = 98.0f;
// The flight director bar reaches its limit at a pitch difference of about 18.6 degrees (65 /
// 3.5).
constexpr float kFdPixelsPerDeg = 3.5f, kFdLimit = 65.0f;
// The two bar ends are columns of the sheet, not offsets from the display's centre column, so they
// must move together with it.
constexpr i64 kFdLeft = 178, kFdRight = 282, kReferenceHalf = 52;

// Readout windows: columns, rows relative to the centre row, text origin.
struct Window {
    i64 left, right, top, bottom;  // inclusive
    i64 text_x, text_y;
    std::uint32_t size;
};
// The columns of these windows are sheet columns, as pfd() passes 0 for the centre column; only
// the rows, text_y included, are relative to the display's centre row.
constexpr Window kAirspeedWindow{22, 107, -22, 21, 34, -10, 3};
constexpr Window kAltitudeWindow{368, 485, -22, 21, 374, -10, 3};
constexpr Window kVsiWindow{376, 483, -154, -133, 382, -150, 2};
constexpr Window kHeadingWindow{202, 257, 178, 199, 210, 182, 2};

// ---------------------------------------------------------------------------
// Engines
// ---------------------------------------------------------------------------
constexpr float kMaxN1 = 115.0f, kArcFullN1 = 105.0f, kArcSweepDeg = 210.0f, kArcStartDeg = -210.0f;
// A full 210 degree arc takes 315 steps; the minimum keeps short arcs at 16.
constexpr float kArcStepsPerDeg = 1.5f, kMinArcSteps = 16.0f, kArcRadius = 38.0f;
constexpr i64 kArcDx = 12, kArcDy = 16;
// The upper limit keeps the readout to the three characters its format reserves.
constexpr float kMinEgt = 420.0f, kMaxEgtShown = 999.0f;
constexpr std::array<i64, 2> kEgtLefts = {1114, 1264};
constexpr i64 kEgtTop = 1718, kEgtBottom = 1741, kEgtWidth = 69, kEgtTextDx = 12, kEgtTextRow = 1723;

// ---------------------------------------------------------------------------
// Autopilot, radios, flight-management pages, maps
// ---------------------------------------------------------------------------
constexpr float kMinSpeedDial = 100.0f, kMaxSpeedDial = 399.0f;
// The lower dial limits double as defaults: a dial that reads 0 shows 1000 ft here, and 100 kt for
// the speed.
constexpr float kMinAltitudeDial = 1000.0f, kMaxAltitudeDial = 50000.0f;
// Frequencies arrive in hundredths of a MHz, so 11800 is shown as 118.00.
constexpr float kMinCom1 = 11800.0f, kMinNav1 = 10800.0f, kHundredthsPerMhz = 100.0f;
constexpr float kMinSquawk = 1200.0f, kMaxSquawk = 7777.0f;

constexpr i64 kPageTop = 548, kPageBottom = 867, kPageWidth = 395;
// Four rows start at 602, 646, 690 and 734. A fifth at 778 would run into the prompt line at 796.
constexpr std::size_t kPageFixRows = 4;
constexpr i64 kFirstFixRow = 602, kFixRowStep = 44;
constexpr float kMaxListedNm = 99.9f;

constexpr float kMapRadius = 320.0f;
// One clip rectangle for each map, in the order of kGlassMapRows. draw() takes its loop count from
// this array and indexes both with it, so the two must stay the same length.
constexpr std::array<MapClipRect, 2> kMapClips = {{{535, 1555, 1005, 2005}, {535, 1045, 1005, 1495}}};

// The glass cockpit as drawing steps, recorded into a draw list.
class Glass {
public:
    // Both arguments are kept by reference and must outlive the object.
    Glass(PanelDrawList& out, const GlassReadings& readings) : out_(out), r_(readings) {}

    void draw(const PanelRoute& route) {
        for (const std::int32_t row : kGlassPfdRows) pfd(row);
        for (std::size_t e = 0; e < 2; ++e) n1_gauge(e);
        for (std::size_t e = 0; e < 2; ++e) egt_window(e);
        autopilot();
        radios();
        for (const std::int32_t left : kGlassFmcLefts) fmc_page(left, route);
        // With neither fixes nor traffic the maps are left out entirely, while the
        // flight-management pages above are still recorded and say that there is no plan.
        if (route.fixes.empty() && route.traffic.empty()) return;
        for (std::size_t m = 0; m < kMapClips.size(); ++m)
            draw_route_map(out_, static_cast<float>(kGlassMapColumn), static_cast<float>(kGlassMapRows[m]), kMapRadius,
                           route, kMapClips[m]);
    }

private:
    template <typename... Args>
    void text(i64 x, i64 y, std::uint32_t size, PackedColor color, fmt::format_string<Args...> format,
              Args&&... args) {
        // One buffer serves all texts. The view handed to the draw list points into it and the
        // next call overwrites it, so the list must not hold on to the view itself.
        text_.clear();
        fmt::format_to(std::back_inserter(text_), format, std::forward<Args>(args)...);
        out_.text(x, y, std::string_view(text_.data(), text_.size()), size, color);
    }
    void window(const Window& w, i64 cx, i64 cy, PackedColor color) {
        out_.box(cx + w.left, cx + w.right, cy + w.top, cy + w.bottom, color);
    }
    void line(i64 x0, i64 y0, i64 x1, i64 y1, PackedColor color) {
        out_.line(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1), color);
    }

    void pfd(i64 y) {
        const i64 x = kGlassPfdColumn;
        // A right bank (positive roll) turns the horizon anticlockwise on the
        // screen: lower on the left, as the attitude instrument shows it.
        const float roll = r_.roll_deg * kRadiansPerDegree;
        const float cos_roll = std::cos(roll), sin_roll = std::sin(roll);

        // Attitude ball: sky above the horizon band, ground below.
        PanelHorizon ball;
        ball.center_x = x;
        ball.center_y = y;
        ball.half_columns = kBallHalfColumns;
        ball.half_rows = kBallHalfRows;
        // (down_column, down_row) is the unit vector towards the ground: (0, 1) with wings level,
        // about (0.5, 0.87) at 30 degrees of right bank. The pitch bars below use the same vector,
        // which keeps them parallel to the horizon.
        ball.down_row = cos_roll;
        ball.down_column = sin_roll;
        // Nose up moves the horizon towards the ground side: 10 degrees of pitch shifts it by 42
        // pixels.
        ball.offset = kPixelsPerPitchDeg * std::clamp(r_.pitch_deg, -kMaxBallPitchDeg, kMaxBallPitchDeg);
        ball.half_band = kHorizonHalfWidth;
        ball.above = kSky;
        ball.line = kWhite;
        ball.below = kGround;
        out_.horizon(ball);

        // Pitch bars 10° above and below the horizon, parallel to it.
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        for (const float step : {kPitchBarStepDeg, -kPitchBarStepDeg}) {
            // Distance of the bar from the centre along the ground direction. At 5 degrees of
            // pitch the horizon is at 21 and the bars are at 63 and -21, each 42 pixels from it.
            // The pitch is not clamped here, unlike the ball's.
            const float t = kPixelsPerPitchDeg * (r_.pitch_deg + step);
            // Drops a bar that would leave the ball: at 14 degrees of pitch the lower one would be
            // at 100.8. Written as a negation so that a pitch that is not a number skips the bar
            // as well.
            if (!(std::abs(t) < kPitchBarLimit)) continue;
            // The bar's midpoint is t along (sin, cos), and its ends lie 26 pixels either way
            // along (cos, -sin), the direction at right angles to that.
            out_.line(fx - kPitchBarHalf * cos_roll + t * sin_roll, fy + kPitchBarHalf * sin_roll + t * cos_roll,
                      fx + kPitchBarHalf * cos_roll + t * sin_roll, fy - kPitchBarHalf * sin_roll + t * cos_roll,
                      kWhite);
        }

        // Aircraft symbol: centre square and wings.
        out_.box(x - 5, x + 4, y - 5, y + 4, kYellow);
        // The dark wing boxes are recorded before the white lines along their middle, which would
        // otherwise be covered.
        out_.box(x - 44, x - 17, y - 3, y + 2, kDark);
        out_.box(x + 16, x + 43, y - 3, y + 2, kDark);
        line(x - 44, y, x - 16, y, kWhite);
        line(x + 16, y, x + 44, y, kWhite);

        // Flight director pitch bar and the fixed vertical reference.
        const float fd = std::clamp(kFdPixelsPerDeg * (r_.pitch_deg - r_.fd_pitch_deg), -kFdLimit, kFdLimit);
        // The bar moves by the difference, not by the commanded pitch: at 5 degrees with 8
        // commanded it sits 10.5 pixels above the centre, and it is centred when the two agree.
        out_.line(static_cast<float>(kFdLeft), fy + fd, static_cast<float>(kFdRight), fy + fd, kMagenta);
        line(x, y - kReferenceHalf, x, y + kReferenceHalf, kMagenta);

        // Readout windows.
        window(kAirspeedWindow, 0, y, kDark);
        text(kAirspeedWindow.text_x, y + kAirspeedWindow.text_y, kAirspeedWindow.size, kWhite, "{:03}", r_.airspeed_kt);
        window(kAltitudeWindow, 0, y, kDark);
        text(kAltitudeWindow.text_x, y + kAltitudeWindow.text_y, kAltitudeWindow.size, kWhite, "{:05}", r_.altitude_ft);
        window(kVsiWindow, 0, y, kDark);
        // The sign counts towards the width of five, so 750 reads "+0750". The limit of ±9999 in
        // glass_readings() keeps the text from growing past that.
        text(kVsiWindow.text_x, y + kVsiWindow.text_y, kVsiWindow.size, kGreen, "{:+05}", r_.vvi_fpm);
        window(kHeadingWindow, 0, y, kDark);
        text(kHeadingWindow.text_x, y + kHeadingWindow.text_y, kHeadingWindow.size, kWhite, "{:03}", r_.heading_deg);
    }

    void n1_gauge(std::size_t engine) {
        const i64 h = kGlassN1Columns[engine], v = kGlassN1Row;
        const float n = r_.n1_pct[engine];
        out_.box(h - 2, h + 71, v - 42, v - 19, kDark);
        text(h + 4, v - 37, 2, kWhite, "{:4.1f}", n);

        // Point arc from −210° clockwise over 210° at 105 % N1.
        const float sweep = std::min(n, kArcFullN1) / kArcFullN1 * kArcSweepDeg;
        // The arc stops at 105 % while the number above goes on to 115. At 52.5 % the sweep is 105
        // degrees and takes 158 steps; at 0 % all 16 steps fall on the starting angle.
        const auto steps = saturating_cast<std::uint32_t>(std::max(std::ceil(sweep * kArcStepsPerDeg), kMinArcSteps));
        out_.point_arc(static_cast<float>(h + kArcDx), static_cast<float>(v + kArcDy), kArcRadius,
                       kArcStartDeg * kRadiansPerDegree, (kArcStartDeg + sweep) * kRadiansPerDegree, steps, kGreen);
    }

    void egt_window(std::size_t engine) {
        const i64 left = kEgtLefts[engine];
        out_.box(left, left + kEgtWidth, kEgtTop, kEgtBottom, kDark);
        text(left + kEgtTextDx, kEgtTextRow, 2, kWhite, "{:3.0f}", r_.egt_c[engine]);
    }

    void autopilot() {
        out_.box(1715, 2038, 1022, 1193, kWindow);
        // The limits set in glass_readings() keep the speed at three digits and the altitude
        // within five, so neither outgrows its place in the window.
        text(1724, 1034, 4, kAutopilotText, "{:03}", r_.speed_dial_kt);
        text(1724, 1094, 4, kAutopilotText, "{:03}", r_.heading_dial_deg);
        text(1860, 1094, 4, kAutopilotText, "{:05}", r_.altitude_dial_ft);
    }

    void radios() {
        out_.box(1724, 1888, 1272, 1307, kWindow);
        text(1732, 1280, 3, kRadioText, "{:6.2f}", r_.com1_mhz);
        out_.box(1724, 1888, 1324, 1359, kWindow);
        text(1732, 1332, 3, kRadioText, "{:6.2f}", r_.nav1_mhz);
        out_.box(1460, 1579, 1218, 1255, kWindow);
        text(1472, 1226, 3, kRadioText, "{:04}", r_.squawk);
    }

    void fmc_page(i64 left, const PanelRoute& route) {
        out_.box(left, left + kPageWidth, kPageTop, kPageBottom, kPageFill);
        text(left + 68, 560, 2, kPageText, "ACT RTE 1 LEGS   1/2");
        if (!route.fixes.empty()) {
            // Only the first fixes are listed; a longer plan is cut without a mark on the page.
            const std::size_t rows = std::min(route.fixes.size(), kPageFixRows);
            for (std::size_t k = 0; k < rows; ++k) {
                const RouteFix& fix = route.fixes[k];
                // Straight-line distance from the aircraft: 3 nm right and 4 nm ahead gives 5.0. A
                // result that is not a number fails the comparison below and reads 99.9 too.
                const float d = std::sqrt(fix.right_nm * fix.right_nm + fix.ahead_nm * fix.ahead_nm);
                // Distances of 99.9 nm and more read 99.9, as on the GNS plan page.
                const float shown = d < kMaxListedNm ? d : kMaxListedNm;
                // The first fix is the active one and gets its own colour. Speed and altitude are
                // the same on every row: they come from the aircraft's readings, not from the fix.
                text(left + 14, kFirstFixRow + kFixRowStep * static_cast<i64>(k), 2, k == 0 ? kActiveFix : kPageText,
                     "{:<5} {:>4.1f}NM  {:03}/{:05}", fix.ident, shown, r_.page_speed_kt, r_.page_altitude_ft);
            }
        } else {
            text(left + 14, kFirstFixRow, 2, kPageText, "NO FLIGHT PLAN");
        }
        text(left + 14, 796, 2, kPagePrompt, "<INDEX        PERF INIT>");
        text(left + 14, 834, 2, kPageStatus, "FMC READY  VNAV/LNAV ARM");
    }

    PanelDrawList& out_;
    const GlassReadings& r_;
    fmt::memory_buffer text_;
};

// `value` when above `floor`, else `floor` (so not a number reads `floor`).
float at_least(float value, float floor) { return value > floor ? value : floor; }

// The larger of two N1 sources; a second one that is not a number is ignored.
float n1_of(float engine, float indicator) { return std::isnan(indicator) ? engine : std::max(engine, indicator); }

}  // namespace

GlassReadings glass_readings(const DatarefMap& store, const PanelReadings& readings) {
    GlassReadings g;
    g.pitch_deg = readings.pitch_deg;
    g.roll_deg = readings.roll_deg;
    g.fd_pitch_deg = readings.fd_pitch_deg;

    g.airspeed_kt = round_half_away<std::int32_t>(clamp_or_low(readings.airspeed_kt, 0.0f, 999.0f));
    g.altitude_ft = round_half_away<std::int32_t>(clamp_or_low(readings.altitude_ft, 0.0f, 60000.0f));
    // Limited on both sides, as this is the one readout window that shows a sign.
    g.vvi_fpm = round_half_away<std::int32_t>(std::clamp(readings.vvi_fpm, -9999.0f, 9999.0f));
    g.heading_deg = readings.heading_int;

    // Each engine has two N1 sources and the larger one counts, so a source left at 0 does not
    // hide the other: 0 and 87 give 87.
    const float n1[] = {
        n1_of(store.get("sim/flightmodel/engine/ENGN_N1_[0]"), store.get("sim/cockpit2/engine/indicators/N1_percent[0]")),
        n1_of(store.get("sim/flightmodel/engine/ENGN_N1_[1]"), store.get("sim/cockpit2/engine/indicators/N1_percent[1]")),
    };
    const float egt[] = {store.get("sim/cockpit2/engine/indicators/EGT_deg_C[0]"),
                         store.get("sim/cockpit2/engine/indicators/EGT_deg_C[1]")};
    for (std::size_t e = 0; e < 2; ++e) {
        g.n1_pct[e] = clamp_or_low(n1[e], 0.0f, kMaxN1);
        // The floor is applied first, so a temperature that is not a number becomes 420 before the
        // upper limit is compared. 350 reads 420 and 1050 reads 999.
        g.egt_c[e] = std::min(at_least(egt[e], kMinEgt), kMaxEgtShown);
    }

    g.speed_dial_kt = round_half_away<std::int32_t>(
        std::min(at_least(store.get("sim/cockpit2/autopilot/airspeed_dial_kts_mach"), kMinSpeedDial), kMaxSpeedDial));
    g.altitude_dial_ft = round_half_away<std::int32_t>(
        std::min(at_least(store.get("sim/cockpit2/autopilot/altitude_dial_ft"), kMinAltitudeDial), kMaxAltitudeDial));
    g.heading_dial_deg = panel::whole_degrees(readings.heading_bug_deg);
    // Only the lower end is bounded: 0 becomes 118.00, and 12190 gives 121.90.
    g.com1_mhz = at_least(readings.com1, kMinCom1) / kHundredthsPerMhz;
    g.nav1_mhz = at_least(readings.nav1, kMinNav1) / kHundredthsPerMhz;
    // A code of 0 reads 1200 and anything above 7777 reads 7777, which leaves four digits for the
    // window.
    g.squawk = round_half_away<std::int32_t>(std::min(at_least(readings.transponder_raw, kMinSquawk), kMaxSquawk));

    // The page has narrower limits than the flight display: at 90 kt the airspeed window shows 090
    // while the page lists 120.
    g.page_speed_kt = round_half_away<std::int32_t>(clamp_or_low(readings.airspeed_kt, 120.0f, 340.0f));
    g.page_altitude_ft = round_half_away<std::int32_t>(clamp_or_low(readings.altitude_ft, 1000.0f, 41000.0f));
    return g;
}

void draw_glass_cockpit(PanelDrawList& list, const GlassReadings& readings, const PanelRoute& route) {
    // This overload only records; no pixel changes until the list is replayed.
    Glass(list, readings).draw(route);
}

void draw_glass_cockpit(PanelLayer layer, const GlassReadings& readings, const PanelRoute& route) {
    panel::expect_layer(layer, "corvane::draw_glass_cockpit(): layer pixels must hold 4 × width × height bytes");
    // The list lasts for this one call. A caller that wants to keep the steps or replay them uses
    // the overload above with a list of its own.
    PanelDrawList list;
    draw_glass_cockpit(list, readings, route);
    list.replay(layer);
}

}  // namespace corvane
