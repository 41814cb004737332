#include "demo_vvi_face.hpp"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace corvane::tools {

namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// The scale: zero straight up, 165° clockwise per 2000 ft/min of climb and
// as far anticlockwise for a descent, as far as ±2000.
constexpr int kFullScaleFpm = 2000;
constexpr float kFullScaleDeg = 165.0f;
constexpr int kMarkStepFpm = 500;
constexpr int kFigureStepFpm = 1000;

constexpr float kRimPx = 40.0f;         // marks run inwards from here
constexpr float kShortMarkInnerPx = 35.0f;
constexpr float kLongMarkInnerPx = 31.0f;  // at each figure
constexpr float kFigureRadiusPx = 23.0f;
// Each word stands inside the figures, on the bearing of 600 ft/min of
// its own sense, so a needle showing a gentle climb or descent lies over it.
constexpr float kWordRadiusPx = 14.0f;
constexpr float kWordFpm = 600.0f;
// The title sits below the pivot, above the two full-scale figures.
constexpr float kTitleBelowCentrePx = 12.0f;

float bearing_deg(float vs_fpm) { return kFullScaleDeg * vs_fpm / static_cast<float>(kFullScaleFpm); }

VviFaceText at_bearing(const VviFaceLayout& l, std::string text, float radius_px, float bearing, float vs_fpm = 0.0f) {
    return {std::move(text), l.centre_x_px + radius_px * std::sin(bearing * kDeg),
            l.centre_y_px - radius_px * std::cos(bearing * kDeg), vs_fpm};
}

}  // namespace

VviFaceLayout demo_vvi_face_layout() {
    VviFaceLayout l;
    l.centre_x_px = static_cast<float>(kVviFaceSidePx) / 2.0f;
    l.centre_y_px = static_cast<float>(kVviFaceSidePx) / 2.0f;
    for (int fpm = -kFullScaleFpm; fpm <= kFullScaleFpm; fpm += kMarkStepFpm) {
        const auto vs_fpm = static_cast<float>(fpm);
        const bool figure = fpm % kFigureStepFpm == 0;
        l.marks.push_back({vs_fpm, bearing_deg(vs_fpm), figure ? kLongMarkInnerPx : kShortMarkInnerPx, kRimPx});
        if (figure)
            l.figures.push_back(
                at_bearing(l, std::to_string(std::abs(fpm) / kFigureStepFpm), kFigureRadiusPx, bearing_deg(vs_fpm), vs_fpm));
    }
    l.up = at_bearing(l, "UP", kWordRadiusPx, bearing_deg(kWordFpm));
    l.down = at_bearing(l, "DN", kWordRadiusPx, bearing_deg(-kWordFpm));
    l.title = {"VS", l.centre_x_px, l.centre_y_px + kTitleBelowCentrePx};
    return l;
}

}  // namespace corvane::tools
