#pragma once
// "Airfoil Polar & Blade-Element Inspector (NACA 2412)" apart from its
// drawing: the preview polar's count, the live marker and the legend. The
// body is `ui_airfoil_inspector` (airfoil_polar_window.cpp).
#include <cstddef>
#include <string>

namespace corvane {

// The preview polar's requested count (61 samples).
inline constexpr std::size_t kAirfoilPolarCount = 60;
// The live marker's range, degrees.
inline constexpr float kAirfoilMarkerMinDeg = -10.0f;
inline constexpr float kAirfoilMarkerMaxDeg = 17.0f;

// The angle of attack the marker and legend show: clamped to −10..17°, a
// value that is not a number shown as 0.
float airfoil_marker_aoa_deg(float aoa_deg);
// "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +4.2°" of the shown angle.
std::string airfoil_legend(float marker_aoa_deg);

}  // namespace corvane
