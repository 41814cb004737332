#pragma once
// The aircraft's 2D cockpit panel as composited on the CPU at load: the
// background picture with everything that never moves baked in, its night-lit
// twin, and the moving instruments that the per-frame repaint draws on top
// (panel_repaint.hpp). No GPU here; cockpit_panel.hpp uploads the result.
//
// [SECTION] Instruments
// [SECTION] Composite
// [SECTION] Loading
//
// Two modes. Instrument mode: the background is an empty panel sheet, and
// every instrument of the aircraft's panel block that resolves to a bitmap
// is stamped onto it (kind 0) or kept as a moving `PanelInstrument`. Preview
// mode (more than 2000 instruments and a "Panel_Preview.png"): the preview
// already shows the finished panel and is used as it is, apart from a
// white-out of its top-left corner; no instrument is looked at.
//
// Images are RGBA8, rows top to bottom, exactly 4 × width × height bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/panel/panel_bitmaps.hpp"
#include "corvane/panel/panel_draw_list.hpp"
#include "corvane/panel/panel_raster.hpp"
#include "corvane/panel/panel_route.hpp"

namespace corvane {

struct AcfAircraft;
struct AcfPanelInstrument;

// ---------------------------------------------------------------------------
// [SECTION] Instruments
// ---------------------------------------------------------------------------

// Which painter draws an instrument (panel_repaint.hpp). `Static` ones are
// baked into the background at load and never kept.
enum class PanelInstrumentKind : std::uint8_t {
    Static = 0,
    Airspeed = 1,
    Attitude = 2,
    Altimeter = 3,
    VerticalSpeed = 4,
    Heading = 5,
    TurnCoordinator = 6,
    Tachometer = 7,
    CourseIndicator = 8,
    EngineGauge = 9,
    Compass = 10,
    Clock = 11,
    OutsideAirTemperature = 12,
    Registration = 13,
    HobbsMeter = 14,
    AudioPanel = 15,
    NavCom1 = 16,
    NavCom2 = 17,
    AdfReceiver = 18,
    Transponder = 19,
    EfisReadout = 20,
    GnsUnit = 21,
    GnsScreen = 22,
    FmsCdu = 23,
    EfisAttitude = 24,
    EfisHsi = 25,
    EfisAirspeed = 26,
    EfisAltitude = 27,
    DigitCounter = 28,
    KeyedNeedle = 29,
    FrameStrip = 30,
};
inline constexpr std::size_t kPanelInstrumentKindCount = 31;

inline constexpr std::size_t kPanelLayerCount = 5;

// One moving instrument, as the loader kept it.
struct PanelInstrument {
    std::string dataref;                                // DATAREF, may be empty
    std::vector<std::pair<float, float>> key_frames;    // KEY_FRAME (value, angle or frame), file order
    // Layer 0 is the resolved bitmap B (already in the pristine images; the
    // repaint uses only its size); layer k is "B-k". Absent when missing,
    // undecodable or dropped by the loader's shape tests.
    std::array<std::optional<PanelBitmap>, kPanelLayerCount> layers;
    float x = 0.0f;      // centre, panel pixels from the left edge
    float y = 0.0f;      // centre, panel pixels from the top edge
    float scale = 1.0f;  // SIZE, 0.1 … 4.0
    bool emissive = false;  // self-lit display: lit in white, not in the backlight tint
    PanelInstrumentKind kind = PanelInstrumentKind::Static;
    std::uint8_t digits = 3;
    std::uint8_t decimals = 0;
};

// ---------------------------------------------------------------------------
// [SECTION] Composite
// ---------------------------------------------------------------------------

// What the last repaint left in the working images (panel_repaint.hpp). A
// panel without instruments keeps its drawing, so that the next repaint
// restores and redraws only the regions where the drawing changed; the
// upload then writes only those.
struct PanelRepaintRecord {
    bool holds_drawing = false;  // the working images hold `drawing` over the pristine ones
    float lit_dim = 1.0f;        // the factor the working lit image is dimmed by
    PanelDrawList drawing;       // what the last repaint drew
    PanelDrawList next;          // scratch for the next repaint's drawing

