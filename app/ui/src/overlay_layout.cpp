/*
 * Turns flight, cockpit and replay values into the texts, angles, points and offsets that the
 * overlays are drawn from. Nothing here draws or keeps state: results follow from the arguments
 * and the constants, so the functions can be called in any order. The dials share one path, from a
 * value to a fraction clamped to 0..1 and from there to a needle angle. The overlays at the bottom
 * and top centre are stacked from the heights of those shown, each moved clear of the ones placed
 * before it. Values that are not finite are caught where they would spoil the geometry.
 */
#include "corvane/ui/overlay_layout.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "corvane/config/display_formulas.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

// A finite value, else `fallback`.
float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Blackout.
constexpr float kBlackoutMinRatio = 0.05f;
// A ratio of 1 gives alpha 235, a little short of the opaque 255.
constexpr float kBlackoutAlphaPerRatio = 235.0f;

// Pitch ladder.
constexpr std::array<float, 4> kRungAnglesDeg{-10.0f, 0.0f, 10.0f, 20.0f};
// At 4.5 points per degree the 130 point limit below hides rungs 28.9 degrees or more from the
// current pitch.
constexpr float kLadderPointsPerDeg = 4.5f;
constexpr float kLadderVisiblePt = 130.0f;
constexpr float kHorizonRungHalfWidth = 62.0f;
constexpr float kRungHalfWidth = 36.0f;

// Gauges.
constexpr float kNeedleSweepDeg = 270.0f;
// The needle runs from -225 degrees at fraction 0 to -225 + 270 = 45 at fraction 1.
constexpr float kNeedleStartDeg = -225.0f;
constexpr float kIasFullScaleKt = 160.0f;
constexpr float kAltDialFt = 1000.0f;
constexpr float kVsiHalfRangeFpm = 2000.0f;
// The RPM dial's full scale never falls below this, which also keeps a maximum of zero from
// becoming a divisor.
constexpr float kMinRpmScale = 1000.0f;
constexpr float kFullCircleDeg = 360.0f;
constexpr float kAttitudePitchScaleDeg = 30.0f;
// Has to stay below the small attitude indicator's radius, or the chord in
// attitude_mini_geometry() would be the root of a negative number.
constexpr float kAttitudeMaxShiftPt = 22.1f;
constexpr float kHorizonLineShare = 0.9f;  // of the radius

// Hover tip.
constexpr float kTipOffsetPt = 16.0f;

// The overlays at the bottom centre.
constexpr float kStripBottomOffsetPt = -8.0f;
constexpr float kTransportBottomOffsetPt = -108.0f;
constexpr float kBottomOverlayGapPt = 6.0f;
constexpr float kParkingBrakeOnAbove = 0.1f;

// The banners at the top centre.
constexpr float kPauseTopOffsetPt = 44.0f;
// Leaves room for a pause banner up to 32 points high: 44 + 32 + 6 = 82. A taller one pushes the
// grade down.
constexpr float kLandingGradeTopOffsetPt = 82.0f;
constexpr float kTcasTopOffsetPt = 46.0f;
constexpr float kTopOverlayGapPt = 6.0f;

// substr() stops at the end of a short string, so an `s` shorter than the prefix compares unequal
// rather than failing.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The cursor a manipulator's cursor name asks for; none for other names.
std::optional<CockpitCursor> cursor_by_name(std::string_view name) {
    if (name == "up_down" || name == "arrows_up_down") return CockpitCursor::ResizeUpDown;
    if (name == "left_right" || name == "arrows_left_right") return CockpitCursor::ResizeLeftRight;
    if (name == "four_arrows") return CockpitCursor::Move;
    // Matches by prefix, so every name that begins with "rotate" gets the open hand; the other
    // names must match in full.
    if (starts_with(name, "rotate")) return CockpitCursor::OpenHand;
    if (name == "button" || name == "hand") return CockpitCursor::PointingHand;
    return std::nullopt;
}

