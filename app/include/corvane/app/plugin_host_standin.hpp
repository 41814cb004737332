#pragma once
// Temporary stand-ins for the plug-in host's operations, under the names the
// host will have in libs/zphm (plugin_host.hpp, plugin_discovery.hpp,
// name_lists.hpp). They keep the inputs the application hands over in one
// process-wide record behind a lock, list nothing and tick nothing. The file
// goes away when the host lands; callers keep their calls.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/zphm/plugin_nav_aid.hpp"

namespace corvane {

enum class PluginStatus : std::uint8_t { Compatible = 0, ArchMismatch = 1, Unsupported = 2 };

// One plug-in binary found and classified (never loaded).
struct PluginInfo {
    PluginStatus status = PluginStatus::Unsupported;
    std::string platform;      // the classification's platform text
    std::string display_name;  // "<folder>/<file>"
    std::filesystem::path path;
};

// An object a plug-in wants drawn, in the local frame.
struct PluginObjectInstance {
    std::string object_path;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // m
    float heading_deg = 0.0f, pitch_deg = 0.0f, roll_deg = 0.0f;
};

// The host's inputs as the application set them.
struct PluginHostState {
    std::string root;                    // ends in "/"
    std::vector<PluginNavAid> nav_aids;
    double latitude = 47.449;            // degrees
    double longitude = -122.309;         // degrees
    double elevation_m = 132.0;
};

// The process-wide record; lock `plugin_host_mutex()` around every use.
inline PluginHostState& plugin_host() {
    static PluginHostState state;
    return state;
}
inline std::mutex& plugin_host_mutex() {
    static std::mutex m;
    return m;
}

// Stores the installation root as text with a "/" appended when missing.
inline void set_plugin_root(const std::filesystem::path& root) {
    std::string text = root.string();
    if (text.empty() || text.back() != '/') text.push_back('/');
    std::lock_guard lock(plugin_host_mutex());
    plugin_host().root = std::move(text);
}

inline void set_plugin_nav_aids(std::vector<PluginNavAid> nav_aids) {
    std::lock_guard lock(plugin_host_mutex());
    plugin_host().nav_aids = std::move(nav_aids);
}

// Latitude and longitude in degrees, elevation in metres.
inline void set_plugin_position(double latitude, double longitude, double elevation_m) {
    std::lock_guard lock(plugin_host_mutex());
    PluginHostState& s = plugin_host();
    s.latitude = latitude;
    s.longitude = longitude;
    s.elevation_m = elevation_m;
}

// (dataref names, command names) of the interface's name lists: empty here.
inline std::pair<std::vector<std::string>, std::vector<std::string>> load_dataref_command_lists(
    const std::filesystem::path& /*root*/) {
    return {};
}

// The plug-in binaries under "Resources/plugins": none here.
inline std::vector<PluginInfo> list_plugins(const std::filesystem::path& /*root*/) { return {}; }

// Nothing registers a flight loop, so the store stays as it is.
inline void flight_loop_tick(float /*dt_s*/, DatarefMap& /*store*/) {}

inline std::vector<PluginObjectInstance> collect_plugin_instances() { return {}; }

}  // namespace corvane
