// Draws the demo trainer's 2D cockpit panel: its background sheet, the
// instrument bitmaps it shares with every aircraft of the demo tree, and the
// few it ships itself.
//
//   make_demo_panel_art <demo folder>
//
// writes
//   Aircraft/General Aviation/Cessna 172SP/cockpit_3d/-PANELS-/Panel.png
//       the 1024 × 556 sheet (the cockpit mesh's panel quad, 0.92 × 0.50 m)
//   Aircraft/General Aviation/Cessna 172SP/cockpit/asi_ga.png, asi_ga_lit.png
//       the trainer's own airspeed face, replacing the shared one, and its
//       night-lit companion
//   Aircraft/General Aviation/Cessna 172SP/cockpit/garmin_530.png, el_horizon.png
//       the trainer's own GNS 530, large enough for the unit's screen, and
//       its attitude display's face, which the sheet's glass surrounds
//   Resources/bitmaps/cockpit/*.png
//       dial faces with their "-1" … "-4" layers (needles, cards, balls, hub
//       caps), radio faceplates, display bezels, a 10- and a 14-glyph digit
//       strip, a frame strip, placards, a "_lit" companion, and bitmaps the
//       panel must pass over (a font sheet, a failure flag, a lamp shown
//       only with the battery off)
//   Extra Aircraft/Corvane Designs/Corvane Wren/cockpit_3d/-PANELS-/Panel.png
//       a blank 2048 × 2048 sheet of one colour for the Wren, which has no
//       panel block: the panel paints its built-in glass cockpit on it
// Faces are flat-coloured with no anti-aliasing and rotating art is at most
// 72 pixels across, so the per-frame repaint stays cheap; the output is the
// same on every run (the shapes use the C library's sin and cos).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/fs.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_raster.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "demo_vvi_face.hpp"
#include "png_writer.hpp"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// ---------------------------------------------------------------------------
// Palette
// ---------------------------------------------------------------------------
constexpr PackedColor kClear = 0;
constexpr PackedColor kPanelGrey = pack_color(58, 64, 72);
constexpr PackedColor kStackGrey = pack_color(40, 44, 50);
constexpr PackedColor kGlare = pack_color(22, 24, 28);
constexpr PackedColor kGlareLip = pack_color(34, 36, 40);
constexpr PackedColor kHole = pack_color(24, 26, 30);
constexpr PackedColor kScrew = pack_color(120, 124, 130);
constexpr PackedColor kLabel = pack_color(190, 196, 204);
constexpr PackedColor kFace = pack_color(16, 17, 19);
constexpr PackedColor kRim = pack_color(92, 96, 102);
constexpr PackedColor kInk = pack_color(236, 236, 232);
constexpr PackedColor kNeedle = pack_color(246, 246, 240);
constexpr PackedColor kGreenArc = pack_color(40, 190, 70);
constexpr PackedColor kWhiteArc = pack_color(230, 230, 230);
constexpr PackedColor kYellowArc = pack_color(240, 200, 40);
constexpr PackedColor kRedLine = pack_color(220, 40, 36);
constexpr PackedColor kSky = pack_color(40, 130, 215);
constexpr PackedColor kGround = pack_color(140, 88, 42);
constexpr PackedColor kOrange = pack_color(250, 150, 30);
constexpr PackedColor kBezel = pack_color(48, 51, 54);  // below the lit threshold: dark at night
constexpr PackedColor kScreen = pack_color(10, 14, 18);
constexpr PackedColor kKey = pack_color(104, 108, 114);
constexpr PackedColor kPlacard = pack_color(210, 206, 190);
constexpr PackedColor kPlacardInk = pack_color(30, 30, 34);
constexpr PackedColor kAmberLamp = pack_color(255, 176, 40);
// A liquid-crystal window with dark digits on it, pale so they read from the seat.
constexpr PackedColor kLcd = pack_color(170, 200, 150);

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// One picture being drawn, with the panel's own primitives.
struct Art {
    PanelBitmap bitmap;

    Art(std::uint32_t w, std::uint32_t h, PackedColor fill = kClear) : bitmap{w, h, {}} {
        bitmap.pixels.resize(std::size_t{4} * w * h);
        rect(0, 0, static_cast<int>(w), static_cast<int>(h), fill);
    }
    PanelLayer layer() {
        return {bitmap.pixels, static_cast<std::int32_t>(bitmap.width), static_cast<std::int32_t>(bitmap.height)};
    }
    float cx() const { return static_cast<float>(bitmap.width) / 2.0f; }
    float cy() const { return static_cast<float>(bitmap.height) / 2.0f; }

