// "Plugin Admin (ZPHM 2.10)" through the UI pass: its counts, one line per
// plug-in, and a long list that scrolls inside the window.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/plugin_admin.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

// Fills the App's plug-in, script and name lists by hand, runs UI passes and reads back the text
// the probe saw. The first test compares the window's whole text in order, so an extra, missing or
// moved line fails it. The second varies the list's length and checks how many lines are drawn and
// where the window ends.
constexpr std::string_view kPluginAdmin = "Plugin Admin (ZPHM 2.10)";

// Fields not set here keep their defaults, and the lines expected for such entries end in "(not
// loaded)".
PluginInfo plugin(std::string name, PluginStatus status, std::string platform) {
    PluginInfo info;
    info.display_name = std::move(name);
    info.status = status;
    info.platform = std::move(platform);
    return info;
}

TEST(PluginAdminWindow, CountsAndOneLinePerPlugin) {
    App app = test::one_window_app(kPluginAdmin);
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_EQ(ui.probe().texts(kPluginAdmin),
              (std::vector<std::string>{"Official Zephra 10 Registry: 0 DataRefs, 0 Commands",
                                        "Embedded ZephLua Engine: 0 scripts, 0 DataRefs, 0 Commands",
                                        "Discovered .zph Plugins (0):"}));

    // Each number in the expected text has its own source: the sizes of the name lists, the script
    // list, the command map and the plug-in list. The script DataRefs are a stored count, so two
    // empty scripts still show 5.
    app.plugin_dataref_names = {"sim/a", "sim/b", "sim/c"};
    app.plugin_command_names = {"sim/cmd"};
    app.scripts.scripts.resize(2);
    app.scripts.declared_dataref_count = 5;
    app.scripts.commands["corvane/x"] = ZephLuaCommand{};
    app.plugins = {plugin("win_x64/a.zph", PluginStatus::Compatible, "windows-pe"),
                   plugin("mac_arm64/b.zph", PluginStatus::ArchMismatch, "aarch64"),
                   plugin("lin_x64/c.zph", PluginStatus::Unsupported, "Linux ELF")};
    ui.passes(2);
    EXPECT_EQ(ui.probe().texts(kPluginAdmin),
              (std::vector<std::string>{"Official Zephra 10 Registry: 3 DataRefs, 1 Commands",
                                        "Embedded ZephLua Engine: 2 scripts, 5 DataRefs, 1 Commands",
                                        "Discovered .zph Plugins (3):",
                                        "win_x64/a.zph — Compatible [windows-pe] (not loaded)",
                                        "mac_arm64/b.zph — Arch mismatch [aarch64] (not loaded)",
                                        "lin_x64/c.zph — Unsupported [Linux ELF] (not loaded)"}));
}

TEST(PluginAdminWindow, ALongListScrollsInsideAWindowThatStaysOnScreen) {
    struct Case {
        std::size_t plugins;
        bool all_drawn;
    };
    // With 24 plug-ins every line must be drawn; from 25 on the test only sets an upper bound,
    // which is the same for 25 and 5000.
    for (const Case c : {Case{24, true}, Case{25, false}, Case{5000, false}}) {
        SCOPED_TRACE(c.plugins);
        App app = test::one_window_app(kPluginAdmin);
        // Four padded digits keep the names distinct and equally long, from p0000 to p4999.
        for (std::size_t i = 0; i < c.plugins; ++i)
            app.plugins.push_back(plugin(fmt::format("p{:04}/x.zph", i), PluginStatus::Compatible, "windows-pe"));
        test::UiDriver ui(app);
        ui.passes(3);
        std::size_t lines = 0;
        // The texts aren't limited to one window here, so the ending picks out the plug-in lines
        // and leaves the headings uncounted.
        for (const std::string& text : ui.probe().texts()) lines += text.ends_with("(not loaded)") ? 1 : 0;
        if (c.all_drawn)
            EXPECT_EQ(lines, c.plugins);
        else
            EXPECT_LE(lines, kPluginAdminListedLines + 2);  // the lines in view, and the clipper's measure
        // The list must open at its top, with the first plug-in in view.
        EXPECT_NE(ui.probe().find_text("p0000/x.zph — Compatible [windows-pe] (not loaded)"), nullptr);
        const UiProbeItem* window = ui.probe().find(kPluginAdmin);
        ASSERT_NE(window, nullptr);
        // The window's bottom edge: one that grew with 5000 lines would end far below this.
        EXPECT_LT(window->max.y, 800.0f);
    }
}

}  // namespace
}  // namespace corvane
