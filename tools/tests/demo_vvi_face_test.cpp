// The demo's vertical speed face against the panel's needle: every mark and
// figure stands where the needle points for its reading, "UP" and "DN" on
// the halves the needle sweeps climbing and descending.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_repaint.hpp"
#include "demo_vvi_face.hpp"

namespace corvane {
namespace {

using tools::VviFaceLayout;
using tools::VviFaceText;

constexpr float kDegPerRad = 180.0f / std::numbers::pi_v<float>;
constexpr float kBeyondFullScaleFpm = 1.0e6f;

// Where the panel turns the needle for a reading, in degrees clockwise from
// straight up (the needle layer is drawn pointing up; screen angles count
// from +x).
float needle_bearing_deg(float vs_fpm) {
    DatarefMap store;
    store.set("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", vs_fpm);
    return panel_readings(store).vvi_needle_deg + 90.0f;
}

// A point's bearing from the face's centre, clockwise from straight up, −180 … 180.
float bearing_deg(const VviFaceLayout& l, float x_px, float y_px) {
    return std::atan2(x_px - l.centre_x_px, l.centre_y_px - y_px) * kDegPerRad;
}

float apart_deg(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

struct Box {
    float left, top, right, bottom;
};

Box box_of(const VviFaceText& t) {
    const float half_w = static_cast<float>(kPanelCellColumns * static_cast<int>(t.text.size()) - 1) / 2.0f;
    const float half_h = static_cast<float>(kPanelGlyphRows) / 2.0f;
    return {t.x_px - half_w, t.y_px - half_h, t.x_px + half_w, t.y_px + half_h};
}

TEST(DemoVviFace, EveryMarkAndFigureStandsWhereTheNeedlePointsForIt) {
    const VviFaceLayout l = tools::demo_vvi_face_layout();
    for (const tools::VviFaceMark& m : l.marks)
        EXPECT_NEAR(m.bearing_deg, needle_bearing_deg(m.vs_fpm), 0.01f) << m.vs_fpm << " ft/min";
    for (const VviFaceText& f : l.figures) {
        EXPECT_EQ(f.text, std::to_string(std::abs(static_cast<int>(f.vs_fpm)) / 1000)) << f.vs_fpm << " ft/min";
        EXPECT_LT(apart_deg(bearing_deg(l, f.x_px, f.y_px), needle_bearing_deg(f.vs_fpm)), 0.5f) << f.vs_fpm << " ft/min";
    }
    // The readings a pilot looks for: a mark at each, a figure at each thousand.
    const auto has_mark = [&](float fpm) {
        return std::any_of(l.marks.begin(), l.marks.end(), [&](const auto& m) { return m.vs_fpm == fpm; });
    };
    const auto has_figure = [&](float fpm) {
        return std::any_of(l.figures.begin(), l.figures.end(), [&](const auto& f) { return f.vs_fpm == fpm; });
    };
    for (float fpm : {0.0f, 500.0f, -500.0f, 1000.0f, -1000.0f, 1500.0f, -1500.0f, 2000.0f, -2000.0f}) {
        EXPECT_TRUE(has_mark(fpm)) << fpm << " ft/min";
        if (std::fmod(fpm, 1000.0f) == 0.0f) {
            EXPECT_TRUE(has_figure(fpm)) << fpm << " ft/min";
        }
    }
}

TEST(DemoVviFace, UpAndDnStandOnTheHalvesTheNeedleSweeps) {
    const VviFaceLayout l = tools::demo_vvi_face_layout();
    const float zero = needle_bearing_deg(0.0f);
    const float top_of_climb = needle_bearing_deg(kBeyondFullScaleFpm);
    const float foot_of_descent = needle_bearing_deg(-kBeyondFullScaleFpm);
    ASSERT_LT(foot_of_descent, zero);
    ASSERT_LT(zero, top_of_climb);
    // Every corner of each word lies within its sweep.
    const auto within = [&](const VviFaceText& t, float from, float to) {
        const Box b = box_of(t);
        for (const auto& [x, y] : std::array<std::array<float, 2>, 4>{
                 {{b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}}}) {
            const float a = bearing_deg(l, x, y);
            if (a <= from || a >= to) return false;
        }
        return true;
    };
    EXPECT_EQ(l.up.text, "UP");
    EXPECT_EQ(l.down.text, "DN");
    EXPECT_TRUE(within(l.up, zero, top_of_climb));
    EXPECT_TRUE(within(l.down, foot_of_descent, zero));
    // The needle lies nearer the word of its own sense.
    for (float fpm : {500.0f, -500.0f, 1000.0f, -1000.0f, 2000.0f, -2000.0f}) {
        const float needle = needle_bearing_deg(fpm);
        const float to_up = apart_deg(needle, bearing_deg(l, l.up.x_px, l.up.y_px));
        const float to_down = apart_deg(needle, bearing_deg(l, l.down.x_px, l.down.y_px));
        EXPECT_EQ(to_up < to_down, fpm > 0.0f) << fpm << " ft/min";
    }
}

TEST(DemoVviFace, NoTwoTextsOverlap) {
    const VviFaceLayout l = tools::demo_vvi_face_layout();
    std::vector<VviFaceText> texts = l.figures;
    texts.insert(texts.end(), {l.up, l.down, l.title});
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Box a = box_of(texts[i]), b = box_of(texts[j]);
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << "\"" << texts[i].text << "\" and \"" << texts[j].text << "\"";
        }
}

}  // namespace
}  // namespace corvane
