#pragma once
// The built-in airliner glass cockpit that a blank 2048 × 2048 panel sheet
// without instruments gets: two primary flight displays, two N1 gauges with
// EGT windows, the autopilot, radio and transponder windows, two
// flight-management pages and, while the route has a fix or a traffic
// target, two navigation maps. Everything sits at fixed pixels of the sheet
// (x right, y down); the repaint draws it on the base image and, in the same
// colours, on the lit image, each frame only where it changed.
#include <array>
#include <cstdint>

#include "corvane/panel/panel_draw_list.hpp"
#include "corvane/panel/panel_raster.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

class DatarefMap;
struct PanelReadings;

// The values the glass cockpit shows, each with its floor or clamp applied
// (a value that is not a number reads as its floor). Angles in degrees.
struct GlassReadings {
    // Attitude, as read.
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
    float fd_pitch_deg = 0.0f;

    // Primary flight displays.
    std::int32_t airspeed_kt = 0;   // round(clamp(airspeed, 0, 999))
    std::int32_t altitude_ft = 0;   // round(clamp(altitude, 0, 60000))
    std::int32_t vvi_fpm = 0;       // round(clamp(vertical speed, −9999, 9999))
    std::int32_t heading_deg = 0;   // 0 … 359

    // Engines 0 and 1.
    std::array<float, 2> n1_pct{};           // clamp(N1, 0, 115)
    std::array<float, 2> egt_c{420.0f, 420.0f};  // 420 … 999

    // Autopilot, radio and transponder windows.
    std::int32_t speed_dial_kt = 100;     // 100 … 399
    std::int32_t heading_dial_deg = 0;    // 0 … 359
    std::int32_t altitude_dial_ft = 1000; // 1000 … 50000
    float com1_mhz = 118.0f;              // at least 118.00
    float nav1_mhz = 108.0f;              // at least 108.00
    std::int32_t squawk = 1200;           // 1200 … 7777

    // Flight-management pages.
    std::int32_t page_speed_kt = 120;     // round(clamp(airspeed, 120, 340))
    std::int32_t page_altitude_ft = 1000; // round(clamp(altitude, 1000, 41000))
};

// The glass cockpit's readings: the shared panel readings plus its own
// engine, autopilot and radio datarefs (absent ones read 0).
GlassReadings glass_readings(const DatarefMap& store, const PanelReadings& readings);

// Records the glass cockpit's drawing steps into `list` (appended): replayed
// on an image of the sheet they paint the cockpit; the maps are drawn only
// when `route` has a fix or a traffic target.
void draw_glass_cockpit(PanelDrawList& list, const GlassReadings& readings, const PanelRoute& route);
// Paints the glass cockpit on one image of the sheet at once. Pixels
// outside the layer are skipped.
void draw_glass_cockpit(PanelLayer layer, const GlassReadings& readings, const PanelRoute& route);

// Where the glass cockpit's parts sit on the sheet, for crops and tests:
// the primary flight displays' centre rows and column, the N1 gauges, the
// flight-management pages' left edges and the map centres.
inline constexpr std::array<std::int32_t, 2> kGlassPfdRows = {1770, 1260};
inline constexpr std::int32_t kGlassPfdColumn = 230;
inline constexpr std::array<std::int32_t, 2> kGlassN1Columns = {1116, 1266};
inline constexpr std::int32_t kGlassN1Row = 1620;
inline constexpr std::array<std::int32_t, 2> kGlassFmcLefts = {14, 568};
inline constexpr std::int32_t kGlassMapColumn = 771;
inline constexpr std::array<std::int32_t, 2> kGlassMapRows = {1945, 1435};

}  // namespace corvane
