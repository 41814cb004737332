/*
 * Finds plug-in binaries under the root's plug-in folder and describes them without loading them.
 * The walk gathers paths, which are sorted; each file's first eight bytes then decide its platform
 * text and status, and the result is stored with a display name in a PluginInfo. The text
 * functions at the end only format that record. A file that cannot be read or recognised stays in
 * the list as Unsupported, so one bad file does not hide the others.
 */
#include "corvane/zphm/plugin_discovery.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "corvane/formats/binary.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// Bytes the classifier looks at.
constexpr std::size_t kClassifyBytes = 8;

// First words of the formats told apart, read little-endian.
constexpr std::uint32_t kMachO32Magic = 0xFEEDFACEu;
constexpr std::uint32_t kMachO64Magic = 0xFEEDFACFu;
constexpr std::uint32_t kUniversalMagic = 0xBEBAFECAu;  // the bytes CA FE BA BE
constexpr std::uint32_t kElfMagic = 0x464C457Fu;        // the bytes 7F "ELF"
constexpr std::uint32_t kMzLow16 = 0x5A4Du;             // the bytes "MZ"

// Mach-O CPU types of the second word.
constexpr std::uint32_t kCpuX86_64 = 0x01000007u;
constexpr std::uint32_t kCpuArm64 = 0x0100000Cu;

constexpr std::string_view kPluginsFolder = "Resources/plugins";
constexpr std::string_view kPluginExtension = ".zph";
constexpr std::string_view kFallbackFileName = "plugin.zph";

// Ignores ASCII case, so "nav.ZPH" matches. A file named just ".zph" does not, since
// std::filesystem treats a leading dot as part of the stem.
bool has_plugin_extension(const fs::path& path) {
    const std::string extension = path.extension().native();
    return extension.size() == kPluginExtension.size() && iequals_ascii(extension, kPluginExtension);
}

// A symbolic link whose target is a folder.
bool is_linked_folder(const DirEntry& entry) {
    // Ordinary entries return before the extra file system query. A dangling link makes
    // is_directory report false, so with the right extension it is still listed as a file.
    if (!entry.is_symlink) return false;
    std::error_code ec;
    return fs::is_directory(entry.path, ec);
}

// The status is ArchMismatch whatever `cpu` says, even if it equals the host's CPU; the argument
// only changes the text.
PluginClassification host_text(std::string_view cpu) {
    return {fmt::format("{} (host: {})", cpu, kPluginHostCpu), PluginStatus::ArchMismatch};
}

}  // namespace

PluginClassification classify_plugin_bytes(std::span<const std::byte> bytes) {
    ByteCursor cursor(bytes);
    const std::optional<std::uint32_t> magic = cursor.u32();
    // Both words are read before either is judged, so a file of 4 to 7 bytes is "truncated" even
    // if it starts with a known magic.
    const std::optional<std::uint32_t> second = cursor.u32();
    if (!magic || !second) return {"truncated", PluginStatus::Unsupported};

    switch (*magic) {
    case kMachO32Magic:
        return host_text("i386 32-bit");
    case kMachO64Magic:
        // The second word only picks the label; an unlisted CPU type falls back to "mach-o-64".
        return host_text(*second == kCpuX86_64 ? "x86_64" : *second == kCpuArm64 ? "aarch64" : "mach-o-64");
    case kUniversalMagic:
        return {"macOS universal Mach-O", PluginStatus::Unsupported};
    case kElfMagic:
        return {"Linux ELF", PluginStatus::Unsupported};
    default:
        break;
    }
    // Only the first two bytes identify this format, so the upper half is masked off: the bytes 4D
    // 5A 90 00 read as 0x00905A4D, and the low 16 bits are 0x5A4D. The CPU type inside the file is
    // not examined.
    if ((*magic & 0xFFFFu) == kMzLow16) return {"windows-pe", PluginStatus::Compatible};
    return {"unknown binary", PluginStatus::Unsupported};
}

PluginClassification classify_plugin_binary(const fs::path& path) {
    const Result<std::string> head = read_file_head(path, kClassifyBytes);
    // Kept apart from "truncated", which means the read worked but gave fewer than eight bytes.
    if (!head) return {"unreadable", PluginStatus::Unsupported};
    return classify_plugin_bytes(as_bytes(*head));
}

// Uses the last folder plus the file name: "Resources/plugins/radio/win.zph" becomes
// "radio/win.zph". If only the file name is invalid UTF-8, the result is "radio/plugin.zph";
// without a usable folder name, the whole path is shown, decoded lossily.
std::string plugin_display_name(const fs::path& path) {
    const std::string folder = path.has_parent_path() ? path.parent_path().filename().native() : std::string();
    if (!folder.empty() && is_valid_utf8(folder)) {
        const std::string file = path.filename().native();
        const bool file_ok = !file.empty() && is_valid_utf8(file);
        return fmt::format("{}/{}", folder, file_ok ? std::string_view(file) : kFallbackFileName);
    }
    return utf8_lossy(path.native());
}

PluginInfo plugin_info_from_path(const fs::path& path) {
    PluginClassification classification = classify_plugin_binary(path);
    PluginInfo info;
    info.status = classification.status;
    info.platform = std::move(classification.platform);
    info.display_name = plugin_display_name(path);
    info.path = path;
    return info;
}

// Appends to `out` without clearing it. The start folder has depth 0, and folders at depth
// kPluginMaxDepth are still read, but their subfolders are not.
void walk_plugin_dir(const fs::path& folder, int depth, std::vector<fs::path>& out) {
    if (depth > kPluginMaxDepth) return;
    for (const DirEntry& entry : list_dir_sorted(folder)) {
        // Folders are handled before the extension test, so a folder named "radio.zph" is entered,
        // not listed as a binary.
        if (entry.is_dir) {
            walk_plugin_dir(entry.path, depth + 1, out);
            continue;
        }
        // A linked folder could lead back up the tree or fan out over the
        // disk: it is not followed, and it is no binary either.
        if (has_plugin_extension(entry.path) && !is_linked_folder(entry)) out.push_back(entry.path);
    }
}

// Sorting by component puts "a/x.zph" before "a-b/x.zph", whereas plain text order would reverse
// them because "-" sorts before "/".
std::vector<fs::path> find_plugin_binaries(const fs::path& root) {
    std::vector<fs::path> paths;
    walk_plugin_dir(root / kPluginsFolder, 0, paths);
    // fs::path compares component by component.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<PluginInfo> list_plugins(const fs::path& root) {
    std::vector<PluginInfo> out;
    for (const fs::path& path : find_plugin_binaries(root)) out.push_back(plugin_info_from_path(path));
    return out;
}

std::string plugin_status_text(const PluginInfo& info) {
    switch (info.status) {
    case PluginStatus::Compatible:
        return fmt::format("Compatible [{}]", info.platform);
    case PluginStatus::ArchMismatch:
        return fmt::format("Arch mismatch [{}]", info.platform);
    case PluginStatus::Unsupported:
        // Leaves the switch for the shared return below, which also covers a status value outside
        // the enumerators.
        break;
    }
    return fmt::format("Unsupported [{}]", info.platform);
}

// The "(not loaded)" ending is fixed text for every status, as in "radio/win.zph — Compatible
// [windows-pe] (not loaded)".
std::string plugin_admin_line(const PluginInfo& info) {
    return fmt::format("{} — {} (not loaded)", info.display_name, plugin_status_text(info));
}

}  // namespace corvane
