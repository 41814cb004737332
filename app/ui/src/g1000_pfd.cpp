// "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)": attitude with a banking
// horizon and pitch ladder, speed and altitude tapes with boxed readouts, the
// altimeter setting, a compass rose with the course pointer, a fixed status
// strip and the softkeys (which do nothing). Reads the UI pass's snapshot and
// the App's PFD values; writes nothing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <array>
#include <utility>
#include <string>

#include <fmt/format.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/g1000_pfd.hpp"
#include "corvane/ui/paint_shapes.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"
#include "paint_shape_builders.hpp"

namespace corvane {

namespace {

// A reserve hint only: the list can be longer or shorter, because the number of tape labels
// changes with the values shown.
constexpr std::size_t kPfdShapeCount = 56;  // the list's usual length
constexpr float kMinSpeedKt = 96.0f;
constexpr float kTasOfIas = 1.04f;
// Together with kPointsPerPitchDeg this bounds the horizon's travel: 25° × 3 points is 75 points
// up or down from the aircraft symbol.
constexpr float kPitchLimitDeg = 25.0f;
constexpr float kPointsPerPitchDeg = 3.0f;
// One 10 kt step is 24 points, so labels three steps out sit about 72 points from the readout
// line, near the tape's ends.
constexpr float kPointsPerKnot = 2.4f;
// One 200 ft step is 28 points. A larger scale spreads the labels, and tape_labels still writes no
// more than seven.
constexpr float kPointsPerFoot = 0.14f;
constexpr std::int64_t kSpeedStepKt = 10;
constexpr std::int64_t kAltitudeStepFt = 200;

constexpr UiColor kPfdWhite = ui_rgb(255, 255, 255);
constexpr UiColor kPfdSky = ui_rgb(28, 108, 198);
constexpr UiColor kPfdGround = ui_rgb(112, 74, 34);
constexpr UiColor kPfdMagenta = ui_rgb(232, 80, 245);
constexpr UiColor kYellow = ui_rgb(250, 204, 21);
constexpr UiColor kTapeFill = ui_rgb(10, 16, 26, 210);
constexpr UiColor kTapeStroke = ui_rgb(160, 178, 198);
constexpr UiColor kBlack = ui_rgb(0, 0, 0);
constexpr UiColor kPfdCyan = ui_rgb(56, 189, 248);
constexpr UiColor kCompassFill = ui_rgb(8, 14, 24, 225);
constexpr UiColor kCompassStroke = ui_rgb(160, 180, 200);
constexpr UiColor kStripFill = ui_rgb(10, 16, 26);
constexpr UiColor kPfdGreen = ui_rgb(74, 222, 128);
constexpr UiColor kFrame = ui_rgb(56, 86, 122);

ImVec2 add(ImVec2 a, ImVec2 b) { return ImVec2(a.x + b.x, a.y + b.y); }
ImVec2 mul(ImVec2 a, float k) { return ImVec2(a.x * k, a.y * k); }

// Brings a heading into [0, 360): 725 gives 5 and −90 gives 270; NaN and infinities give 0. The
// last test matters because a tiny negative remainder plus 360 rounds to exactly 360 in float.
float reduce_heading(float deg) {
    if (!std::isfinite(deg)) return 0.0f;
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// Labels of a tape: the value q·step ± 3 steps (never below 0) at
// m − (value − shown) × points_per_unit, only between the tape's ends.
void tape_labels(PaintShapes& out, double shown, std::int64_t step, double points_per_unit, float m, float y_lo,
                 float y_hi, float x, float size_pt, PaintAnchor anchor) {
    // An infinite speed gets through pfd_speed_kt, and it has no nearest step to round to, so the
    // tape stays without labels.
    if (!std::isfinite(shown)) return;
    // The step nearest the shown value: 123 kt with step 10 gives q = 12, so the labels run from
    // 90 to 150.
    const auto q = round_half_away<std::int64_t>(shown / static_cast<double>(step));
    for (std::int64_t k = -3; k <= 3; ++k) {
        // The product is formed in double and then saturated, so a huge value can't overflow the
        // integer. Near zero several k give the value 0, and those labels land on the same spot.
        const std::int64_t value = std::max<std::int64_t>(0, saturating_cast<std::int64_t>(
                                                                  (static_cast<double>(q) + static_cast<double>(k)) *
                                                                  static_cast<double>(step)));
        // Screen y grows downwards, so larger values go above m. With 123 shown, the label 130
        // sits 7 × 2.4 = 16.8 points above it.
        const double y = static_cast<double>(m) - (static_cast<double>(value) - shown) * points_per_unit;
        if (y > static_cast<double>(y_lo) && y < static_cast<double>(y_hi)) {
            out.push_back(paint::text(ImVec2(x, static_cast<float>(y)), fmt::format("{}", value), size_pt, kPfdWhite,
                                      anchor));
        }
    }
}

}  // namespace

// NaN needs its own test: std::max(NaN, floor) compares false and would return the NaN. Positive
// infinity passes through.
float pfd_speed_kt(float tas_kt) { return std::isnan(tas_kt) ? kMinSpeedKt : std::max(tas_kt, kMinSpeedKt); }

// Padded to three digits: 5 gives 005° and −90 gives 270°.
std::string pfd_heading_text(float heading_deg) { return fmt::format("{:03.0f}°", reduce_heading(heading_deg)); }

// Builds the whole display as a list from its rectangle and inputs, without touching ImGui's
// window state. The list runs from back to front: horizon, symbols, tapes, compass, strip, frame.
// Moving a push_back changes what covers what.
PaintShapes pfd_shapes(ImVec2 min, ImVec2 max, const PfdInputs& in) {
    using namespace paint;
    PaintShapes out;
    out.reserve(kPfdShapeCount);
    const float cx = (min.x + max.x) / 2.0f;
    const float cy0 = min.y + 134.0f;
    // The middle of both tapes, which run from 44 to 222 points below the top. The value in the
    // readout box belongs to this height.
    const float m = min.y + 133.0f;
    const float speed = pfd_speed_kt(in.tas_kt);
    const float altitude = or_when_nan(in.altitude_ft, 0.0f);
    // NaN is replaced before the clamp, since std::clamp hands a NaN back unchanged.
    const float pitch = std::clamp(or_when_nan(in.pitch_deg, 0.0f), -kPitchLimitDeg, kPitchLimitDeg);
    const float d = kPointsPerPitchDeg * pitch;
    // The horizon turns against the roll. A roll of +30° gives u = (0.87, −0.5), so the horizon's
    // right end rises.
    const float a = -finite_or_zero(in.roll_deg) * kRadiansPerDegree;
    const ImVec2 u(std::cos(a), std::sin(a));
    // Perpendicular to u and pointing to the ground side: straight down the screen at zero roll.
    const ImVec2 n(-std::sin(a), std::cos(a));
    // The pitch offset runs along n, not along the screen's vertical, so the horizon and ladder
    // keep their spacing in a bank. Positive pitch moves the horizon down.
    const ImVec2 h = add(ImVec2(cx, cy0), mul(n, d));

    out.push_back(filled_rect(ImVec2(min.x, min.y + 26.0f), max, 2.0f, kPfdSky));
    // One edge lies on the horizon and the quad reaches 620 points along n, so it banks as one
    // piece. It overshoots the attitude area, and the tapes, compass and strip cover it later.
    out.push_back(polygon({add(h, mul(u, -620.0f)), add(h, mul(u, 620.0f)), add(add(h, mul(u, 620.0f)), mul(n, 620.0f)),
                           add(add(h, mul(u, -620.0f)), mul(n, 620.0f))},
                          kPfdGround));
    out.push_back(line(add(h, mul(u, -240.0f)), add(h, mul(u, 240.0f)), 2.0f, kPfdWhite));
    // Ladder marks are placed from h. At 10° pitch h is 30 points below the symbol and the 10°
    // mark 30 points above h, so that mark meets the symbol's centre.
    for (const float k : {-10.0f, 10.0f, 20.0f}) {
        const ImVec2 centre = add(h, mul(n, -kPointsPerPitchDeg * k));
        out.push_back(line(add(centre, mul(u, -32.0f)), add(centre, mul(u, 32.0f)), 1.4f, kPfdWhite));
    }
    // The flag only shows or hides the bars; their place is fixed on the screen and follows
    // neither pitch nor roll.
    if (in.flight_director) {
        out.push_back(polyline({ImVec2(cx - 38.0f, cy0 + 7.0f), ImVec2(cx, cy0 - 5.0f), ImVec2(cx + 38.0f, cy0 + 7.0f)},
                               2.6f, kPfdMagenta));
    }
    // The two halves of the aircraft symbol stay still and level while the horizon moves behind
    // them.
    out.push_back(polygon({ImVec2(cx, cy0 - 2.0f), ImVec2(cx - 28.0f, cy0 + 12.0f), ImVec2(cx - 10.0f, cy0 + 10.0f)},
                          kYellow));
    out.push_back(polygon({ImVec2(cx, cy0 - 2.0f), ImVec2(cx + 28.0f, cy0 + 12.0f), ImVec2(cx + 10.0f, cy0 + 10.0f)},
                          kYellow));

    const ImVec2 speed_tape_min(min.x + 14.0f, min.y + 44.0f), speed_tape_max(min.x + 78.0f, min.y + 222.0f);
    out.push_back(filled_rect(speed_tape_min, speed_tape_max, 2.0f, kTapeFill));
    out.push_back(rect_outline(speed_tape_min, speed_tape_max, 2.0f, 1.0f, kTapeStroke));
    tape_labels(out, speed, kSpeedStepKt, kPointsPerKnot, m, min.y + 52.0f, min.y + 214.0f, min.x + 68.0f, 10.5f,
                PaintAnchor::RightCentre);
    // Pushed after the labels, so the opaque box hides a label passing behind the readout.
    const ImVec2 speed_box_min(min.x + 17.0f, m - 12.0f), speed_box_max(min.x + 75.0f, m + 12.0f);
    out.push_back(filled_rect(speed_box_min, speed_box_max, 2.0f, kBlack));
    out.push_back(rect_outline(speed_box_min, speed_box_max, 2.0f, 1.2f, kPfdWhite));
    out.push_back(text(ImVec2(min.x + 46.0f, m), fmt::format("{:3.0f}", speed), 13.5f, kPfdWhite, PaintAnchor::Centre));
    out.push_back(text(ImVec2(min.x + 18.0f, min.y + 226.0f), fmt::format("TAS {:3.0f}KT", speed * kTasOfIas), 9.5f,
                       kPfdWhite));

    const ImVec2 alt_tape_min(max.x - 92.0f, min.y + 44.0f), alt_tape_max(max.x - 16.0f, min.y + 222.0f);
    out.push_back(filled_rect(alt_tape_min, alt_tape_max, 2.0f, kTapeFill));
    out.push_back(rect_outline(alt_tape_min, alt_tape_max, 2.0f, 1.0f, kTapeStroke));
    // At 3500 ft the steps round to 3600, giving candidates from 3000 to 4200. The label 4200
    // would be 98 points above m, beyond the 81 allowed, and is dropped.
    tape_labels(out, altitude, kAltitudeStepFt, kPointsPerFoot, m, min.y + 52.0f, min.y + 214.0f, max.x - 82.0f, 10.0f,
                PaintAnchor::LeftCentre);
    const ImVec2 alt_box_min(max.x - 89.0f, m - 12.0f), alt_box_max(max.x - 19.0f, m + 12.0f);
    out.push_back(filled_rect(alt_box_min, alt_box_max, 2.0f, kBlack));
    out.push_back(rect_outline(alt_box_min, alt_box_max, 2.0f, 1.2f, kPfdWhite));
    out.push_back(
        text(ImVec2(max.x - 54.0f, m), fmt::format("{:5.0f}", altitude), 13.0f, kPfdWhite, PaintAnchor::Centre));
    out.push_back(text(ImVec2(max.x - 88.0f, min.y + 226.0f), fmt::format("{:.2f} IN", in.baro_inhg), 9.5f, kPfdCyan));

    // A radius of 52 around this centre leaves 10 points between the rose and the bottom edge.
    const ImVec2 k(cx, max.y - 62.0f);
    out.push_back(filled_circle(k, 52.0f, kCompassFill));
    out.push_back(circle_outline(k, 52.0f, 1.4f, kCompassStroke));
    const float psi = reduce_heading(in.heading_deg);
    constexpr std::array<std::pair<float, const char*>, 4> kCardinals{
        {{0.0f, "N"}, {90.0f, "E"}, {180.0f, "S"}, {270.0f, "W"}}};
    for (const auto& [bearing, letter] : kCardinals) {
        // Subtracting 90° puts the current heading at the top, since angle 0 points right. With
        // heading 90, E lands at the top and N at the left.
        const float t = (bearing - psi - 90.0f) * kRadiansPerDegree;
        out.push_back(text(add(k, mul(ImVec2(std::cos(t), std::sin(t)), 40.0f)), letter, 10.5f, kPfdWhite,
                           PaintAnchor::Centre));
    }
    // The same rotation as the letters, so a course equal to the heading stands upright. A
    // non-finite course is drawn as 0, north.
    const float tc = (finite_or_zero(in.course_deg) - psi - 90.0f) * kRadiansPerDegree;
    const ImVec2 dir(std::cos(tc), std::sin(tc));
    out.push_back(line(add(k, mul(dir, -36.0f)), add(k, mul(dir, 36.0f)), 2.2f, kPfdMagenta));
    out.push_back(text(ImVec2(cx, max.y - 124.0f), pfd_heading_text(psi), 11.5f, kPfdCyan, PaintAnchor::Centre));

    // Comes after the attitude shapes so that it covers any ground or ladder that reaches into the
    // top 26 points.
    out.push_back(filled_rect(min, ImVec2(max.x, min.y + 26.0f), 2.0f, kStripFill));
    out.push_back(text(ImVec2(min.x + 8.0f, min.y + 6.0f), "NAV1 110.30", 10.5f, kPfdGreen));
    out.push_back(
        text(ImVec2(cx, min.y + 13.0f), "GPS   AP  YD  FD   HDG   ALT 3500", 10.5f, kPfdGreen, PaintAnchor::Centre));
    out.push_back(text(ImVec2(max.x - 8.0f, min.y + 6.0f), "COM1 119.90", 10.5f, kPfdCyan, PaintAnchor::RightTop));
    out.push_back(rect_outline(min, max, 3.0f, 1.5f, kFrame));
    // Must follow the last push_back, so that the check sees the complete list.
    drop_non_finite(out);
    return out;
}

namespace {

void ui_g1000_softkeys() {
    bool first = true;
    for (const char* key : {"INSET", "PFD", "OBS", "CDI", "DME", "XPDR", "IDENT", "TMR", "NRST", "ALERTS"}) {
        // Skipped for the first key, which therefore starts a new line below the display.
        if (!first) ImGui::SameLine();
        first = false;
        ui_small_button(key);
    }
}

}  // namespace

void ui_g1000_pfd(App& app, UiPass& pass) {
    // Reserves the display's room in the layout. The two rectangle calls refer to the last item,
    // so no other item may come between them and this one.
    ImGui::Dummy(ImVec2(kPfdWidthPt, kPfdHeightPt));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const PfdInputs in{
        .heading_deg = pass.flight.heading_deg,
        .pitch_deg = pass.flight.pitch_deg,
        .roll_deg = pass.flight.roll_deg,
        .tas_kt = pass.flight.tas_kt,
        .altitude_ft = pass.alt_msl_ft,
        .course_deg = app.pfd_values.course_deg,
        .baro_inhg = app.pfd_values.baro_inhg,
        .flight_director = app.pfd_values.flight_director,
    };
    // Painting into the draw list doesn't move the layout cursor, so the softkeys still follow the
    // reserved area.
    draw_paint_shapes(*ImGui::GetWindowDrawList(), pfd_shapes(min, max, in), min, max);
    ui_g1000_softkeys();
}

}  // namespace corvane
