// "Airfoil Polar & Blade-Element Inspector (NACA 2412)": the preview lift
// and drag polar of a cambered airfoil from −12° to 18° (a fixed formula,
// not the aircraft's airfoil files), with a marker at the aircraft's angle
// of attack, and a note on the flight model's blade-element method.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/data_series.hpp"
#include "corvane/config/display_formulas.hpp"
#include "corvane/ui/airfoil_polar_window.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// Paints a fixed-size plot into the window's draw list: axes, a lift and a drag curve, a marker
// line and a legend. The curves come from one set of preview samples and do not depend on the
// aircraft; only the marker and legend follow the angle of attack in the pass. That angle is
// limited once, and both use the result.
const ImVec2 kPolarPlotSizePt(410.0f, 175.0f);
constexpr float kPolarPlotRounding = 4.0f;
constexpr UiColor kPolarPlotFill = ui_rgb(10, 16, 26);
constexpr UiColor kPolarPlotOutline = ui_rgb(44, 76, 112);
constexpr UiColor kAxisColour = ui_rgb(38, 58, 86);
// Where Cl = 0 and α = 0 lie on the plot's scales (−1.1..1.8 and −12..18°).
constexpr float kZeroLiftShare = 1.1f / 2.9f;
// Must agree with kAlphaMinDeg and kAlphaSpanDeg below, or the axis and the marker drift apart:
// 12/30 = 0.4 puts α = 0 at 164 of the 410 pt width.
constexpr float kZeroAlphaShare = 12.0f / 30.0f;
constexpr float kAlphaMinDeg = -12.0f;
constexpr float kAlphaSpanDeg = 30.0f;
constexpr UiColor kLiftColour = ui_rgb(52, 211, 153);
constexpr float kLiftWidthPt = 2.2f;
constexpr UiColor kDragColour = ui_rgb(248, 113, 113);
constexpr float kDragWidthPt = 2.0f;
constexpr UiColor kPolarMarkerColour = ui_rgb(250, 204, 21);
constexpr float kPolarMarkerWidthPt = 1.6f;
constexpr UiColor kLegendColour = ui_rgb(220, 232, 244);
constexpr float kLegendPt = 10.5f;
constexpr float kLegendInsetPt = 8.0f;

void polyline(ImDrawList& painter, const std::vector<ScreenPoint>& points, UiColor colour, float width_pt) {
    // AddPolyline needs one contiguous ImVec2 array, so the points are converted first. Without
    // the closed flag, the last point is not joined to the first.
    std::vector<ImVec2> v;
    v.reserve(points.size());
    for (const ScreenPoint& p : points) v.emplace_back(p.x, p.y);
    painter.AddPolyline(v.data(), static_cast<int>(v.size()), colour.packed(), ImDrawFlags_None, width_pt);
}

void ui_airfoil_plot(float aoa_deg) {
    const ImVec2 min = ui_drawing_area(kPolarPlotSizePt, kPolarPlotFill, kPolarPlotOutline, kPolarPlotRounding);
    const ImVec2 max(min.x + kPolarPlotSizePt.x, min.y + kPolarPlotSizePt.y);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Screen y grows downwards, so the share is taken up from the bottom edge: 1.1/2.9 of 175 pt
    // is about 66 pt.
    const float zero_lift_y = max.y - kZeroLiftShare * kPolarPlotSizePt.y;
    painter.AddLine(ImVec2(min.x, zero_lift_y), ImVec2(max.x, zero_lift_y), kAxisColour.packed(), 1.0f);
    const float zero_alpha_x = min.x + kZeroAlphaShare * kPolarPlotSizePt.x;
    painter.AddLine(ImVec2(zero_alpha_x, min.y), ImVec2(zero_alpha_x, max.y), kAxisColour.packed(), 1.0f);

    // The draw list paints in call order: curves cover the axes, and the marker and legend come on
    // top.
    const std::vector<PolarPoint> samples = polar_preview_points(kAirfoilPolarCount);
    const PlotRect rect{min.x, min.y, max.x, max.y};
    polyline(painter, airfoil_cl_plot_points(samples, rect), kLiftColour, kLiftWidthPt);
    polyline(painter, airfoil_cd_plot_points(samples, rect), kDragColour, kDragWidthPt);

    const float shown = airfoil_marker_aoa_deg(aoa_deg);
    // A shown angle of 3° gives (3 + 12) / 30 = 0.5, which is 205 pt from the left edge. The clamp
    // keeps the line inside the plot.
    const float marker_x = min.x + std::clamp((shown - kAlphaMinDeg) / kAlphaSpanDeg, 0.0f, 1.0f) * kPolarPlotSizePt.x;
    painter.AddLine(ImVec2(marker_x, min.y), ImVec2(marker_x, max.y), kPolarMarkerColour.packed(), kPolarMarkerWidthPt);
    ui_paint_text(painter, ImVec2(min.x + kLegendInsetPt, min.y + kLegendInsetPt), airfoil_legend(shown), kLegendPt,
                  kLegendColour, UiFace::Mono);
}

}  // namespace

float airfoil_marker_aoa_deg(float aoa_deg) {
    // NaN is tested first because std::clamp would hand it back unchanged, and it would reach the
    // marker position and the legend.
    return std::isnan(aoa_deg) ? 0.0f : std::clamp(aoa_deg, kAirfoilMarkerMinDeg, kAirfoilMarkerMaxDeg);
}

std::string airfoil_legend(float marker_aoa_deg) {
    // The plus flag prints a sign for positive angles too, so 3.04 reads "+3.0°".
    return fmt::format("Cl(α) Green  |  6×Cd(α) Red  |  Live α = {:+.1f}°", marker_aoa_deg);
}

void ui_airfoil_inspector(App&, UiPass& pass) {
    ui_airfoil_plot(pass.flight.aoa_deg);
    ui_text("Real-time 6-DOF Blade-Element Theory (10 wing stations × 2 wings, NACA 2412.afl)", UiTextStyle::Small);
}

}  // namespace corvane
