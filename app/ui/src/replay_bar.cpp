// The replay bar: a bottom panel while the replay mode is on, with play /
// pause, the frame scrubber over the recorder and the exit button.
#include "corvane/ui/replay_bar.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/ui/ui_probe.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kFramesPerSecond = 60.0f;  // the recorder's rate

// The panel.
constexpr float kPanelMinHeightPt = 20.0f;
constexpr float kPanelSeparatorPt = 1.0f;
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

}  // namespace

std::optional<ReplayScrubber> replay_scrubber(std::size_t recorded_frames) {
    if (recorded_frames < 2) return std::nullopt;
    const std::size_t last = recorded_frames - 1;
    return ReplayScrubber{last, fmt::format("Frame / {} ({:.1f}s)", last, static_cast<float>(last) / kFramesPerSecond)};
}

void ui_replay_bar_row(std::size_t recorded_frames, bool& replay_mode, bool& playing, std::size_t& index) {
    ui_text("REPLAY MODE", UiTextStyle::Strong);
    ImGui::SameLine();
    if (ui_button(playing ? "Pause###replay_play" : "Play###replay_play")) playing = !playing;
    if (const auto scrubber = replay_scrubber(recorded_frames)) {
        ImGui::SameLine();
        const int last = static_cast<int>(std::min<std::size_t>(scrubber->last, INT_MAX));
        int shown = static_cast<int>(std::min(index, scrubber->last));
        if (ui_slider((scrubber->label + "###replay_frame").c_str(), shown, 0, last))
            index = static_cast<std::size_t>(std::max(shown, 0));
    }
    ImGui::SameLine();
    if (ui_button("Exit Replay (Shift+P)")) {
        replay_mode = false;
        playing = false;
    }
}

void ui_replay_bar(App& app, UiPass&) {
    // A bottom panel: the screen's width, as high as its row (at least
    // kPanelMinHeightPt), a separator line along its top edge.
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(screen->Pos.x, screen->Pos.y + screen->Size.y), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(screen->Size.x, kPanelMinHeightPt), ImVec2(screen->Size.x, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const bool visible = ImGui::Begin(kReplayBarPanel, nullptr, kPanelFlags);
    ImGui::PopStyleVar(2);
    ui_probe_window(kReplayBarPanel);
    if (visible) {
        const ImVec2 pos = ImGui::GetWindowPos();
        ImGui::GetWindowDrawList()->AddLine(pos, ImVec2(pos.x + ImGui::GetWindowWidth(), pos.y),
                                            ImGui::GetColorU32(ImGuiCol_Separator), kPanelSeparatorPt);
        ui_replay_bar_row(app.flight_model.recorder.size(), app.replay_mode, app.replay_playing, app.replay_cursor);
    }
    ui_probe_window_end();
    ImGui::End();
}

}  // namespace corvane
