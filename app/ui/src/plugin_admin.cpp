// "Plugin Admin (ZPHM 2.10)": what the plug-in host and the script host found
// at start-up: the sizes of the dataref and command name lists, the script
// engine's counts and every plug-in binary with its verdict. Nothing here is
// clickable.
#include <string>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/plugin_admin.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"
#include "corvane/zphm/plugin_discovery.hpp"

namespace corvane {

namespace {

constexpr const char* kPluginListId = "plugin_admin_list";

// A short list: one line per plug-in, the window grows with it.
void ui_plugin_lines(std::span<const PluginInfo> plugins) {
    for (const PluginInfo& info : plugins) ui_text(plugin_admin_line(info), UiTextStyle::Small);
}

// A long list: a scroll area kPluginAdminListedLines lines high in which
// only the lines in view are formatted and drawn, so that thousands of
// plug-ins neither push the window off the screen nor slow the pass.
void ui_plugin_scroll_list(std::span<const PluginInfo> plugins) {
    UiFontScope small(UiTextStyle::Small);
    const float line_pt = ImGui::GetTextLineHeightWithSpacing();
    ui_begin_scroll_area(kPluginListId, line_pt * static_cast<float>(kPluginAdminListedLines), 0.0f, true);
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(plugins.size()), line_pt);
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
            ui_text(plugin_admin_line(plugins[static_cast<std::size_t>(i)]), UiTextStyle::Small);
    clipper.End();
    ui_end_scroll_area();
}

}  // namespace

std::string plugin_registry_line(const App& app) {
    return fmt::format("Official Zephra 10 Registry: {} DataRefs, {} Commands", app.plugin_dataref_names.size(),
                       app.plugin_command_names.size());
}

std::string plugin_script_engine_line(const ZephLuaHost& scripts) {
    return fmt::format("Embedded ZephLua Engine: {} scripts, {} DataRefs, {} Commands", scripts.scripts.size(),
                       scripts.declared_dataref_count, scripts.commands.size());
}

std::string plugin_list_heading(std::size_t count) { return fmt::format("Discovered .zph Plugins ({}):", count); }

void ui_plugin_admin(App& app, UiPass&) {
    ui_text(plugin_registry_line(app));
    ui_text(plugin_script_engine_line(app.scripts));
    ui_separator();
    ui_text(plugin_list_heading(app.plugins.size()), UiTextStyle::Strong);
    if (app.plugins.size() <= kPluginAdminListedLines)
        ui_plugin_lines(app.plugins);
    else
        ui_plugin_scroll_list(app.plugins);
}

}  // namespace corvane
