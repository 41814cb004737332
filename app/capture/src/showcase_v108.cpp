// The v108 showcase: the weather, weight-and-balance and failures windows
// over the King Air in flight, as three stills and a GIF that walks through
// the three windows. The King Air, when it loads, is also the App's
// aircraft, so the windows show its data.
#include <algorithm>
#include <cstddef>

#include "corvane/app/app.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/config/failures.hpp"

namespace corvane {

namespace {

// Poses the App's windows for three stills and then animates them in a GIF. For the GIF,
// king_air_dialogs_frame works out a description from the frame number without touching the App,
// and apply_king_air_dialogs_frame writes it to the App and the renderer. Frames 0 to 7 show the
// weather, 8 to 13 the weight and balance, and later ones the failures. App state carries over
// from shot to shot, so the order of the steps in run_showcase_v108 matters.
constexpr int kWeightBalanceFirstFrame = 8;
constexpr int kFailuresFirstFrame = 14;
constexpr int kFramesPerFailuresTab = 3;
constexpr float kMetresPerStatuteMile = 1609.0f;
constexpr float kLeastVisibilityM = 2000.0f;
constexpr float kDialogVisibilityM = 28000.0f;
constexpr float kEngine2FailSpeedKt = 120.0f;

// Sets the three flags together, so no window of the previous shot stays open.
void show_king_air_dialogs(App& app, bool weather, bool weight_balance, bool failures) {
    app.show_weather = weather;
    app.show_weight_balance = weight_balance;
    app.show_failures = failures;
}

void apply_king_air_dialogs_frame(CaptureRun& run, const KingAirDialogsFrame& frame) {
    App& app = run.app;
    show_king_air_dialogs(app, frame.show_weather, frame.show_weight_balance, frame.show_failures);
    // An empty optional leaves the App's value as the last frame or still set it; the renderer's
    // visibility is written on every call.
    if (frame.visibility_sm) app.weather_values.visibility_sm = *frame.visibility_sm;
    if (frame.precipitation) app.weather_values.precipitation = *frame.precipitation;
    if (frame.cg_offset_in) app.weight_balance = *frame.cg_offset_in;
    if (frame.failures_tab) app.failures.selected_tab = *frame.failures_tab;
    run.renderer.visibility = frame.renderer_visibility_m;
}

}  // namespace

KingAirDialogsFrame king_air_dialogs_frame(int i, float f) {
    KingAirDialogsFrame frame;
    frame.show_weather = i < kWeightBalanceFirstFrame;
    frame.show_weight_balance = i >= kWeightBalanceFirstFrame && i < kFailuresFirstFrame;
    frame.show_failures = i >= kFailuresFirstFrame;
    const auto n = static_cast<float>(i);
    if (frame.show_weather) {
        // Falls from 22 miles at frame 0 to 5.2 at frame 7, about 8367 m for the renderer, so the
        // 2000 m floor acts only if the slope is made steeper.
        const float visibility_sm = 22.0f - 2.4f * n;
        frame.visibility_sm = visibility_sm;
        // The 7 is the last weather frame, so the rain peaks at 0.85 there; it must follow
        // kWeightBalanceFirstFrame.
        frame.precipitation = 0.85f * n / 7.0f;
        frame.renderer_visibility_m = std::max(kMetresPerStatuteMile * visibility_sm, kLeastVisibilityM);
    } else {
        frame.renderer_visibility_m = kDialogVisibilityM;
        // The offset steps from −5.0 in at frame 8 to 6.0 in at frame 13. In the failures part,
        // integer division holds a tab for three frames: 14 to 16 give tab 0, 17 to 19 tab 1.
        if (frame.show_weight_balance)
            frame.cg_offset_in = 2.2f * static_cast<float>(i - kWeightBalanceFirstFrame) - 5.0f;
        else
            frame.failures_tab = static_cast<std::size_t>((i - kFailuresFirstFrame) / kFramesPerFailuresTab);
    }
    frame.position = kKingAirDialogsPosition + f * kKingAirDialogsTravel;
    return frame;
}

Result<void> run_showcase_v108(CaptureRun& run) {
    load_dialog_aircraft(run, kShowcaseKingAir, shot_files(kKingAirDialogsStills, kKingAirDialogsGif));
    App& app = run.app;
    // Set after the load, which may bring in another model. The speed matches the distance the GIF
    // moves the aircraft.
    app.flight_model.velocity = dialog_velocity_mps(kKingAirDialogsTravel, kKingAirDialogsGifDelayMs);
    // One store serves the stills and the GIF; the scenes point to it, so it has to live to the
    // end of the function.
    const DatarefMap store = dialog_showcase_datarefs();
    const Quat rotation = pose_rotation(kKingAirDialogsPose);
    const Scene still = dialog_scene(kKingAirDialogsPosition, rotation, kKingAirDialogsCamera, store);

    show_king_air_dialogs(app, true, false, false);
    if (auto r = run.ui_still(kKingAirDialogsStills[0], still); !r) return r;

    app.show_weather = false;
    app.show_weight_balance = true;
    app.weight_balance = kWeightBalanceStillCgOffsetIn;
    if (auto r = run.ui_still(kKingAirDialogsStills[1], still); !r) return r;

    // The failures set here stay set through the GIF.
    app.show_weight_balance = false;
    app.show_failures = true;
    app.failures.selected_tab = 0;
    set_failure_mode(app.failures.items, "eng_1_fire", FailureMode::Failed, 0.0f);
    set_failure_mode(app.failures.items, "eng_2_fail", FailureMode::AtSpeed, kEngine2FailSpeedKt);
    if (auto r = run.ui_still(kKingAirDialogsStills[2], still); !r) return r;

    return run.gif(kKingAirDialogsGif, kKingAirDialogsGifDelayMs, [&](int i, float f) {
        const KingAirDialogsFrame frame = king_air_dialogs_frame(i, f);
        apply_king_air_dialogs_frame(run, frame);
        return GifFrame{dialog_scene(frame.position, rotation, kKingAirDialogsCamera, store), GifFrameKind::WithUi};
    });
}

}  // namespace corvane
