// GNS 430/530 unit screens. One screen in phases: geometry, backgrounds,
// frequencies column, page content, page frame (title, separator, footer).
// Then the panel's GNS instruments: the screen rectangle inside the bitmap
// and each unit's values from the store.
#include "corvane/panel/panel_gns.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <string_view>

#include <fmt/format.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_composite.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "panel_paint.hpp"
#include "panel_screens_internal.hpp"

namespace corvane {

namespace {

using panel::i64;
constexpr const GnsPalette& kColor = kGnsPalette;

// ---------------------------------------------------------------------------
// Screen layout
// ---------------------------------------------------------------------------

// The frequencies column takes this share (percent) of the width.
constexpr i64 kColumnPercent = 33;
constexpr i64 kMinPageWidth = 20;
constexpr i64 kPageInset = 4;        // page texts and rules start this far right of the split
constexpr i64 kCutMargin = 8;        // a page line fits (page width − margin) / cell width characters
constexpr i64 kCellWidth = kPanelCellColumns;
constexpr i64 kColumnInset = 3;      // frequencies column texts
constexpr i64 kTitleRow = 3;
constexpr i64 kSeparatorRow = 12;

// Frequencies column rows.
constexpr i64 kComLabelRow = 2, kComActiveRow = 10, kComStandbyRow = 20;
constexpr i64 kNavLabelRow = 32, kNavActiveRow = 41, kNavStandbyRow = 50;
constexpr i64 kComSelectionTop = 18, kNavSelectionTop = 48, kSelectionRows = 10;

// The footer and the CDI source sit this far above the bottom; on a screen
// too low for that to clear the NAV standby window, a row below it when the
// screen holds them there.
constexpr i64 kFooterRise = 10;
constexpr i64 kFooterMinRow = kNavStandbyRow + kPanelGlyphRows + 1;

constexpr float kFrequencyMin = 10000.0f, kFrequencyMax = 14000.0f;
constexpr std::string_view kFixedComActive = "119.90", kFixedComStandby = "121.70";
constexpr std::string_view kFixedNavActive = "110.30", kFixedNavStandby = "116.80";

// A text and the shorter form a unit too narrow for it shows.
struct Label {
    std::string_view full;
    std::string_view brief;
};
constexpr Label kGpsObsSource{"GPS OBS", "OBS"}, kGpsEnrouteSource{"GPS ENR", "GPS"}, kVlocSource{"VLOC", "VLOC"};

// ---------------------------------------------------------------------------
// Page content
// ---------------------------------------------------------------------------

struct PageFrame {
    Label title;  // empty: no title (the MAP title is formatted)
    PackedColor title_color;
    Label footer;
    PackedColor footer_color;
};
constexpr std::array<PageFrame, 8> kPageFrames = {{
    {{"", ""}, kColor.cyan, {"NAV1 CDI", "NAV1 CDI"}, kColor.cyan},
    {{"", ""}, kColor.cyan, {"NAV2 MAP", "NAV2 MAP"}, kColor.green},
    {{"ACTIVE FPL", "ACTIVE FPL"}, kColor.cyan, {"FPL 3/4", "FPL 3/4"}, kColor.cyan},
    {{"NEAREST APT", "NEAREST APT"}, kColor.cyan, {"NRST 4/4", "NRST 4/4"}, kColor.cyan},
    {{"DIRECT TO", "DIRECT TO"}, kColor.magenta, {"D->  ENT/CLR", "D-> ENT"}, kColor.magenta},
    {{"PROCEDURES", "PROCEDURES"}, kColor.cyan, {"PROC LOAD ENT", "PROC ENT"}, kColor.green},
    {{"VNAV PROFILE", "VNAV"}, kColor.cyan, {"VNAV ACTIVE", "VNAV ACTIVE"}, kColor.cyan},
    {{"MESSAGES", "MESSAGES"}, kColor.yellow, {"MSG  CLR EXIT", "CLR EXIT"}, kColor.yellow},
}};

// A fixed line of a page: rows below the screen's top.
struct PageLine {
    i64 row;
    std::string_view text;
    PackedColor color;
};
constexpr PageLine kVnavLines[] = {{16, "TGT  2500FT", kColor.white}, {28, "VSR -500FPM", kColor.green}};
constexpr PageLine kMessageLines[] = {{16, "RAIM AVAIL", kColor.green},
                                      {28, "APR ARMED", kColor.white},
                                      {40, "GPS 3D NAV", kColor.cyan}};

// What a page shows when the flight gives it nothing to list.
constexpr i64 kEmptyRow = 16;
constexpr Label kNoPlan{"NO ACTIVE FPL", "NO ACTV FPL"};
constexpr std::string_view kNoAirport = "NO AIRPORT";
constexpr Label kNoLeg{"NO ACTIVE LEG", "NO ACTV LEG"};
constexpr std::string_view kNoDistance = "DIS ----";
constexpr std::string_view kNoDirectTo = "WPT  ----";
constexpr Label kNoTrack{"DTK ---  --NM", "DTK--- --NM"};
constexpr std::string_view kNoVnavFix = "BY ----";

// Navigation page.
constexpr float kMaxLegNm = 9999.9f;
constexpr i64 kActiveLegRow = 4, kLegRuleRow = 14, kScaleRow = 26, kScaleInset = 8;
constexpr i64 kDotSpacing = 10, kDotTop = 25, kDotBottom = 27;
constexpr float kMaxDeviationDot = 2.0f, kBarPixelsPerDot = 10.0f;
constexpr i64 kBarTop = 20, kBarBottom = 32, kTrackRow = 37, kDistanceRow = 47;

// Flight plan and nearest pages.
constexpr std::size_t kPlanRows = 4;
constexpr i64 kPlanFirstRow = 16, kPlanRowStep = 11;
constexpr float kLongPlanCapNm = 99.9f, kShortPlanCapNm = 99.0f;

// Direct-to page.
constexpr float kMaxDirectNm = 999.0f;
constexpr i64 kDirectBoxTop = 15, kDirectBoxBottom = 25, kDirectMinWidth = 34, kDirectBoxTrim = 10;
constexpr i64 kDirectTextInset = 6, kDirectTextRow = 17, kDirectCourseRow = 30, kDirectPromptRow = 42;
constexpr Label kDirectPrompt{"ACTIVATE? ENT", "ACTIVATE?"};

// Vertical navigation page: the descent is planned by the first fix.
constexpr i64 kVnavFixRow = 40;

// Procedures page.
constexpr std::array<Label, 3> kProcedures = {
    {{"ILS RWY 16L", "ILS 16L"}, {"RNAV RWY 16R", "RNAV 16R"}, {"VIS RWY 34R", "VIS 34R"}}};
constexpr i64 kProcedureInset = 5, kProcedureBoxInset = 3, kProcedureStep = 12, kProcedureRow = 17;
constexpr i64 kProcedureBoxTop = 15, kProcedureBoxBottom = 24, kProcedureMinBox = 20;

// Map page.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int kRingSegments = 16;
constexpr float kRingShare = 0.34f, kMinRingRadius = 14.0f;
constexpr float kMinMapRange = 2.0f, kMapScaleNm = 10.0f, kMapScaleDivisor = 24.0f;
constexpr i64 kMapCentreDrop = 4, kMapRightMargin = 18, kMapTopMargin = 12, kMapBottomMargin = 14;
constexpr i64 kFixMark = 2;  // a fix's square reaches this far left and up of its point, one less right and down
constexpr i64 kFixLabelRight = 3, kFixLabelUp = 3;

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

struct Geometry {
    i64 x = 0, y = 0, w = 0, h = 0;
    i64 split = 0;     // left edge of the page area
    i64 pw = 0;        // page width
    i64 pw_min = 0;    // page width, at least kMinPageWidth
    std::size_t n = 0; // characters of a page line
    i64 text_x = 0;    // page texts' column
    std::size_t column_n = 0;  // characters of a frequencies column line
    i64 footer_y = 0;  // the footer's and the CDI source's row
};

Geometry geometry_of(const GnsScreenInputs& in) {
    Geometry g{in.x, in.y, in.w, in.h};
    const i64 column = g.w * kColumnPercent / 100;
    g.split = g.x + column;
    g.pw = g.w - column;
    g.pw_min = std::max(g.pw, kMinPageWidth);
    g.n = static_cast<std::size_t>((g.pw_min - kCutMargin) / kCellWidth);
    g.text_x = g.split + kPageInset;
    // A column text ends inside the selection box, which stops two pixels
    // short of the page area.
    g.column_n = static_cast<std::size_t>(std::max<i64>(column - kColumnInset, 0) / kCellWidth);
    i64 footer_row = g.h - kFooterRise;
    if (footer_row < kFooterMinRow && kFooterMinRow + kPanelGlyphRows <= g.h) footer_row = kFooterMinRow;
    g.footer_y = g.y + footer_row;
    return g;
}

// The MAP page's ring and the bounds its points are clamped to.
struct MapGeometry {
    float cx = 0.0f, cy = 0.0f, radius = 0.0f;
    i64 x_lo = 0, x_hi = 0, y_lo = 0, y_hi = 0;
    bool holds_points() const { return x_lo <= x_hi && y_lo <= y_hi; }
};

MapGeometry map_geometry(const Geometry& g) {
    MapGeometry m;
    m.cx = static_cast<float>(g.split + g.pw_min / 2);
    m.cy = static_cast<float>(g.y + g.h / 2 + kMapCentreDrop);
    m.radius = std::max(static_cast<float>(std::min(g.pw_min, g.h)) * kRingShare, kMinRingRadius);
    m.x_lo = g.split + kPageInset;
    m.x_hi = g.x + g.w - kMapRightMargin;
    m.y_lo = g.y + kMapTopMargin;
    m.y_hi = g.y + g.h - kMapBottomMargin;
    return m;
}

// A point given in nm (a to the right, b downwards) turned by `theta_rad`
// about the ring centre, in layer pixels: clamped into the page area, and
// whether it lay inside before the clamp.
GnsMapFix project(const MapGeometry& m, const GnsScreenInputs& in, float theta_rad, float right_nm, float down_nm) {
    const float k = kMapScaleNm / panel::clamp_or_low(in.range_nm, kMinMapRange, std::numeric_limits<float>::infinity()) * m.radius / kMapScaleDivisor;
    const float c = std::cos(theta_rad), s = std::sin(theta_rad);
    const float sx = m.cx + right_nm * k * c - down_nm * k * s;
    const float sy = m.cy + right_nm * k * s + down_nm * k * c;
    const auto x_lo = static_cast<float>(m.x_lo), x_hi = static_cast<float>(m.x_hi);
    const auto y_lo = static_cast<float>(m.y_lo), y_hi = static_cast<float>(m.y_hi);
    return {{panel::clamp_or_low(sx, x_lo, x_hi), panel::clamp_or_low(sy, y_lo, y_hi)},
            sx >= x_lo && sx <= x_hi && sy >= y_lo && sy <= y_hi};
}

// The map turns a north-up point against the heading; a route fix, already
// relative to the aircraft, stands heading-up as it is.
float north_up_turn_rad(const GnsScreenInputs& in) { return -in.heading_deg * std::numbers::pi_v<float> / 180.0f; }
GnsMapFix project_fix(const MapGeometry& m, const GnsScreenInputs& in, const RouteFix& fix) {
    return project(m, in, 0.0f, fix.right_nm, -fix.ahead_nm);
}

// Distance of a fix from the aircraft, nm.
float fix_distance_nm(const RouteFix& fix) { return std::sqrt(fix.right_nm * fix.right_nm + fix.ahead_nm * fix.ahead_nm); }

// ---------------------------------------------------------------------------
// Drawing one screen
// ---------------------------------------------------------------------------

class Screen {
public:
    // `layout`, when given, also receives every text and rule as drawn.
    Screen(PanelLayer layer, const GnsScreenInputs& in, GnsScreenLayout* layout = nullptr)
        : layer_(layer), in_(in), g_(geometry_of(in)), layout_(layout) {}