    void rect(int x0, int y0, int x1, int y1, PackedColor c) { fill_rect(layer(), x0, y0, x1, y1, c); }
    void frame(int x0, int y0, int x1, int y1, PackedColor c) {
        rect(x0, y0, x1, y0 + 1, c);
        rect(x0, y1 - 1, x1, y1, c);
        rect(x0, y0, x0 + 1, y1, c);
        rect(x1 - 1, y0, x1, y1, c);
    }
    // Pixels whose centre lies r0 ≤ d < r1 from (x, y), within the angles
    // a0 … a1 (degrees clockwise from straight up) when given.
    void band(float x, float y, float r0, float r1, PackedColor c, float a0 = -360.0f, float a1 = 360.0f) {
        const int left = static_cast<int>(std::floor(x - r1)), right = static_cast<int>(std::ceil(x + r1));
        const int top = static_cast<int>(std::floor(y - r1)), bottom = static_cast<int>(std::ceil(y + r1));
        for (int py = top; py <= bottom; ++py)
            for (int px = left; px <= right; ++px) {
                const float dx = static_cast<float>(px) + 0.5f - x, dy = static_cast<float>(py) + 0.5f - y;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d < r0 || d >= r1) continue;
                float a = std::atan2(dx, -dy) / kDeg;  // clockwise from up
                if (a < a0) a += 360.0f;
                if (a < a0 || a > a1) continue;
                fill_rect(layer(), px, py, px + 1, py + 1, c);
            }
    }
    void disc(float x, float y, float r, PackedColor c) { band(x, y, 0.0f, r, c); }
    // A radial mark from r0 to r1 at `a` degrees clockwise from up.
    void tick(float x, float y, float r0, float r1, float a, PackedColor c, int width = 1) {
        const float s = std::sin(a * kDeg), k = -std::cos(a * kDeg);
        for (int w = 0; w < width; ++w) {
            const float o = static_cast<float>(w) - static_cast<float>(width - 1) / 2.0f;
            draw_line(layer(), x + r0 * s - o * k, y + r0 * k + o * s, x + r1 * s - o * k, y + r1 * k + o * s, c);
        }
    }
    // Text centred on column x, top row y.
    void text(float x, float y, std::string_view t, std::uint32_t scale, PackedColor c) {
        const auto width = static_cast<float>(6 * scale * t.size() - scale);
        draw_text(layer(), static_cast<std::int32_t>(std::lround(x - width / 2.0f)), static_cast<std::int32_t>(y), t,
                  scale, c);
    }
    // A label at `a` degrees on radius r, centred there.
    void label(float x, float y, float r, float a, std::string_view t, PackedColor c = kInk) {
        text(x + r * std::sin(a * kDeg), y - r * std::cos(a * kDeg) - 3.0f, t, 1, c);
    }
    // A label centred at `a` degrees on radius r and turned with it, its top
    // towards the rim (as a compass card's figures stand): upright at the
    // top of the card, upside down at its foot. Letters are the panel font's
    // and stand only at the four quarters; figures are drawn as segments 3
    // pixels wide and 5 high, lines that stay sharp at any angle: a compass
    // card has room for no more between its marks.
    void radial_label(float x, float y, float r, float a, std::string_view t, PackedColor c) {
        const float s = std::sin(a * kDeg), k = std::cos(a * kDeg);
        const float lx = x + r * s, ly = y - r * k;  // the label's centre
        if (t.find_first_not_of("0123456789") != std::string_view::npos) {
            // Whole quarter turns of the font's glyphs, pixel for pixel.
            Art glyphs(static_cast<std::uint32_t>(6 * t.size() - 1), 7);
            glyphs.text(glyphs.cx(), 0.0f, t, 1, c);
            const int w = static_cast<int>(glyphs.bitmap.width), h = static_cast<int>(glyphs.bitmap.height);
            const int quarter = static_cast<int>(std::lround(a / 90.0f)) & 3;
            const int tw = quarter % 2 ? h : w, th = quarter % 2 ? w : h;
            const int left = static_cast<int>(std::lround(lx - static_cast<float>(tw) / 2.0f));
            const int top = static_cast<int>(std::lround(ly - static_cast<float>(th) / 2.0f));
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx) {
                    if (glyphs.bitmap.pixels[4 * (static_cast<std::size_t>(gy) * glyphs.bitmap.width + gx) + 3] == 0)
                        continue;
                    // Clockwise quarter turns of (gx, gy) in a w × h box.
                    const int qx[4] = {gx, h - 1 - gy, w - 1 - gx, gy};
                    const int qy[4] = {gy, gx, h - 1 - gy, w - 1 - gx};
                    rect(left + qx[quarter], top + qy[quarter], left + qx[quarter] + 1, top + qy[quarter] + 1, c);
                }
            return;
        }
        // Segments of each figure: top, upper right, lower right, bottom,
        // lower left, upper left, middle.
        static constexpr std::uint8_t kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
        static constexpr float kEnds[7][4] = {{0, 0, 2, 0}, {2, 0, 2, 2}, {2, 2, 2, 4}, {0, 4, 2, 4},
                                              {0, 2, 0, 4}, {0, 0, 0, 2}, {0, 2, 2, 2}};
        const float width = 5.0f * static_cast<float>(t.size()) - 2.0f;  // 3 each, 2 between
        // Label axes (u right, v down, from its box's top-left) to the card.
        const auto to_card = [&](float u, float v) {
            const float du = u - (width - 1.0f) / 2.0f, dv = v - 2.0f;
            return std::array<float, 2>{lx + 0.5f + du * k - dv * s, ly + 0.5f + du * s + dv * k};
        };
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::uint8_t on = kSegments[static_cast<std::size_t>(t[i] - '0')];
            const float u0 = 5.0f * static_cast<float>(i);
            for (int seg = 0; seg < 7; ++seg) {
                if (!(on & (1 << seg))) continue;
                const auto p0 = to_card(u0 + kEnds[seg][0], kEnds[seg][1]);
                const auto p1 = to_card(u0 + kEnds[seg][2], kEnds[seg][3]);
                draw_line(layer(), p0[0], p0[1], p1[0], p1[1], c);
            }
        }
    }
};

