// Loading the cockpit panel: background, bitmap index, instrument resolution,
// baking and the lit image. Phases of `compose_panel`, in order:
//   background   pick the picture and the mode, decode it, check its size
//   preview      (preview mode) white-out and lit image, then done
//   index        scan the three bitmap folders
//   instruments  place, screen, resolve, classify, fetch layers, bake or keep
#include "corvane/panel/panel_composite.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/panel/panel_fallback.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

using Kind = PanelInstrumentKind;

// ---------------------------------------------------------------------------
// Rule constants
// ---------------------------------------------------------------------------
constexpr std::string_view kLogTarget = "zph_render::panel";

// Backgrounds, relative to the aircraft folder, in the order they are tried.
constexpr std::string_view kPreviewBackground = "cockpit_3d/-PANELS-/Panel_Preview.png";
constexpr std::array<std::string_view, 8> kBackgrounds = {
    "cockpit_3d/-PANELS-/Panel.png",         "cockpit_3d/-PANELS-/Panel_General.png",
    "cockpit_3d/-PANELS-/Panel_Airliner.png", "cockpit/-PANELS-/Panel_General.png",
    "cockpit/-PANELS-/Panel_Airliner.png",   "cockpit/-PANELS-/Panel.png",
    "cockpit/-PANELS-/panel.png",            "cockpit_3d/-PANELS-/Panel_Preview.png",
};
constexpr std::string_view kSharedBitmaps = "Resources/bitmaps/cockpit";

// Preview white-out: near-white pixels of the top-left corner turn black.
constexpr std::uint32_t kWhiteOutRows = 545;
constexpr std::uint32_t kWhiteOutColumns = 960;
constexpr std::uint8_t kNearWhite = 241;

// Instruments may reach this far past the panel's edges (pixels).
constexpr float kPlacementMargin = 128.0f;
// With the low-instrument flag, POS y = 0 lies this far above the bottom row.
constexpr float kLowInstrumentLift = 256.0f;

// A show condition's "equal" tolerance.
constexpr float kShowEqualTolerance = 0.01f;

// Shapes of bitmaps: strip-like layers (digit and frame strips) are not
// stamped as dials; layers far larger than layer 0 belong to something else.
constexpr std::uint64_t kStripAspect = 4;        // wider than 4 × its height ...
constexpr std::uint32_t kStripMaxHeight = 48;    // ... and at most this high
constexpr std::uint64_t kOversize = 2;           // more than twice layer 0's side
// A baked static layer this strip-shaped is left out (≥ 5 × as wide as high,
// ≥ 60 wide, 1 … 48 high).
constexpr std::uint64_t kBakedStripAspect = 5;
constexpr std::uint32_t kBakedStripMinWidth = 60;

constexpr std::string_view kPngSuffix = ".png";
constexpr std::string_view kLitSuffix = "_lit";

// ---------------------------------------------------------------------------
// Text tests (all on lower-case names)
// ---------------------------------------------------------------------------
bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool starts_with_any(std::string_view s, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [s](std::string_view p) { return s.starts_with(p); });
}

bool has_any(std::string_view s, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(), [s](std::string_view p) { return has(s, p); });
}

bool is_any(std::string_view s, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), s) != words.end();
}

// The name with every trailing ".png" removed (case-sensitive), lower-cased.
std::string bitmap_key(std::string_view source) {
    while (source.ends_with(kPngSuffix)) source.remove_suffix(kPngSuffix.size());
    return to_lower_ascii(source);
}

// Type words that are never drawn (texts and readouts this panel has no
// painter for).
bool skipped_type(std::string_view t) {
    return t.starts_with("dig_") ||
           is_any(t, {"gen_text", "efis_gs", "efis_tas", "efis_tat", "efis_sat", "gen_annun", "efis_baro",
                      "efis_wind", "efis_clock", "gen_rolling", "efis_radio_alt", "efis_machnumber",
                      "efis_decision_height"});
}

