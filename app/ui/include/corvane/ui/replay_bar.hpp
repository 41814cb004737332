#pragma once
// The replay bar: a panel along the bottom of the screen while the replay
// mode is on, with play / pause, the frame scrubber and the exit button.
#include <cstddef>
#include <optional>
#include <string>

namespace corvane {

// The scrubber over a recorder of `recorded_frames` frames: the last index
// and the label "Frame / {last} ({last / 60:.1f}s)"; none below 2 frames.
struct ReplayScrubber {
    std::size_t last = 0;
    std::string label;
};
std::optional<ReplayScrubber> replay_scrubber(std::size_t recorded_frames);

// The bar's one row: "REPLAY MODE", "Play" / "Pause" (flips `playing`), the
// scrubber on `index` (clamped to the recorder) and "Exit Replay
// (Shift+P)", which clears the replay mode and `playing` and keeps the index.
void ui_replay_bar_row(std::size_t recorded_frames, bool& replay_mode, bool& playing, std::size_t& index);

}  // namespace corvane