    // The regions of both working images that the last repaint may have
    // changed: all of them when `whole`, else the rectangles in `changed`.
    bool whole = true;
    std::vector<PanelRect> changed;
};

struct PanelComposite {
    std::vector<std::uint8_t> pristine_base;  // as composited at load; never drawn into afterwards
    std::vector<std::uint8_t> base;           // pristine_base + this frame's instruments
    std::vector<std::uint8_t> pristine_lit;   // night-lighting image as composited at load
    std::vector<std::uint8_t> lit;            // pristine_lit + this frame's instruments
    std::vector<PanelInstrument> instruments; // moving instruments, in panel-block order
    PanelRoute route;                         // what the map displays show; replaced whole by the frame
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // What the load found, for its log line.
    std::filesystem::path background;
    bool preview = false;
    std::size_t resolved_count = 0;    // instruments that resolved to a bitmap
    std::size_t instrument_count = 0;  // all of the aircraft's panel instruments

    // Kept by the repaint; the working images belong to it.
    PanelRepaintRecord last_repaint;

    // The working images as drawing layers.
    PanelLayer base_layer() { return layer_of(base); }
    PanelLayer lit_layer() { return layer_of(lit); }

private:
    PanelLayer layer_of(std::vector<std::uint8_t>& pixels) const {
        return {pixels, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    }
};

// The info line the load logs (target "zph_render::panel"): "Loaded 1:1
// Zephra cockpit panel <background> (WxH, resolved/all instruments resolved,
// kept animated, LIT=enabled)".
std::string panel_load_message(const PanelComposite& panel);

// ---------------------------------------------------------------------------
// [SECTION] Loading
// ---------------------------------------------------------------------------

// Instruments above this count use a shipped preview picture when there is one.
inline constexpr std::size_t kPanelPreviewInstrumentThreshold = 2000;

// The installation root for an aircraft's panel bitmaps: the nearest of the
// aircraft folder and its ancestors that holds a "Resources/bitmaps/cockpit"
// folder, else the aircraft folder itself.
std::filesystem::path find_panel_root(const std::filesystem::path& aircraft_dir);

// Composites the aircraft's panel from its background (found under
// `aircraft_dir`) and the instrument bitmaps of root + "Resources/bitmaps/
// cockpit", aircraft_dir + "cockpit" and aircraft_dir + "cockpit_3d" (a later
// folder's bitmap replaces a same-named earlier one), and logs the result.
// No file is read through a link that leads out of `root` (the background
// then counts as missing).
// None when no background exists or it does not decode, and, with a
// warning naming the file and its size, when it holds more pixels than
// kMaxPanelImagePixels or a side of it exceeds `max_side` (the GPU's largest
// texture); the aircraft then flies without its panel. An instrument bitmap
// over the pixel budget is left out, with the same warning, as one that does
// not decode. Bad instruments are skipped, never fatal: one whose POS is not
// finite is skipped, a SIZE that is not finite reads 1.
std::optional<PanelComposite> compose_panel(const AcfAircraft& aircraft, const std::filesystem::path& aircraft_dir,
                                            const std::filesystem::path& root, std::uint32_t max_side);

// Two steps of the instrument resolution, exposed for their tables:
//  - the bitmap names an instrument is looked up by, in order: its IMAGE
//    (when set), its second word, its type word, the type word's alias,
//    "el_…" for "efis_…" and the rest of "ins_…"; each with trailing ".png"s
//    removed and lower-cased;
//  - the kind of an instrument from its type word and resolved bitmap name.
std::vector<std::string> panel_bitmap_candidates(const AcfPanelInstrument& instrument);
PanelInstrumentKind panel_instrument_kind(std::string_view type_word, std::string_view bitmap_name);

}  // namespace corvane
