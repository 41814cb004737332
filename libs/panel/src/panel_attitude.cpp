// Attitude and heading instruments: the attitude indicator and heading
// indicator from their bitmaps, clipped to the bezel (the attitude card over
// its own sky and ground, which fill the dial wherever the card does not
// reach); the electronic attitude display (the attitude indicator plus a
// flight-director, deviation and mode overlay) and the electronic heading
// display (no bitmaps: a dark screen, compass arcs with a card that turns
// with the heading, heading bug, digits, the flight's airport and its
// nearest VOR by name, and the route map).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvane/formats/units.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_instruments.hpp"
#include "corvane/panel/panel_route_map.hpp"
#include "panel_paint.hpp"
#include "panel_pixels.hpp"
#include "panel_text.hpp"

namespace corvane {

namespace {


constexpr float kCardClip = 0.9f;  // × J: the attitude card stays inside the bezel
constexpr std::uint8_t kOpaqueAlpha = 255;
constexpr std::size_t kOverlayLayer = 4;

// Strip-shaped layers (digit and frame strips the loader attaches) are not
// part of a heading indicator's face.
constexpr std::uint32_t kStripMinWidth = 60;
constexpr std::uint32_t kStripMaxHeight = 48;
constexpr std::uint32_t kStripAspect = 5;

// -- Electronic attitude overlay (offsets × J unless said otherwise) --------
constexpr PackedColor kModeGreen = pack_color(70, 255, 110);
constexpr PackedColor kDirectorMagenta = pack_color(245, 70, 235);
constexpr PackedColor kScaleGrey = pack_color(180, 190, 200);
constexpr PackedColor kTapeGreen = pack_color(80, 255, 120);
constexpr std::string_view kModeText = "THR LNAV VNAV";
constexpr float kModeLeft = 0.85f, kModeUp = 1.15f;
constexpr float kDirectorHalf = 18.0f;  // × scale
constexpr float kScaleHalf = 0.65f, kScaleOffset = 0.96f;
constexpr float kSpeedLeft = 1.15f, kAltitudeRight = 0.72f;
constexpr float kTapeTextUp = 4.0f;     // pixels

// -- Electronic heading display ---------------------------------------------
constexpr PackedColor kScreenColor = pack_color(6, 9, 14);
constexpr PackedColor kOuterArcColor = pack_color(220, 235, 225);
constexpr PackedColor kInnerArcColor = pack_color(95, 195, 125);
constexpr PackedColor kBugMagenta = pack_color(245, 70, 235);
constexpr PackedColor kHeadingGreen = pack_color(60, 255, 110);
constexpr PackedColor kLabelCyan = pack_color(70, 235, 255);
constexpr float kScreenHalf = 1.05f, kScreenSide = 2.1f;
constexpr float kArcDrop = 0.35f;   // the compass centre lies this far below the instrument's
constexpr float kOuterArcRadius = 0.92f, kOuterArcFrom = -155.0f, kOuterArcTo = -25.0f;
constexpr std::uint32_t kOuterArcSteps = 195;
constexpr float kInnerArcRadius = 0.56f, kInnerArcFrom = -150.0f, kInnerArcTo = -30.0f;
constexpr std::uint32_t kInnerArcSteps = 180;
constexpr float kBugLength = 0.92f;
constexpr float kHeadingTextLeft = 10.0f;  // × scale
constexpr float kHeadingTextUp = 0.92f;
constexpr float kAirportLabelRight = 0.16f, kAirportLabelUp = 0.45f;
constexpr float kStationLeft = 0.65f, kStationUp = 0.25f;
constexpr float kMapRadius = 0.9f;
// The compass card on the outer arc, turning with the heading: a mark every
// 10° (pixels outward from the arc), longer every 30°, where the figures
// stand upright beyond the marks, except near the top, where the heading
// digits are.
constexpr float kCardHalfSpanDeg = 65.0f;  // the outer arc's reach either side of the lubber line
constexpr int kCardMarkStepDeg = 10;
constexpr int kCardFigureStepDeg = 30;
constexpr float kCardMark = 3.0f, kCardLongMark = 5.0f;
constexpr float kCardFigureGap = 6.0f;       // beyond the long marks to the figure's centre
constexpr float kCardFigureMinDeg = 15.0f;   // no figures nearer the lubber line
constexpr std::string_view kCardFigures[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};

const std::optional<PanelBitmap>& layer(const InstrumentPaint& p, std::size_t k) { return p.inst.layers[k]; }

// An attitude card's sky and ground: the topmost and the bottommost opaque
// pixel of its middle column (alpha 0, drawing nothing, where it has none).
struct CardColors {
    PackedColor sky = 0;
    PackedColor ground = 0;
};
CardColors card_colors(const PanelBitmap& card) {
    CardColors c;
    if (card.width == 0 || !panel::bitmap_consistent(card)) return c;  // the blit draws nothing or rejects it
    const auto opaque_at = [&](std::uint32_t row) -> PackedColor {
        const std::uint8_t* p = &card.pixels[4 * (std::size_t{row} * card.width + card.width / 2)];
        return p[3] == kOpaqueAlpha ? pack_color(p[0], p[1], p[2]) : 0;
    };
    for (std::uint32_t row = 0; row < card.height && c.sky == 0; ++row) c.sky = opaque_at(row);
    for (std::uint32_t row = card.height; row > 0 && c.ground == 0; --row) c.ground = opaque_at(row - 1);
    return c;
}

// The card turned by `rotation_deg` and moved down by `dy`, over the sky
// and ground it would show beyond its own edges: the whole dial is filled
// at any pitch, whatever the card's size and shape.
void card_over_its_horizon(PanelFrame& frame, const InstrumentPaint& paint, const PanelBitmap& card,
                           float rotation_deg, float dy, const ClipCircle& clip) {
    const PanelInstrument& i = paint.inst;
    const float angle = rotation_deg * kRadiansPerDegree;
    const CardColors c = card_colors(card);
    fill_horizon_disc(frame.base, clip, i.x, i.y + dy, angle, c.sky, c.ground);
    fill_horizon_disc_lit(frame.lit, clip, i.x, i.y + dy, angle, c.sky, c.ground, paint.lit_tint);
    blit_both(frame, paint, card, rotation_deg, 0.0f, dy, clip);
}

// The electronic heading display's card on one image: the marks and figures
// of the headings within reach of the lubber line, each where the heading
// puts it (straight up is the heading flown).
void draw_efis_card(PanelLayer image, float x, float arc_y, float radius, float heading_deg) {
    for (int card_deg = 0; card_deg < 360; card_deg += kCardMarkStepDeg) {
        float off = std::fmod(static_cast<float>(card_deg) - heading_deg + 540.0f, 360.0f) - 180.0f;
        if (!(std::fabs(off) <= kCardHalfSpanDeg)) continue;
        const float a = (off - 90.0f) * kRadiansPerDegree;
        const float c = std::cos(a), s = std::sin(a);
        const bool figure = card_deg % kCardFigureStepDeg == 0;
        const float mark = figure ? kCardLongMark : kCardMark;
        draw_line(image, x + radius * c, arc_y + radius * s, x + (radius + mark) * c, arc_y + (radius + mark) * s,
                  kOuterArcColor);
        if (!figure || std::fabs(off) < kCardFigureMinDeg) continue;
        const std::string_view text = kCardFigures[card_deg / kCardFigureStepDeg];
        const float r = radius + kCardLongMark + kCardFigureGap;
        const auto width = static_cast<float>(kPanelCellColumns * static_cast<int>(text.size()) - 1);
        draw_text(image, panel_px(x + r * c - 0.5f * width), panel_px(arc_y + r * s - 0.5f * kPanelGlyphRows), text,
                  1, kOuterArcColor);
    }
}

bool strip_shaped(const PanelBitmap& b) {
    return b.width >= kStripAspect * std::uint64_t{b.height} && b.width >= kStripMinWidth && b.height >= 1 &&
           b.height <= kStripMaxHeight;
}

// The electronic attitude display's overlay on one image.
void draw_attitude_overlay(PanelLayer image, const InstrumentPaint& paint, const PanelReadings& r,
                           std::string_view speed, std::string_view altitude) {
    const float x = paint.inst.x, y = paint.inst.y, s = paint.inst.scale, j = paint.radius;
    draw_text(image, panel_px(x - kModeLeft * j), panel_px(y - kModeUp * j), kModeText, 1, kModeGreen);

    const float bar_y = y + s * r.fd_pitch_offset;
    draw_line(image, x - kDirectorHalf * s, bar_y, x + kDirectorHalf * s, bar_y, kDirectorMagenta);
    const float bar_x = x + s * r.fd_roll_offset;
    draw_line(image, bar_x, y - kDirectorHalf * s, bar_x, y + kDirectorHalf * s, kDirectorMagenta);

    const float scale_y = y + kScaleOffset * j;
    draw_line(image, x - kScaleHalf * j, scale_y, x + kScaleHalf * j, scale_y, kScaleGrey);
    draw_marker(image, x + kScaleHalf * j * r.lateral_ratio, scale_y, kDirectorMagenta);
    const float scale_x = x + kScaleOffset * j;
    draw_line(image, scale_x, y - kScaleHalf * j, scale_x, y + kScaleHalf * j, kScaleGrey);
    draw_marker(image, scale_x, y - kScaleHalf * j * r.vertical_ratio, kDirectorMagenta);

    draw_text(image, panel_px(x - kSpeedLeft * j), panel_px(y - kTapeTextUp), speed, 1, kTapeGreen);
    draw_text(image, panel_px(x + kAltitudeRight * j), panel_px(y - kTapeTextUp), altitude, 1, kTapeGreen);
}

}  // namespace

void paint_attitude(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    const PanelInstrument& i = paint.inst;
    const ClipCircle clip{i.x, i.y, kCardClip * paint.radius};
    // Pitching up moves the card down the panel; the roll ring turns with it
    // but does not move.
    if (const auto& card = layer(paint, 1))
        card_over_its_horizon(frame, paint, *card, r.roll_rotation_deg, i.scale * r.pitch_shift_px, clip);
    if (const auto& ring = layer(paint, 2)) blit_both(frame, paint, *ring, r.roll_rotation_deg, 0.0f, 0.0f, clip);
    if (const auto& symbol = layer(paint, 3)) blit_both(frame, paint, *symbol, 0.0f);
    draw_overlay(frame, paint, kOverlayLayer);
}

void paint_efis_attitude(PanelFrame& frame, const InstrumentPaint& paint) {
    paint_attitude(frame, paint);
    const PanelReadings& r = frame.readings;
    frame.text.clear();
    const ScratchText speed = append_text(frame.text, "{:03}", r.airspeed_int);
    const ScratchText altitude = append_text(frame.text, "{:04}", r.altitude_tens);
    // A self-lit display: the same colours on the lit image, whatever the
    // backlight.
    for (PanelLayer image : {frame.base, frame.lit})
        draw_attitude_overlay(image, paint, r, speed.in(frame.text), altitude.in(frame.text));
}

void paint_heading(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    const PanelInstrument& i = paint.inst;
    if (const auto& card = layer(paint, 1))
        blit_both(frame, paint, *card, r.heading_rotation_deg, 0.0f, 0.0f, ClipCircle{i.x, i.y, paint.radius});
    if (const auto& symbol = layer(paint, 2)) blit_both(frame, paint, *symbol, 0.0f);
    if (const auto& face = layer(paint, 3); face && !strip_shaped(*face)) blit_both(frame, paint, *face, 0.0f);
    if (const auto& glass = layer(paint, kOverlayLayer); glass && !strip_shaped(*glass))
        draw_overlay(frame, paint, kOverlayLayer);
}

void paint_efis_hsi(PanelFrame& frame, const InstrumentPaint& paint) {
    const PanelReadings& r = frame.readings;
    const float x = paint.inst.x, y = paint.inst.y, j = paint.radius;
    const float arc_y = y + kArcDrop * j;
    const float bug_x = x + kBugLength * j * r.heading_bug_cos;
    const float bug_y = arc_y + kBugLength * j * r.heading_bug_sin;
    const std::string_view heading = format_text(frame.text, "{:03}", r.heading_int);
    const MapClipRect map_clip{panel_px(x - j), panel_px(y - j), panel_px(x + j), panel_px(y + j)};
    const std::int32_t screen_side = panel_px(kScreenSide * j);

    // No bitmaps and no tint: the display looks the same on any aircraft and
    // at any backlight.
    for (PanelLayer image : {frame.base, frame.lit}) {
        fill_box(image, panel_px(x - kScreenHalf * j), panel_px(y - kScreenHalf * j), screen_side, screen_side,
                 kScreenColor);
        draw_point_arc(image, x, arc_y, kOuterArcRadius * j, kOuterArcFrom * kRadiansPerDegree,
                       kOuterArcTo * kRadiansPerDegree, kOuterArcSteps, kOuterArcColor);
        draw_efis_card(image, x, arc_y, kOuterArcRadius * j, r.heading_deg);
        draw_point_arc(image, x, arc_y, kInnerArcRadius * j, kInnerArcFrom * kRadiansPerDegree,
                       kInnerArcTo * kRadiansPerDegree, kInnerArcSteps, kInnerArcColor);
        draw_line(image, x, arc_y, bug_x, bug_y, kBugMagenta);
        draw_marker(image, bug_x, bug_y, kBugMagenta);
        draw_text(image, panel_px(x - kHeadingTextLeft * paint.inst.scale), panel_px(y - kHeadingTextUp * j), heading, 1,
                  kHeadingGreen);
        // The airport and the station NAV1 is meant for; none: no label.
        draw_text(image, panel_px(x + kAirportLabelRight * j), panel_px(y - kAirportLabelUp * j), frame.route.airport.ident,
                  1, kLabelCyan);
        draw_text(image, panel_px(x - kStationLeft * j), panel_px(y - kStationUp * j), frame.route.station, 1,
                  kLabelCyan);
        draw_route_map(image, x, arc_y, kMapRadius * j, frame.route, map_clip);
    }
}

}  // namespace corvane
