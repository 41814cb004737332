#pragma once
// Scripted traffic around the airport and the TCAS advisory against it: six
// aircraft fly fixed circles at fixed heights and speeds, and aircraft given
// a taxi path drive it point after point, starting again after the last.
// Positions are in the local frame (metres, x east, y up, −z north).
#include <cstddef>
#include <cstdint>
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

    // The six built-in circling aircraft, enabled.
    AiTraffic();

    // Advances every aircraft by `dt_s` seconds along its circle or path.
    // Allocates nothing.
    void update(float dt_s);

    // Puts aircraft `callsign` at the start of `path` and drives it along the
    // path at 8.5 m/s, adding the aircraft when there is none of that name.
    // A path of fewer than 2 points changes nothing.
    void set_taxi_path(std::string_view callsign, std::vector<Vec3> path);

    // The advisory for the own aircraft at `own` (local position). A
    // resolution advisory outranks any traffic advisory; within one class the
    // nearer intruder wins (on a tie the earlier in the list).
    std::optional<TcasAdvisory> tcas_advisory(const Vec3& own) const;
};

}  // namespace corvane
