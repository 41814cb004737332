// The v104 showcase: the 3D cockpits of the Bell 206, the F-4 and the
// ASK21 from the pilot's seat, and the Bell flying a rolling climb as a GIF.
// An aircraft that does not load skips its outputs (the Bell: its still and
// the GIF).
#include <span>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"

namespace corvane {

Result<void> run_showcase_v104(CaptureRun& run) {
    const Quat rotation = cockpit_showcase_rotation();
    if (const auto bell = load_aircraft_for(run, kShowcaseBell206Path, {kV104Stills[0].file, gif_file(kV104Gif)})) {
        if (auto r = cockpit_still(run, kV104Stills[0], bell->eye_offset, kV104Position, rotation); !r) return r;
        DatarefMap panel;  // the frame's store, alive while the frame renders
        auto done = run.gif(kV104Gif, kV104GifDelayMs, [&](int i, float f) {
            const CockpitGifFrame frame = v104_gif_frame(i, f, bell->eye_offset);
            panel = v104_gif_datarefs(frame);
            return GifFrame{cockpit_gif_scene(frame, panel), GifFrameKind::Plain};
        });
        if (!done) return done;
    }
    for (const CockpitShot& shot : std::span(kV104Stills).subspan(1)) {
        const auto loaded = load_aircraft_for(run, shot.aircraft, {shot.file});
        if (!loaded) continue;
        if (auto r = cockpit_still(run, shot, loaded->eye_offset, kV104Position, rotation); !r) return r;
    }
    return {};
}

}  // namespace corvane
