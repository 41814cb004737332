// The main menu: a title panel down the left of the screen, painted in the
// foreground over the flight, with the resume button, five entries, the last
// flight and the version line.
#include "corvane/ui/main_menu.hpp"

#include <algorithm>

#include <imgui.h>

#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

// The panel.
constexpr float kPanelWidthPt = 430.0f;
constexpr UiColor kPanelFill = ui_rgb(12, 19, 29, 224);
constexpr UiColor kPanelEdge = ui_rgb(28, 156, 232, 140);
constexpr float kPanelEdgePt = 1.5f;
// The contents start here, in screen points, unless the menu bar's bottom lies lower than y = 56.
const ImVec2 kRegionMinPt{48.0f, 56.0f};
// A screen x, not a width: 382 - 48 leaves a region 334 points wide, which must hold the 310 point
// buttons of both looks below.
constexpr float kRegionRightPt = 382.0f;
constexpr float kRegionBottomInsetPt = 56.0f;
const UiFrameLook kNoFrame{ImVec2(0, 0), 0.0f, 0.0f, kUiWhite, ui_rgb(0, 0, 0, 0)};

// The contents.
constexpr UiColor kAccent = ui_rgb(28, 156, 232);
constexpr float kMainMenuTitlePt = 34.0f;
constexpr float kMainMenuSubtitlePt = 11.5f;
constexpr UiColor kEntryCaption = ui_rgb(220, 232, 244);
constexpr UiColor kEntryFill = ui_rgb(24, 36, 52, 210);
constexpr UiColor kEntryOutline = ui_rgb(42, 64, 90);
constexpr float kLastFlightPt = 11.5f;
constexpr UiColor kLastFlightColour = ui_rgb(175, 196, 218);
constexpr float kVersionPt = 10.5f;
constexpr UiColor kVersionColour = ui_rgb(120, 144, 168);

const UiButtonLook kResumeLook{kAccent, kUiWhite, UiFace::Bold, 16.0f, 3.0f, ImVec2(310.0f, 44.0f)};
const UiButtonLook kEntryLook{kEntryFill, kEntryCaption, UiFace::Sans, 15.0f, 3.0f, ImVec2(310.0f, 40.0f), 1.0f,
                              kEntryOutline};

}  // namespace

// Quit raises its own flag and returns, so the menu stays up. The other actions first close the
// menu, and NewFlight and Settings then also open their window; Resume matches neither test and so
// does nothing more.
void apply_main_menu_action(MainMenuAction action, MainMenuFlags flags) {
    if (action == MainMenuAction::Quit) {
        flags.quit = true;
        return;
    }
    flags.main_menu = false;
    if (action == MainMenuAction::NewFlight) flags.launcher = true;
    if (action == MainMenuAction::Settings) flags.settings = true;
}

void ui_main_menu(MainMenuFlags flags) {
    ui_spacer(40.0f);
    ui_text_sized(kMainMenuTitle, kMainMenuTitlePt, kUiWhite, UiFace::Bold);
    ui_text_sized(kMainMenuSubtitle, kMainMenuSubtitlePt, kAccent);
    ui_spacer(56.0f);
    // data() hands over no length, so the label has to end in a null character; the entry labels
    // below need the same.
    if (ui_styled_button(kMainMenuResume.data(), kResumeLook)) apply_main_menu_action(MainMenuAction::Resume, flags);
    ui_spacer(12.0f);
    for (const MainMenuEntry& entry : kMainMenuEntries) {
        if (ui_styled_button(entry.label.data(), kEntryLook)) apply_main_menu_action(entry.action, flags);
        ui_spacer(8.0f);
    }
    // The gap is fixed, not measured from the region's height, so on a low screen the contents run
    // past the region and the child window scrolls.
    ui_spacer(190.0f);
    ImGui::Separator();
    ui_spacer(8.0f);
    ui_text_sized(kMainMenuLastFlight, kLastFlightPt, kLastFlightColour);
    ui_text_sized(kMainMenuVersion, kVersionPt, kVersionColour);
}

void ui_main_menu_frame(MainMenuFlags flags) {
    // The spaces between the items are the contents' own.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    ImGui::BeginGroup();
    ui_main_menu(flags);
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

void overlay_main_menu_area(float top_pt, float screen_height, MainMenuFlags flags) {
    const float top = std::max(top_pt, 0.0f);
    if (ui_begin_area(UiArea{kAreaMainMenu, UiAnchor::TopLeft, ImVec2(0.0f, top), kNoFrame, true})) {
        // The panel goes into the area's own draw list, which ImGui draws before the child
        // window's, so it lies beneath the contents.
        ImDrawList& dl = *ImGui::GetWindowDrawList();
        // The panel spans the screen's height even where the area (sized to
        // its contents) ends.
        dl.PushClipRect(ImVec2(0.0f, top), ImVec2(kPanelWidthPt + kPanelEdgePt, screen_height), false);
        dl.AddRectFilled(ImVec2(0.0f, top), ImVec2(kPanelWidthPt, screen_height), kPanelFill.packed());
        // The stroke straddles x = 430. The clip rectangle is wider than the panel by the stroke's
        // 1.5 points, or its outer half would be cut off.
        dl.AddLine(ImVec2(kPanelWidthPt, top), ImVec2(kPanelWidthPt, screen_height), kPanelEdge.packed(), kPanelEdgePt);
        dl.PopClipRect();
        const ImVec2 region_min(kRegionMinPt.x, std::max(kRegionMinPt.y, top));
        ImGui::SetCursorScreenPos(region_min);
        // A screen 1080 points high with the region at y = 56 gives 1080 - 56 - 56 = 968. The
        // floor of 1 matters because ImGui reads a child size of zero or less as "the space that
        // remains".
        const ImVec2 region(kRegionRightPt - region_min.x,
                            std::max(screen_height - kRegionBottomInsetPt - region_min.y, 1.0f));
        if (ImGui::BeginChild("##main_menu_region", region, false, ImGuiWindowFlags_NoBackground))
            ui_main_menu_frame(flags);
        // ImGui wants EndChild() even when BeginChild() returned false, so it stays outside the
        // if.
        ImGui::EndChild();
        // The area reaches the panel's edge, so pointer presses on the panel
        // stay with it.
        ImGui::SetCursorScreenPos(ImVec2(kPanelWidthPt, screen_height));
        // ImGui measures a window by the items in it, so the corner needs an item, even one of
        // size zero.
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
    }
    ui_end_area();
}

void ui_main_menu(App& app, UiPass& pass) {
    overlay_main_menu_area(pass.menu_bar_bottom_pt, ImGui::GetIO().DisplaySize.y,
                           MainMenuFlags{app.show_launcher, app.show_main_menu, app.show_settings, pass.requests.quit});
}

}  // namespace corvane