// The cursor of a manipulator kind.
CockpitCursor cursor_by_kind(const ObjManip& m) {
    // There is no catch-all overload, so a new manipulator kind won't compile until it is given a
    // cursor here and a label in manip_action_label().
    struct Visitor {
        CockpitCursor operator()(const ObjManip::None&) const { return CockpitCursor::Arrow; }
        CockpitCursor operator()(const ObjManip::Toggle&) const { return CockpitCursor::PointingHand; }
        CockpitCursor operator()(const ObjManip::Push&) const { return CockpitCursor::PointingHand; }
        CockpitCursor operator()(const ObjManip::Radio&) const { return CockpitCursor::PointingHand; }
        CockpitCursor operator()(const ObjManip::Command&) const { return CockpitCursor::PointingHand; }
        CockpitCursor operator()(const ObjManip::CommandSwitch&) const { return CockpitCursor::PointingHand; }
        CockpitCursor operator()(const ObjManip::DragAxis&) const { return CockpitCursor::OpenHand; }
        CockpitCursor operator()(const ObjManip::CommandKnob&) const { return CockpitCursor::OpenHand; }
        CockpitCursor operator()(const ObjManip::Axis&) const { return CockpitCursor::OpenHand; }
        CockpitCursor operator()(const ObjManip::DragAxisPix&) const { return CockpitCursor::OpenHand; }
        CockpitCursor operator()(const ObjManip::DragRotate&) const { return CockpitCursor::OpenHand; }
        CockpitCursor operator()(const ObjManip::DragXy&) const { return CockpitCursor::Move; }
    };
    return std::visit(Visitor{}, m.kind);
}

}  // namespace

// ---------------------------------------------------------------------------
// Painted layers
// ---------------------------------------------------------------------------

std::optional<std::uint8_t> blackout_alpha(float ratio) {
    // NaN is sorted out first because std::clamp would hand it back unchanged.
    const float b = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, kBlackoutMaxRatio);
    // A ratio of 0.05 or less gives no alpha at all, so the caller can leave out the layer.
    if (b <= kBlackoutMinRatio) return std::nullopt;
    return saturating_cast<std::uint8_t>(b * kBlackoutAlphaPerRatio);
}

std::vector<LadderRung> pitch_ladder(float pitch_deg) {
    std::vector<LadderRung> rungs;
    if (!std::isfinite(pitch_deg)) return rungs;
    for (const float angle : kRungAnglesDeg) {
        // At 10 degrees of pitch the horizon rung lies at (10 - 0) * 4.5 = 45 points, the 10
        // degree rung at 0 and the 20 degree rung at -45.
        const float offset = (pitch_deg - angle) * kLadderPointsPerDeg;
        if (std::fabs(offset) >= kLadderVisiblePt) continue;
        rungs.push_back({angle, offset, angle == 0.0f ? kHorizonRungHalfWidth : kRungHalfWidth});
    }
    return rungs;
}

std::array<HeadUpText, 6> head_up_texts(const HeadUpValues& v) {
    // The pairs are positions: a left column with rows 22 points apart and a right one with rows
    // 24 apart. Fixed field widths keep the digits from shifting, and a heading of 7 reads 007.
    // Only the afterburner row sets the third member.
    return {{
        {{-165.0f, -30.0f}, fmt::format("IAS {:3.0f}", v.ias_kt)},
        {{-165.0f, -8.0f}, fmt::format("M  {:.2f}", v.mach)},
        {{-165.0f, 14.0f}, fmt::format("G  {:+.1f}", v.load_factor)},
        {{-165.0f, 36.0f}, v.afterburner_lit ? "AB MAX" : "MIL", v.afterburner_lit},
        {{105.0f, -18.0f}, fmt::format("ALT {:5.0f}", v.alt_msl_ft)},
        {{105.0f, 6.0f}, fmt::format("HDG {:03.0f}", v.heading_deg)},
    }};
}

