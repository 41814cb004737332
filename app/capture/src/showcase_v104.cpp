// The v104 showcase: the 3D cockpits of the Bell 206, the F-4 and the
// ASK21 from the pilot's seat, and the Bell flying a rolling climb as a GIF.
// An aircraft that does not load skips its outputs (the Bell: its still and
// the GIF).
#include <span>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"

namespace corvane {

Result<void> run_showcase_v104(CaptureRun& run) {
    const Quat rotation = pose_rotation(kFighterGliderCockpitsPose);
    const CockpitShot& bell_shot = kCockpitTourStills[0];
    if (const auto bell = load_aircraft_for(run, kShowcaseBell206Path, {bell_shot.file, gif_file(kBellCockpitGif)})) {
        if (auto r = cockpit_still(run, bell_shot, bell->eye_offset, kCockpitTourPosition, rotation); !r) return r;
        DatarefMap panel;  // the frame's store, alive while the frame renders
        auto done = run.gif(kBellCockpitGif, kBellCockpitGifDelayMs, [&](int i, float f) {
            const CockpitGifFrame frame = bell_cockpit_frame(i, f, bell->eye_offset);
            panel = bell_cockpit_datarefs(frame);
            return GifFrame{cockpit_gif_scene(frame, panel), GifFrameKind::Plain};
        });
        if (!done) return done;
    }
    for (const CockpitShot& shot : std::span(kCockpitTourStills).subspan(1)) {
        const auto loaded = load_aircraft_for(run, shot.aircraft, {shot.file});
        if (!loaded) continue;
        if (auto r = cockpit_still(run, shot, loaded->eye_offset, kCockpitTourPosition, rotation); !r) return r;
    }
    return {};
}

}  // namespace corvane