// Type word → the shared bitmap it is usually drawn with.
struct Alias {
    std::string_view type_word;
    std::string_view bitmap;
};
constexpr std::array<Alias, 26> kAliases = {{
    {"dg_ga", "dg"},
    {"asi_ga", "asi_adap_ga"},
    {"ins_asi", "asi_adap_ga"},
    {"ins_alt", "alt_ga"},
    {"vvi_ga", "vvi_2000_ga"},
    {"vvi2k_ga", "vvi_2000_ga"},
    {"turn_ga", "turn_slip_ga"},
    {"ins_turn", "turn_slip_ga"},
    {"rad_fms", "fms"},
    {"eng_rnd_ff", "engine_ff"},
    {"ins_horizon", "horizon_ga_vac_adj"},
    {"horiz_vac_adj", "horizon_ga_vac_adj"},
    {"horizon_vac_ga", "horizon_ga_vac_adj"},
    {"eng_rnd_rpm", "engine_rpm_prop"},
    {"eng_rnd_egt", "engine_egt"},
    {"eng_rnd_oilt", "engine_oilt"},
    {"eng_rnd_oilp", "engine_oilp"},
    {"rad_gps_430", "garmin_430"},
    {"rad_gps_530", "garmin_530"},
    {"ins_vor1_obs", "vor_1_obs"},
    {"ins_vor2_obs", "vor_2_obs"},
    {"ins_thermo_dig", "thermo_digital"},
    {"ins_adf_conven1_ga", "adf_1_ga"},
    {"rad_gps_430_screen", "garmin_430_screen"},
    {"rad_gps_530_screen", "garmin_530_screen"},
    {"efis_hsi_fullround", "el_hsi_full_circle"},
}};

// Bitmap names that show a failure or warning state, never a working gauge.
bool rejected_bitmap(std::string_view b) {
    if (b.starts_with("rad_")) return false;
    return has_any(b, {"_fail", "_err", "_no_", "warn_red", "inop", "red_x"}) || b.ends_with("_no") ||
           b.starts_with("no_") || (has(b, "flag") && !has(b, "horizon"));
}

// Kinds whose cards turn inside their bezel and may be larger than layer 0.
bool keeps_large_layers(Kind k) {
    return k == Kind::Attitude || k == Kind::Heading || k == Kind::EfisAttitude || k == Kind::EfisHsi;
}

bool self_lit(std::string_view b, Kind k) {
    if (starts_with_any(b, {"el_", "efis_", "garmin_", "rad_"}) || has_any(b, {"eicas", "ecam"})) return true;
    const auto n = static_cast<unsigned>(k);
    return n == 11 || n == 12 || (n >= 15 && n <= 28);
}

// Bitmaps of round gauges, lit by the gauge rule when no "_lit" is shipped.
bool gauge_bitmap(std::string_view b) {
    return b == "dg" || starts_with_any(b, {"asi_", "horizon_", "alt_", "vvi_", "turn_", "vor_", "adf_", "engine_",
                                            "multi_", "fuel_", "compass_", "suction", "sqr_bat"});
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------
bool strip_like(const PanelBitmap& b) {
    return std::uint64_t{b.width} > kStripAspect * b.height && b.height <= kStripMaxHeight;
}

// More than twice as wide or high as layer 0 (false without a layer 0).
bool oversized(const PanelBitmap& b, const std::optional<PanelBitmap>& layer0) {
    return layer0 && (std::uint64_t{b.width} > kOversize * layer0->width ||
                      std::uint64_t{b.height} > kOversize * layer0->height);
}

bool baked_strip(const PanelBitmap& b) {
    return std::uint64_t{b.width} >= kBakedStripAspect * b.height && b.width >= kBakedStripMinWidth &&
           b.height >= 1 && b.height <= kStripMaxHeight;
}

// ---------------------------------------------------------------------------
// Background
// ---------------------------------------------------------------------------
// Something there that is no folder; a folder there is refused by name
// (is_file_to_read) and passed over.
bool is_file_candidate(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec)) return false;
    if (!fs::is_directory(p, ec)) return true;
    static_cast<void>(is_file_to_read(p));
    return false;
}

