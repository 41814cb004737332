#pragma once
// The plug-in host's nav-aid list, built once at start-up from the navaids
// found around the start airport.
#include <span>
#include <vector>

#include "corvane/formats/navaids.hpp"
#include "corvane/zphm/plugin_nav_aid.hpp"

namespace corvane {

// Appends one PluginNavAid per navaid, in order, to `out`.
void to_plugin_nav_aids(std::span<const Navaid> navaids, std::vector<PluginNavAid>& out);
std::vector<PluginNavAid> to_plugin_nav_aids(std::span<const Navaid> navaids);

// The interface's type code of a navaid kind.
std::uint16_t plugin_nav_type(NavaidKind kind);

}  // namespace corvane
