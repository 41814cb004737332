#pragma once
// What the panel repaint lends its instrument painters, the drawing steps
// they share, and the painters themselves.
//
// Adding a painter: write `void paint_<kind>(PanelFrame&, const
// InstrumentPaint&)` in the file of its instrument family, declare it below
// and put it in its kind's slot of `kPanelPainters` (panel_repaint.cpp).
// A painter draws on `frame.base` and, unless its family says otherwise, the
// same geometry on `frame.lit`: bitmaps through `blit_rotated_lit` in
// `paint.lit_tint`, vector needles and texts in that tint. It reads the
// shared values from `frame.readings`, its own datarefs from `frame.store`,
// and keeps nothing between calls except what `PanelFrame` holds for one
// repaint.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_raster.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

class DatarefMap;

// One repaint, shared by every instrument of it.
struct PanelFrame {
    PanelLayer base;                 // the working base image
    PanelLayer lit;                  // the working lit image
    const PanelReadings& readings;
    const PanelRoute& route;
    const DatarefMap& store;
    std::uint8_t gns_units = 0;      // GNS screens drawn so far in this repaint (saturating)
    std::string text;                // scratch for formatted readouts, reused across instruments
};

// One instrument in this repaint.
struct InstrumentPaint {
    const PanelInstrument& inst;
    float radius = 0.0f;             // J: 0.45 × layer 0's shorter side (52 without it), × scale
    PackedColor lit_tint = 0;        // white for self-lit displays, else the backlight tint
};

using PanelPainter = void (*)(PanelFrame& frame, const InstrumentPaint& paint);

// ---------------------------------------------------------------------------
// Shared drawing steps (panel_repaint.cpp)
// ---------------------------------------------------------------------------

// The instrument's bitmap turned by `rotation_deg` and shifted by (dx, dy)
// panel pixels around its centre, on the base image and, tinted, on the lit
// image.
void blit_both(PanelFrame& frame, const InstrumentPaint& paint, const PanelBitmap& bitmap, float rotation_deg,
               float dx = 0.0f, float dy = 0.0f, std::optional<ClipCircle> clip = std::nullopt);

// A vector needle from the instrument's centre at `angle_deg`: `color` on
// the base image, the lit tint on the lit image.
void needle_both(PanelFrame& frame, const InstrumentPaint& paint, float length, float angle_deg, PackedColor color);

// Layer `layer`, when present, upright and unshifted on the base image
// only: the glass and bezel over the moving parts.
void draw_overlay(PanelFrame& frame, const InstrumentPaint& paint, std::size_t layer);

// Draws nothing: kinds without a painter yet, and Static.
void paint_nothing(PanelFrame& frame, const InstrumentPaint& paint);

// ---------------------------------------------------------------------------
// Dials and needles (panel_dials.cpp)
// ---------------------------------------------------------------------------
void paint_airspeed(PanelFrame& frame, const InstrumentPaint& paint);
void paint_altimeter(PanelFrame& frame, const InstrumentPaint& paint);
void paint_vertical_speed(PanelFrame& frame, const InstrumentPaint& paint);
void paint_turn_coordinator(PanelFrame& frame, const InstrumentPaint& paint);
void paint_tachometer(PanelFrame& frame, const InstrumentPaint& paint);
void paint_course_indicator(PanelFrame& frame, const InstrumentPaint& paint);
void paint_engine_gauge(PanelFrame& frame, const InstrumentPaint& paint);

// ---------------------------------------------------------------------------
// Attitude and heading (panel_attitude.cpp), text readouts, radios, lamps
// and transponder (panel_readouts.cpp), generic dataref instruments
// (panel_generic.cpp)
// ---------------------------------------------------------------------------
void paint_attitude(PanelFrame& frame, const InstrumentPaint& paint);
void paint_efis_attitude(PanelFrame& frame, const InstrumentPaint& paint);
void paint_heading(PanelFrame& frame, const InstrumentPaint& paint);
void paint_efis_hsi(PanelFrame& frame, const InstrumentPaint& paint);

void paint_compass(PanelFrame& frame, const InstrumentPaint& paint);
void paint_clock(PanelFrame& frame, const InstrumentPaint& paint);
void paint_outside_air_temperature(PanelFrame& frame, const InstrumentPaint& paint);
void paint_registration(PanelFrame& frame, const InstrumentPaint& paint);
void paint_hobbs_meter(PanelFrame& frame, const InstrumentPaint& paint);
void paint_audio_panel(PanelFrame& frame, const InstrumentPaint& paint);
void paint_navcom1(PanelFrame& frame, const InstrumentPaint& paint);
void paint_navcom2(PanelFrame& frame, const InstrumentPaint& paint);
void paint_adf_receiver(PanelFrame& frame, const InstrumentPaint& paint);
void paint_transponder(PanelFrame& frame, const InstrumentPaint& paint);
void paint_efis_readout(PanelFrame& frame, const InstrumentPaint& paint);
void paint_fms_cdu(PanelFrame& frame, const InstrumentPaint& paint);
void paint_efis_airspeed(PanelFrame& frame, const InstrumentPaint& paint);
void paint_efis_altitude(PanelFrame& frame, const InstrumentPaint& paint);

void paint_digit_counter(PanelFrame& frame, const InstrumentPaint& paint);
void paint_keyed_needle(PanelFrame& frame, const InstrumentPaint& paint);
void paint_frame_strip(PanelFrame& frame, const InstrumentPaint& paint);

// ---------------------------------------------------------------------------
// GNS unit screens (panel_gns.cpp)
// ---------------------------------------------------------------------------
void paint_gns(PanelFrame& frame, const InstrumentPaint& paint);

}  // namespace corvane
