#pragma once
// Terms the first showcase and the screenshot set share.
#include <string_view>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/frame_render.hpp"

namespace corvane {

// The Torvik 737 both sets fly, under the installation root, loaded with
// its livery (kShowcase737Livery).
inline constexpr std::string_view kTorvik737Path = "Aircraft/Heavy Metal/B737-800X/b738.acf";

// Where a shot looks from, as the renderer reads it from the shot's store:
// from outside it draws the aircraft's outside-only objects and hides its
// cabin, from the cockpit the other way round.
enum class ShotView : bool { Cockpit = false, Outside = true };

inline void set_shot_view(DatarefMap& store, ShotView view) {
    store.set(kViewIsExternalDataref, view == ShotView::Outside ? 1.0f : 0.0f);
}

}  // namespace corvane