    void draw() {
        backgrounds();
        frequencies();
        const auto page = static_cast<std::size_t>(in_.page & 7u);
        switch (static_cast<GnsPage>(page)) {
        case GnsPage::Navigation: navigation_page(); break;
        case GnsPage::Map: map_page(); break;
        case GnsPage::FlightPlan: plan_page(); break;
        case GnsPage::Nearest: nearest_page(); break;
        case GnsPage::DirectTo: direct_to_page(); break;
        case GnsPage::Procedures: procedures_page(); break;
        case GnsPage::Vnav: vnav_page(); break;
        case GnsPage::Messages: lines(kMessageLines); break;
        }
        page_frame(page);
    }

private:
    // -- Texts and rules -------------------------------------------------------

    void put_text(i64 x, i64 y, std::string_view text, PackedColor color) {
        if (text.empty()) return;
        panel::text_at(layer_, x, y, text, 1, color);
        if (layout_) layout_->texts.push_back({x, y, std::string(text)});
    }
    void put_rule(i64 x0, i64 y0, i64 x1, i64 y1, PackedColor color) {
        panel::line_at(layer_, x0, y0, x1, y1, color);
        if (layout_) layout_->rules.push_back({x0, y0, x1, y1});
    }
    std::string_view formatted() const { return std::string_view(text_.data(), text_.size()); }
    std::string_view vformat(fmt::string_view format, fmt::format_args args) {
        text_.clear();
        fmt::vformat_to(std::back_inserter(text_), format, args);
        return formatted();
    }
    template <typename... Args>
    std::string_view format(fmt::format_string<Args...> format, Args&&... args) {
        return vformat(format, fmt::make_format_args(args...));
    }

