#pragma once
// "Plugin Admin (ZPHM 2.10)" apart from its drawing: the list's height and
// the counting lines. The body is `ui_plugin_admin` (plugin_admin.cpp).
#include <cstddef>
#include <string>

#include "corvane/app/app.hpp"

namespace corvane {

// Up to this many plug-in lines the window grows with the list; past it the
// lines go into a scroll area this many lines high, so that the window
// stays on the screen.
inline constexpr std::size_t kPluginAdminListedLines = 24;

// "Official Zephra 10 Registry: {} DataRefs, {} Commands".
std::string plugin_registry_line(const App& app);
// "Embedded ZephLua Engine: {} scripts, {} DataRefs, {} Commands".
std::string plugin_script_engine_line(const ZephLuaHost& scripts);
// "Discovered .zph Plugins ({}):".
std::string plugin_list_heading(std::size_t count);

}  // namespace corvane