// A round dial face: dark disc, light rim, transparent corners.
Art dial_face(std::uint32_t side = 88) {
    Art a(side, side);
    const float r = static_cast<float>(side) / 2.0f - 1.0f;
    a.disc(a.cx(), a.cy(), r, kFace);
    a.band(a.cx(), a.cy(), r - 2.0f, r, kRim);
    return a;
}

// A needle pointing straight up from the bitmap's centre (the pivot):
// `length` pixels long, 3 wide at the pivot, 1 at the tip.
Art needle(std::uint32_t length, PackedColor c = kNeedle, std::uint32_t tail = 6) {
    Art a(6, 2 * length + 2);
    const float mid = a.cy();
    for (std::uint32_t i = 0; i < length; ++i) {
        const float y = mid - static_cast<float>(i) - 1.0f;
        const int half = i + 10 > length ? 0 : 1;
        a.rect(2 - half, static_cast<int>(y), 4 + half, static_cast<int>(y) + 1, c);
    }
    a.rect(2, static_cast<int>(mid), 4, static_cast<int>(mid + static_cast<float>(tail)), c);
    a.disc(a.cx(), mid, 2.5f, kRim);
    return a;
}

// A flat faceplate with a darker window.
Art faceplate(std::uint32_t w, std::uint32_t h, int wx0, int wy0, int wx1, int wy1) {
    Art a(w, h, kBezel);
    a.frame(0, 0, static_cast<int>(w), static_cast<int>(h), kRim);
    a.rect(wx0, wy0, wx1, wy1, kScreen);
    return a;
}

// Cells of cell_width × height pixels with the glyphs "0"–"9" (and "-", "."
// for 14 cells) in amber on black; the last two of 14 cells stay black. A
// 14-cell strip is read as one only when it is at least 11 times as wide as
// high.
Art digit_strip(std::uint32_t cells, std::uint32_t cell_width, std::uint32_t height) {
    Art a(cells * cell_width, height, pack_color(8, 8, 8));
    const char glyphs[] = "0123456789-.";
    for (std::uint32_t i = 0; i < cells && i < 12; ++i)
        draw_text(a.layer(), static_cast<std::int32_t>(i * cell_width + (cell_width - 5) / 2),
                  static_cast<std::int32_t>((height - 7) / 2), std::string_view(&glyphs[i], 1), 1, kAmberLamp);
    return a;
}

// ---------------------------------------------------------------------------
// Instruments
// ---------------------------------------------------------------------------

// Airspeed: 0 kt up, 320° per 200 kt. The shared face is generic; the
// trainer's own carries its arcs (white 40–85, green 48–129, yellow 129–163,
// red line 163).
Art airspeed_face(bool trainer) {
    Art a = dial_face();
    const float x = a.cx(), y = a.cy();
    const auto angle = [](float kt) { return kt / 200.0f * 320.0f; };
    if (trainer) {
        a.band(x, y, 37.0f, 40.0f, kWhiteArc, angle(40), angle(85));
        a.band(x, y, 34.0f, 37.0f, kGreenArc, angle(48), angle(129));
        a.band(x, y, 34.0f, 37.0f, kYellowArc, angle(129), angle(163));
        a.tick(x, y, 31.0f, 40.0f, angle(163), kRedLine, 2);
    } else {
        a.band(x, y, 35.0f, 38.0f, kGreenArc, angle(50), angle(140));
    }
    for (int kt = 0; kt <= 200; kt += 10) a.tick(x, y, kt % 20 ? 34.0f : 30.0f, 40.0f, angle(static_cast<float>(kt)), kInk);
    for (int kt : {40, 80, 120, 160}) a.label(x, y, 22.0f, angle(static_cast<float>(kt)), std::to_string(kt));
    a.text(x, y - 17.0f, trainer ? "KNOTS" : "KT", 1, kInk);
    return a;
}

// The trainer's lit companion: the markings glow warm, the face stays dark.
Art airspeed_lit(const Art& face) {
    Art a(face.bitmap.width, face.bitmap.height);
    const auto& p = face.bitmap.pixels;
    for (std::size_t i = 0; i < p.size(); i += 4)
        if (p[i + 3] == 255 && std::max({p[i], p[i + 1], p[i + 2]}) > 150) {
            a.bitmap.pixels[i] = 255;
            a.bitmap.pixels[i + 1] = 190;
            a.bitmap.pixels[i + 2] = 120;
            a.bitmap.pixels[i + 3] = 255;
        }
    return a;
}

// Altimeter: digits 0–9 clockwise from up; two hands and a hub cap.
Art altimeter_face() {
    Art a = dial_face();
    const float x = a.cx(), y = a.cy();
    for (int i = 0; i < 50; ++i) a.tick(x, y, i % 5 ? 36.0f : 32.0f, 40.0f, static_cast<float>(i) * 7.2f, kInk);
    for (int d = 0; d < 10; ++d) a.label(x, y, 26.0f, static_cast<float>(d) * 36.0f, std::to_string(d));
    a.rect(53, 39, 79, 49, pack_color(4, 4, 4));  // the barometer window
    a.text(x, y + 10.0f, "ALT", 1, kInk);
    return a;
}

Art hub_cap() {
    Art a(11, 11);
    a.disc(a.cx(), a.cy(), 5.0f, kRim);
    a.disc(a.cx(), a.cy(), 2.5f, kFace);
    return a;
}

