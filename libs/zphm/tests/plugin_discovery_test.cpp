// Plug-in discovery: classification of binaries from their first bytes, the
// walk of "Resources/plugins", display names and the demo's sample plug-in.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "corvane/formats/text.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/zphm/plugin_discovery.hpp"
#include "plugin_stubs.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using tools::Bytes;

// The result owns a copy of the bytes, so a temporary stub can be passed in. Its length is carried
// along, which keeps zero bytes inside a binary.
std::string text_of(const Bytes& bytes) { return std::string(as_text(bytes)); }

// Takes the bytes by value, so the caller's stub stays unchanged, and at() throws if the patch
// would run past the end. Four bytes of 0xFF read as 0xFFFFFFFF in either byte order, which gives
// header fields their largest value.
Bytes patched(Bytes bytes, std::size_t offset, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes.at(offset + i) = std::byte{0xFF};
    return bytes;
}

// Copies the viewed text into owned bytes. Text with zero bytes needs a string_view with an
// explicit length, as in the "MZ" row: built from a plain literal, the view would stop at the
// first zero and hold 2 bytes instead of 8.
Bytes from_text(std::string_view text) {
    const auto bytes = as_bytes(text);
    return Bytes(bytes.begin(), bytes.end());
}

// The rows fix the boundaries: 7 bytes are "truncated" even with a PE start, while "MZ" and 6 zero
// bytes already count as a PE image. Oversized header fields leave the result as it was, so they
// must not be followed out of bounds. An x86_64 Mach-O is still an arch mismatch although the host
// text names the same CPU.
TEST(PluginDiscovery, Classification) {
    using tools::macho64_stub;
    // Kept in a variable because the "7 bytes" row needs two iterators into the same object; two
    // separate calls would give iterators into different temporaries.
    const Bytes pe = tools::pe_x86_64_stub();
    const struct {
        const char* what;
        Bytes bytes;
        std::string platform;
        PluginStatus status;
    } cases[] = {
        {"empty", {}, "truncated", PluginStatus::Unsupported},
        {"7 bytes", Bytes(pe.begin(), pe.begin() + 7), "truncated", PluginStatus::Unsupported},
        {"MZ and 6 bytes", from_text(std::string_view("MZ\0\0\0\0\0\0", 8)), "windows-pe", PluginStatus::Compatible},
        {"PE image", pe, "windows-pe", PluginStatus::Compatible},
        {"PE, e_lfanew 0xFFFFFFFF", patched(pe, tools::kPeLfanewOffset, 4), "windows-pe", PluginStatus::Compatible},
        {"ELF", tools::elf64_x86_64_stub(), "Linux ELF", PluginStatus::Unsupported},
        {"ELF, e_shnum 0xFFFF", patched(tools::elf64_x86_64_stub(), tools::kElf64ShnumOffset, 2), "Linux ELF",
         PluginStatus::Unsupported},
        {"Mach-O 64 x86_64", macho64_stub(tools::kMachCpuX86_64), "x86_64 (host: x86_64)", PluginStatus::ArchMismatch},
        {"Mach-O 64 arm64", macho64_stub(tools::kMachCpuArm64), "aarch64 (host: x86_64)", PluginStatus::ArchMismatch},
        {"Mach-O 64 PowerPC 64", macho64_stub(0x01000012u), "mach-o-64 (host: x86_64)", PluginStatus::ArchMismatch},
        {"Mach-O 64 CPU 0", macho64_stub(0u), "mach-o-64 (host: x86_64)", PluginStatus::ArchMismatch},
        {"Mach-O 32", tools::macho32_i386_stub(), "i386 32-bit (host: x86_64)", PluginStatus::ArchMismatch},
        {"universal", tools::universal_empty_stub(), "macOS universal Mach-O", PluginStatus::Unsupported},
        {"universal, nfat_arch 0xFFFFFFFF", patched(tools::universal_empty_stub(), tools::kUniversalNfatArchOffset, 4),
         "macOS universal Mach-O", PluginStatus::Unsupported},
        {"big-endian Mach-O", from_text(std::string_view("\xFE\xED\xFA\xCF\x01\x00\x00\x07", 8)), "unknown binary", PluginStatus::Unsupported},
        {"script", from_text("#!/bin/sh\necho hi\n"), "unknown binary", PluginStatus::Unsupported},
    };
    for (const auto& c : cases) {
        const PluginClassification got = classify_plugin_bytes(c.bytes);
        EXPECT_EQ(got.platform, c.platform) << c.what;
        EXPECT_EQ(got.status, c.status) << c.what;
    }
}