    // A text of the page area in the form the page's width holds, cut to the
    // characters that fit it when even the brief form does not.
    std::string_view fitting(const Label& label) const { return label.full.size() <= g_.n ? label.full : label.brief; }
    void page_text(i64 x, i64 y, std::string_view text, PackedColor color) {
        put_text(x, y, text.substr(0, g_.n), color);
    }
    void page_text(i64 x, i64 y, const Label& label, PackedColor color) { page_text(x, y, fitting(label), color); }
    template <typename... Args>
    void page_format(i64 x, i64 y, PackedColor color, fmt::format_string<Args...> full, Args&&... args) {
        page_text(x, y, vformat(full, fmt::make_format_args(args...)), color);
    }
    // The brief format where the full one does not fit.
    template <typename... Args>
    void page_format_fitted(i64 x, i64 y, PackedColor color, fmt::format_string<Args...> full,
                            fmt::format_string<Args...> brief, Args&&... args) {
        if (vformat(full, fmt::make_format_args(args...)).size() > g_.n) vformat(brief, fmt::make_format_args(args...));
        page_text(x, y, formatted(), color);
    }
    void lines(std::span<const PageLine> page_lines) {
        for (const PageLine& l : page_lines) page_text(g_.text_x, g_.y + l.row, l.text, l.color);
    }