struct Background {
    fs::path path;
    bool preview = false;
};

std::optional<Background> pick_background(const AcfAircraft& aircraft, const fs::path& dir) {
    if (aircraft.panel_instruments.size() > kPanelPreviewInstrumentThreshold &&
        is_file_candidate(dir / kPreviewBackground))
        return Background{dir / kPreviewBackground, true};
    for (std::string_view rel : kBackgrounds)
        if (is_file_candidate(dir / rel)) return Background{dir / rel, false};
    return std::nullopt;
}

// Every pixel's alpha set to 255 (plain pointers: a whole panel image, and
// unoptimised builds make a call of every element access).
void make_opaque(std::vector<std::uint8_t>& rgba) {
    std::uint8_t* p = rgba.data();
    for (std::size_t i = 3; i < rgba.size(); i += 4) p[i] = 255;
}

void white_out_corner(PanelComposite& p) {
    const std::uint32_t rows = std::min(p.height, kWhiteOutRows);
    const std::uint32_t columns = std::min(p.width, kWhiteOutColumns);
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < columns; ++x) {
            std::uint8_t* px = &p.pristine_base[4 * (std::size_t{y} * p.width + x)];
            if (px[0] >= kNearWhite && px[1] >= kNearWhite && px[2] >= kNearWhite) {
                px[0] = px[1] = px[2] = 0;
                px[3] = 255;
            }
        }
}

// ---------------------------------------------------------------------------
// Instruments
// ---------------------------------------------------------------------------
struct Loader {
    const AcfAircraft& aircraft;
    PanelComposite& panel;
    BitmapIndex index;
    BitmapCache cache;
    float top_y = 0.0f;  // panel y of POS y = 0

    PanelLayer base() { return {panel.pristine_base, width(), height()}; }
    PanelLayer lit() { return {panel.pristine_lit, width(), height()}; }
    std::int32_t width() const { return static_cast<std::int32_t>(panel.width); }
    std::int32_t height() const { return static_cast<std::int32_t>(panel.height); }

    std::optional<PanelBitmap> fetch(std::string_view name) { return load_panel_bitmap(index, cache, name); }

    // Every instrument, in panel-block order.
    void run() {
        for (const AcfPanelInstrument& inst : aircraft.panel_instruments) load_instrument(inst);
    }

    bool show_conditions_hold(const AcfPanelInstrument& inst) const {
        for (const AcfShowCondition& c : inst.show_conditions) {
            if (c.dataref.empty() || c.dataref.starts_with("[")) continue;
            const float v = fallback_dataref_value(c.dataref);
            bool holds = false;
            switch (c.compare) {
            case ShowCompare::Equal: holds = std::fabs(v - c.value) < kShowEqualTolerance; break;
            case ShowCompare::NotEqual: holds = std::fabs(v - c.value) >= kShowEqualTolerance; break;
            case ShowCompare::Less: holds = v < c.value; break;
            case ShowCompare::Greater: holds = v > c.value; break;
            }
            if (!holds) return false;
        }
        return true;
    }

    // The first candidate (or candidate + "-1") the index knows.
    std::optional<std::string> resolve(const AcfPanelInstrument& inst) const {
        for (std::string& c : panel_bitmap_candidates(inst)) {
            if (index.contains(c)) return std::move(c);
            c += "-1";
            if (index.contains(c)) return std::move(c);
        }
        return std::nullopt;
    }