TEST(PluginDiscovery, WalkFindsBinariesByExtensionAndDepthInPathOrder) {
    test::ScratchDir root;
    const fs::path plugins = root / "Resources/plugins";
    const std::string pe = text_of(tools::pe_x86_64_stub());
    // Of these 13 files 8 are expected. Three folders below plugins are still searched and a
    // fourth is not, so deep4.zph is missed. "A/.zph" drops out because a leading dot starts a
    // file name, not an extension. "A/x.zph" is a folder here and is walked like other folders.
    // "A" and "a" must be different folders, which takes a case-sensitive file system.
    for (const char* rel : {"A/win/upper.ZPH", "A/x.zph/inner.zph", "a-b/x.zph", "a/x.zph", "z1/aaa/p.zph",
                            "a1/zzz/p.zph", "d1/d2/d3/deep3.zph", "d1/d2/d3/d4/deep4.zph", "A/x.zph.bak", "A/x.zp",
                            "A/.zph", "A/x.zphx", "top.zph"})
        root.write(fs::path("Resources/plugins") / rel, pe);

    std::vector<std::string> found;
    // lexically_relative works on the path text alone and never asks the file system, so the
    // comparison shows the paths just as the walk returned them.
    for (const fs::path& p : find_plugin_binaries(root.path)) found.push_back(p.lexically_relative(plugins).string());
    // Component order: "a/x.zph" before "a-b/x.zph" although "-" sorts
    // before "/"; "a1/zzz" before "z1/aaa" whatever their display names.
    const std::vector<std::string> expected = {"A/win/upper.ZPH",   "A/x.zph/inner.zph", "a/x.zph", "a-b/x.zph",
                                               "a1/zzz/p.zph",      "d1/d2/d3/deep3.zph", "top.zph",
                                               "z1/aaa/p.zph"};
    EXPECT_EQ(found, expected);

    const std::vector<PluginInfo> listed = list_plugins(root.path);
    // Stops the test on a wrong size, since the fixed indices below would otherwise reach past the
    // end.
    ASSERT_EQ(listed.size(), expected.size());
    // A display name is the parent folder and the file name. Entry 4 is "a1/zzz/p.zph" and entry 7
    // is "z1/aaa/p.zph", so sorting by display name would swap these two.
    EXPECT_EQ(listed[4].display_name, "zzz/p.zph");
    EXPECT_EQ(listed[7].display_name, "aaa/p.zph");
    EXPECT_EQ(listed[6].display_name, "plugins/top.zph");
    for (const PluginInfo& info : listed) {
        EXPECT_EQ(info.status, PluginStatus::Compatible) << info.display_name;
        EXPECT_EQ(info.load_state, PluginLoadState::NotLoaded);
    }

    EXPECT_TRUE(list_plugins(root / "elsewhere").empty());  // no Resources/plugins
}

TEST(PluginDiscovery, LinksPipesAndOddNamesNeverBlockOrRepeat) {
    test::ScratchDir root;
    const fs::path plugins = root.mkdir("Resources/plugins");
    const fs::path real = root.write("Resources/plugins/real/x.zph", text_of(tools::pe_x86_64_stub()));
    fs::create_directory_symlink(plugins, plugins / "real" / "loop");           // back up the tree
    // This link is absent from the expected lines: it is neither walked as a folder nor listed as
    // a binary, despite its extension.
    fs::create_directory_symlink(plugins / "real", plugins / "linked.zph");     // a folder link named like a binary
    fs::create_symlink(real, plugins / "file_link.zph");                        // a link to a binary is read
    fs::create_symlink(plugins / "missing.zph", plugins / "dangling.zph");
    // A link to itself can never be resolved, so opening it fails. Like the dangling link and the
    // pipe, it is still listed, as "unreadable", instead of being dropped.
    fs::create_symlink(plugins / "self.zph", plugins / "self.zph");
    ASSERT_EQ(::mkfifo((plugins / "pipe.zph").c_str(), 0600), 0);

    std::vector<std::string> lines;
    for (const PluginInfo& info : list_plugins(root.path)) lines.push_back(info.display_name + " " + info.platform);
    // x.zph shows up once by its real path, although "loop" and "linked.zph" lead to it too. The
    // file link is an entry of its own, under the link's name.
    const std::vector<std::string> expected = {
        "plugins/dangling.zph unreadable", "plugins/file_link.zph windows-pe", "plugins/pipe.zph unreadable",
        "real/x.zph windows-pe",           "plugins/self.zph unreadable",
    };
    EXPECT_EQ(lines, expected);
}

