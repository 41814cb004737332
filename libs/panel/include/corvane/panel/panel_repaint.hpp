#pragma once
// The per-frame repaint of a composited cockpit panel, on the CPU: restore
// the pristine images, read the flight state once, draw every moving
// instrument by its kind on the base image and (in the backlight tint, or
// white for self-lit displays) on the lit image. A panel without
// instruments has its lit image dimmed by the backlight instead and, on a
// blank 2048² sheet, the built-in glass cockpit drawn on both images; its
// repaint restores and redraws only the regions where that drawing changed.
// The GPU upload is cockpit_panel.hpp's.
//
// Angles in the readings are degrees; on the panel they are screen angles
// (0 points to +x, positive turns clockwise since y grows downwards), and a
// "rotation" is the angle a bitmap is turned by (0 leaves it as drawn).
#include <array>
#include <cstdint>
#include <string_view>

#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_raster.hpp"

namespace corvane {

class DatarefMap;

// The instruments' backlight setting, 0..1, as the flight model publishes it
// from the pilot's control. A store without it answers with the name without
// the index (DatarefMap::get), which bare stores of drawings still use.
inline constexpr std::string_view kInstrumentBrightnessDataref =
    "sim/cockpit2/switches/instrument_brightness_ratio[0]";

// COM2 and NAV2 in 10 kHz units that the second GNS unit shows while the
// store holds none (the second radio head shows the same figures then).
inline constexpr float kPanelCom2Fallback10kHz = 12040.0f;  // 120.40 MHz
inline constexpr float kPanelNav2Fallback10kHz = 11340.0f;  // 113.40 MHz

// The flight, engine, radio and lighting values the instruments share, read
// from the store and derived once per repaint. Absent datarefs read 0.
struct PanelReadings {
    // -- As read ---------------------------------------------------------
    float airspeed_kt = 0.0f;        // "sim/flightmodel/position/indicated_airspeed"
    float pitch_deg = 0.0f;          // ".../position/theta"
    float roll_deg = 0.0f;           // ".../position/phi"
    float heading_deg = 0.0f;        // ".../position/psi"
    float rpm = 0.0f;                // "sim/flightmodel/engine/POINT_tacrad[0]" × 60 / 2π
    float vvi_fpm = 0.0f;            // ".../indicators/vvi_fpm_pilot"
    float altitude_ft = 0.0f;        // ".../indicators/altitude_ft_pilot"
    float nav1_hdef_dot = 0.0f;
    float nav1_vdef_dot = 0.0f;
    float heading_bug_deg = 0.0f;    // ".../heading_dial_deg_mag_pilot"
    float fd_pitch_deg = 0.0f;
    float fd_roll_deg = 0.0f;
    float n1_pct = 0.0f;             // "[0]" of the engine indicators
    float n2_pct = 0.0f;
    float egt_c = 0.0f;
    float com1 = 0.0f;               // 10 kHz units: 11990 = 119.90 MHz
    float nav1 = 0.0f;
    float com2 = 0.0f;
    float nav2 = 0.0f;
    float transponder_raw = 0.0f;
    float backlight_setting = 0.0f;  // kInstrumentBrightnessDataref

    // -- Lighting ----------------------------------------------------------
    float backlight = 0.85f;         // 0.85 when the setting is 0 or below, else it clamped to 0.05 … 1
    PackedColor backlight_tint = 0;  // (255, 172, 96) × backlight, opaque

    // -- Integers for readouts (rounded half away from zero, saturating) ---
    std::int32_t airspeed_int = 0;      // of max(airspeed, 0)
    std::int32_t altitude_int = 0;      // of max(altitude, 0)
    std::int32_t altitude_tens = 0;     // 10 × round(max(altitude, 0) / 10)
    std::int32_t n1_int = 0;            // of clamp(N1, 0, 110)
    std::int32_t n2_int = 0;
    std::int32_t egt_int = 0;           // of clamp(EGT, 0, 999)
    std::int32_t heading_int = 0;       // 0 … 359
    std::array<std::int32_t, 3> compass_tens{};  // heading − 30°, heading, heading + 30°, in tens of degrees

    // -- Radios --------------------------------------------------------------
    struct Frequency {
        std::int32_t mhz = 0;  // round(value) / 100
        std::int32_t khz = 0;  // round(value) % 100 (sign of the value)
        bool valid = false;    // 10000 ≤ value ≤ 14000
    };
    Frequency com1_parts, nav1_parts, com2_parts, nav2_parts;
    float com2_gns = kPanelCom2Fallback10kHz;  // COM2 when above 1000, else the fallback (second GNS unit)
    float nav2_gns = kPanelNav2Fallback10kHz;  // NAV2 when above 1000, else the fallback
    std::uint16_t transponder_code = 1200;  // 1200 when the raw code is below 1

    // -- Needles and cards (degrees) -----------------------------------------
    float airspeed_rotation_deg = 0.0f;  // 320° per 200 kt, stops at 200 kt
    float airspeed_needle_deg = -90.0f;
    float vvi_needle_deg = -90.0f;       // 165° per 2000 ft/min, ±2000 at most
    float rpm_needle_deg = -210.0f;      // 240° for 0 … 3000 rpm
    float twin_needle_deg = 0.0f;        // the twin-needle engine gauge's g
    float altimeter_hundreds_deg = 0.0f; // one turn per 1,000 ft (raw altitude)
    float altimeter_thousands_deg = 0.0f;// one turn per 10,000 ft
    float heading_rotation_deg = 0.0f;   // −heading
    float roll_rotation_deg = 0.0f;      // −roll
    float turn_rotation_deg = 0.0f;      // clamp(roll, −30, 30) · 0.55
    float pitch_shift_px = 0.0f;         // clamp(pitch, −30, 30) · 2.2, before scale
    float course_deviation_dot = 0.0f;   // clamp(hdef, −2.5, 2.5); ×9 is the CDI shift in bitmap pixels
    float lateral_ratio = 0.0f;          // deviations as −1 … 1
    float vertical_ratio = 0.0f;
    float fd_pitch_offset = 0.0f;        // clamp(pitch − FD pitch, −15, 15) · 1.1
    float fd_roll_offset = 0.0f;         // clamp(FD roll − roll, −20, 20) · 0.8
    float heading_bug_needle_deg = -90.0f;  // bug relative to heading, ±60° of straight up
    float heading_bug_cos = 0.0f;
    float heading_bug_sin = -1.0f;
};

// Reads the 21 shared datarefs once and derives the values above.
PanelReadings panel_readings(const DatarefMap& store);

// Redraws `panel`'s working images from its pristine ones and the store.
// What it draws depends only on the pristine images, the instruments, the
// route and the store. A panel with instruments is redrawn whole; one
// without keeps its last drawing (`last_repaint`) and redraws only the
// regions where the new one differs, so the working images must not be
// written by anyone else. `last_repaint` then tells which regions changed.
// Allocates only for texts and, while a drawing grows, its lists.
void repaint_panel(PanelComposite& panel, const DatarefMap& store);

// The side of the blank sheet that gets the built-in glass cockpit when it
// has no instruments.
inline constexpr std::uint32_t kGlassCockpitSide = 2048;
// Below this backlight a panel without instruments has its lit image dimmed.
inline constexpr float kUndimmedBacklight = 0.98f;

}  // namespace corvane