    // A text of the frequencies column, cut to what the column holds.
    void column_text(i64 row, std::string_view text, PackedColor color) {
        put_text(g_.x + kColumnInset, g_.y + row, text.substr(0, g_.column_n), color);
    }

    // -- Frame -------------------------------------------------------------------

    void backgrounds() {
        panel::fill_clipped(layer_, g_.x, g_.y, g_.split, g_.y + g_.h, kColor.column_fill);
        panel::fill_clipped(layer_, g_.split, g_.y, g_.split + g_.pw_min, g_.y + g_.h, kColor.page_fill);
        if (layout_) layout_->rules.push_back({g_.split, g_.y, g_.split, g_.y + g_.h - 1});
    }

    void page_frame(std::size_t page) {
        const PageFrame& f = kPageFrames[page];
        const i64 title_y = g_.y + kTitleRow;
        if (page == static_cast<std::size_t>(GnsPage::Map))
            page_format(g_.text_x, title_y, f.title_color, "MAP {:2.0f}NM", in_.range_nm);
        else
            page_text(g_.text_x, title_y, f.title, f.title_color);
        if (page >= static_cast<std::size_t>(GnsPage::FlightPlan)) {
            const i64 row = g_.y + kSeparatorRow;
            put_rule(g_.text_x, row, g_.x + g_.w - kPageInset, row, f.title_color);
        }
        page_text(g_.text_x, g_.footer_y, f.footer, f.footer_color);
    }

    // -- Frequencies column ------------------------------------------------------

    // A frequency window's text: "118.00" for 11800, or the window's fixed
    // text outside 10000 … 14000.
    void frequency_text(float f, std::string_view fixed) {
        if (f >= kFrequencyMin && f <= kFrequencyMax) {
            const std::int32_t whole = round_half_away<std::int32_t>(f);
            fmt::format_to(std::back_inserter(text_), "{}.{:02}", whole / 100, whole % 100);
        } else {
            text_.append(fixed);
        }
    }
    void frequency(i64 row, float f, std::string_view fixed, bool com, PackedColor color) {
        text_.clear();
        frequency_text(f, fixed);
        // COM windows show 25 kHz steps, three decimals, where the column
        // holds them.
        if (com && text_.size() < g_.column_n) text_.push_back('0');
        column_text(row, formatted(), color);
    }

    void frequencies() {
        const i64 top = g_.y + (in_.tune_nav ? kNavSelectionTop : kComSelectionTop);
        const i64 left = g_.x + 1;
        panel::fill_clipped(layer_, left, top, left + std::max<i64>(g_.split - g_.x - 2, 2), top + kSelectionRows,
                            kColor.selection);
        column_text(kComLabelRow, "COM", kColor.label);
        frequency(kComActiveRow, in_.com_active, kFixedComActive, true, kColor.bright_white);
        frequency(kComStandbyRow, in_.com_standby, kFixedComStandby, true,
                  in_.tune_nav ? kColor.standby_blue : kColor.dark);
        column_text(kNavLabelRow, "VLOC", kColor.label);
        frequency(kNavActiveRow, in_.nav_active, kFixedNavActive, false, kColor.bright_white);
        frequency(kNavStandbyRow, in_.nav_standby, kFixedNavStandby, false,
                  in_.tune_nav ? kColor.dark : kColor.standby_blue);
        const Label& source = in_.obs ? kGpsObsSource : in_.cdi_gps ? kGpsEnrouteSource : kVlocSource;
        column_text(g_.footer_y - g_.y, source.full.size() <= g_.column_n ? source.full : source.brief,
                    in_.cdi_gps ? kColor.magenta : kColor.green);
    }

