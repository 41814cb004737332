#pragma once
// Plug-in discovery: the binaries with the extension "zph" under
// "Resources/plugins", each classified from its first eight bytes:
//
//   bytes 0..3 (u32 LE)  bytes 4..7 (u32 LE)   platform text                    status
//   0xFEEDFACE           any                   "i386 32-bit (host: x86_64)"     ArchMismatch
//   0xFEEDFACF           0x01000007            "x86_64 (host: x86_64)"          ArchMismatch
//   0xFEEDFACF           0x0100000C            "aarch64 (host: x86_64)"         ArchMismatch
//   0xFEEDFACF           other                 "mach-o-64 (host: x86_64)"       ArchMismatch
//   0xBEBAFECA           any                   "macOS universal Mach-O"         Unsupported
//   0x464C457F           any                   "Linux ELF"                      Unsupported
//   "MZ" in bytes 0..1   any                   "windows-pe"                     Compatible
//   anything else                              "unknown binary"                 Unsupported
//   fewer than 8 bytes                         "truncated"                      Unsupported
//   not a readable regular file                "unreadable"                     Unsupported
//
// Nothing else of a file is read: no header count is trusted, nothing is
// mapped, loaded or run. "Compatible" names the format only; every listed
// plug-in stays `NotLoaded`.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The verdict on one binary.
enum class PluginStatus : std::uint8_t {
    Compatible = 0,    // a Windows executable image
    ArchMismatch = 1,  // a single-architecture Mach-O image
    Unsupported = 2,   // anything else, also unreadable or too short files
};

// Whether a plug-in runs. This program never loads one.
enum class PluginLoadState : std::uint8_t {
    NotLoaded = 0,
};

// One plug-in binary found.
struct PluginInfo {
    PluginStatus status = PluginStatus::Unsupported;
    std::string platform;          // the platform text of the table above (the status's detail text)
    std::string display_name;      // "<folder>/<file>", see plugin_display_name
    std::filesystem::path path;    // full path of the binary
    PluginLoadState load_state = PluginLoadState::NotLoaded;
};

// The result of classifying one binary.
struct PluginClassification {
    std::string platform;
    PluginStatus status = PluginStatus::Unsupported;
};

// The only CPU the platform texts name as the host.
inline constexpr std::string_view kPluginHostCpu = "x86_64";
// Folder levels below "Resources/plugins" that are still searched.
inline constexpr int kPluginMaxDepth = 3;

// Every plug-in binary under "<root>/Resources/plugins", classified, in path
// order. A missing folder gives an empty list.
std::vector<PluginInfo> list_plugins(const std::filesystem::path& root);

// The binaries under "<root>/Resources/plugins", sorted component by
// component (so "a/x.zph" comes before "a-b/x.zph").
std::vector<std::filesystem::path> find_plugin_binaries(const std::filesystem::path& root);

// Appends the binaries in `folder` and its sub-folders down to
// kPluginMaxDepth (the starting folder has depth `depth`), in listing order.
// Unlistable folders are skipped; linked folders are neither entered nor
// listed. Any other entry named "*.zph" (any case) is appended, even when it
// is not a regular file: classification then calls it "unreadable".
void walk_plugin_dir(const std::filesystem::path& folder, int depth, std::vector<std::filesystem::path>& out);

// Classifies the file from its first eight bytes; only regular files (or
// links to them) are opened, without blocking.
PluginClassification classify_plugin_binary(const std::filesystem::path& path);

// Classifies a binary from its bytes (only the first eight are looked at).
PluginClassification classify_plugin_bytes(std::span<const std::byte> bytes);

// The display name, platform text, status and path of one binary.
PluginInfo plugin_info_from_path(const std::filesystem::path& path);

// "<folder>/<file>" of the containing folder's name and the file name when
// the folder's name is valid UTF-8 (a file name that is not, or is missing,
// is shown as "plugin.zph"); otherwise the whole path, invalid UTF-8 shown as
// U+FFFD. Always valid UTF-8.
std::string plugin_display_name(const std::filesystem::path& path);

// "Compatible [{}]", "Arch mismatch [{}]" or "Unsupported [{}]" with the
// platform text.
std::string plugin_status_text(const PluginInfo& info);

// The Plugin Admin window's line for a plug-in:
// "<display name> — <status text> (not loaded)".
std::string plugin_admin_line(const PluginInfo& info);

}  // namespace corvane
