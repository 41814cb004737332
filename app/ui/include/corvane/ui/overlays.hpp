#pragma once
// The overlay areas over the flight and the gauge painters. Each
// `overlay_*_area` shows one frameless area (ui_begin_area) in its place,
// with its body drawn from the values it is lent; the UI pass reaches them
// through the `ui_overlay_*` bodies of windows.hpp, which gather those
// values from the App. Main thread, inside a begun UI pass.
//
// [SECTION] Areas
// [SECTION] Gauge painters
#include <span>
#include <string>
#include <string_view>

#include "corvane/config/display_formulas.hpp"
#include "corvane/ui/overlay_layout.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Areas
// ---------------------------------------------------------------------------

// The data output rows, monospace, top left.
void overlay_messages_area(std::span<const std::string> rows);
// Where the overlays at the bottom centre go in this pass (see
// bottom_overlay_offsets): from which of them the App shows and their
// heights as the toolkit laid them out in the last pass.
BottomOverlayOffsets bottom_overlay_places(const App& app);

// The replay transport: five buttons on the replay clock and its playing
// flag, a slider over 0..60 s and the clock's label; its bottom centre
// `bottom_offset_pt` above the screen's.
void overlay_replay_area(float& clock_s, float speed, bool& playing, float bottom_offset_pt);
// The cockpit hover tip with its top-left corner at `at`; the pointer
// passes through it.
void overlay_tagged_value_area(UiPoint at, std::string_view label, const ObjCommand& manipulator, float value);
// Five dials and the attitude indicator in one row, its bottom centre
// `bottom_offset_pt` above the screen's.
void overlay_gauges_area(const GaugeRowValues& values, float pitch_deg, float roll_deg, float bottom_offset_pt);
// Where the banners at the top centre go in this pass (see
// top_overlay_offsets): from which of them the App shows and their heights
// as laid out (earlier in this pass for those drawn before).
TopOverlayOffsets top_overlay_places(const App& app);
// The TCAS line, red for a resolution advisory, amber for traffic; its top
// centre `top_offset_pt` under the screen's.
void overlay_tcas_area(const TcasAdvisory& advisory, float top_offset_pt);
// The bottom flight strip: the readout line and the AP, ATC and VATSIM
// badges, which flip the autopilot master and the two windows' flags; its
// bottom centre `bottom_offset_pt` above the screen's.
void overlay_status_area(const StatusLineValues& values, bool& ap_master, bool& radio_window, bool& network_window,
                         bool network_connected, float bottom_offset_pt);
// Whether the landing grade banner shows: a grade set less than 5.5 s ago.
bool landing_banner_shown(const App& app);
// The pause and landing grade banners, each with its top centre
// `top_offset_pt` under the screen's.
void overlay_pause_area(float top_offset_pt);
void overlay_label_area(std::string_view text, float top_offset_pt);

// The values of the data output rows: the snapshot's (the airspeeds its air
// data give, as the dials show them), with the frame rate the App measured
// (a capture's App reads 60).
DataOutputValues data_output_values(const App& app, const UiPass& pass);
// The values of the gauge row (from the pass's snapshot) and of the bottom
// flight strip (from the flight model and the controls).
GaugeRowValues gauge_row_values(const App& app, const UiPass& pass);
StatusLineValues status_line_values(const App& app);

// ---------------------------------------------------------------------------
// [SECTION] Gauge painters
// ---------------------------------------------------------------------------
// Each takes the next item's place in the current window (74 × 74 and
// 82 × 74 points) and paints into it.

// A round dial: face, rim, the needle at the fraction (0..1 over 270°), the
// hub, the title above and the value below the centre.
void draw_dial_gauge(std::string_view title, std::string_view value, float fraction);
// A small attitude indicator: sky, ground turned by the roll and moved by
// the pitch, the horizon line, the aircraft symbol and the rim.
void draw_attitude_mini(float pitch_deg, float roll_deg);

}  // namespace corvane