// Vertical speed: zero up, climbs clockwise, drawn from the layout of
// demo_vvi_face.hpp, which the tools' tests hold against the panel's needle.
Art vvi_face() {
    const tools::VviFaceLayout l = tools::demo_vvi_face_layout();
    Art a = dial_face(tools::kVviFaceSidePx);
    for (const tools::VviFaceMark& m : l.marks)
        a.tick(l.centre_x_px, l.centre_y_px, m.inner_px, m.outer_px, m.bearing_deg, kInk);
    const auto write = [&](const tools::VviFaceText& t) {
        a.text(t.x_px, t.y_px - static_cast<float>(kPanelGlyphRows / 2), t.text, 1, kInk);
    };
    for (const tools::VviFaceText& f : l.figures) write(f);
    for (const tools::VviFaceText* t : {&l.up, &l.down, &l.title}) write(*t);
    return a;
}

// Turn coordinator: standard-rate marks at ±15° (the symbol turns 0.55° per
// degree of bank), the ball's tube below.
Art turn_face() {
    Art a = dial_face();
    const float x = a.cx(), y = a.cy();
    for (float ang : {-90.0f, 90.0f, -105.0f, 105.0f}) a.tick(x, y, 30.0f, 40.0f, ang, kInk, 2);
    a.rect(28, 58, 60, 66, pack_color(210, 214, 200));
    a.rect(39, 58, 40, 66, kPlacardInk);
    a.rect(48, 58, 49, 66, kPlacardInk);
    a.text(x, y - 22.0f, "TURN", 1, kInk);
    a.text(x, y + 26.0f, "2 MIN", 1, kInk);
    return a;
}

Art turn_aircraft() {
    Art a(60, 16);
    a.rect(2, 7, 58, 9, kInk);    // wings
    a.rect(27, 4, 33, 12, kInk);  // fuselage
    a.rect(29, 1, 31, 4, kInk);   // fin
    return a;
}

// The slip ball sits in the tube 18 pixels below the pivot.
Art ball() {
    Art a(8, 44);
    a.disc(4.0f, 40.0f, 3.5f, pack_color(20, 20, 20));
    return a;
}

// Attitude: a bezel with the roll scale; the card (sky, ground, pitch bars)
// turns and shifts behind a fixed aircraft symbol.
Art horizon_face() {
    Art a = dial_face();
    const float x = a.cx(), y = a.cy();
    for (float ang : {-60.0f, -30.0f, -20.0f, -10.0f, 10.0f, 20.0f, 30.0f, 60.0f})
        a.tick(x, y, 37.0f, 41.0f, ang, kInk);
    a.tick(x, y, 35.0f, 41.0f, 0.0f, kOrange, 3);
    return a;
}

// Pitch bars every 5° at the panel's 2.2 pixels per degree. The card is
// opaque to its edges, which the panel continues in its sky and ground
// colours across the rest of the dial, and as wide as the dial, so the
// horizon line reaches the bezel.
Art horizon_card() {
    Art a(72, 72, kSky);
    a.rect(0, 36, 72, 72, kGround);
    a.rect(0, 35, 72, 37, kInk);
    for (int p : {-15, -10, -5, 5, 10, 15}) {
        const int yy = 36 - static_cast<int>(2.2f * static_cast<float>(p));
        const int half = p % 10 ? 5 : 10;
        a.rect(36 - half, yy, 36 + half, yy + 1, kInk);
    }
    return a;
}

Art horizon_aircraft() {
    Art a(48, 14);
    a.rect(2, 6, 18, 8, kOrange);
    a.rect(30, 6, 46, 8, kOrange);
    a.rect(22, 5, 26, 9, kOrange);
    return a;
}

// Directional gyro: the card turns under a fixed lubber line; its figures
// stand on the card with their tops to the rim, so the heading under the
// lubber line always reads upright.
Art dg_face() {
    Art a = dial_face();
    a.tick(a.cx(), a.cy(), 33.0f, 41.0f, 0.0f, kOrange, 2);
    for (float ang : {45.0f, 135.0f, 225.0f, 315.0f}) a.tick(a.cx(), a.cy(), 35.0f, 40.0f, ang, kInk);
    a.text(a.cx(), 77.0f, "HDG", 1, kInk);
    return a;
}

Art compass_card() {
    Art a(64, 64);
    const float x = a.cx(), y = a.cy();
    a.disc(x, y, 32.0f, pack_color(24, 26, 28));
    for (int d = 0; d < 360; d += 10) a.tick(x, y, d % 30 ? 28.0f : 25.0f, 31.0f, static_cast<float>(d), kInk);
    const char* marks[] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
    for (int i = 0; i < 12; ++i)
        a.radial_label(x, y, 20.0f, static_cast<float>(30 * i), marks[i], i % 3 ? kInk : kOrange);
    return a;
}

// The small aircraft over the card's centre (the lubber line is on the face).
Art dg_aircraft() {
    Art a(20, 16);
    a.rect(2, 6, 18, 8, kOrange);
    a.rect(9, 1, 11, 14, kOrange);
    a.rect(6, 12, 14, 14, kOrange);
    return a;
}

// Tachometer: 0 rpm at −120°, 3000 at +120°, green 2100–2500, red line 2700.
Art tach_face() {
    Art a = dial_face();
    const float x = a.cx(), y = a.cy();
    const auto angle = [](float rpm) { return rpm / 3000.0f * 240.0f - 120.0f; };
    a.band(x, y, 34.0f, 38.0f, kGreenArc, angle(2100), angle(2500));
    a.tick(x, y, 30.0f, 40.0f, angle(2700), kRedLine, 2);
    for (int r = 0; r <= 3000; r += 500) {
        a.tick(x, y, r % 1000 ? 34.0f : 31.0f, 40.0f, angle(static_cast<float>(r)), kInk);
        a.label(x, y, 23.0f, angle(static_cast<float>(r)), std::to_string(r / 100));
    }
    a.text(x, y + 14.0f, "RPM", 1, kInk);
    return a;
}

