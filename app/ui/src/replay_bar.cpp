// The replay bar: the row of its bottom panel (the window table's edge
// bar) while the replay mode is on, with play / pause, the frame scrubber
// over the recorder and the exit button.
#include "corvane/ui/replay_bar.hpp"

#include <algorithm>
#include <climits>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/flight_actions.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

std::optional<ReplayScrubber> replay_scrubber(const RecorderRing& recorder) {
    if (recorder.size() < 2) return std::nullopt;
    const std::size_t last = recorder.size() - 1;
    return ReplayScrubber{last, fmt::format("Frame / {} ({:.1f}s)", last, static_cast<float>(recorder.span_s()))};
}

bool ui_replay_bar_row(const RecorderRing& recorder, bool& playing, std::size_t& index) {
    ui_text("REPLAY MODE", UiTextStyle::Strong);
    ImGui::SameLine();
    if (ui_button(playing ? "Pause###replay_play" : "Play###replay_play")) playing = !playing;
    if (const auto scrubber = replay_scrubber(recorder)) {
        ImGui::SameLine();
        const int last = static_cast<int>(std::min<std::size_t>(scrubber->last, INT_MAX));
        int shown = static_cast<int>(std::min(index, scrubber->last));
        if (ui_slider((scrubber->label + "###replay_frame").c_str(), shown, 0, last))
            index = static_cast<std::size_t>(std::max(shown, 0));
    }
    ImGui::SameLine();
    return ui_button("Exit Replay (Shift+P)");
}

void ui_replay_bar(App& app, UiPass&) {
    if (ui_replay_bar_row(app.flight_model.recorder, app.replay_playing, app.replay_cursor)) leave_replay(app);
}

}  // namespace corvane