// ---------------------------------------------------------------------------
// Cockpit cursor and hover tip
// ---------------------------------------------------------------------------

CockpitCursor cockpit_cursor_for(bool dragging, const ObjManip* hovered, bool pointer_over_ui) {
    // The order decides: a drag keeps the closed hand even when the pointer strays over the UI or
    // off the manipulator. After that the cursor name wins over the kind, which serves only for
    // names cursor_by_name() doesn't know.
    if (dragging) return CockpitCursor::ClosedHand;
    if (pointer_over_ui || !hovered) return CockpitCursor::None;
    if (hovered->is_none()) return CockpitCursor::Arrow;
    if (const auto by_name = cursor_by_name(hovered->cursor())) return *by_name;
    return cursor_by_kind(*hovered);
}

std::string_view manip_action_label(const ObjManip& manip) {
    // The labels are string literals, so the returned view stays valid after the manipulator is
    // gone.
    struct Visitor {
        std::string_view operator()(const ObjManip::None&) const { return ""; }
        std::string_view operator()(const ObjManip::Toggle&) const { return "Click"; }
        std::string_view operator()(const ObjManip::Push&) const { return "Click"; }
        std::string_view operator()(const ObjManip::Radio&) const { return "Click"; }
        std::string_view operator()(const ObjManip::Command&) const { return "Click"; }
        std::string_view operator()(const ObjManip::DragAxis&) const { return "Drag / Scroll"; }
        std::string_view operator()(const ObjManip::DragXy&) const { return "Drag / Scroll"; }
        std::string_view operator()(const ObjManip::Axis&) const { return "Drag / Scroll"; }
        std::string_view operator()(const ObjManip::DragAxisPix&) const { return "Drag / Scroll"; }
        std::string_view operator()(const ObjManip::DragRotate&) const { return "Drag / Scroll"; }
        std::string_view operator()(const ObjManip::CommandKnob&) const { return "Click / Scroll"; }
        std::string_view operator()(const ObjManip::CommandSwitch&) const { return "Click / Scroll"; }
    };
    return std::visit(Visitor{}, manip.kind);
}

std::string hover_tip_text(std::string_view label, std::string_view tooltip, float value) {
    // For example, "Click", "Battery" and 1 give "[Click] Battery = 1.00".
    return fmt::format("[{}] {} = {:.2f}", label, tooltip, value);
}

UiPoint hover_tip_position(std::array<float, 2> pointer_px, float pixels_per_point) {
    // The scale is never below 1, which rules out a division by zero. With a scale of 2 a pointer
    // at 300 pixels gives 150 points, and the tip goes to 166.
    const float scale = std::fmax(finite_or(pixels_per_point, 1.0f), 1.0f);
    return {finite_or(pointer_px[0] / scale, 0.0f) + kTipOffsetPt, finite_or(pointer_px[1] / scale, 0.0f) + kTipOffsetPt};
}

// ---------------------------------------------------------------------------
// TCAS
// ---------------------------------------------------------------------------

std::string tcas_text(const TcasAdvisory& a) {
    // The altitude difference always carries its sign, so 300 reads "+300 ft".
    return fmt::format("TCAS {}: {} — {} ({:.1f} nm, {:+.0f} ft)", a.resolution ? "RA" : "TA", a.message, a.callsign,
                       a.distance_nm, a.altitude_difference_ft);
}

// ---------------------------------------------------------------------------
// Gauges
// ---------------------------------------------------------------------------

float dial_fraction(float fraction) { return std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f); }

// Half scale gives 0.5 * 270 - 225 = -90, and NaN rests at the start of the sweep.
float dial_needle_angle_deg(float fraction) { return dial_fraction(fraction) * kNeedleSweepDeg + kNeedleStartDeg; }

