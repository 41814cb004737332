/*
 * Converts navaid records to the form plugins read, either appended to a caller's vector or in a
 * new one, with both ways sharing one loop.
 */
#include "corvane/app/plugin_nav_aids.hpp"

#include <cmath>

#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

// Each kind has its own bit, so codes can be combined in a mask; a value outside the enum's names
// gives 0.
std::uint16_t plugin_nav_type(NavaidKind kind) {
    switch (kind) {
    case NavaidKind::Ndb: return 2;
    case NavaidKind::Vor: return 4;
    case NavaidKind::Localizer: return 8;
    case NavaidKind::Glideslope: return 16;
    case NavaidKind::Dme: return 1024;
    }
    return 0;
}

// Entries already in `out` stay in front. A frequency of 110.3 becomes 11030.
void to_plugin_nav_aids(std::span<const Navaid> navaids, std::vector<PluginNavAid>& out) {
    out.reserve(out.size() + navaids.size());
    for (const Navaid& n : navaids) {
        PluginNavAid p;
        p.ident = n.ident;
        p.name = n.name;
        p.nav_type = plugin_nav_type(n.kind);
        p.latitude = static_cast<float>(n.lat);
        p.longitude = static_cast<float>(n.lon);
        p.elevation_m = n.elevation_ft * kMetresPerFoot;
        // std::round rounds halves away from zero.
        p.frequency = saturating_cast<std::int32_t>(std::round(n.frequency * 100.0f));
        out.push_back(std::move(p));
    }
}

std::vector<PluginNavAid> to_plugin_nav_aids(std::span<const Navaid> navaids) {
    std::vector<PluginNavAid> out;
    to_plugin_nav_aids(navaids, out);
    return out;
}

}  // namespace corvane
