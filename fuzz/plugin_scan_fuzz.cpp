// Fuzz target for the plug-in scan. One input is used four ways: as the
// bytes of a plug-in binary, as a registry name list and as the aircraft's
// own name lists, as script lines of the bridge scan, and as a path split at
// "/". Besides not crashing, the classifier must only ever give one of its
// platform texts, and every name and display text must be valid UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/zphm/name_lists.hpp"
#include "corvane/zphm/plugin_discovery.hpp"
#include "corvane/zphm/plugin_host.hpp"

namespace {

bool known_platform(std::string_view text) {
    for (std::string_view known :
         {"truncated", "unreadable", "i386 32-bit (host: x86_64)", "x86_64 (host: x86_64)",
          "aarch64 (host: x86_64)", "mach-o-64 (host: x86_64)", "macOS universal Mach-O", "Linux ELF",
          "windows-pe", "unknown binary"})
        if (text == known) return true;
    return false;
}

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // As a binary.
    const PluginClassification classification = classify_plugin_bytes(as_bytes(text));
    require(known_platform(classification.platform));

    // As name lists and script lines.
    for (const std::string& name : parse_name_list(text)) require(is_valid_utf8(name) && name.starts_with("sim/"));
    DatarefMap store;
    BridgeCounts counts;
    scan_bridge_dataref_list(text, store, counts);
    scan_bridge_command_list(text, counts);
    scan_lua_declaration_text(text, store, counts);
    require(store.size() <= counts.datarefs);
    for (const DatarefEntry& entry : store.iter()) require(is_valid_utf8(entry.name) && entry.value == 0.0f);

    // As a path.
    std::filesystem::path path;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        path /= std::string(text.substr(start, slash - start));
        start = slash + 1;
    }
    PluginInfo info;
    info.platform = classification.platform;
    info.status = classification.status;
    info.display_name = plugin_display_name(path);
    require(is_valid_utf8(info.display_name));
    require(is_valid_utf8(plugin_admin_line(info)));
    require(is_valid_utf8(plugin_root_text(path)));
    return 0;
}