// Course indicator: the card and its dots are part of the face; the
// deviation bar slides nine pixels per dot.
Art cdi_face() {
    Art a = dial_face();
    const float x = a.cx(), y = a.cy();
    for (int d = 0; d < 360; d += 30) a.tick(x, y, 33.0f, 40.0f, static_cast<float>(d), kInk);
    a.label(x, y, 27.0f, 0.0f, "N");
    for (int dot = -2; dot <= 2; ++dot)
        if (dot != 0) a.disc(x + 9.0f * static_cast<float>(dot), y, 1.6f, kInk);
    a.band(x, y, 3.0f, 4.5f, kInk);
    a.text(x, y + 18.0f, "VOR", 1, kInk);
    return a;
}

Art cdi_bar() {
    Art a(4, 52);
    a.rect(1, 0, 3, 52, kNeedle);
    return a;
}

Art cdi_glass() {
    Art a(15, 15);
    a.band(a.cx(), a.cy(), 5.5f, 7.0f, kOrange);
    return a;
}

// Twin gauge: oil temperature on the left, pressure on the right; each
// needle lies flat and rises by up to 27°.
Art twin_face() {
    Art a = dial_face();
    const float x = a.cx(), y = a.cy();
    for (float s : {-1.0f, 1.0f}) {
        for (int i = 0; i <= 4; ++i) a.tick(x, y, 31.0f, 38.0f, s * (90.0f - 8.0f * static_cast<float>(i)), kInk);
        a.band(x, y, 35.0f, 38.0f, kGreenArc, s < 0 ? -84.0f : 62.0f, s < 0 ? -62.0f : 84.0f);
    }
    a.text(x - 18.0f, y + 10.0f, "T", 1, kInk);
    a.text(x + 18.0f, y + 10.0f, "P", 1, kInk);
    a.text(x, y - 26.0f, "OIL", 1, kInk);
    return a;
}

// A needle lying along −x (left) or +x from the centre; the bitmap is
// high enough not to count as a strip.
Art flat_needle(bool right) {
    Art a(70, 18);
    if (right)
        a.rect(35, 8, 68, 10, kNeedle);
    else
        a.rect(2, 8, 35, 10, kNeedle);
    a.disc(a.cx(), a.cy(), 2.5f, kRim);
    return a;
}

// Fuel pressure for the generic needle: 0 at −120°, full at +120°.
Art fuel_press_face() {
    Art a = dial_face(60);
    const float x = a.cx(), y = a.cy();
    for (int i = 0; i <= 8; ++i) a.tick(x, y, i % 2 ? 22.0f : 19.0f, 27.0f, -120.0f + 30.0f * static_cast<float>(i), kInk);
    a.band(x, y, 23.0f, 26.0f, kGreenArc, -30.0f, 60.0f);
    a.text(x, y + 10.0f, "FUEL", 1, kInk);
    return a;
}

// ---------------------------------------------------------------------------
// Readouts, radios and displays (the texts are drawn by the panel)
// ---------------------------------------------------------------------------

Art compass_strip_bezel() { return faceplate(72, 36, 8, 8, 64, 28); }

Art clock_face() {
    Art a = dial_face(56);
    a.rect(14, 22, 42, 34, kLcd);
    a.text(a.cx(), 10.0f, "CLOCK", 1, kInk);
    return a;
}

// A titled window 26 pixels high: the panel writes its text (7 rows from
// 4 above the centre) or the hour meter's box inside the window, clear of
// the title.
Art readout(std::uint32_t w, std::string_view title, PackedColor window = kScreen) {
    Art a(w, 26, kBezel);
    a.frame(0, 0, static_cast<int>(w), 26, kRim);
    a.rect(3, 8, static_cast<int>(w) - 3, 23, window);
    a.text(a.cx(), 1.0f, title, 1, kLabel);
    return a;
}

Art audio_panel() {
    Art a = faceplate(190, 48, 8, 12, 182, 26);
    const char* keys[] = {"COM1", "COM2", "NAV1", "NAV2", "MKR"};
    for (int i = 0; i < 5; ++i) {
        const float x = 34.0f + 31.0f * static_cast<float>(i);
        a.rect(static_cast<int>(x) - 12, 31, static_cast<int>(x) + 12, 43, kKey);
        a.text(x, 34.0f, keys[i], 1, kLabel);
    }
    return a;
}

Art radio_head(std::string_view left, std::string_view right) {
    Art a = faceplate(190, 48, 10, 6, 180, 28);
    a.rect(94, 6, 96, 28, kBezel);
    a.text(50.0f, 34.0f, left, 1, kLabel);
    a.text(140.0f, 34.0f, right, 1, kLabel);
    for (float kx : {16.0f, 174.0f}) a.disc(kx, 38.0f, 6.0f, kKey);
    return a;
}

Art small_radio(std::string_view name) {
    Art a = faceplate(176, 44, 40, 8, 120, 30);
    a.text(20.0f, 16.0f, name, 1, kLabel);
    for (float kx : {140.0f, 160.0f}) a.disc(kx, 22.0f, 7.0f, kKey);
    return a;
}

