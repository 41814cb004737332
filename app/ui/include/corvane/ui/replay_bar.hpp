#pragma once
// The replay bar: a panel along the bottom of the screen while the replay
// mode is on, with play / pause, the frame scrubber and the exit button.
#include <cstddef>
#include <optional>
#include <string>

#include "corvane/fdm/flight_model.hpp"

namespace corvane {

// The scrubber over `recorder`: the last index and the label "Frame / {last}
// ({seconds:.1f}s)", the seconds the recorded frames span by their own
// simulated times; none below 2 frames.
struct ReplayScrubber {
    std::size_t last = 0;
    std::string label;
};
std::optional<ReplayScrubber> replay_scrubber(const RecorderRing& recorder);

// The bar's one row: "REPLAY MODE", "Play" / "Pause" (flips `playing`), the
// scrubber on `index` (clamped to the recorder) and "Exit Replay
// (Shift+P)": true when that was pressed, and the caller leaves the replay
// (leave_replay).
bool ui_replay_bar_row(const RecorderRing& recorder, bool& playing, std::size_t& index);

}  // namespace corvane
