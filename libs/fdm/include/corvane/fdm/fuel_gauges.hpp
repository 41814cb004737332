#pragma once
// The fuel an aircraft carries as every display reads it: the model's total
// (`FlightModel::fuel_kg`) is the fuel aboard, and each tank shows its share
// of it. A new model's tanks start fuller than its total until the first
// burn brings them to it; the gauges, the weight and balance rows and the
// posed aircraft of the captures all apply the same rule, so a tank row, a
// gauge and the total never disagree.
//  - Tanks are brought to the total by one factor, clamp(total / tank sum,
//    0, 2), each then capped at its capacity, when the tanks hold more than
//    0.1 kg and differ from the total by more than 1 kg.
//  - Gauges read kilograms and the US gallons of the aircraft's fuel.
//  - The engines draw only on the tanks the selector opens: with those dry
//    (or the selector off) they cannot run, whatever the other tanks hold.
//  - Fuel pressure: the engine-driven pump's while the engine runs, else the
//    electric pump's while it is on and powered; none while the tanks the
//    selector opens are dry.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/acf.hpp"

namespace corvane {

// Kilograms in one US gallon of the aircraft's fuel: aviation gasoline for
// piston and electric aircraft, jet fuel for the others.
float fuel_kg_per_gal(EngineKind kind);

// The fuel the tanks hold together (kg).
float tanks_fuel_kg(std::span<const FuelTank> tanks);

// The factor that brings `tanks` to the total `fuel_kg` (each tank then
// capped at its capacity); none when they already agree within 1 kg or hold
// nothing.
std::optional<float> tank_rescale(std::span<const FuelTank> tanks, float fuel_kg);

// A tank's fuel brought to the total by tank_rescale's `scale` (kg): capped
// at its capacity.
inline float rescaled_tank_kg(const FuelTank& tank, float scale) {
    return std::min(tank.fuel_kg * scale, tank.capacity_kg);
}

// True when the tanks the selector opens (selector_opens_tank) hold more
// than 0.01 kg, each as tank_rescale shows it: fuel the engines can run on
// and a pump can draw. An aircraft without tanks draws on the total while
// the selector is not off.
bool fuel_reaches_engines(std::span<const FuelTank> tanks, float fuel_kg, std::uint8_t tank_selector);

// Applies tank_rescale's factor to `tanks`. Returns the tanks' sum after it
// (kg), which the caller makes the total where the tanks are what it shows.
float bring_tanks_to_fuel(std::span<FuelTank> tanks, float fuel_kg);

// Fills `tanks` with `fuel_kg` held to 0 … their total capacity, each
// tank its share by capacity (a fuel that is not a number empties them).
// Returns the fuel they then hold together (kg, the held value, which the
// tanks' sum meets within rounding), which the caller makes the total.
float fill_tanks(std::span<FuelTank> tanks, float fuel_kg);

// The fuel pressure an engine's gauge reads (psi), from the tanks, the fuel
// aboard (kg) and the tank selector (as fuel_reaches_engines weighs them),
// whether the engine runs and whether the electric pump is on with the bus
// powered.
float engine_fuel_pressure_psi(std::span<const FuelTank> tanks, float fuel_kg, std::uint8_t tank_selector,
                               bool engine_running, bool electric_pump_powered);

// The fuel gauges' datarefs, in their fixed order, through a dataref writer
// (dataref_slots.hpp): each tank's fuel as tank_rescale shows it (kg and
// gallons), the total (kg and gallons), then the fuel pressure of engines
// 0 … min(max(engine_count, 1), 8) − 1 as `pressure_psi(i)` gives it.
template <typename Writer, typename PressureFn>
void publish_fuel_gauges(Writer& s, std::span<const FuelTank> tanks, float fuel_kg, EngineKind kind,
                         std::size_t engine_count, PressureFn&& pressure_psi) {
    const float kg_per_gal = fuel_kg_per_gal(kind);
    const std::optional<float> rescale = tank_rescale(tanks, fuel_kg);
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        const FuelTank& t = tanks[i];
        const float tank_kg = rescale ? rescaled_tank_kg(t, *rescale) : t.fuel_kg;
        s.set_indexed("sim/cockpit2/fuel/fuel_quantity", i, tank_kg);
        s.set_indexed("corvane/fuel/tank_quantity_gal", i, tank_kg / kg_per_gal);
    }
    s.set("sim/flightmodel/weight/m_fuel_total", fuel_kg);
    s.set("corvane/fuel/total_quantity_gal", fuel_kg / kg_per_gal);
    const std::size_t gauges = std::min<std::size_t>(std::max<std::size_t>(engine_count, 1), 8);
    for (std::size_t i = 0; i < gauges; ++i)
        s.set_indexed("sim/cockpit2/engine/indicators/fuel_pressure_psi", i, pressure_psi(i));
}

}  // namespace corvane
