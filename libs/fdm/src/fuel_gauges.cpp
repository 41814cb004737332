// The fuel aboard as the displays read it (fuel_gauges.hpp).
#include "corvane/fdm/fuel_gauges.hpp"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Fuel densities: 6.0 lb and 6.7 lb per US gallon.
constexpr float kAvgasKgPerGal = 2.7216f;
constexpr float kJetFuelKgPerGal = 3.0391f;

// Tanks holding no more than this are left as they are; tanks within this
// of the total agree with it (kg).
constexpr float kEmptyTanksKg = 0.1f;
constexpr float kTanksAgreeWithinKg = 1.0f;
constexpr float kMaxTankScale = 2.0f;

// Fuel pressures the pumps give, psi (the trainer's gauge reads 0 .. 8).
constexpr float kEnginePumpPsi = 5.5f;
constexpr float kElectricPumpPsi = 4.0f;

// The tanks the selector opens count as dry at or below this (kg): the
// engines stop and the pumps draw nothing.
constexpr float kDryTanksKg = 0.01f;

}  // namespace

float fuel_kg_per_gal(EngineKind kind) {
    return kind == EngineKind::Piston || kind == EngineKind::Electric ? kAvgasKgPerGal : kJetFuelKgPerGal;
}

float tanks_fuel_kg(std::span<const FuelTank> tanks) {
    float sum = 0.0f;
    for (const FuelTank& t : tanks) sum += t.fuel_kg;
    return sum;
}

std::optional<float> tank_rescale(std::span<const FuelTank> tanks, float fuel_kg) {
    const float sum = tanks_fuel_kg(tanks);
    if (sum > kEmptyTanksKg && std::fabs(sum - fuel_kg) > kTanksAgreeWithinKg)
        return std::clamp(fuel_kg / sum, 0.0f, kMaxTankScale);
    return std::nullopt;
}

namespace {

// The fuel the selector opens to the engines (kg), each tank as
// tank_rescale shows it; without tanks the total unless the selector is off.
float selected_fuel_kg(std::span<const FuelTank> tanks, float fuel_kg, std::uint8_t tank_selector) {
    if (tanks.empty()) return tank_selector != 0 ? fuel_kg : 0.0f;
    const std::optional<float> rescale = tank_rescale(tanks, fuel_kg);
    float open_kg = 0.0f;
    for (const FuelTank& t : tanks) {
        if (selector_opens_tank(t, tank_selector)) open_kg += rescale ? rescaled_tank_kg(t, *rescale) : t.fuel_kg;
    }
    return open_kg;
}

}  // namespace

bool fuel_reaches_engines(std::span<const FuelTank> tanks, float fuel_kg, std::uint8_t tank_selector) {
    return selected_fuel_kg(tanks, fuel_kg, tank_selector) > kDryTanksKg;
}

float bring_tanks_to_fuel(std::span<FuelTank> tanks, float fuel_kg) {
    if (const std::optional<float> scale = tank_rescale(tanks, fuel_kg))
        for (FuelTank& t : tanks) t.fuel_kg = rescaled_tank_kg(t, *scale);
    return tanks_fuel_kg(tanks);
}

float fill_tanks(std::span<FuelTank> tanks, float fuel_kg) {
    float capacity = 0.0f;
    for (const FuelTank& t : tanks) capacity += std::max(t.capacity_kg, 0.0f);
    const float fuel = std::isfinite(fuel_kg) ? std::clamp(fuel_kg, 0.0f, capacity) : 0.0f;
    const float share = capacity > 0.0f ? fuel / capacity : 0.0f;
    for (FuelTank& t : tanks) t.fuel_kg = std::max(t.capacity_kg, 0.0f) * share;
    return capacity > 0.0f ? fuel : 0.0f;
}

float engine_fuel_pressure_psi(std::span<const FuelTank> tanks, float fuel_kg, std::uint8_t tank_selector,
                               bool engine_running, bool electric_pump_powered) {
    if (!fuel_reaches_engines(tanks, fuel_kg, tank_selector)) return 0.0f;
    if (engine_running) return kEnginePumpPsi;
    return electric_pump_powered ? kElectricPumpPsi : 0.0f;
}

}  // namespace corvane
