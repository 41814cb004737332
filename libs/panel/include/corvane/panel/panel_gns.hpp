#pragma once
// The screen of a GNS 430/530 navigator unit, painted straight into a panel
// layer every frame: a frequencies column on the left third and one of
// eight pages on the right two thirds. The pages show live values where the
// program has them (frequencies, heading, airspeed, course deviation, map
// range, the flight's plan and airport) and fixed demonstration content
// elsewhere (procedures, vertical profile targets, messages). A page whose
// plan or airport is missing says so: it never shows a place of its own.
//
// The panel's GNS instruments (kinds `GnsUnit` and `GnsScreen`) place the
// screen inside their bitmap, take unit 1's or unit 2's values from the
// datarefs the frame publishes for the two built-in units, and draw the
// screen on the base image and, unchanged, on the lit image: a self-lit
// display. The unit state itself (pages, knobs, direct-to) is not the
// panel's business; it sees it only through those datarefs.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/panel/panel_raster.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

class DatarefMap;
struct PanelInstrument;
struct PanelReadings;

// ---------------------------------------------------------------------------
// The unit screen
// ---------------------------------------------------------------------------

// Page codes of the unit; only the low three bits of a page value count.
enum class GnsPage : std::uint8_t {
    Navigation = 0,
    Map = 1,
    FlightPlan = 2,
    Nearest = 3,
    DirectTo = 4,
    Procedures = 5,
    Vnav = 6,
    Messages = 7,
};

// Everything one unit's screen shows, for one call of `draw_gns430`.
// Frequencies are in 10 kHz units (11800 = 118.00 MHz); a value outside
// 10000 … 14000 shows the unit's fixed text for that window.
struct GnsScreenInputs {
    std::int32_t x = 0, y = 0, w = 0, h = 0;  // the screen rectangle in layer pixels
    float com_active = 0.0f;
    float com_standby = 0.0f;
    float nav_active = 0.0f;
    float nav_standby = 0.0f;
    float heading_deg = 0.0f;    // shown after TRK; turns the map
    float airspeed_kt = 0.0f;    // shown after GS
    float deviation_dot = 0.0f;  // course deviation, positive moves the bar right
    bool cdi_gps = false;        // the deviation comes from the GPS (else VLOC)
    std::uint8_t page = 0;       // low three bits: a `GnsPage`
    float range_nm = 2.0f;       // map range, 2 … 100 as the panel passes it
    std::span<const RouteFix> route_fixes;  // the plan from the waypoint flown to (PanelRoute), lent for the call
    bool tune_nav = false;       // the knob tunes NAV standby (else COM standby)
    bool obs = false;            // OBS mode
    std::uint64_t procedure_index = 0;  // selected procedure line, modulo 3
    std::span<const RouteFix> nearest_airports;  // nearest first, lent for the call
    std::string_view leg_from;   // where the leg to the first fix starts (empty: unknown)
};

// The screen's colours.
struct GnsPalette {
    PackedColor column_fill;   // background of the frequencies column
    PackedColor page_fill;     // background of the page area
    PackedColor selection;     // selected standby frequency, direct-to waypoint, selected procedure
    PackedColor label;         // "COM", "VLOC"
    PackedColor bright_white;  // active frequencies
    PackedColor standby_blue;  // the standby frequency that is not selected
    PackedColor dark;          // text on a selection box
    PackedColor white;         // ordinary page text, CDI dots and scale line
    PackedColor cyan;          // titles, footers, separators, map labels' squares
    PackedColor green;         // highlighted lines, VLOC CDI
    PackedColor magenta;       // active leg, GPS CDI, direct-to
    PackedColor yellow;        // messages, own-aircraft symbol, prompts
    PackedColor range_ring;    // map range ring
};
inline constexpr GnsPalette kGnsPalette{
    pack_color(12, 24, 158),   pack_color(6, 11, 22),    pack_color(42, 218, 238),  pack_color(225, 238, 255),
    pack_color(255, 255, 255), pack_color(160, 210, 255), pack_color(10, 22, 48),   pack_color(235, 242, 248),
    pack_color(80, 215, 255),  pack_color(55, 245, 95),  pack_color(245, 70, 235),  pack_color(250, 215, 45),
    pack_color(36, 76, 128),
};