    // -- Pages ---------------------------------------------------------------------

    void navigation_page() {
        // The active leg: from where it starts to the first fix.
        const RouteFix* to = in_.route_fixes.empty() ? nullptr : &in_.route_fixes.front();
        if (to)
            page_format_fitted(g_.text_x, g_.y + kActiveLegRow, kColor.magenta, "{}->{}", "->{1}", in_.leg_from,
                               to->ident);
        else
            page_text(g_.text_x, g_.y + kActiveLegRow, kNoLeg, kColor.magenta);
        const i64 right = g_.x + g_.w;
        put_rule(g_.text_x, g_.y + kLegRuleRow, right - kPageInset, g_.y + kLegRuleRow, kColor.cyan);
        put_rule(g_.split + kScaleInset, g_.y + kScaleRow, right - kScaleInset, g_.y + kScaleRow, kColor.white);

        // Course deviation: five dots, the bar over them.
        const i64 c = g_.split + g_.pw_min / 2;
        for (i64 dot = -2; dot <= 2; ++dot) {
            const i64 dx = c + dot * kDotSpacing;
            panel::box(layer_, dx - 1, dx + 1, g_.y + kDotTop, g_.y + kDotBottom, kColor.white);
        }
        const float shift = std::clamp(in_.deviation_dot, -kMaxDeviationDot, kMaxDeviationDot) * kBarPixelsPerDot;
        const i64 d = c + saturating_cast<i64>(shift);
        panel::box(layer_, d - 1, d + 1, g_.y + kBarTop, g_.y + kBarBottom,
                   in_.cdi_gps ? kColor.magenta : kColor.green);

        const std::int32_t track = panel::whole_degrees(in_.heading_deg);
        const std::int32_t speed = round_half_away<std::int32_t>(std::max(in_.airspeed_kt, 0.0f));
        page_format_fitted(g_.text_x, g_.y + kTrackRow, kColor.green, "TRK{:03} GS{:03}", "TRK{:03}GS{:03}", track,
                           speed);
        if (to)
            page_format_fitted(g_.text_x, g_.y + kDistanceRow, kColor.white, "DIS {:.1f}NM", "DIS {:.0f}NM",
                               std::min(fix_distance_nm(*to), kMaxLegNm));
        else
            page_text(g_.text_x, g_.y + kDistanceRow, kNoDistance, kColor.white);
    }

    void map_page() {
        const MapGeometry m = map_geometry(g_);
        for (int i = 0; i < kRingSegments; ++i) {
            const float a0 = static_cast<float>(i) * kTwoPi / static_cast<float>(kRingSegments);
            const float a1 = static_cast<float>(i + 1) * kTwoPi / static_cast<float>(kRingSegments);
            draw_line(layer_, m.cx + m.radius * std::cos(a0), m.cy + m.radius * std::sin(a0),
                      m.cx + m.radius * std::cos(a1), m.cy + m.radius * std::sin(a1), kColor.range_ring);
        }

        // The plan: its legs with an end on the map, then a square and the
        // ident at each fix on the map. A page area too small to clamp into
        // shows no plan.
        if (m.holds_points()) {
            const std::span<const RouteFix> fixes = in_.route_fixes;
            GnsMapFix previous{};
            for (std::size_t i = 0; i < fixes.size(); ++i) {
                const GnsMapFix here = project_fix(m, in_, fixes[i]);
                if (i > 0 && (previous.on_map || here.on_map))
                    draw_line(layer_, previous.point.x, previous.point.y, here.point.x, here.point.y, kColor.magenta);
                previous = here;
            }
            for (const RouteFix& fix : fixes) {
                const GnsMapFix f = project_fix(m, in_, fix);
                if (!f.on_map) continue;
                const i64 px = saturating_cast<i64>(f.point.x), py = saturating_cast<i64>(f.point.y);
                panel::box(layer_, px - kFixMark, px + kFixMark - 1, py - kFixMark, py + kFixMark - 1, kColor.cyan);
                fix_label(px, py, fix.ident);
            }
        }

        // Own aircraft.
        const PackedColor yellow = kColor.yellow;
        draw_line(layer_, m.cx, m.cy - 5.0f, m.cx - 4.0f, m.cy + 4.0f, yellow);
        draw_line(layer_, m.cx - 4.0f, m.cy + 4.0f, m.cx + 4.0f, m.cy + 4.0f, yellow);
        draw_line(layer_, m.cx + 4.0f, m.cy + 4.0f, m.cx, m.cy - 5.0f, yellow);
    }

