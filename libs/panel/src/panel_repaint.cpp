// The per-frame panel repaint: readings, the kind dispatch and the lit-image
// dimming.
#include "corvane/panel/panel_repaint.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/gpu/misuse.hpp"
#include "corvane/panel/panel_glass.hpp"
#include "panel_paint.hpp"

namespace corvane {

namespace {

using Kind = PanelInstrumentKind;

// ---------------------------------------------------------------------------
// Rule constants
// ---------------------------------------------------------------------------
constexpr float kTwoPi = 6.2831855f;

// Used when the brightness setting is zero or negative. A small positive setting such as 0.01 is
// raised to the minimum instead, so 0 gives 0.85 while 0.01 gives 0.05.
constexpr float kDefaultBacklight = 0.85f;
constexpr float kMinBacklight = 0.05f;
constexpr float kMaxBacklight = 1.0f;
// Lower bound for the lit-image dimming in repaint_sheet, above the backlight's own minimum, so a
// dimmed sheet keeps at least 15% of its lit colours.
constexpr float kMinDimFactor = 0.15f;
// Backlight colour at full brightness. At the default backlight of 0.85 the channels are 216.75,
// 146.2 and 81.6 before conversion to bytes.
constexpr float kTintRed = 255.0f, kTintGreen = 172.0f, kTintBlue = 96.0f;
constexpr PackedColor kWhite = pack_color(255, 255, 255);

// Bounds, both inclusive, in units of 10 kHz: 12190 stands for 121.90 MHz.
constexpr float kFrequencyMin = 10000.0f, kFrequencyMax = 14000.0f;
constexpr float kGnsFrequencyFloor = 1000.0f;
constexpr std::uint16_t kDefaultSquawk = 1200;

// Instrument radius without a layer 0, and as a share of its shorter side.
constexpr float kDefaultRadius = 52.0f;
// A 200 x 180 layer at scale 1 gives a radius of 0.45 x 180 = 81 pixels.
constexpr float kRadiusShare = 0.45f;

// ---------------------------------------------------------------------------
// The kind dispatch: one painter per PanelInstrumentKind, in kind order.
// ---------------------------------------------------------------------------
constexpr std::array<PanelPainter, kPanelInstrumentKindCount> kPanelPainters = {
    paint_nothing,               // 0  Static: baked at load
    paint_airspeed,              // 1  Airspeed
    paint_attitude,              // 2  Attitude
    paint_altimeter,             // 3  Altimeter
    paint_vertical_speed,        // 4  VerticalSpeed
    paint_heading,               // 5  Heading
    paint_turn_coordinator,      // 6  TurnCoordinator
    paint_tachometer,            // 7  Tachometer
    paint_course_indicator,      // 8  CourseIndicator
    paint_engine_gauge,          // 9  EngineGauge
    paint_compass,               // 10 Compass
    paint_clock,                 // 11 Clock
    paint_outside_air_temperature,  // 12 OutsideAirTemperature
    paint_registration,          // 13 Registration
    paint_hobbs_meter,           // 14 HobbsMeter
    paint_audio_panel,           // 15 AudioPanel
    paint_navcom1,               // 16 NavCom1
    paint_navcom2,               // 17 NavCom2
    paint_adf_receiver,          // 18 AdfReceiver
    paint_transponder,           // 19 Transponder
    paint_efis_readout,          // 20 EfisReadout
    paint_gns,                   // 21 GnsUnit
    paint_gns,                   // 22 GnsScreen
    paint_fms_cdu,               // 23 FmsCdu
    paint_efis_attitude,         // 24 EfisAttitude
    paint_efis_hsi,              // 25 EfisHsi
    paint_efis_airspeed,         // 26 EfisAirspeed
    paint_efis_altitude,         // 27 EfisAltitude
    paint_digit_counter,         // 28 DigitCounter
    paint_keyed_needle,          // 29 KeyedNeedle
    paint_frame_strip,           // 30 FrameStrip
};

std::uint8_t tint_byte(float v) { return saturating_cast<std::uint8_t>(std::min(255.0f, v)); }

// Splits a frequency into whole and hundredths: 12190 gives 121 and 90, and 12105 gives 121 and 5,
// so the leading zero has to come from the formatting. The range flag tests the unrounded value,
// so 14000.4 is out of range although it rounds to 14000.
PanelReadings::Frequency frequency_parts(float value) {
    const std::int32_t f = round_half_away<std::int32_t>(value);
    return {f / 100, f % 100, value >= kFrequencyMin && value <= kFrequencyMax};
}

// Copies the pristine images over the working ones inside `rect`, the lit
// image dimmed on the way.
void restore(PanelComposite& panel, const PanelRect& rect, const PanelDim& dim) {
    // Rows are tightly packed at four bytes per pixel. The rectangle is half-open and must lie
    // within the panel, because a negative edge would turn into a huge offset in the unsigned
    // casts.
    const std::size_t row_bytes = 4 * static_cast<std::size_t>(panel.width);
    const std::size_t left = 4 * static_cast<std::size_t>(rect.left);
    const std::size_t bytes = 4 * static_cast<std::size_t>(rect.right - rect.left);
    for (auto y = static_cast<std::size_t>(rect.top); y < static_cast<std::size_t>(rect.bottom); ++y) {
        const std::size_t at = y * row_bytes + left;
        std::memcpy(panel.base.data() + at, panel.pristine_base.data() + at, bytes);
        dim.copy(std::span(panel.pristine_lit).subspan(at, bytes), std::span(panel.lit).subspan(at, bytes));
    }
}

// A panel without instruments: the pristine images (the lit one dimmed by
// the backlight) and, on a blank 2048² sheet, the glass cockpit in the same
// colours on both, dimmed with the lit image. The drawing is recorded and
// compared with the last repaint's: when the working images still hold
// that one and the dimming is the same, only the regions where the two
// drawings differ are restored and redrawn.
void repaint_sheet(PanelComposite& panel, const DatarefMap& store, const PanelReadings& readings) {
    PanelRepaintRecord& record = panel.last_repaint;
    // The factor is exactly 1 from the undimmed threshold upwards. It is derived the same way from
    // the same setting on each repaint, which makes the equality test against the stored factor
    // below dependable.
    const float factor = readings.backlight < kUndimmedBacklight ? std::max(readings.backlight, kMinDimFactor) : 1.0f;
    const PanelDim dim(factor), undimmed;

    // After the swap at the end of the previous repaint this list holds an older drawing, so it
    // must be emptied before recording.
    PanelDrawList& drawing = record.next;
    drawing.clear();
    // At any other size the drawing stays empty and the sheet shows just its pristine images.
    if (panel.width == kGlassCockpitSide && panel.height == kGlassCockpitSide)
        draw_glass_cockpit(drawing, glass_readings(store, readings), panel.route);

    const PanelRect all{0, 0, static_cast<std::int32_t>(panel.width), static_cast<std::int32_t>(panel.height)};
    record.changed.clear();
    // Dimming is baked into the lit pixels, so a new factor makes even the unchanged regions stale
    // and forces a full redraw.
    if (record.holds_drawing && record.lit_dim == factor) {
        drawing.changed_regions(record.drawing, all, record.changed);
        record.whole = false;
    } else {
        record.changed.push_back(all);
        record.whole = true;
    }
    for (const PanelRect& rect : record.changed) {
        // Restoring comes first: it wipes the old shapes from the region, and the replays then put
        // the new drawing on a pristine background. Replaying without it would leave the previous
        // needles and digits visible.
        restore(panel, rect, dim);
        drawing.replay(panel.base_layer(), rect, undimmed);
        drawing.replay(panel.lit_layer(), rect, dim);
    }
    // The drawing just replayed becomes the one the next repaint compares against. The reference
    // `drawing` still names record.next, so from here on it refers to the old list.
    std::swap(record.drawing, record.next);
    record.holds_drawing = true;
    record.lit_dim = factor;
}

}  // namespace

// ---------------------------------------------------------------------------
// Readings
// ---------------------------------------------------------------------------

PanelReadings panel_readings(const DatarefMap& s) {
    PanelReadings r;
    r.airspeed_kt = s.get("sim/flightmodel/position/indicated_airspeed");
    r.pitch_deg = s.get("sim/flightmodel/position/theta");
    r.roll_deg = s.get("sim/flightmodel/position/phi");
    r.heading_deg = s.get("sim/flightmodel/position/psi");
    // Radians per second to revolutions per minute: 251.3 rad/s becomes about 2400 rpm.
    r.rpm = s.get("sim/flightmodel/engine/POINT_tacrad[0]") * 60.0f / kTwoPi;
    r.vvi_fpm = s.get("sim/cockpit2/gauges/indicators/vvi_fpm_pilot");
    r.altitude_ft = s.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot");
    r.nav1_hdef_dot = s.get("sim/cockpit/radios/nav1_hdef_dot");
    r.nav1_vdef_dot = s.get("sim/cockpit/radios/nav1_vdef_dot");
    r.heading_bug_deg = s.get("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot");
    r.fd_pitch_deg = s.get("sim/cockpit2/autopilot/flight_director_pitch_deg");
    r.fd_roll_deg = s.get("sim/cockpit2/autopilot/flight_director_roll_deg");
    r.n1_pct = s.get("sim/cockpit2/engine/indicators/N1_percent[0]");
    r.n2_pct = s.get("sim/cockpit2/engine/indicators/N2_percent[0]");
    r.egt_c = s.get("sim/cockpit2/engine/indicators/EGT_deg_C[0]");
    r.com1 = s.get("sim/cockpit/radios/com1_freq_hz");
    r.nav1 = s.get("sim/cockpit/radios/nav1_freq_hz");
    r.com2 = s.get("sim/cockpit/radios/com2_freq_hz");
    r.nav2 = s.get("sim/cockpit/radios/nav2_freq_hz");
    r.transponder_raw = s.get("sim/cockpit/radios/transponder_code");
    r.backlight_setting = s.get(kInstrumentBrightnessDataref);

    // Lighting.
    r.backlight = r.backlight_setting <= 0.0f ? kDefaultBacklight
                                              : std::clamp(r.backlight_setting, kMinBacklight, kMaxBacklight);
    r.backlight_tint = pack_color(tint_byte(kTintRed * r.backlight), tint_byte(kTintGreen * r.backlight),
                                  tint_byte(kTintBlue * r.backlight));

    // Readout integers.
    r.airspeed_int = round_half_away<std::int32_t>(std::max(r.airspeed_kt, 0.0f));
    const float altitude = std::max(r.altitude_ft, 0.0f);
    r.altitude_int = round_half_away<std::int32_t>(altitude);
    // Nearest ten feet: 1234 becomes 1230 and 1235 becomes 1240.
    r.altitude_tens = saturating_cast<std::int32_t>(10.0f * std::round(altitude / 10.0f));
    r.n1_int = round_half_away<std::int32_t>(std::clamp(r.n1_pct, 0.0f, 110.0f));
    r.n2_int = round_half_away<std::int32_t>(std::clamp(r.n2_pct, 0.0f, 110.0f));
    r.egt_int = round_half_away<std::int32_t>(std::clamp(r.egt_c, 0.0f, 999.0f));
    // std::fmod keeps the sign of its argument, so -10 stays -10 and needs the added turn to
    // become 350.
    float heading = std::fmod(r.heading_deg, 360.0f);
    if (heading < 0.0f) heading += 360.0f;
    // The second modulo catches rounding up to a full turn: 359.6 rounds to 360 and must read 0.
    const std::int32_t h = round_half_away<std::int32_t>(heading) % 360;
    r.heading_int = h;
    // Tens of degrees 30 to the left, at the heading, and 30 to the right. Adding 330 rather than
    // subtracting 30 keeps the value positive: heading 10 gives 34, 1 and 4, and heading 350 gives
    // 32, 35 and 2.
    r.compass_tens = {(h + 330) % 360 / 10, h / 10, (h + 30) % 360 / 10};

    // Radios.
    r.com1_parts = frequency_parts(r.com1);
    r.nav1_parts = frequency_parts(r.nav1);
    r.com2_parts = frequency_parts(r.com2);
    r.nav2_parts = frequency_parts(r.nav2);
    // A missing or very low frequency is replaced here for the GNS values alone; com2_parts and
    // nav2_parts keep the raw reading.
    r.com2_gns = r.com2 > kGnsFrequencyFloor ? r.com2 : kPanelCom2Fallback10kHz;
    r.nav2_gns = r.nav2 > kGnsFrequencyFloor ? r.nav2 : kPanelNav2Fallback10kHz;
    // Readings below 1 count as no code set and give 1200. Rounding goes through 64 bits and is
    // clamped before the narrowing cast, so a large reading ends at 65535 instead of wrapping.
    r.transponder_code =
        r.transponder_raw >= 1.0f
            ? static_cast<std::uint16_t>(std::clamp<std::int64_t>(round_half_away<std::int64_t>(r.transponder_raw), 0, 65535))
            : kDefaultSquawk;

    // Needles and cards.
    r.airspeed_rotation_deg = std::min(std::max(r.airspeed_kt / 200.0f, 0.0f), 1.0f) * 320.0f;
    r.airspeed_needle_deg = r.airspeed_rotation_deg - 90.0f;
    // Zero climb puts the needle at -90 and 1000 fpm at -7.5; beyond 2000 fpm either way it stays
    // at its end stop.
    r.vvi_needle_deg = 165.0f * std::clamp(r.vvi_fpm / 2000.0f, -1.0f, 1.0f) - 90.0f;
    // Sweeps from -210 degrees at rest to 30 at 3000 rpm, passing -90 at 1500.
    r.rpm_needle_deg = 240.0f * std::min(std::max(r.rpm / 3000.0f, 0.0f), 1.0f) - 210.0f;
    // Runs from -1.8 degrees at zero rpm to 27 at 1024 rpm, where the 0.32 cap holds it for all
    // higher speeds.
    r.twin_needle_deg = std::clamp(std::min(std::max(r.rpm / 3200.0f, 0.0f), 0.32f) + 0.48f, 0.15f, 0.85f) * 90.0f - 45.0f;
    // One turn per 1000 feet here and per 10000 below: 12340 feet gives 122.4 and 84.24 degrees.
    // The altitude is not floored at zero as in the readouts, so -100 feet turns this needle to
    // -36.
    r.altimeter_hundreds_deg = std::fmod(r.altitude_ft, 1000.0f) / 1000.0f * 360.0f;
    r.altimeter_thousands_deg = std::fmod(r.altitude_ft, 10000.0f) / 10000.0f * 360.0f;
    r.heading_rotation_deg = -r.heading_deg;
    r.roll_rotation_deg = -r.roll_deg;
    r.turn_rotation_deg = std::clamp(r.roll_deg, -30.0f, 30.0f) * 0.55f;
    r.pitch_shift_px = std::clamp(r.pitch_deg, -30.0f, 30.0f) * 2.2f;
    // Limited to 2.5 dots either way, which keeps the ratio below within -1 to 1; 1.25 dots gives
    // 0.5.
    r.course_deviation_dot = std::clamp(r.nav1_hdef_dot, -2.5f, 2.5f);
    r.lateral_ratio = r.course_deviation_dot / 2.5f;
    r.vertical_ratio = std::clamp(r.nav1_vdef_dot, -2.5f, 2.5f) / 2.5f;
    // Pitch is current minus commanded, whereas roll below is commanded minus current. With pitch
    // 5 and a command of 10 the offset is -5.5.
    r.fd_pitch_offset = std::clamp(r.pitch_deg - r.fd_pitch_deg, -15.0f, 15.0f) * 1.1f;
    r.fd_roll_offset = std::clamp(r.fd_roll_deg - r.roll_deg, -20.0f, 20.0f) * 0.8f;
    // Shortest signed turn from heading to bug, in the range -180 up to but not including 180. Bug
    // 10 with heading 350 gives 200 here and 20 after the final subtraction, not -340.
    float bug = std::fmod(r.heading_bug_deg - r.heading_deg + 540.0f, 360.0f);
    if (bug < 0.0f) bug += 360.0f;
    bug -= 180.0f;
    // A bug more than 60 degrees away is pinned at the edge of the arc; the cosine and sine below
    // follow the pinned angle.
    r.heading_bug_needle_deg = std::clamp(bug, -60.0f, 60.0f) - 90.0f;
    r.heading_bug_cos = std::cos(r.heading_bug_needle_deg * kRadiansPerDegree);
    r.heading_bug_sin = std::sin(r.heading_bug_needle_deg * kRadiansPerDegree);
    return r;
}

// ---------------------------------------------------------------------------
// Shared drawing steps
// ---------------------------------------------------------------------------

void blit_both(PanelFrame& frame, const InstrumentPaint& paint, const PanelBitmap& bitmap, float rotation_deg, float dx,
               float dy, std::optional<ClipCircle> clip) {
    const PanelInstrument& i = paint.inst;
    const float angle = rotation_deg * kRadiansPerDegree;
    // Both layers get identical placement so that the lit image lines up with the base; the lit
    // copy alone takes the tint.
    blit_rotated(frame.base, bitmap, i.x, i.y, i.scale, angle, dx, dy, clip);
    blit_rotated_lit(frame.lit, bitmap, i.x, i.y, i.scale, angle, dx, dy, clip, paint.lit_tint);
}

void needle_both(PanelFrame& frame, const InstrumentPaint& paint, float length, float angle_deg, PackedColor color) {
    const PanelInstrument& i = paint.inst;
    const float angle = angle_deg * kRadiansPerDegree;
    draw_needle(frame.base, i.x, i.y, length, angle, color);
    // The needle's own colour is dropped on the lit layer in favour of the instrument's tint.
    draw_needle(frame.lit, i.x, i.y, length, angle, paint.lit_tint);
}

// Draws the layer unrotated on the base image alone, leaving the lit image as it is. An absent
// layer is skipped.
void draw_overlay(PanelFrame& frame, const InstrumentPaint& paint, std::size_t layer) {
    const PanelInstrument& i = paint.inst;
    if (const auto& overlay = i.layers[layer]) blit_rotated(frame.base, *overlay, i.x, i.y, i.scale, 0.0f, 0.0f, 0.0f);
}

// Fills the table slot of the static kind, so the dispatch can call its entry without a null test.
void paint_nothing(PanelFrame&, const InstrumentPaint&) {}

// ---------------------------------------------------------------------------
// Repaint
// ---------------------------------------------------------------------------

void repaint_panel(PanelComposite& panel, const DatarefMap& store) {
    // The 64-bit factor comes first so the whole product is computed in 64 bits.
    const std::uint64_t bytes = 4ull * panel.width * panel.height;
    // The copies below and in repaint_sheet rely on these sizes and do no bounds checks of their
    // own.
    CORVANE_GL_EXPECT(panel.pristine_base.size() == bytes && panel.base.size() == bytes &&
                          panel.pristine_lit.size() == bytes && panel.lit.size() == bytes,
                      "corvane::repaint_panel(): every panel image must hold 4 x width x height bytes");

    // Taken once per repaint, so all instruments show the same moment.
    const PanelReadings readings = panel_readings(store);
    if (panel.instruments.empty()) {
        repaint_sheet(panel, store, readings);
        return;
    }

    // Start from the images as loaded.
    std::memcpy(panel.base.data(), panel.pristine_base.data(), bytes);
    // Copied undimmed, unlike on a sheet: here brightness reaches the lit image through each
    // instrument's tint.
    std::memcpy(panel.lit.data(), panel.pristine_lit.data(), bytes);
    // The working images no longer hold a sheet drawing, so a later sheet repaint must start in
    // full. The change list is left empty here, so `whole` is what marks the entire panel as
    // changed.
    panel.last_repaint.holds_drawing = false;
    panel.last_repaint.whole = true;
    panel.last_repaint.changed.clear();
    PanelFrame frame{panel.base_layer(), panel.lit_layer(), readings, panel.route, store, 0, {}};

    // The moving instruments, in list order.
    for (const PanelInstrument& inst : panel.instruments) {
        const auto kind = static_cast<std::size_t>(inst.kind);
        // A kind value beyond the table is skipped rather than used as an index.
        if (kind >= kPanelPainters.size()) continue;
        const std::optional<PanelBitmap>& layer0 = inst.layers[0];
        float radius = layer0 ? kRadiusShare * static_cast<float>(std::min(layer0->width, layer0->height))
                              : kDefaultRadius;
        radius *= inst.scale;
        // Emissive instruments keep full white on the lit layer whatever the backlight setting.
        const PackedColor tint = inst.emissive ? kWhite : readings.backlight_tint;
        kPanelPainters[kind](frame, InstrumentPaint{inst, radius, tint});
    }
}

}  // namespace corvane