// Paints one unit's screen into `in`'s rectangle of `layer`. The pages that
// name places take them from the inputs: navigation (the leg from
// `leg_from` to the first fix, its distance), MAP (the fixes on the map
// with their legs and idents), FPL (the first four fixes), NRST (the first
// four nearest airports, each with its bearing and distance), DIRECT TO (the last fix, its track and distance)
// and VNAV (the first fix); without them they show "NO ACTIVE LEG", nothing,
// "NO ACTIVE FPL", "NO AIRPORT" and dashes. Keeps no state
// and never fails: pixels outside the layer are skipped, and values that
// are not finite draw blanks or fall to the nearest edge.
//
// Every text stays inside its own part of the screen: the frequencies
// column, or the page area between the column and the screen's right edge,
// clear of the page's rules. A text too long for the unit's width takes its
// shorter form (two decimals in the COM windows, "GPS" and "OBS" for the
// CDI source, "NO ACTV FPL", whole miles in the plan rows, ...) and, where
// even that does not fit, is cut to what does. The footer row rises 10
// pixels from the bottom but stays below the NAV standby window.
void draw_gns430(PanelLayer layer, const GnsScreenInputs& in);

// Where `draw_gns430` puts each text of a screen and the rules that divide
// it, for checking a layout: a text's top-left cell corner (scale 1; n
// characters cover 6n − 1 by 7 pixels), and each rule's ends (inclusive):
// first the column's edge (the first column of the page area, full height),
// then the separator under the page title or the navigation page's rule and
// scale.
struct GnsScreenText {
    std::int64_t x = 0, y = 0;
    std::string text;
};
struct GnsScreenRule {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct GnsScreenLayout {
    std::vector<GnsScreenText> texts;
    std::vector<GnsScreenRule> rules;
};
GnsScreenLayout gns_screen_layout(const GnsScreenInputs& in);

// A point of the MAP page in layer pixels.
struct GnsMapPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Where the MAP page puts a point given in nm, `right_nm` to the right and
// `down_nm` downwards on a north-up map, for `in`'s heading and range: turned
// about the ring centre and clamped into the page area. None when the page
// area is too small to hold a point (narrower than 22 or lower than 26
// pixels); the page then shows the ring and the aircraft only.
std::optional<GnsMapPoint> gns_map_point(const GnsScreenInputs& in, float right_nm, float down_nm);

// Where the MAP page puts a route fix (given relative to the aircraft, so
// the map shows it heading-up whatever the heading), clamped like
// `gns_map_point`; `on_map` tells whether it lay inside the page area before
// the clamp. None when the page area holds no point.
struct GnsMapFix {
    GnsMapPoint point;
    bool on_map = false;
};
std::optional<GnsMapFix> gns_map_fix(const GnsScreenInputs& in, const RouteFix& fix);

// ---------------------------------------------------------------------------
// GNS instruments on the panel
// ---------------------------------------------------------------------------

// The screen rectangle of a GNS instrument: for a whole unit (`GnsUnit`) the
// display window of the unit's bitmap, for a screen-only bitmap
// (`GnsScreen`) nearly all of it. Sizes come from layer 0 times the scale,
// 200 × 100 without layer 0.
struct GnsScreenRect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};
GnsScreenRect gns_screen_rect(const PanelInstrument& instrument);

// The unit the n-th GNS instrument of a repaint shows: the first follows
// unit 1's datarefs ("corvane/g430n1/…", falling back to the older
// "corvane/g430/…"), every later one unit 2's ("corvane/g430n2/…").
enum class GnsUnitNumber : std::uint8_t { One = 1, Two = 2 };

// What the instrument hands `draw_gns430` for `unit`: frequencies, page,
// range and mode flags from the store (with the unit's defaults where a
// dataref is absent), heading, airspeed and deviation from the shared
// readings, and the plan and airport of `route` (lent: the inputs point
// into it).
GnsScreenInputs gns_unit_inputs(const PanelInstrument& instrument, GnsUnitNumber unit, const PanelReadings& readings,
                                const DatarefMap& store, const PanelRoute& route);

}  // namespace corvane
