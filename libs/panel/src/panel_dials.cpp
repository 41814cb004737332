// Round steam gauges: airspeed, altimeter, vertical speed, turn coordinator,
// tachometer, VOR course indicator and the twin-needle engine gauge. Each
// turns or shifts its needle layers by a shared reading; the dial face is
// already in the background. Kinds 1, 3, 4 and 7 draw vector needles when
// their needle bitmaps are missing.
#include <algorithm>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/panel/panel_font.hpp"
#include "panel_paint.hpp"

namespace corvane {

namespace {

constexpr PackedColor kNeedleColor = pack_color(245, 245, 245);
constexpr PackedColor kThousandsHandColor = pack_color(230, 230, 230);
constexpr PackedColor kHundredsHandColor = pack_color(255, 255, 255);
constexpr PackedColor kBaroTextColor = pack_color(235, 235, 235);
constexpr std::string_view kBaroText = "29.92";

// Vector needle lengths as shares of the radius J.
constexpr float kAirspeedNeedle = 0.82f;
constexpr float kThousandsHand = 0.56f;
constexpr float kHundredsHand = 0.84f;
constexpr float kVviNeedle = 0.8f;
constexpr float kRpmNeedle = 0.78f;

// Clip radii as shares of J: cards stay inside the bezel.
constexpr float kCardClip = 0.9f;
constexpr float kCourseClip = 0.88f;

// Slip is limited to this before it is turned into pixels, so the ball moves at most 8 × 1.4 =
// 11.2 pixels to either side at scale 1.
constexpr float kSlipLimitDeg = 8.0f;
constexpr float kBallPixelsPerDeg = 1.4f;
constexpr float kCdiPixelsPerDot = 9.0f;

constexpr std::size_t kOverlayLayer = 4;
// The course indicator's own layers end at 2, so its overlay sits one index lower than on the
// other dials.
constexpr std::size_t kCourseOverlayLayer = 3;

const std::optional<PanelBitmap>& layer(const InstrumentPaint& p, std::size_t k) { return p.inst.layers[k]; }

// Layer 2, else layer 1: the needle of the airspeed dial and the tachometer.
const std::optional<PanelBitmap>& needle_layer(const InstrumentPaint& p) {
    // Both arms are references to the same type, so this yields a reference into the instrument
    // and copies no bitmap. With neither layer present it returns the empty layer 1, which callers
    // test before they dereference it.
    return layer(p, 2) ? layer(p, 2) : layer(p, 1);
}

ClipCircle bezel(const InstrumentPaint& p, float share) { return {p.inst.x, p.inst.y, share * p.radius}; }

}  // namespace

void paint_airspeed(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    // The bitmap and the vector needle use two different readings, a rotation of the image and a
    // direction for the line, so the two must not be swapped. The overlay comes last in order to
    // cover the needle.
    if (const auto& needle = needle_layer(paint))
        blit_both(frame, paint, *needle, r.airspeed_rotation_deg);
    else
        needle_both(frame, paint, kAirspeedNeedle * paint.radius, r.airspeed_needle_deg, kNeedleColor);
    draw_overlay(frame, paint, kOverlayLayer);
}

void paint_altimeter(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    const auto& thousands = layer(paint, 2);
    const auto& hundreds = layer(paint, 3);
    if (thousands) blit_both(frame, paint, *thousands, r.altimeter_thousands_deg);
    if (hundreds) blit_both(frame, paint, *hundreds, r.altimeter_hundreds_deg);
    // Vector hands appear only when both bitmaps are missing. With just one of them present, that
    // hand is drawn alone.
    if (!thousands && !hundreds) {
        // The altimeter readings are bitmap rotations, and a vector hand's angle is 90 degrees
        // less: a reading of 90 gives a line at 0. The vertical speed and tachometer readings are
        // line angles instead, so there the bitmap branch adds 90.
        needle_both(frame, paint, kThousandsHand * paint.radius, r.altimeter_thousands_deg - 90.0f, kThousandsHandColor);
        needle_both(frame, paint, kHundredsHand * paint.radius, r.altimeter_hundreds_deg - 90.0f, kHundredsHandColor);
    }
    // The barometer window always reads standard pressure.
    const PanelInstrument& i = paint.inst;
    const std::int32_t tx = saturating_cast<std::int32_t>(i.x + 0.3f * paint.radius);
    const std::int32_t ty = saturating_cast<std::int32_t>(i.y - 3.0f);
    // The same text goes to the base and the lit layer at one position, so the digits coincide and
    // only their colour differs.
    draw_text(frame.base, tx, ty, kBaroText, 1, kBaroTextColor);
    draw_text(frame.lit, tx, ty, kBaroText, 1, paint.lit_tint);
    draw_overlay(frame, paint, kOverlayLayer);
}

void paint_vertical_speed(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    if (const auto& needle = layer(paint, 1))
        blit_both(frame, paint, *needle, r.vvi_needle_deg + 90.0f);
    else
        needle_both(frame, paint, kVviNeedle * paint.radius, r.vvi_needle_deg, kNeedleColor);
    draw_overlay(frame, paint, kOverlayLayer);
}

void paint_turn_coordinator(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    // Slip is read straight from the store, unlike the turn angle, which comes from the shared
    // readings.
    const float slip_deg = frame.store.get("sim/cockpit2/gauges/indicators/slip_deg");
    const ClipCircle clip = bezel(paint, kCardClip);
    // Both cards turn by the same angle, and layer 2 is drawn after layer 1 so that it ends on
    // top.
    for (std::size_t k : {1u, 2u})
        if (const auto& card = layer(paint, k)) blit_both(frame, paint, *card, r.turn_rotation_deg, 0.0f, 0.0f, clip);
    if (const auto& ball = layer(paint, 3)) {
        // A slip of 10 degrees at scale 1 is cut to 8 and gives 11.2 pixels. The ball only shifts
        // sideways and never rotates.
        const float dx = paint.inst.scale * std::clamp(slip_deg, -kSlipLimitDeg, kSlipLimitDeg) * kBallPixelsPerDeg;
        blit_both(frame, paint, *ball, 0.0f, dx, 0.0f, clip);
    }
    draw_overlay(frame, paint, kOverlayLayer);
}

void paint_tachometer(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    if (const auto& needle = needle_layer(paint))
        blit_both(frame, paint, *needle, r.rpm_needle_deg + 90.0f);
    else
        needle_both(frame, paint, kRpmNeedle * paint.radius, r.rpm_needle_deg, kNeedleColor);
}

void paint_course_indicator(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    const ClipCircle clip = bezel(paint, kCourseClip);
    if (const auto& card = layer(paint, 1)) blit_both(frame, paint, *card, 0.0f, 0.0f, 0.0f, clip);
    if (const auto& needle = layer(paint, 2)) {
        // The needle slides sideways without turning: 2 dots at scale 1 give 18 pixels. The
        // deviation is not limited here, so the clip circle is what keeps a large one inside the
        // dial.
        const float dx = paint.inst.scale * kCdiPixelsPerDot * r.course_deviation_dot;
        blit_both(frame, paint, *needle, 0.0f, dx, 0.0f, clip);
    }
    draw_overlay(frame, paint, kCourseOverlayLayer);
}

void paint_engine_gauge(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    const ClipCircle clip = bezel(paint, kCardClip);
    if (const auto& left = layer(paint, 2)) blit_both(frame, paint, *left, r.twin_needle_deg, 0.0f, 0.0f, clip);
    // Both needles follow one reading, the right one mirrored: 30 turns the left needle by 30 and
    // the right by −30.
    if (const auto& right = layer(paint, 3)) blit_both(frame, paint, *right, -r.twin_needle_deg, 0.0f, 0.0f, clip);
    draw_overlay(frame, paint, kOverlayLayer);
}

}  // namespace corvane