// The transponder's window holds the mode word, the code and "IDNT".
Art transponder_head() {
    Art a = faceplate(176, 44, 40, 8, 146, 30);
    a.text(20.0f, 16.0f, "XPDR", 1, kLabel);
    a.disc(161.0f, 22.0f, 7.0f, kKey);
    return a;
}

// The trainer's GNS 530: a unit 355 × 193 pixels, whose screen (where the
// panel draws the unit's pages, 62 % × 60 % of the unit from a quarter of
// its width left of the centre) is 220 × 115, room for the frequencies
// column and every page; knobs and keys around it.
Art gns530_unit() {
    constexpr int kW = 355, kH = 193;
    Art a(kW, kH, kBezel);
    a.frame(0, 0, kW, kH, kRim);
    a.rect(86, 24, 311, 144, kScreen);  // the panel's screen is columns 88 … 307, rows 26 … 140
    a.text(198.0f, 9.0f, "GNS 530", 1, kLabel);
    // Volume knobs and the COM/VLOC flip keys on the left.
    for (const float ky : {44.0f, 112.0f}) {
        a.disc(30.0f, ky, 13.0f, kKey);
        a.disc(30.0f, ky, 5.0f, kRim);
    }
    a.text(30.0f, 63.0f, "COM", 1, kLabel);
    a.text(30.0f, 131.0f, "VLOC", 1, kLabel);
    a.rect(60, 36, 80, 50, kKey);
    a.rect(60, 104, 80, 118, kKey);
    // Keys under the screen.
    const char* keys[] = {"CDI", "OBS", "MSG", "FPL", "VNAV", "PROC"};
    for (int i = 0; i < 6; ++i) {
        const int x = 92 + 36 * i;
        a.rect(x, 156, x + 32, 172, kKey);
        a.text(static_cast<float>(x + 16), 161.0f, keys[i], 1, kLabel);
    }
    // Range, direct-to, menu, clear and enter keys and the big knob on the right.
    const char* side[] = {"RNG", "D->", "MENU", "CLR", "ENT"};
    for (int i = 0; i < 5; ++i) {
        const int y = 24 + 22 * i;
        a.rect(318, y, 348, y + 16, kKey);
        a.text(333.0f, static_cast<float>(y + 5), side[i], 1, kLabel);
    }
    a.disc(333.0f, 166.0f, 15.0f, kKey);
    a.disc(333.0f, 166.0f, 7.0f, kRim);
    return a;
}

// A GNS 530: the screen window where the panel draws the unit's pages.
Art gns_unit() {
    Art a(200, 110, kBezel);
    a.frame(0, 0, 200, 110, kRim);
    a.rect(50, 15, 174, 81, kScreen);
    for (int i = 0; i < 6; ++i) a.rect(8 + 28 * i, 92, 30 + 28 * i, 102, kKey);
    for (float ky : {30.0f, 60.0f}) a.disc(24.0f, ky, 8.0f, kKey);
    a.disc(187.0f, 55.0f, 9.0f, kKey);
    a.text(112.0f, 4.0f, "GNS 530", 1, kLabel);
    return a;
}

Art gns_screen() {
    Art a(140, 80, kScreen);
    a.frame(0, 0, 140, 80, kBezel);
    return a;
}

Art fms_cdu() {
    Art a(180, 150, kBezel);
    a.frame(0, 0, 180, 150, kRim);
    a.rect(14, 8, 166, 98, kScreen);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) a.rect(12 + 27 * c, 101 + 12 * r, 32 + 27 * c, 109 + 12 * r, kKey);
    return a;
}

// The trainer's attitude display: screen-dark, so it melts into the glass
// the sheet draws around it (the overlay's mode, speed and altitude texts
// sit on that glass, beyond the bitmap), with a roll scale just outside the
// ball (which the panel cuts at 0.9 × 0.45 × 96 = 38.9 pixels) that stays
// clear of the mode text above it.
Art efis_attitude_screen(std::uint32_t side) {
    Art a(side, side, kScreen);
    const float x = a.cx(), y = a.cy();
    for (float ang : {-60.0f, -45.0f, -30.0f, -20.0f, -10.0f, 10.0f, 20.0f, 30.0f, 45.0f, 60.0f})
        a.tick(x, y, 40.0f, std::abs(ang) == 30.0f || std::abs(ang) == 60.0f ? 45.0f : 43.0f, ang, kInk);
    a.tick(x, y, 40.0f, 43.0f, 0.0f, kOrange, 3);
    return a;
}

Art efis_bezel(std::uint32_t side) {
    Art a(side, side, kBezel);
    a.frame(0, 0, static_cast<int>(side), static_cast<int>(side), kRim);
    a.rect(5, 5, static_cast<int>(side) - 5, static_cast<int>(side) - 5, kScreen);
    return a;
}

// ---------------------------------------------------------------------------
// Generic instruments and statics
// ---------------------------------------------------------------------------

// Battery switch: a base plate, and a two-frame strip (off, on).
Art switch_plate() {
    Art a(32, 40, kBezel);
    a.frame(0, 0, 32, 40, kRim);
    a.text(16.0f, 31.0f, "BAT", 1, kLabel);
    return a;
}

Art switch_frames() {
    Art a(48, 24);
    for (int f = 0; f < 2; ++f) {
        const int left = 24 * f;
        a.rect(left + 8, 4, left + 16, 20, pack_color(30, 30, 32));
        const int knob = f == 0 ? 13 : 4;
        a.rect(left + 6, knob, left + 18, knob + 7, kInk);
    }
    return a;
}

