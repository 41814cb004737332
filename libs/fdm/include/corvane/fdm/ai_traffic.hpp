#pragma once
// Scripted traffic around the airport and the TCAS advisory against it: six
// aircraft fly fixed circles at fixed heights and speeds, and aircraft given
// a taxi path drive it point after point, starting again after the last.
// Positions are in the local frame (metres, x east, y up, −z north). The
// callsigns are those of the airport's region (traffic_callsigns_near).
#include <cstddef>
#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/fdm/vec.hpp"

namespace corvane {

struct TrafficAircraft {
    Quat orientation;                // attitude in the local frame
    std::string callsign;            // "UAL412"
    std::vector<Vec3> taxi_path;     // fewer than 2 points: the aircraft flies its circle
    std::size_t next_point = 0;      // path point being driven to
    Vec3 position;                   // m
    float speed_mps = 0.0f;          // along the circle or the path
    float circle_center_x = 0.0f;    // m
    float circle_center_z = 0.0f;    // m
    float circle_radius = 1500.0f;   // m
    float altitude = 0.0f;           // the circle's local y, m
    float angle = 0.0f;              // position on the circle, rad
    std::uint8_t kind = 1;           // 1 airliner, 0 light aircraft (for the renderer)

    // Whether the aircraft drives a taxi path on the ground (not its circle).
    bool on_ground() const { return taxi_path.size() >= 2; }
};

// The callsigns of the traffic around one airport: the six circling aircraft
// in the order of the built-in circles (the fifth is the light aircraft) and
// the airliner that taxis from the first gate to the first runway.
struct TrafficCallsigns {
    std::array<std::string_view, 6> circling;
    std::string_view taxiing;
};

// The callsigns of the region of the airport `icao` at (`lat_deg`,
// `lon_deg`): the British Isles, the rest of Europe, North America or
// elsewhere. A four-letter ICAO code tells the region by its first letters
// ("EG", "EI"; "E", "L"; "K", "C", "P"); any other code (a local identifier
// such as "0B7") by the latitude and longitude.
const TrafficCallsigns& traffic_callsigns_for(std::string_view icao, double lat_deg, double lon_deg);

// The own aircraft as the advisory sees it.
struct TcasOwnAircraft {
    Vec3 position;               // local frame, m
    float height_agl_m = 0.0f;   // above the ground under it
    bool on_ground = false;
};

// The most urgent intruder: a resolution advisory (inside 1.2 nm and 500 ft)
// or a traffic advisory (inside 3 nm and 1200 ft).
struct TcasAdvisory {
    std::string callsign;
    std::string message;                  // "CLIMB! CLIMB!", "DESCEND! DESCEND!" or "TRAFFIC! TRAFFIC!"
    float distance_nm = 0.0f;             // horizontal
    float altitude_difference_ft = 0.0f;  // intruder minus own aircraft
    bool resolution = false;              // true: resolution advisory
};

struct AiTraffic {
    std::vector<TrafficAircraft> aircraft;
    bool enabled = true;  // false: nothing moves and there is no advisory

    // The six built-in circling aircraft with the North American callsigns,
    // enabled.
    AiTraffic();
    // The same circles with `callsigns`.
    explicit AiTraffic(const TrafficCallsigns& callsigns);

    // Advances every aircraft by `dt_s` seconds along its circle or path.
    // Allocates nothing.
    void update(float dt_s);

    // Puts aircraft `callsign` at the start of `path` and drives it along the
    // path at 8.5 m/s, adding the aircraft when there is none of that name.
    // A path of fewer than 2 points changes nothing.
    void set_taxi_path(std::string_view callsign, std::vector<Vec3> path);

    // The advisory for the own aircraft `own`. A resolution advisory
    // outranks any traffic advisory; within one class the nearer intruder
    // wins (on a tie the earlier in the list). The standard inhibits hold:
    // traffic on the ground is no intruder, and while the own aircraft is on
    // the ground or less than 1,000 ft above it an intruder that would call
    // for a resolution advisory gives a traffic advisory.
    std::optional<TcasAdvisory> tcas_advisory(const TcasOwnAircraft& own) const;
};

}  // namespace corvane
