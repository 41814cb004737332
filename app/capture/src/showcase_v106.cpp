// The v106 showcase: the cockpits of the Viggen, the F-4 and the ASK21 seen
// from inside, then the Bell with the camera moving from its cockpit to a
// sweep around it outside. An aircraft that does not load skips its output.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"

namespace corvane {

Result<void> run_showcase_v106(CaptureRun& run) {
    const Quat rotation = pose_rotation(kFighterGliderCockpitsPose);
    for (const CockpitShot& shot : kInsideCockpitsStills) {
        const auto loaded = load_aircraft_for(run, shot.aircraft, {shot.file});
        if (!loaded) continue;
        if (auto r = cockpit_still(run, shot, loaded->eye_offset, kInsideCockpitsPosition, rotation); !r) return r;
    }
    const auto bell = load_aircraft_for(run, kShowcaseBell206Path, {gif_file(kBellInsideOutGif)});
    if (!bell) return {};
    DatarefMap panel;  // the frame's store, alive while the frame renders
    return run.gif(kBellInsideOutGif, kBellInsideOutGifDelayMs, [&](int i, float f) {
        const CockpitGifFrame frame = bell_inside_out_frame(i, f, bell->eye_offset);
        panel = bell_inside_out_datarefs(frame);
        return GifFrame{cockpit_gif_scene(frame, panel), GifFrameKind::Plain};
    });
}

}  // namespace corvane