// The digit strip is drawn centred on the bezel, inside its window.
Art counter_bezel(std::string_view title) {
    Art a(64, 32, kBezel);
    a.frame(0, 0, 64, 32, kRim);
    a.rect(4, 9, 60, 30, pack_color(8, 8, 8));
    a.text(32.0f, 1.0f, title, 1, kLabel);
    return a;
}

// A dark registration plate for the panel's light lettering.
Art registration_plate() {
    Art a(56, 18, kScreen);
    a.frame(0, 0, 56, 18, kRim);
    return a;
}

Art placard(std::uint32_t w, std::uint32_t h, std::string_view line1, std::string_view line2) {
    Art a(w, h, kPlacard);
    a.frame(0, 0, static_cast<int>(w), static_cast<int>(h), kPlacardInk);
    a.text(a.cx(), 6.0f, line1, 1, kPlacardInk);
    a.text(a.cx(), 17.0f, line2, 1, kPlacardInk);
    return a;
}

// A placard's night look: its lettering lit by a post light.
Art placard_lit(std::uint32_t w, std::uint32_t h, std::string_view line1, std::string_view line2) {
    Art a(w, h);
    a.text(a.cx(), 6.0f, line1, 1, pack_color(255, 214, 150));
    a.text(a.cx(), 17.0f, line2, 1, pack_color(255, 214, 150));
    return a;
}

// The fuel placard's further layers: screws at its corners (baked with it)
// and a strip that must be left out.
Art placard_screws(std::uint32_t w, std::uint32_t h) {
    Art a(w + 8, h + 8);
    for (float sx : {3.0f, static_cast<float>(w) + 5.0f})
        for (float sy : {3.0f, static_cast<float>(h) + 5.0f}) a.disc(sx, sy, 2.5f, kScrew);
    return a;
}

Art lamp(std::string_view text, PackedColor c) {
    Art a(40, 16, pack_color(30, 20, 10));
    a.frame(0, 0, 40, 16, kRim);
    a.text(20.0f, 5.0f, text, 1, c);
    return a;
}

// A sheet of glyphs, the kind of image a font lives in: never an instrument.
Art font_sheet() {
    Art a(128, 16, pack_color(0, 0, 0));
    draw_text(a.layer(), 1, 4, "ABCDEFGHIKLMNOP0123456789", 1, kInk);
    return a;
}

// ---------------------------------------------------------------------------
// The panel sheet
// ---------------------------------------------------------------------------

// The Wren's blank sheet, in the dark grey of a glass cockpit's surround
// and of the side the panel's glass cockpit asks for.
constexpr std::uint8_t kGlassSheet[3] = {34, 37, 42};

constexpr std::uint32_t kPanelWidth = 1024;
constexpr std::uint32_t kPanelHeight = 556;

struct Hole {
    float x, y, r;
};