    // Layers 0 … 4 of bitmap `b` by the loader's shape rules.
    std::array<std::optional<PanelBitmap>, kPanelLayerCount> fetch_layers(std::string_view type_lower,
                                                                          const std::string& b, Kind kind) {
        std::array<std::optional<PanelBitmap>, kPanelLayerCount> layers;
        const auto layer_name = [&b](int k) { return fmt::format("{}-{}", b, k); };
        const auto drop_if = [](std::optional<PanelBitmap>& layer, auto&& test) {
            if (layer && test(*layer)) layer.reset();
        };
        const bool large_ok = keeps_large_layers(kind);
        std::optional<PanelBitmap>& layer0 = layers[0];

        layer0 = fetch(b);
        drop_if(layer0, strip_like);

        if (is_any(type_lower, {"gen_led", "gen_rotary", "gen_annunc"})) {
            layers[1] = fetch(layer_name(1));  // the generic instrument's own strip or needle, as it is
        } else if (!type_lower.starts_with("gen_") || type_lower == "gen_needle") {
            layers[1] = fetch(layer_name(1));
            drop_if(layers[1], [&](const PanelBitmap& l) { return strip_like(l) || (!large_ok && oversized(l, layer0)); });
        }
        for (int k : {2, 3}) {
            layers[static_cast<std::size_t>(k)] = fetch(layer_name(k));
            drop_if(layers[static_cast<std::size_t>(k)],
                    [&](const PanelBitmap& l) { return strip_like(l) || (!large_ok && oversized(l, layer0)); });
        }
        const bool no_layer4 =
            starts_with_any(b, {"rad_", "engine_", "multi_", "clock_", "chrono_", "thermo_", "ann_", "garmin_", "fms"}) ||
            (b.starts_with("el_") && kind != Kind::EfisAttitude && kind != Kind::EfisHsi);
        if (!no_layer4) {
            layers[4] = fetch(layer_name(4));
            drop_if(layers[4], [&](const PanelBitmap& l) { return strip_like(l) || oversized(l, layer0); });
        }
        return layers;
    }

    // The lit copy of a bitmap drawn without a "_lit" of its own.
    static std::optional<PanelBitmap> derived_lit(const PanelBitmap& layer, const std::string& b, bool emissive,
                                                  bool gauge) {
        if (emissive && !b.starts_with("rad_")) return make_lit_layer(layer, LitRule::Display);
        if (gauge) return make_lit_layer(layer, LitRule::Gauge);
        return std::nullopt;
    }

    void stamp(const PanelBitmap& bitmap, float x, float y, float scale, PanelLayer target) {
        blit_rotated(target, bitmap, x, y, scale, 0.0f, 0.0f, 0.0f);
    }