    // A fix's ident beside its square: to the right, or to the left where
    // the right would cross the screen's edge; below the page title.
    void fix_label(i64 px, i64 py, std::string_view ident) {
        const i64 right_end = g_.x + g_.w - kPageInset;  // past a page text's last column
        const auto width = [](std::size_t chars) { return kCellWidth * static_cast<i64>(chars) - 1; };
        i64 lx = px + kFixLabelRight;
        if (lx + width(ident.size()) > right_end)
            lx = std::max(px - kFixLabelRight - width(ident.size()), g_.text_x);
        const std::size_t fits = static_cast<std::size_t>(std::max<i64>(right_end - lx + 1, 0) / kCellWidth);
        const i64 ly = std::max(py - kFixLabelUp, g_.y + kTitleRow + kPanelGlyphRows + 1);
        put_text(lx, ly, ident.substr(0, std::min(fits, g_.n)), kColor.white);
    }

    void plan_page() {
        if (in_.route_fixes.empty()) {
            page_text(g_.text_x, g_.y + kEmptyRow, kNoPlan, kColor.white);
            return;
        }
        const std::size_t rows = std::min(in_.route_fixes.size(), kPlanRows);
        for (std::size_t k = 0; k < rows; ++k) {
            const RouteFix& fix = in_.route_fixes[k];
            const float d = fix_distance_nm(fix);
            const char marker = k == 0 ? '>' : ' ';
            const i64 row = g_.y + kPlanFirstRow + kPlanRowStep * static_cast<i64>(k);
            const PackedColor color = k == 0 ? kColor.magenta : kColor.white;
            // Tenths where the row holds them, else whole miles.
            if (format("{}{:<4} {:4.1f}NM", marker, fix.ident, std::min(d, kLongPlanCapNm)).size() > g_.n)
                format("{}{:<4}{:2.0f}N", marker, fix.ident, std::min(d, kShortPlanCapNm));
            page_text(g_.text_x, row, formatted(), color);
        }
    }

    // The course from the aircraft to a fix, whole degrees from north.
    std::int32_t bearing_deg(const RouteFix& fix) const {
        const float off_nose_deg = std::atan2(fix.right_nm, fix.ahead_nm) * 180.0f / std::numbers::pi_v<float>;
        return panel::whole_degrees(in_.heading_deg + off_nose_deg);
    }

    // The nearest airports with their bearing and distance, the nearest first.
    void nearest_page() {
        if (in_.nearest_airports.empty()) {
            page_text(g_.text_x, g_.y + kEmptyRow, kNoAirport, kColor.white);
            return;
        }
        const std::size_t rows = std::min(in_.nearest_airports.size(), kPlanRows);
        for (std::size_t k = 0; k < rows; ++k) {
            const RouteFix& airport = in_.nearest_airports[k];
            const i64 row = g_.y + kPlanFirstRow + kPlanRowStep * static_cast<i64>(k);
            page_format_fitted(g_.text_x, row, k == 0 ? kColor.green : kColor.white, "{:<4} {:03} {:4.1f}NM",
                               "{:<4} {:03}{:3.0f}N", airport.ident, bearing_deg(airport),
                               std::min(fix_distance_nm(airport), kLongPlanCapNm));
        }
    }

    // Direct to the plan's destination: its desired track and distance.
    void direct_to_page() {
        const i64 left = g_.text_x;
        panel::fill_clipped(layer_, left, g_.y + kDirectBoxTop, left + std::max(g_.pw, kDirectMinWidth) - kDirectBoxTrim,
                            g_.y + kDirectBoxBottom + 1, kColor.selection);
        if (in_.route_fixes.empty()) {
            page_text(g_.split + kDirectTextInset, g_.y + kDirectTextRow, kNoDirectTo, kColor.dark);
            page_text(g_.text_x, g_.y + kDirectCourseRow, kNoTrack, kColor.white);
        } else {
            const RouteFix& target = in_.route_fixes.back();
            page_format(g_.split + kDirectTextInset, g_.y + kDirectTextRow, kColor.dark, "WPT  {}", target.ident);
            page_format_fitted(g_.text_x, g_.y + kDirectCourseRow, kColor.white, "DTK {:03} {:3.0f}NM",
                               "DTK{:03} {:.0f}NM", bearing_deg(target), std::min(fix_distance_nm(target), kMaxDirectNm));
        }
        page_text(g_.text_x, g_.y + kDirectPromptRow, kDirectPrompt, kColor.yellow);
    }