std::array<DialReading, 5> gauge_row_dials(const GaugeRowValues& v) {
    // The altitude needle wraps every 1000 ft: 5250 ft leaves 250 and shows 0.25, while the text
    // keeps the full height. The VSI has zero in the middle, so +500 fpm gives 2500 / 4000 =
    // 0.625. Values off a scale stop at its end.
    return {{
        {"IAS", fmt::format("{:.0f} kt", v.ias_kt), dial_fraction(v.ias_kt / kIasFullScaleKt)},
        {"ALT", fmt::format("{:.0f} ft", v.alt_msl_ft), dial_fraction(std::fmod(v.alt_msl_ft, kAltDialFt) / kAltDialFt)},
        {"HDG", fmt::format("{:03.0f}°", v.heading_deg), dial_fraction(v.heading_deg / kFullCircleDeg)},
        {"VSI", fmt::format("{:+.0f}", v.vs_fpm),
         dial_fraction((v.vs_fpm + kVsiHalfRangeFpm) / (2.0f * kVsiHalfRangeFpm))},
        {"RPM", fmt::format("{:.0f}", v.engine_rpm), dial_fraction(v.engine_rpm / std::fmax(v.max_rpm, kMinRpmScale))},
    }};
}

AttitudeMini attitude_mini_geometry(UiPoint c, float pitch_deg, float roll_deg) {
    // The minus sign turns the horizon against the roll. On a screen whose y grows downwards, a
    // roll of 30 degrees gives `along` = (0.87, -0.5), so the right end rises.
    const float t = -finite_or(roll_deg, 0.0f) * kRadiansPerDegree;
    const UiPoint along{std::cos(t), std::sin(t)};
    const UiPoint down{-std::sin(t), std::cos(t)};
    // Positive pitch moves the horizon towards `down`: 15 degrees gives 0.5 * 22.1 = 11.05 points,
    // and from 30 degrees on the shift stays at 22.1.
    const float k = std::clamp(finite_or(pitch_deg, 0.0f) / kAttitudePitchScaleDeg, -1.0f, 1.0f) * kAttitudeMaxShiftPt;
    const UiPoint h{c.x + k * down.x, c.y + k * down.y};
    const float r = kAttitudeMiniRadiusPt;
    // The horizon meets the circle `chord` either side of its centre (k
    // stays well inside the radius).
    const float chord = std::sqrt(r * r - k * k);
    // The line is 0.9 of the radius to each side while the horizon is near the centre, and no
    // longer than the chord once it has moved out, so it never leaves the circle.
    const float l = std::fmin(kHorizonLineShare * r, chord);
    AttitudeMini m;
    m.horizon_centre = h;
    m.along = along;
    m.down = down;
    // The arc below the horizon, at angle a from "along" towards "down":
    // from the horizon's right end through straight down to its left end.
    const float first = std::atan2(k, chord), last = std::numbers::pi_v<float> - first;
    // Dividing by size - 1 puts the first and last points exactly on the horizon, so the closing
    // edge of the polygon is the horizon itself. The array needs at least two points.
    for (std::size_t i = 0; i < m.ground.size(); ++i) {
        const float a = first + (last - first) * static_cast<float>(i) / static_cast<float>(m.ground.size() - 1);
        const float u = r * std::cos(a), v = r * std::sin(a);
        m.ground[i] = {c.x + u * along.x + v * down.x, c.y + u * along.y + v * down.y};
    }
    m.line_start = {h.x - l * along.x, h.y - l * along.y};
    m.line_end = {h.x + l * along.x, h.y + l * along.y};
    return m;
}

// ---------------------------------------------------------------------------
// Flight strip and replay transport
// ---------------------------------------------------------------------------