    void load_instrument(const AcfPanelInstrument& inst) {
        // Placement. A position that is not a number would pass every bounds
        // test and land the instrument in the panel's corner.
        const float x = inst.x;
        const float y = top_y - inst.y;
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const auto w = static_cast<float>(panel.width), h = static_cast<float>(panel.height);
        if (x < -kPlacementMargin || x > w + kPlacementMargin || y < -kPlacementMargin || y > h + kPlacementMargin)
            return;
        const float scale = std::isfinite(inst.scale) ? inst.scale : 1.0f;

        // Screening: skipped types, font images, load-time show conditions.
        const std::string type_lower = to_lower_ascii(inst.type_name);
        if (skipped_type(type_lower)) return;
        const bool led = type_lower == "gen_led";
        if (led && inst.dataref.empty()) return;
        if (!led && has(to_lower_ascii(inst.image), "font")) return;
        if (!show_conditions_hold(inst)) return;

        // Resolution.
        const std::optional<std::string> resolved = resolve(inst);
        if (!resolved || rejected_bitmap(*resolved)) return;
        const std::string& b = *resolved;
        ++panel.resolved_count;

        const Kind kind = panel_instrument_kind(inst.type_name, b);
        const bool emissive = self_lit(b, kind);
        const bool gauge = gauge_bitmap(b);
        auto layers = fetch_layers(type_lower, b, kind);

        // Layer 0 and its lit counterpart go into the pristine images.
        if (const std::optional<PanelBitmap>& layer0 = layers[0]) {
            stamp(*layer0, x, y, scale, base());
            std::optional<PanelBitmap> own_lit = fetch(b + std::string(kLitSuffix));
            if (own_lit && !strip_like(*own_lit) && !oversized(*own_lit, layer0)) {
                stamp(*own_lit, x, y, scale, lit());
            } else if (auto derived = derived_lit(*layer0, b, emissive, gauge)) {
                stamp(*derived, x, y, scale, lit());
            }
        }

        if (kind != Kind::Static) {
            panel.instruments.push_back(PanelInstrument{inst.dataref, inst.key_frames, std::move(layers), x, y, scale,
                                                        emissive, kind, inst.digits, inst.decimals});
            return;
        }
        // A static instrument's further layers are baked too, then dropped.
        for (std::size_t k = 1; k < kPanelLayerCount; ++k) {
            const std::optional<PanelBitmap>& layer = layers[k];
            if (!layer || baked_strip(*layer)) continue;
            stamp(*layer, x, y, scale, base());
            if (auto derived = derived_lit(*layer, b, emissive, gauge)) stamp(*derived, x, y, scale, lit());
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Exposed steps
// ---------------------------------------------------------------------------

std::vector<std::string> panel_bitmap_candidates(const AcfPanelInstrument& instrument) {
    std::vector<std::string> out;
    if (!instrument.image.empty()) out.push_back(bitmap_key(instrument.image));
    out.push_back(bitmap_key(instrument.name));
    const std::string t = bitmap_key(instrument.type_name);
    out.push_back(t);
    for (const Alias& a : kAliases)
        if (a.type_word == t) out.emplace_back(a.bitmap);
    if (t.starts_with("efis_")) out.push_back("el_" + t.substr(5));
    if (t.starts_with("ins_")) out.push_back(t.substr(4));
    return out;
}

PanelInstrumentKind panel_instrument_kind(std::string_view type_word, std::string_view bitmap_name) {
    const std::string t = to_lower_ascii(type_word);
    const std::string b = to_lower_ascii(bitmap_name);
    // Generic instruments by their type alone.
    if (t == "gen_led") return Kind::DigitCounter;
    if (t == "gen_needle") return Kind::KeyedNeedle;
    if (t == "gen_rotary" || t == "gen_annunc") return Kind::FrameStrip;

    // The first line that holds decides.
    if (has(t, "efis_horizon") || b == "el_horizon") return Kind::EfisAttitude;
    if (has(t, "efis_hsi") || has(b, "el_hsi") || has(t, "hsi_gls") || has(b, "hsi_glass")) return Kind::EfisHsi;
    if (t == "efis_airspeed" || b == "el_airspeed") return Kind::EfisAirspeed;
    if (t == "efis_altitude" || b == "el_altitude") return Kind::EfisAltitude;
    if (is_any(t, {"rad_gps_430_screen", "rad_gps_530_screen"}) || is_any(b, {"garmin_430_screen", "garmin_530_screen"}))
        return Kind::GnsScreen;
    if (has_any(b, {"garmin_430", "garmin_530"}) || has_any(t, {"garmin_430", "garmin_530", "gps_430", "gps_530"}))
        return Kind::GnsUnit;
    if (t == "rad_fms" || b == "fms") return Kind::FmsCdu;
    if (has(t, "audiopanel") || has(b, "audiopanel") || has(t, "markers")) return Kind::AudioPanel;
    if (has(b, "navcom1") || has(t, "navcom1")) return Kind::NavCom1;
    if (has(b, "navcom2") || has(t, "navcom2")) return Kind::NavCom2;
    if (t == "rad_adf1_ga" || b == "rad_adf1_ga") return Kind::AdfReceiver;
    if (has(b, "transponder") || has(t, "transponder")) return Kind::Transponder;
    if (t == "efis_hdg_disp" || t == "efis_alt_disp") return Kind::EfisReadout;
    if (has(t, "chrono") || has(b, "chrono")) return Kind::Clock;
    if (has(t, "thermo") || has(b, "thermo")) return Kind::OutsideAirTemperature;
    if (t == "compass_ga" || b.starts_with("compass_")) return Kind::Compass;
    if (t == "ins_hobbs") return Kind::HobbsMeter;
    if (t == "ins_tailnum") return Kind::Registration;
    if (has(t, "asi") || b.starts_with("asi_")) return Kind::Airspeed;
    if (has(t, "horiz") || has(b, "horizon")) return Kind::Attitude;
    if (t.starts_with("alt_") || b.starts_with("alt_")) return Kind::Altimeter;
    if (has(t, "vvi") || has(b, "vvi")) return Kind::VerticalSpeed;
    if (t == "ins_dg" || b == "dg" || has(t, "hsi")) return Kind::Heading;
    if (has(t, "turn") || has(b, "turn_slip")) return Kind::TurnCoordinator;
    if (has(t, "rpm")) return Kind::Tachometer;
    if (t.starts_with("eng_rnd_") || is_any(t, {"ins_suction", "sqr_bat_amp", "ins_fuel_round_twin_ga"}))
        return Kind::EngineGauge;
    if (has(t, "vor")) return Kind::CourseIndicator;
    return Kind::Static;
}

std::string panel_load_message(const PanelComposite& panel) {
    return fmt::format("Loaded 1:1 Zephra cockpit panel {} ({}x{}, {}/{} instruments resolved, {} animated, LIT=enabled)",
                       panel.background.string(), panel.width, panel.height, panel.resolved_count,
                       panel.instrument_count, panel.instruments.size());
}

fs::path find_panel_root(const fs::path& aircraft_dir) {
    std::error_code ec;
    for (fs::path p = aircraft_dir;; p = p.parent_path()) {
        if (fs::is_directory(p / kSharedBitmaps, ec)) return p;
        if (p.empty() || p == p.parent_path()) break;
    }
    return aircraft_dir;
}

std::optional<PanelComposite> compose_panel(const AcfAircraft& aircraft, const fs::path& aircraft_dir,
                                            const fs::path& root, std::uint32_t max_side) {
    // Background.
    const std::optional<Background> background = pick_background(aircraft, aircraft_dir);
    if (!background) return std::nullopt;
    // A background that is no regular file (a pipe, a device), or that a
    // link leads to out of the root, is none at all, with a warning.
    if (!find_asset_file(root, background->path.parent_path(), background->path.filename())) return std::nullopt;
    std::optional<PanelBitmap> picture = load_panel_image(background->path);
    if (!picture) return std::nullopt;
    if (picture->width > max_side || picture->height > max_side) {
        warn_about_file(fmt::format("{}: {}x{} pixels, larger than the GPU's largest texture ({}); no panel",
                                    background->path.string(), picture->width, picture->height, max_side));
        return std::nullopt;
    }

    PanelComposite panel;
    panel.width = picture->width;
    panel.height = picture->height;
    panel.pristine_base = std::move(picture->pixels);
    panel.background = background->path;
    panel.preview = background->preview;
    panel.instrument_count = aircraft.panel_instruments.size();

    if (panel.preview) {
        // The preview shows the finished panel; only its corner is whitened
        // out and its lit image derived from it.
        white_out_corner(panel);
        // The picture lent to the lit rule and taken back, not copied.
        PanelBitmap picture_bitmap{panel.width, panel.height, std::move(panel.pristine_base)};
        PanelBitmap lit = make_lit_layer(picture_bitmap, LitRule::Display);
        panel.pristine_base = std::move(picture_bitmap.pixels);
        panel.pristine_lit = std::move(lit.pixels);
        make_opaque(panel.pristine_lit);
    } else {
        // The lit image starts opaque black; bitmap index, then the
        // instruments.
        panel.pristine_lit.assign(panel.pristine_base.size(), 0);
        make_opaque(panel.pristine_lit);
        Loader loader{aircraft, panel, {}, {}, 0.0f};
        scan_bitmap_dir(root / kSharedBitmaps, loader.index, root);
        scan_bitmap_dir(aircraft_dir / "cockpit", loader.index, root);
        scan_bitmap_dir(aircraft_dir / "cockpit_3d", loader.index, root);
        loader.top_y = static_cast<float>(panel.height) - (aircraft.panel_has_negative_y ? kLowInstrumentLift : 0.0f);
        loader.run();
    }

    panel.base = panel.pristine_base;
    panel.lit = panel.pristine_lit;
    logger_for(kLogTarget).info("{}", panel_load_message(panel));
    return panel;
}

}  // namespace corvane