    // The descent is planned by the first fix.
    void vnav_page() {
        lines(kVnavLines);
        const i64 row = g_.y + kVnavFixRow;
        if (in_.route_fixes.empty())
            page_text(g_.text_x, row, kNoVnavFix, kColor.magenta);
        else
            page_format_fitted(g_.text_x, row, kColor.magenta, "BY {:>4} 4NM", "BY {}", in_.route_fixes.front().ident);
    }

    void procedures_page() {
        const std::uint64_t selected = in_.procedure_index % kProcedures.size();
        // One form for the whole list: the brief ones where any full one
        // would be cut.
        const bool brief = std::any_of(kProcedures.begin(), kProcedures.end(),
                                       [&](const Label& l) { return l.full.size() > g_.n; });
        for (std::size_t m = 0; m < kProcedures.size(); ++m) {
            const i64 step = kProcedureStep * static_cast<i64>(m);
            PackedColor color = kColor.white;
            if (m == selected) {
                const i64 left = g_.split + kProcedureBoxInset;
                panel::fill_clipped(layer_, left, g_.y + step + kProcedureBoxTop,
                                    left + std::max(g_.pw_min - kCutMargin, kProcedureMinBox),
                                    g_.y + step + kProcedureBoxBottom + 1, kColor.selection);
                color = kColor.dark;
            }
            page_text(g_.split + kProcedureInset, g_.y + step + kProcedureRow,
                      brief ? kProcedures[m].brief : kProcedures[m].full, color);
        }
    }

