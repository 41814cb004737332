// The v100 showcase: two GNS units that work independently of each other.
// The capture keeps two unit states of its own (not the App's), changes
// them with the units' command names and hands both to the cockpit panel
// through the store: a King Air still, a GIF of the King Air's cockpit in
// which the commands step the units through direct-to, procedure, VNAV and
// message pages, then a Cessna and a Baron still, each with its own fresh
// pair of units. No UI is drawn. Each aircraft guards its own shots (the
// King Air: its still and the GIF); the map pages show the live route.
#include <array>
#include <string>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"

namespace corvane {

namespace {

constexpr float kV100GifPitchDeg = 2.5f;

constexpr SeatGifFlight kDualGnsGifFlight{
    .start = kDualGnsPosition,
    .travel = {140.0f, 20.0f, -250.0f},
    .yaw0_rad = 0.42f,
    .yaw_gain_rad = -0.14f,
    .roll_amp_deg = 20.0f,
    .roll_offset_deg = 10.0f,
    .heading0_deg = 204.0f,
    .heading_gain_deg = 30.0f,
    .airspeed0_kt = 184.0f,
    .airspeed_gain_kt = 14.0f,
    .altitude0_ft = 3200.0f,
    .altitude_gain_ft = 300.0f,
    .pitch_deg = kV100GifPitchDeg,
};

// The GIF's commands in frame order, unit 1's first within a frame.
struct FrameCommand {
    int frame;
    UnitCommand command;
};
constexpr std::array<FrameCommand, 10> kDualGnsCommands{{
    {3, {1, "sim/GPS/g430n1_nav_com_tog"}},
    {5, {1, "sim/GPS/g430n1_coarse_up"}},
    {7, {1, "sim/GPS/g430n1_direct"}},
    {10, {1, "sim/GPS/g430n1_ent"}},
    {12, {2, "sim/GPS/g430n2_proc"}},
    {15, {2, "sim/GPS/g430n2_page_up"}},
    {18, {1, "sim/GPS/g430n1_vnav"}},
    {18, {2, "sim/GPS/g430n2_obs"}},
    {21, {1, "sim/GPS/g430n1_clr"}},
    {21, {2, "sim/GPS/g430n2_msg"}},
}};

const std::array<std::string, 4> kDirectToIdents{"KSEA", "SEA", "PAE", "KPAE"};

G430Unit set_up(G430Unit unit, const GnsUnitSetup& setup) {
    unit.page = setup.page;
    unit.prev_page = setup.prev_page;
    unit.obs = setup.obs;
    unit.cursor = setup.cursor;
    return unit;
}

Result<void> dual_gns_still(CaptureRun& run, const DualGnsStill& still, const Vec3& pilot_eye_offset) {
    const GnsPair units = dual_gns_units(still.unit1, still.unit2);
    const DatarefMap panel = dual_gns_datarefs(still.flight, still.engine_rpm, units);
    const SeatPose pose{kDualGnsPosition, pose_rotation(kRouteCockpitsPose)};
    return run.still(still.file, seat_scene(pose, pilot_eye_offset, still.view, still.hour, panel));
}

}  // namespace

G430Unit dual_gns_unit_base(int unit_number) { return unit_number == 2 ? G430Unit::unit2() : G430Unit::unit1(); }

GnsPair dual_gns_units(const GnsUnitSetup& unit1, const GnsUnitSetup& unit2) {
    return GnsPair{set_up(dual_gns_unit_base(1), unit1), set_up(dual_gns_unit_base(2), unit2)};
}

std::span<const std::string> dual_gns_direct_to_idents() { return kDirectToIdents; }

std::vector<UnitCommand> dual_gns_frame_commands(int i) {
    std::vector<UnitCommand> commands;
    for (const FrameCommand& entry : kDualGnsCommands)
        if (entry.frame == i) commands.push_back(entry.command);
    return commands;
}

void apply_dual_gns_commands(int i, GnsPair& units) {
    for (const UnitCommand& c : dual_gns_frame_commands(i)) {
        G430Unit& unit = c.unit_number == 2 ? units.unit2 : units.unit1;
        static_cast<void>(handle_g430_unit_command(unit, c.unit_number, c.command, dual_gns_direct_to_idents()));
    }
}

SeatGifFrame dual_gns_frame(int, float f) { return seat_gif_frame(kDualGnsGifFlight, f); }

DatarefMap dual_gns_datarefs(const PanelFlight& flight, float engine_rpm, const GnsPair& units) {
    return showcase_panel_datarefs_dual_gns(flight, engine_rpm, units.unit1, units.unit2);
}

Result<void> run_showcase_v100(CaptureRun& run) {
    if (const auto king_air = load_with_live_route(run, kDualGnsKingAirStill.aircraft,
                                                         {kDualGnsKingAirStill.file, gif_file(kDualGnsGif)})) {
        if (auto r = dual_gns_still(run, kDualGnsKingAirStill, king_air->eye_offset); !r) return r;

        // The GIF's units live from before frame 0 until the GIF is saved.
        GnsPair units = dual_gns_units(kDualGnsGifUnit1, kDualGnsGifUnit2);
        DatarefMap panel;  // the frame's store, alive while the frame renders
        auto done = run.gif(kDualGnsGif, kDualGnsGifDelayMs, [&](int i, float f) {
            apply_dual_gns_commands(i, units);
            const SeatGifFrame frame = dual_gns_frame(i, f);
            panel = dual_gns_datarefs(frame.flight, kDualGnsGifEngineRpm, units);
            return GifFrame{seat_scene(frame.pose, king_air->eye_offset, kDualGnsKingAirStill.view,
                                       kDualGnsKingAirStill.hour, panel),
                            GifFrameKind::Plain};
        });
        if (!done) return done;
    }
    for (const DualGnsStill& still : kDualGnsLaterStills) {
        const auto loaded = load_with_live_route(run, still.aircraft, {still.file});
        if (!loaded) continue;
        if (auto r = dual_gns_still(run, still, loaded->eye_offset); !r) return r;
    }
    return {};
}

}  // namespace corvane
