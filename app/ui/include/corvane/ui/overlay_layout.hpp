#pragma once
// What the overlays over the flight show and where, as pure functions of
// their inputs: the bodies in overlays.cpp and gauges.cpp only hand the
// results to the toolkit. Every result is finite whatever the
// inputs (NaN and infinities included), so nothing non-finite reaches a
// draw list.
//
// [SECTION] Painted layers: blackout, head-up symbology
// [SECTION] Cockpit cursor and hover tip
// [SECTION] TCAS
// [SECTION] Gauges
// [SECTION] Flight strip and replay transport
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"

namespace corvane {

// A point or direction in toolkit points (x right, y down).
struct UiPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// ---------------------------------------------------------------------------
// [SECTION] Painted layers
// ---------------------------------------------------------------------------

inline constexpr std::string_view kBlackoutRatioDataref = "sim/graphics/misc/blackout_ratio";
// The blackout ratio is held to 0..kBlackoutMaxRatio wherever it is read.
inline constexpr float kBlackoutMaxRatio = 0.92f;

// The blackout fill's alpha for a blackout ratio: the ratio is held to
// 0..0.92 (NaN reads 0); none at or below 0.05, else ratio × 235 truncated
// (at most 216).
std::optional<std::uint8_t> blackout_alpha(float ratio);

// One rung of the head-up pitch ladder: its angle, its offset below the
// screen centre (points; negative above) and its half-width.
struct LadderRung {
    float angle_deg = 0.0f;
    float offset_y = 0.0f;
    float half_width = 0.0f;
};

// The rungs of −10, 0, 10 and 20 degrees visible at `pitch_deg`, in that
// order: offset (pitch − angle) × 4.5, shown while less than 130 points from
// the centre; the horizon rung is wider. A pitch that is not finite shows
// none.
std::vector<LadderRung> pitch_ladder(float pitch_deg);

struct HeadUpValues {
    float ias_kt = 0.0f;
    float mach = 0.0f;
    float load_factor = 0.0f;
    float alt_msl_ft = 0.0f;
    float heading_deg = 0.0f;
    bool afterburner_lit = false;
};

// One text of the symbology: left edge and vertical centre relative to the
// screen centre, and whether it takes the afterburner colour.
struct HeadUpText {
    UiPoint offset;
    std::string text;
    bool afterburner_colour = false;
};

// The six texts: IAS, Mach, g, the thrust state ("AB MAX" while lit, else
// "MIL"), ALT and HDG.
std::array<HeadUpText, 6> head_up_texts(const HeadUpValues& v);

// ---------------------------------------------------------------------------
// [SECTION] Cockpit cursor and hover tip
// ---------------------------------------------------------------------------

// The cursor for a cockpit manipulator: while one is dragged, the closed
// hand (over a window too); else none while the pointer is over a UI area
// (the UI's own cursor stays); else by the hovered manipulator's cursor name,
// then by its kind (the arrow for the None kind).
CockpitCursor cockpit_cursor_for(bool dragging, const ObjManip* hovered, bool pointer_over_ui);

// The tip's bracket text by kind: "Click", "Drag / Scroll", "Click / Scroll",
// or empty for the None kind.
std::string_view manip_action_label(const ObjManip& manip);

// "[{label}] {tooltip} = {value:.2f}".
std::string hover_tip_text(std::string_view label, std::string_view tooltip, float value);

// Where the tip's top-left corner goes: the pointer (window pixels) divided
// by max(pixels per point, 1), plus (16, 16). A coordinate that is not finite
// reads 0; a scale that is not finite reads 1.
UiPoint hover_tip_position(std::array<float, 2> pointer_px, float pixels_per_point);

// ---------------------------------------------------------------------------
// [SECTION] TCAS
// ---------------------------------------------------------------------------

// "TCAS RA: CLIMB! CLIMB! — UAL412 (0.8 nm, +300 ft)".
std::string tcas_text(const TcasAdvisory& advisory);

// ---------------------------------------------------------------------------
// [SECTION] Gauges
// ---------------------------------------------------------------------------

// A dial's fraction held to 0..1; NaN reads 0.
float dial_fraction(float fraction);

// The needle's angle in degrees in screen axes (x right, y down) for a
// fraction (held to 0..1): −225 at 0 (lower left), −90 at 0.5 (up), +45 at 1.
float dial_needle_angle_deg(float fraction);

struct GaugeRowValues {
    float engine_rpm = 0.0f;
    float ias_kt = 0.0f;
    float vs_fpm = 0.0f;
    float heading_deg = 0.0f;
    float alt_msl_ft = 0.0f;
    float max_rpm = 0.0f;
};

// One dial of the gauge row.
struct DialReading {
    std::string title;
    std::string value;
    float fraction = 0.0f;  // 0..1
};

// The five dials in row order (the attitude indicator sits between the first
// two): IAS over 160 kt, ALT by the altitude modulo 1000 ft (a negative
// remainder gives 0), HDG over 360°, VSI over −2000..+2000 ft/min and RPM
// over max(maximum rpm, 1000).
std::array<DialReading, 5> gauge_row_dials(const GaugeRowValues& v);

// The small attitude indicator around its centre: the horizon centre moved
// by clamp(pitch / 30, −1, 1) × 22.1 points along "down" (nose up moves it
// down) and turned by −roll; the ground and the horizon line's ends. A
// pitch or roll that is not finite reads 0. The indicator is a circle of
// kAttitudeMiniRadiusPt, and both stay on its face at every bank and pitch:
// the ground is the part of the circle below the horizon (a convex polygon
// from the horizon's right end round the bottom of the circle to its left
// end, every point on the circle), the horizon line 0.9 radius either side
// of its centre, cut at the circle.
inline constexpr float kAttitudeMiniRadiusPt = 34.0f;
inline constexpr std::size_t kAttitudeGroundPoints = 33;
struct AttitudeMini {
    UiPoint horizon_centre;
    UiPoint along;  // unit vector along the horizon
    UiPoint down;   // unit vector toward the ground
    std::array<UiPoint, kAttitudeGroundPoints> ground;
    UiPoint line_start, line_end;
};
AttitudeMini attitude_mini_geometry(UiPoint centre, float pitch_deg, float roll_deg);

// ---------------------------------------------------------------------------
// [SECTION] Flight strip and replay transport
// ---------------------------------------------------------------------------

struct StatusLineValues {
    float ias_kt = 0.0f;
    float alt_msl_ft = 0.0f;
    float heading_deg = 0.0f;
    float vs_fpm = 0.0f;
    float throttle = 0.0f;       // 0..1
    float flap_handle = 0.0f;    // 0..1
    bool gear_down = true;
    float parking_brake = 0.0f;  // 0..1; "ON" above 0.1
};

// The strip's readout line.
std::string status_line_text(const StatusLineValues& v);

// The overlays at the bottom centre of the screen, from the bottom up: the
// replay bar (a panel as wide as the screen, while replaying), the flight
// strip, the gauge row and the replay transport. Each one shown sits above
// those below it, so that none covers another's controls: the strip keeps
// its 8 points over the screen's bottom edge (over the replay bar while that
// shows), the gauge row sits 6 points above the strip (alone, 8 over the
// edge or the bar), and the transport keeps its 108 points over the edge
// unless what is below reaches that high, then it sits 6 points above it.
// Heights in points as last laid out; none: not shown. A height that is
// not a number or negative reads 0.
struct BottomOverlayHeights {
    std::optional<float> replay_bar;
    std::optional<float> strip;
    std::optional<float> gauges;
};
// Offsets of the areas' bottom edges from the screen's (negative: up).
struct BottomOverlayOffsets {
    float strip = 0.0f;
    float gauges = 0.0f;
    float transport = 0.0f;
};
BottomOverlayOffsets bottom_overlay_offsets(const BottomOverlayHeights& shown);

// The banners at the top centre of the screen, from the top down: the pause
// banner (44 points under the top edge), the landing grade banner (82) and
// the TCAS line (46). Each one shown keeps its place unless a banner above
// it reaches that low; then it sits 6 points under that one, so none covers
// another. Heights in points as last laid out; none: not shown. A height
// that is not a number or negative reads 0.
struct TopOverlayHeights {
    std::optional<float> pause;
    std::optional<float> landing_grade;
};
// Offsets of the areas' top edges under the screen's.
struct TopOverlayOffsets {
    float pause = 0.0f;
    float landing_grade = 0.0f;
    float tcas = 0.0f;
};
TopOverlayOffsets top_overlay_offsets(const TopOverlayHeights& shown);

enum class TransportButton : std::uint8_t { Start, Back, PlayPause, Forward, End };

inline constexpr float kReplayClockEndS = 60.0f;
inline constexpr float kReplayClockStepS = 5.0f;

// The replay clock after a transport button: "|<" 0, "<<" 5 s back (not
// below 0), ">>" 5 s on (not past 60), ">|" 60; play/pause keeps it.
float transport_clock_after(TransportButton button, float clock_s);

// "{clock as MM:SS.s} / 01:00.0  ({speed:.1f}x)".
std::string transport_label(float clock_s, float speed);

}  // namespace corvane