    PanelLayer layer_;
    const GnsScreenInputs& in_;
    Geometry g_;
    GnsScreenLayout* layout_ = nullptr;
    fmt::memory_buffer text_;  // the screen's formatted texts, one at a time
};

// ---------------------------------------------------------------------------
// The panel's units
// ---------------------------------------------------------------------------

// Screen rectangles as shares of the bitmap: left and top from the centre,
// then width and height.
struct ScreenShares {
    float left, top, width, height;
};
constexpr ScreenShares kWholeUnitScreen{0.25f, 0.36f, 0.62f, 0.60f};
constexpr ScreenShares kScreenOnly{0.48f, 0.48f, 0.96f, 0.96f};
constexpr float kDefaultUnitWidth = 200.0f, kDefaultUnitHeight = 100.0f;

// Below this a frequency dataref counts as absent.
constexpr float kFrequencyFloor = 1000.0f;
constexpr float kUnit1ComStandby = 12170.0f, kUnit1NavStandby = 11680.0f;
constexpr float kUnit2ComStandby = 12800.0f, kUnit2NavStandby = 11720.0f;
constexpr float kMaxMapRange = 100.0f;
constexpr float kHsiGpsSource = 1.5f;  // HSI source at or above this (or 0) follows the GPS

float frequency_or(float value, float fallback) { return value > kFrequencyFloor ? value : fallback; }
bool flag(float value) { return value > 0.5f; }
std::uint8_t page_code(float value) { return static_cast<std::uint8_t>(round_half_away<i64>(value) & 7); }
std::uint64_t procedure(float value) { return round_half_away<std::uint64_t>(std::max(value, 0.0f)); }

}  // namespace

// ---------------------------------------------------------------------------
// Public entry points
// ---------------------------------------------------------------------------

void draw_gns430(PanelLayer layer, const GnsScreenInputs& in) {
    panel::expect_layer(layer, "corvane::draw_gns430(): layer pixels must hold 4 × width × height bytes");
    Screen(layer, in).draw();
}

GnsScreenLayout gns_screen_layout(const GnsScreenInputs& in) {
    GnsScreenLayout layout;
    Screen(PanelLayer{}, in, &layout).draw();
    return layout;
}

std::optional<GnsMapPoint> gns_map_point(const GnsScreenInputs& in, float right_nm, float down_nm) {
    const MapGeometry m = map_geometry(geometry_of(in));
    if (!m.holds_points()) return std::nullopt;
    return project(m, in, north_up_turn_rad(in), right_nm, down_nm).point;
}

std::optional<GnsMapFix> gns_map_fix(const GnsScreenInputs& in, const RouteFix& fix) {
    const MapGeometry m = map_geometry(geometry_of(in));
    if (!m.holds_points()) return std::nullopt;
    return project_fix(m, in, fix);
}

GnsScreenRect gns_screen_rect(const PanelInstrument& instrument) {
    float w = kDefaultUnitWidth, h = kDefaultUnitHeight;
    if (const auto& layer0 = instrument.layers[0]) {
        w = instrument.scale * static_cast<float>(layer0->width);
        h = instrument.scale * static_cast<float>(layer0->height);
    }
    const ScreenShares& s = instrument.kind == PanelInstrumentKind::GnsScreen ? kScreenOnly : kWholeUnitScreen;
    return {saturating_cast<std::int32_t>(instrument.x - s.left * w),
            saturating_cast<std::int32_t>(instrument.y - s.top * h), saturating_cast<std::int32_t>(s.width * w),
            saturating_cast<std::int32_t>(s.height * h)};
}

GnsScreenInputs gns_unit_inputs(const PanelInstrument& instrument, GnsUnitNumber unit, const PanelReadings& readings,
                                const DatarefMap& store, const PanelRoute& route) {
    const GnsScreenRect rect = gns_screen_rect(instrument);
    GnsScreenInputs in;
    in.x = rect.x;
    in.y = rect.y;
    in.w = rect.w;
    in.h = rect.h;
    in.heading_deg = readings.heading_deg;
    in.airspeed_kt = readings.airspeed_kt;
    in.deviation_dot = readings.nav1_hdef_dot;
    in.route_fixes = route.fixes;
    // The flight's airport is the one airport the panel knows of.
    in.nearest_airports = std::span(&route.airport, route.airport.ident.empty() ? 0 : 1);
    in.leg_from = route.leg_from;

    if (unit == GnsUnitNumber::One) {
        in.com_active = readings.com1;
        in.nav_active = readings.nav1;
        in.com_standby =
            frequency_or(store.get("sim/cockpit2/radios/actuators/com1_standby_frequency_hz"), kUnit1ComStandby);
        in.nav_standby =
            frequency_or(store.get("sim/cockpit2/radios/actuators/nav1_standby_frequency_hz"), kUnit1NavStandby);
        const float hsi_source = store.get("sim/cockpit2/radios/actuators/HSI_source_select_pilot");
        in.cdi_gps = hsi_source >= kHsiGpsSource || hsi_source == 0.0f;
        in.page = page_code(flag(store.get("corvane/g430n1/active")) ? store.get("corvane/g430n1/page")
                                                                      : store.get("corvane/g430/page"));
        const float own_range = store.get("corvane/g430n1/range_nm");
        const float range = own_range >= kMinMapRange ? own_range : store.get("corvane/g430/range_nm");
        in.range_nm = panel::clamp_or_low(range, kMinMapRange, kMaxMapRange);
        in.tune_nav = flag(store.get("corvane/g430n1/tune_nav"));
        in.obs = flag(store.get("corvane/g430n1/obs"));
        in.procedure_index = procedure(store.get("corvane/g430n1/proc_idx"));
    } else {
        in.com_active = readings.com2_gns;
        in.nav_active = readings.nav2_gns;
        in.com_standby =
            frequency_or(store.get("sim/cockpit2/radios/actuators/com2_standby_frequency_hz"), kUnit2ComStandby);
        in.nav_standby =
            frequency_or(store.get("sim/cockpit2/radios/actuators/nav2_standby_frequency_hz"), kUnit2NavStandby);
        const float own_page = store.get("corvane/g430n2/page");
        const float active = store.get("corvane/g430n2/active");
        in.page = page_code((own_page > 0.0f || flag(active)) ? own_page : store.get("corvane/g430/page"));
        in.range_nm = panel::clamp_or_low(store.get("corvane/g430n2/range_nm"), kMinMapRange, kMaxMapRange);
        in.cdi_gps = store.get("corvane/g430n2/cdi_gps") >= 0.5f || active < 0.5f;
        in.tune_nav = flag(store.get("corvane/g430n2/tune_nav"));
        in.obs = flag(store.get("corvane/g430n2/obs"));
        in.procedure_index = procedure(store.get("corvane/g430n2/proc_idx"));
    }
    return in;
}

// The unit counter: the first GNS instrument of a repaint is unit 1, every
// later one unit 2. Both images get the same screen: the display lights
// itself.
void paint_gns(PanelFrame& frame, const InstrumentPaint& paint) {
    const GnsUnitNumber unit = frame.gns_units == 0 ? GnsUnitNumber::One : GnsUnitNumber::Two;
    if (frame.gns_units < std::numeric_limits<std::uint8_t>::max()) ++frame.gns_units;
    const GnsScreenInputs in = gns_unit_inputs(paint.inst, unit, frame.readings, frame.store, frame.route);
    draw_gns430(frame.base, in);
    draw_gns430(frame.lit, in);
}

}  // namespace corvane