// The rows show the fallbacks: a file name that is not valid UTF-8 is shown as "plugin.zph", a bad
// parent folder name makes the whole path appear with U+FFFD for the bad byte, and a path without
// a named parent is shown as it stands.
TEST(PluginDiscovery, DisplayNames) {
    const struct {
        fs::path path;
        std::string shown;
    } cases[] = {
        {"/z/Resources/plugins/Mixer/win_x64/mixer.zph", "win_x64/mixer.zph"},
        {"/z/plugins/ok/\xFF.zph", "ok/plugin.zph"},
        {"/z/plugins/bad\xFF/ok.zph", "/z/plugins/bad\xEF\xBF\xBD/ok.zph"},
        {"alone.zph", "alone.zph"},
        {"/alone.zph", "/alone.zph"},
    };
    for (const auto& c : cases) EXPECT_EQ(plugin_display_name(c.path), c.shown) << c.path;

    // Such files are still found and listed.
    test::ScratchDir root;
    root.write("Resources/plugins/ok/\xFF.zph", "MZ......");
    root.write("Resources/plugins/bad\xFF/ok.zph", "MZ......");
    const std::vector<PluginInfo> listed = list_plugins(root.path);
    ASSERT_EQ(listed.size(), 2u);
    // "bad\xFF" sorts before "ok", so it comes first. Its expected text is built from the raw path
    // bytes because the scratch folder's location differs from run to run.
    EXPECT_EQ(listed[0].display_name, utf8_lossy((root / "Resources/plugins/bad\xFF/ok.zph").native()));
    EXPECT_EQ(listed[1].display_name, "ok/plugin.zph");
}

TEST(PluginDiscovery, AdminLines) {
    const struct {
        PluginStatus status;
        const char* line;
    } cases[] = {
        {PluginStatus::Compatible, "win_x64/a.zph — Compatible [p] (not loaded)"},
        {PluginStatus::ArchMismatch, "win_x64/a.zph — Arch mismatch [p] (not loaded)"},
        {PluginStatus::Unsupported, "win_x64/a.zph — Unsupported [p] (not loaded)"},
    };
    for (const auto& c : cases) {
        // The values are given by position: status, platform, display name, path, load state.
        // Reordering the fields of PluginInfo would break this line or change its meaning.
        const PluginInfo info{c.status, "p", "win_x64/a.zph", "/z/win_x64/a.zph", PluginLoadState::NotLoaded};
        EXPECT_EQ(plugin_admin_line(info), c.line);
    }
}

TEST(PluginDiscovery, DemoSamplePlugin) {
    const fs::path plugins = fs::path(CORVANE_DEMO_DIR) / "Resources" / "plugins";
    for (const auto& file : tools::demo_plugin_files()) {
        // The committed files must equal the generator's output byte for byte, so a change to the
        // stubs means writing the demo files again. ASSERT is needed because the next line
        // dereferences the result.
        const Result<std::string> committed = read_file_text(plugins / file.name, kMiB);
        ASSERT_TRUE(committed) << file.name;
        EXPECT_EQ(*committed, text_of(file.bytes)) << file.name << " differs from make_demo_plugins' output";
    }

    std::vector<std::string> lines;
    for (const PluginInfo& info : list_plugins(CORVANE_DEMO_DIR)) lines.push_back(plugin_admin_line(info));
    const std::vector<std::string> expected = {
        "lin_x64/corvane_sample.zph — Unsupported [Linux ELF] (not loaded)",
        "mac_arm64/corvane_sample.zph — Arch mismatch [aarch64 (host: x86_64)] (not loaded)",
        "mac_x64/corvane_sample.zph — Arch mismatch [x86_64 (host: x86_64)] (not loaded)",
        "win_x64/corvane_sample.zph — Compatible [windows-pe] (not loaded)",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace corvane