std::string status_line_text(const StatusLineValues& v) {
    return fmt::format(
        "IAS {:3.0f}kt  |  ALT {:5.0f}ft  |  HDG {:03.0f}°  |  VS {:+5.0f}  |  THR {:3.0f}%  |  FLP {:2.0f}%  |  "
        "GEAR {}  |  BRK {}",
        v.ias_kt, v.alt_msl_ft, v.heading_deg, v.vs_fpm, v.throttle * 100.0f, v.flap_handle * 100.0f,
        v.gear_down ? "DN" : "UP", v.parking_brake > kParkingBrakeOnAbove ? "ON" : "OFF");
}

// Offsets are negative, upwards from the screen's bottom. With a replay bar of 40, a strip of 24
// and gauges of 90, the strip goes to -48, the gauges to -78 and the transport to -174.
BottomOverlayOffsets bottom_overlay_offsets(const BottomOverlayHeights& shown) {
    // An overlay that isn't shown, or whose height is negative or not finite, takes up no room.
    const auto height = [](const std::optional<float>& h) { return h ? std::fmax(finite_or(*h, 0.0f), 0.0f) : 0.0f; };
    BottomOverlayOffsets out;
    // The top of what is stacked so far (an offset from the screen's bottom).
    float top = -height(shown.replay_bar);
    out.strip = top + kStripBottomOffsetPt;
    if (shown.strip) top = out.strip - height(shown.strip);
    // Without the strip the gauges move down into its place, 8 points above the replay bar or the
    // screen's bottom.
    out.gauges = shown.strip ? top - kBottomOverlayGapPt : top + kStripBottomOffsetPt;
    if (shown.gauges) top = out.gauges - height(shown.gauges);
    // The transport keeps its usual place at -108 until the stack reaches higher than -102, then
    // goes 6 points above it.
    out.transport = std::fmin(kTransportBottomOffsetPt, top - kBottomOverlayGapPt);
    return out;
}

// Offsets run downwards from the top. A pause banner 50 high ends at 94, so the grade goes to 100;
// if that is 30 high it ends at 130 and the TCAS banner goes to 136.
TopOverlayOffsets top_overlay_offsets(const TopOverlayHeights& shown) {
    const auto height = [](const std::optional<float>& h) { return h ? std::fmax(finite_or(*h, 0.0f), 0.0f) : 0.0f; };
    TopOverlayOffsets out;
    out.pause = kPauseTopOffsetPt;
    // The lowest edge of what is stacked so far, when anything is.
    std::optional<float> bottom;
    if (shown.pause) bottom = out.pause + height(shown.pause);
    out.landing_grade = kLandingGradeTopOffsetPt;
    if (bottom) out.landing_grade = std::fmax(out.landing_grade, *bottom + kTopOverlayGapPt);
    // Replacing `bottom` without comparing is enough, since the grade was placed below the pause
    // banner just above.
    if (shown.landing_grade) bottom = out.landing_grade + height(shown.landing_grade);
    out.tcas = kTcasTopOffsetPt;
    // With nothing above it the banner sits at 46. Either of the others pushes it down, as even
    // the pause banner's own top at 44 plus the gap makes 50.
    if (bottom) out.tcas = std::fmax(out.tcas, *bottom + kTopOverlayGapPt);
    return out;
}

// Steps stop at the ends of the replay, and PlayPause leaves the clock where it is.
float transport_clock_after(TransportButton button, float clock_s) {
    switch (button) {
    case TransportButton::Start: return 0.0f;
    case TransportButton::Back: return std::fmax(clock_s - kReplayClockStepS, 0.0f);
    case TransportButton::Forward: return std::fmin(clock_s + kReplayClockStepS, kReplayClockEndS);
    case TransportButton::End: return kReplayClockEndS;
    case TransportButton::PlayPause: break;
    }
    return clock_s;
}

std::string transport_label(float clock_s, float speed) {
    // The total of 01:00.0 is written out in the text, not taken from kReplayClockEndS, so the two
    // have to change together.
    return fmt::format("{} / 01:00.0  ({:.1f}x)", format_min_sec(clock_s), speed);
}

}  // namespace corvane
