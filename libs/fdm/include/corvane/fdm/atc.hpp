#pragma once
// Local air traffic control phraseology: one fixed radio message per phase of
// a flight, kept in a short log. No timing, no separation, no speech; the
// phases may be issued in any order and any number of times.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/apt_dat.hpp"

namespace corvane {

struct AtcController {
    // Phase codes; 3 is never issued.
    static constexpr std::uint8_t kAtis = 0;
    static constexpr std::uint8_t kClearance = 1;
    static constexpr std::uint8_t kTaxiOut = 2;
    static constexpr std::uint8_t kTakeoff = 4;
    static constexpr std::uint8_t kDeparture = 5;
    static constexpr std::uint8_t kApproach = 6;
    static constexpr std::uint8_t kLanding = 7;
    static constexpr std::uint8_t kTaxiIn = 8;

    // Most lines the log keeps; older ones are dropped first.
    static constexpr std::size_t kLogCapacity = 24;

    std::string station;   // the airport's ICAO, leads every message
    std::string runway;    // designator in use
    std::string callsign;  // the user's
    std::vector<std::string> log;          // oldest first, at most kLogCapacity
    std::optional<TaxiRoute> taxi_route;   // route of the last taxi clearance
    float altimeter_inhg = 29.92f;
    float cleared_altitude_ft = 5000.0f;   // given with the IFR clearance
    std::uint16_t squawk = 4521;           // given with the IFR clearance
    std::uint8_t phase = kAtis;            // the last phase issued

    // A controller whose log holds the ATIS line.
    AtcController(std::string_view station, std::string_view runway, std::string_view callsign);

    // Phase operations: each sets `phase` and logs its message.
    //  - taxi_out / taxi_in: "via" the route's edge names, or a fixed text
    //    without a route or names; the route (present or not) is stored.
    //  - takeoff drops the stored taxi route.
    void clearance();
    void taxi_out(std::optional<TaxiRoute> route);
    void takeoff();
    void departure();
    void approach();
    void landing();
    void taxi_in(std::optional<TaxiRoute> route);

    // Appends a line, dropping the oldest beyond kLogCapacity.
    void push_message(std::string message);
};

}  // namespace corvane