Art panel_sheet() {
    Art a(kPanelWidth, kPanelHeight, kPanelGrey);
    a.rect(0, 0, 1024, 40, kGlare);
    a.rect(0, 40, 1024, 44, kGlareLip);
    // The radio stack: the GNS 530 across its top, the radios below.
    a.rect(506, 44, 872, 244, kStackGrey);
    a.rect(506, 244, 770, 556, kStackGrey);
    a.rect(506, 44, 508, 556, kGlareLip);
    a.rect(870, 44, 872, 244, kGlareLip);
    a.rect(770, 242, 872, 244, kGlareLip);
    a.rect(768, 244, 770, 556, kGlareLip);
    // The attitude display's glass, wider than its bitmap: the overlay's
    // texts around the ball land on it.
    a.rect(886, 49, 1008, 171, kBezel);
    a.frame(886, 49, 1008, 171, kRim);
    a.rect(890, 53, 1004, 167, kScreen);
    // Holes behind the round instruments.
    const Hole holes[] = {{70, 110, 47},  {170, 110, 47}, {270, 110, 47}, {370, 110, 47}, {70, 210, 47},
                          {170, 210, 47}, {270, 210, 47}, {370, 210, 43}, {70, 310, 38}, {160, 310, 33},
                          {460, 160, 31}};
    for (const Hole& h : holes) a.disc(h.x, h.y, h.r, kHole);
    for (float x : {20.0f, 420.0f})
        for (float y : {60.0f, 260.0f}) a.disc(x, y, 3.0f, kScrew);
    a.text(250.0f, 352.0f, "ENGINE   FUEL   ELECTRICAL", 1, kLabel);
    a.rect(20, 364, 490, 365, kLabel);
    a.text(638.0f, 530.0f, "CORVANE TRAINER", 1, kLabel);
    return a;
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

struct Output {
    fs::path root;
    std::size_t bytes = 0;

    bool write(const fs::path& rel, const Art& art) {
        return write_png(rel, corvane::tools::encode_png_rgba(art.bitmap.pixels, art.bitmap.width, art.bitmap.height));
    }

    bool write_png(const fs::path& rel, const std::vector<std::uint8_t>& png) {
        const fs::path out = root / rel;
        const auto written = corvane::write_file_atomic(
            out, std::span<const std::byte>(reinterpret_cast<const std::byte*>(png.data()), png.size()));
        if (!written) {
            std::fprintf(stderr, "%s\n", written.error().text.c_str());
            return false;
        }
        bytes += png.size();
        std::printf("Saved %s (%zu bytes)\n", out.string().c_str(), png.size());
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <demo folder>\n", argv[0]);
        return 2;
    }
    Output out{argv[1]};
    const fs::path trainer = "Aircraft/General Aviation/Cessna 172SP";
    const fs::path shared = "Resources/bitmaps/cockpit";
    const auto s = [&](std::string_view name) { return shared / (std::string(name) + ".png"); };

    const Art trainer_asi = airspeed_face(true);
    const std::vector<std::pair<fs::path, Art>> files = {
        {trainer / "cockpit_3d/-PANELS-/Panel.png", panel_sheet()},
        {trainer / "cockpit/asi_ga.png", trainer_asi},
        {trainer / "cockpit/asi_ga_lit.png", airspeed_lit(trainer_asi)},
        {trainer / "cockpit/garmin_530.png", gns530_unit()},
        {trainer / "cockpit/el_horizon.png", efis_attitude_screen(96)},
        // Round gauges.
        {s("asi_ga"), airspeed_face(false)},
        {s("asi_ga-1"), needle(34)},
        {s("alt_ga"), altimeter_face()},
        {s("alt_ga-2"), needle(22, kInk, 4)},
        {s("alt_ga-3"), needle(35, kNeedle, 6)},
        {s("alt_ga-4"), hub_cap()},
        {s("vvi_ga"), vvi_face()},
        {s("vvi_ga-1"), needle(34)},
        {s("turn_slip_ga"), turn_face()},
        {s("turn_slip_ga-1"), turn_aircraft()},
        {s("turn_slip_ga-3"), ball()},
        {s("horizon_ga"), horizon_face()},
        {s("horizon_ga-1"), horizon_card()},
        {s("horizon_ga-3"), horizon_aircraft()},
        {s("dg"), dg_face()},
        {s("dg-1"), compass_card()},
        {s("dg-2"), dg_aircraft()},
        {s("engine_rpm_ga"), tach_face()},
        {s("engine_rpm_ga-1"), needle(34)},
        {s("vor_1_obs"), cdi_face()},
        {s("vor_1_obs-2"), cdi_bar()},
        {s("vor_1_obs-3"), cdi_glass()},
        {s("engine_oilt"), twin_face()},
        {s("engine_oilt-2"), flat_needle(false)},
        {s("engine_oilt-3"), flat_needle(true)},
        // Readouts and lamps.
        {s("compass_ga"), compass_strip_bezel()},
        {s("chrono_ga"), clock_face()},
        {s("thermo_digital"), readout(48, "OAT", kLcd)},
        {s("tailnum"), registration_plate()},
        {s("hobbs"), readout(44, "HOURS")},
        {s("ann_low_volts"), lamp("LOW V", pack_color(255, 60, 40))},
        // Radios and displays.
        {s("rad_audiopanel"), audio_panel()},
        {s("navcom1_ga"), radio_head("COM 1", "NAV 1")},
        {s("navcom2_ga"), radio_head("COM 2", "NAV 2")},
        {s("rad_adf1_ga"), small_radio("ADF")},
        {s("transponder_ga"), transponder_head()},
        {s("garmin_530"), gns_unit()},
        {s("garmin_430_screen"), gns_screen()},
        {s("fms"), fms_cdu()},
        {s("el_horizon"), efis_bezel(96)},
        {s("el_horizon-1"), horizon_card()},
        {s("el_hsi_full_circle"), efis_bezel(96)},
        {s("el_hdg_disp"), readout(40, "HDG")},
        {s("el_airspeed"), readout(40, "IAS")},
        {s("el_altitude"), readout(52, "ALT")},
        // Generic instruments: counters with a 14- and a 10-glyph strip, a
        // keyed needle, a two-frame switch.
        {s("led_volts"), counter_bezel("VOLTS")},
        {s("led_volts-1"), digit_strip(14, 10, 12)},
        {s("led_fuel"), counter_bezel("FUEL GAL")},
        {s("led_fuel-1"), digit_strip(10, 10, 14)},
        {s("needle_fuel_press"), fuel_press_face()},
        {s("needle_fuel_press-1"), needle(22)},
        {s("switch_battery"), switch_plate()},
        {s("switch_battery-1"), switch_frames()},
        // Statics: a placard with baked screws, its lit companion, and a
        // strip-shaped layer that is left out.
        {s("placard_fuel"), placard(120, 32, "FUEL 53 GAL", "100LL MIN GRADE")},
        {s("placard_fuel_lit"), placard_lit(120, 32, "FUEL 53 GAL", "100LL MIN GRADE")},
        {s("placard_fuel-1"), placard_screws(120, 32)},
        {s("placard_fuel-2"), digit_strip(10, 10, 14)},
        // Never drawn: a font sheet and a failure flag.
        {s("panel_font"), font_sheet()},
        {s("gyro_fail"), lamp("FAIL", pack_color(255, 40, 40))},
    };
    for (const auto& [rel, art] : files)
        if (!out.write(rel, art)) return 1;
    const fs::path wren_sheet = "Extra Aircraft/Corvane Designs/Corvane Wren/cockpit_3d/-PANELS-/Panel.png";
    if (!out.write_png(wren_sheet, corvane::tools::encode_png_one_colour(kGlassSheet[0], kGlassSheet[1], kGlassSheet[2],
                                                                         kGlassCockpitSide, kGlassCockpitSide)))
        return 1;
    std::printf("%zu files, %zu bytes\n", files.size() + 1, out.bytes);
    return 0;
}
