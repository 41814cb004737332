#pragma once
// One nav aid as the plug-in interface describes it, in its units and type
// codes. The plug-in host answers plug-ins' nav-aid queries from a list of
// these, built by the application from its navaids at start-up.
#include <cstdint>
#include <string>

namespace corvane {

struct PluginNavAid {
    std::string ident;
    std::string name;
    std::uint16_t nav_type = 0;  // NDB 2, VOR 4, localizer 8, glideslope 16, DME 1024
    float latitude = 0.0f;       // degrees
    float longitude = 0.0f;      // degrees
    float elevation_m = 0.0f;
    std::int32_t frequency = 0;  // the navaid's frequency × 100 (MHz, or kHz for an NDB)
};

}  // namespace corvane
