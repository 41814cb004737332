/*
 * Turns the stages of a flight into lines of air traffic control text and keeps them in a bounded
 * log. Each stage method sets the phase and then pushes its message through push_message; none
 * looks at the phase before it, so the order of the calls is the caller's. The two taxi methods
 * also store the route they announce, and takeoff drops it.
 */
#include "corvane/fdm/atc.hpp"

#include <utility>

#include <fmt/format.h>

namespace corvane {

namespace {

// Edge names of the route joined with ", ", or `fallback`.
std::string via_text(const std::optional<TaxiRoute>& route, std::string_view fallback) {
    // A route without names counts as no route, so a message never ends in an empty "via".
    if (!route || route->names.empty()) return std::string(fallback);
    std::string out;
    for (const std::string& n : route->names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace

AtcController::AtcController(std::string_view station_, std::string_view runway_, std::string_view callsign_)
    : station(station_), runway(runway_), callsign(callsign_) {
    // The ATIS line always announces the standard setting.
    push_message(fmt::format("{} ATIS: Runway {} in use, Altimeter 29.92.", station, runway));
}

void AtcController::clearance() {
    phase = kClearance;
    // The squawk is padded with zeros to four digits, so 363 reads 0363.
    push_message(fmt::format(
        "{} Delivery: {}, cleared IFR as filed, climb and maintain {:.0f} ft, squawk {:04}, expect Runway {}.", station,
        callsign, cleared_altitude_ft, squawk, runway));
}

void AtcController::taxi_out(std::optional<TaxiRoute> route) {
    phase = kTaxiOut;
    push_message(fmt::format("{} Ground: {}, taxi to Runway {} via {}, altimeter {:.2f}.", station, callsign, runway,
                             via_text(route, "Alpha, Bravo"), altimeter_inhg));
    // The message above still reads the route, so it is moved from only here.
    taxi_route = std::move(route);
}

void AtcController::takeoff() {
    phase = kTakeoff;
    push_message(fmt::format("{} Tower: {}, wind calm, Runway {} cleared for takeoff.", station, callsign, runway));
    taxi_route.reset();
}

void AtcController::departure() {
    phase = kDeparture;
    push_message(fmt::format("{} Departure: {}, radar contact, climb and maintain FL180.", station, callsign));
}

void AtcController::approach() {
    phase = kApproach;
    push_message(fmt::format("{} Approach: {}, descend and maintain 3000 ft, vectors ILS Runway {} approach.", station,
                             callsign, runway));
}

void AtcController::landing() {
    phase = kLanding;
    push_message(fmt::format("{} Tower: {}, Runway {} cleared to land, altimeter {:.2f}.", station, callsign, runway,
                             altimeter_inhg));
}

void AtcController::taxi_in(std::optional<TaxiRoute> route) {
    phase = kTaxiIn;
    push_message(
        fmt::format("{} Ground: {}, taxi to the gate via {}.", station, callsign, via_text(route, "Bravo, Ramp")));
    taxi_route = std::move(route);
}

void AtcController::push_message(std::string message) {
    log.push_back(std::move(message));
    // One line enters per call, so dropping the oldest one is enough to hold the limit.
    if (log.size() > kLogCapacity) log.erase(log.begin());
}

}  // namespace corvane
