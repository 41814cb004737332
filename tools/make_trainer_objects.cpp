// Writes the demo trainer's OBJ8 models: the fuselage with its wing, tail,
// gear, moving control surfaces and lights
// ("objects/CRV_trainer_body_cockpit_out.obj"), the two-blade propeller that
// turns with the propeller angle ("objects/CRV_trainer_prop_cockpit_out.obj"),
// the cockpit with its panel, levers and switches ("CRV_trainer_cockpit.obj")
// and the cabin round it with its windscreen and windows
// ("CRV_trainer_cabin_cockpit_inn.obj"). The names choose the views: the two
// outside parts show in the outside views only, the cabin in the cockpit
// view only, so from the pilot's seat the runway shows ahead through the
// windscreen instead of the inside of the fuselage the eye sits in.
//
//   make_trainer_objects <aircraft folder>
//
// Coordinates are the aircraft's body axes in metres: x to the right wing,
// y up, z aft (the nose points to -z), about the reference point of the
// aircraft file (its positions: centre of gravity 1.83 m aft of it, wing root
// 1.77 m aft and 1.07 m up, main wheels 2.32 m aft and touching the ground
// 1.22 m below it). The body and the cockpit are attached at the reference
// point; the propeller is drawn about its hub and attached at the hub
// (0, 0.09, -0.58). The body carries the paint texture "CRV_trainer_body.png"
// (drawn by make_demo_trainer_art; its layout is in trainer_body_uv.hpp); the
// propeller and the cockpit have none: they use the default material, except
// the panel face, which carries the cockpit panel.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "obj_builder.hpp"
#include "trainer_body_uv.hpp"

namespace {

using corvane::tools::ObjBuilder;
using corvane::tools::Range;
using corvane::tools::V3;

// A control surface hinged along x at `hinge`, drawn aft of it and turned
// by `dataref` (degrees, trailing edge down for positive values).
void hinged_surface(ObjBuilder& b, V3 hinge, float x0, float x1, float chord, float thick, const char* axis,
                    const char* dataref) {
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} {:.3f} 0 0 none", hinge.x, hinge.y, hinge.z, hinge.x,
          hinge.y, hinge.z);
    b.cmd("ANIM_rotate {} -90 90 -90 90 {}", axis, dataref);
    b.tris(b.box({x0 - hinge.x, -thick, 0}, {x1 - hinge.x, thick, chord}));
    b.cmd("ANIM_end");
}

std::string body_obj() {
    ObjBuilder b;
    b.texture("CRV_trainer_body.png");
    // Fuselage: cowling behind the spinner, cabin under the wing, tail cone.
    b.uv_rect(trainer_uv::fuselage);
    b.tris(b.loft({{-0.50f, 0.10f, 0.28f, 0.28f},
                   {-0.20f, 0.12f, 0.45f, 0.45f},
                   {0.60f, 0.22f, 0.55f, 0.60f},
                   {1.40f, 0.32f, 0.60f, 0.76f},
                   {2.90f, 0.32f, 0.58f, 0.74f},
                   {4.30f, 0.38f, 0.34f, 0.40f},
                   {6.50f, 0.50f, 0.10f, 0.14f}},
                  16, true));
    // Wing on top of the cabin, with its struts.
    b.uv_rect(trainer_uv::paint);
    b.tris(b.box({-5.64f, 1.06f, 1.39f}, {5.64f, 1.18f, 2.60f}));
    b.uv_rect(trainer_uv::metal);
    b.tris(b.beam({-0.55f, -0.20f, 1.85f}, {-2.90f, 1.06f, 1.85f}, 0.03f));
    b.tris(b.beam({0.55f, -0.20f, 1.85f}, {2.90f, 1.06f, 1.85f}, 0.03f));
    // Fixed tailplane and fin.
    b.uv_rect(trainer_uv::paint);
    b.tris(b.box({-1.83f, 0.27f, 5.53f}, {1.83f, 0.33f, 6.20f}));
    b.uv_rect(trainer_uv::trim);
    b.tris(b.box({-0.04f, 0.55f, 5.75f}, {0.04f, 1.95f, 6.35f}));
    // Fixed gear: legs and wheels, the tyres touching the ground at the
    // contact points the aircraft file gives.
    b.uv_rect(trainer_uv::metal);
    b.tris(b.beam({-0.45f, -0.40f, 2.32f}, {-1.19f, -1.006f, 2.32f}, 0.04f));
    b.tris(b.beam({0.45f, -0.40f, 2.32f}, {1.19f, -1.006f, 2.32f}, 0.04f));
    b.tris(b.beam({0.0f, -0.30f, -0.152f}, {0.0f, -1.006f, -0.152f}, 0.035f));
    b.uv_rect(trainer_uv::tyre);
    b.tris(b.wheel({-1.280f, -1.006f, 2.316f}, 0.213f, 0.07f, 12));
    b.tris(b.wheel({1.280f, -1.006f, 2.316f}, 0.213f, 0.07f, 12));
    b.tris(b.wheel({0.0f, -1.006f, -0.152f}, 0.183f, 0.06f, 12));

    // Control surfaces follow the flight model's surface angles.
    b.uv_rect(trainer_uv::paint);
    hinged_surface(b, {0, 1.12f, 2.60f}, -3.90f, -0.62f, 0.31f, 0.045f, "1 0 0",
                   "sim/flightmodel2/wing/flap1_deg[0]");
    hinged_surface(b, {0, 1.12f, 2.60f}, 0.62f, 3.90f, 0.31f, 0.045f, "1 0 0", "sim/flightmodel2/wing/flap1_deg[1]");
    hinged_surface(b, {0, 1.12f, 2.60f}, -5.40f, -3.95f, 0.31f, 0.045f, "1 0 0",
                   "sim/flightmodel2/wing/aileron1_deg[0]");
    hinged_surface(b, {0, 1.12f, 2.60f}, 3.95f, 5.40f, 0.31f, 0.045f, "1 0 0",
                   "sim/flightmodel2/wing/aileron1_deg[1]");
    // The elevator spans each tailplane half from the tail cone to the tip.
    hinged_surface(b, {0, 0.30f, 6.20f}, -1.83f, -0.05f, 0.37f, 0.025f, "1 0 0",
                   "sim/flightmodel2/wing/elevator1_deg[0]");
    hinged_surface(b, {0, 0.30f, 6.20f}, 0.05f, 1.83f, 0.37f, 0.025f, "1 0 0",
                   "sim/flightmodel2/wing/elevator1_deg[0]");
    // The rudder turns about the vertical hinge line at the back of the fin.
    b.uv_rect(trainer_uv::trim);
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0 0 6.35 0 0 6.35 0 0 none");
    b.cmd("ANIM_rotate 0 1 0 -90 90 -90 90 sim/flightmodel2/wing/rudder1_deg[0]");
    b.tris(b.box({-0.03f, 0.55f, 0.0f}, {0.03f, 1.95f, 0.35f}));
    b.cmd("ANIM_end");

    // Lights: navigation lights at the wing tips and the tail, the beacon on
    // the fin, a landing light in the left wing shown while it is switched on.
    b.cmd("LIGHT_NAMED airplane_nav_left -5.66 1.12 1.90");
    b.cmd("LIGHT_NAMED airplane_nav_right 5.66 1.12 1.90");
    b.cmd("LIGHT_NAMED airplane_nav_tail 0 0.50 6.55");
    b.cmd("LIGHT_NAMED airplane_beacon 0 2.00 6.10");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_hide 0 0.5 sim/cockpit2/switches/landing_lights_on");
    b.cmd("LIGHT_NAMED airplane_landing -2.20 1.05 1.38");
    b.cmd("ANIM_end");
    return b.text("Corvane Trainer: fuselage, wing, tail, gear and control surfaces");
}

std::string prop_obj() {
    ObjBuilder b;
    b.cmd("ANIM_begin");
    b.cmd("ANIM_rotate 0 0 -1 0 360 0 360 sim/flightmodel2/engines/prop_rotation_angle_deg[0]");
    // Spinner ahead of the hub, reaching back to the cowling, then two blades.
    b.tris(b.loft({{-0.30f, 0, 0.01f, 0.01f}, {-0.18f, 0, 0.10f, 0.10f}, {0.08f, 0, 0.15f, 0.15f}}, 12));
    b.tris(b.box({-0.05f, 0.10f, -0.03f}, {0.05f, 0.94f, -0.01f}));
    b.tris(b.box({-0.05f, -0.94f, -0.03f}, {0.05f, -0.10f, -0.01f}));
    b.cmd("ANIM_end");
    return b.text("Corvane Trainer: propeller, drawn about its hub");
}

std::string cabin_obj() {
    ObjBuilder b;
    // Side walls up to the window sills; the windscreen's centre and front
    // posts from the glareshield to the roof; the door posts between the
    // side and rear windows; the roof and the rear wall. The windows are
    // open (cockpit objects are drawn opaque). Above the roof the wing with
    // its struts, as they show through the windows.
    b.tris(b.box({-0.58f, -0.28f, 0.76f}, {-0.56f, 0.45f, 2.90f}));
    b.tris(b.box({0.56f, -0.28f, 0.76f}, {0.58f, 0.45f, 2.90f}));
    b.tris(b.beam({0.0f, 0.78f, 0.74f}, {0.0f, 1.04f, 1.18f}, 0.012f));
    b.tris(b.beam({-0.55f, 0.45f, 0.78f}, {-0.56f, 1.04f, 1.18f}, 0.025f));
    b.tris(b.beam({0.55f, 0.45f, 0.78f}, {0.56f, 1.04f, 1.18f}, 0.025f));
    b.tris(b.beam({-0.57f, 0.45f, 1.98f}, {-0.57f, 1.04f, 1.98f}, 0.03f));
    b.tris(b.beam({0.57f, 0.45f, 1.98f}, {0.57f, 1.04f, 1.98f}, 0.03f));
    b.tris(b.box({-0.58f, 0.45f, 2.70f}, {-0.56f, 1.04f, 2.90f}));
    b.tris(b.box({0.56f, 0.45f, 2.70f}, {0.58f, 1.04f, 2.90f}));
    b.tris(b.box({-0.58f, 1.04f, 1.18f}, {0.58f, 1.07f, 2.90f}));
    b.tris(b.box({-0.58f, -0.28f, 2.88f}, {0.58f, 1.04f, 2.90f}));
    b.tris(b.box({-5.64f, 1.07f, 1.39f}, {5.64f, 1.18f, 2.60f}));
    b.tris(b.beam({-0.55f, -0.20f, 1.85f}, {-2.90f, 1.06f, 1.85f}, 0.03f));
    b.tris(b.beam({0.55f, -0.20f, 1.85f}, {2.90f, 1.06f, 1.85f}, 0.03f));
    return b.text("Corvane Trainer: cabin with windscreen, windows and the wing overhead");
}

std::string cockpit_obj() {
    ObjBuilder b;
    // Panel face: carries the cockpit panel texture.
    b.cmd("ATTR_cockpit");
    {
        const Range r = b.begin();
        b.quad({-0.46f, 0.22f, 0.84f}, {0.46f, 0.22f, 0.84f}, {0.46f, 0.72f, 0.84f}, {-0.46f, 0.72f, 0.84f});
        b.tris(b.end(r));
    }
    b.cmd("ATTR_no_cockpit");
    // Panel body, glareshield, floor and the two seats.
    b.tris(b.box({-0.48f, 0.20f, 0.76f}, {0.48f, 0.74f, 0.835f}));
    b.tris(b.box({-0.46f, 0.72f, 0.72f}, {0.46f, 0.78f, 0.92f}));
    b.tris(b.box({-0.46f, -0.28f, 0.70f}, {0.46f, -0.25f, 2.90f}));
    b.tris(b.box({-0.44f, -0.25f, 1.35f}, {-0.04f, 0.05f, 1.80f}));
    b.tris(b.box({0.04f, -0.25f, 1.35f}, {0.44f, 0.05f, 1.80f}));
    b.tris(b.box({-0.44f, 0.05f, 1.75f}, {-0.04f, 0.70f, 1.85f}));
    b.tris(b.box({0.04f, 0.05f, 1.75f}, {0.44f, 0.70f, 1.85f}));


    // Throttle and mixture: push-pull knobs that slide into the panel.
    b.cmd("ATTR_manip_drag_axis hand 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/throttle_ratio_all Throttle");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0 0 0 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/throttle_ratio_all");
    b.tris(b.box({-0.012f, 0.30f, 0.835f}, {0.012f, 0.324f, 0.98f}));
    b.tris(b.box({-0.03f, 0.29f, 0.96f}, {0.03f, 0.334f, 0.99f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_drag_axis hand 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/mixture_ratio_all Mixture");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0 0 0 0 0 -0.08 0 1 sim/cockpit2/engine/actuators/mixture_ratio_all");
    b.tris(b.box({0.088f, 0.30f, 0.835f}, {0.112f, 0.324f, 0.98f}));
    b.tris(b.box({0.08f, 0.292f, 0.96f}, {0.12f, 0.332f, 0.99f}));
    b.cmd("ANIM_end");

    // Flap lever: each click moves the flaps one step; the lever follows the
    // handle through key frames.
    b.cmd("ATTR_manip_command_switch_up_down up_down sim/flight_controls/flaps_down sim/flight_controls/flaps_up Flaps");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans 0.30 0.30 0.84 0.30 0.30 0.84 0 0 none");
    b.cmd("ANIM_rotate_begin 1 0 0 sim/cockpit2/controls/flap_handle_deploy_ratio");
    b.cmd("ANIM_rotate_key 0 0");
    b.cmd("ANIM_rotate_key 0.333 -12");
    b.cmd("ANIM_rotate_key 0.667 -24");
    b.cmd("ANIM_rotate_key 1 -36");
    b.cmd("ANIM_rotate_end");
    b.tris(b.box({-0.01f, -0.01f, 0.0f}, {0.01f, 0.01f, 0.07f}));
    b.tris(b.box({-0.03f, -0.012f, 0.06f}, {0.03f, 0.012f, 0.08f}));
    b.cmd("ANIM_end");

    // Battery and landing light rocker switches, beacon push button.
    b.cmd("ATTR_manip_toggle hand 1 0 sim/cockpit2/electrical/battery_on[0] Battery");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans -0.40 0.26 0.84 -0.40 0.26 0.84 0 0 none");
    b.cmd("ANIM_rotate 1 0 0 -15 15 0 1 sim/cockpit2/electrical/battery_on[0]");
    b.tris(b.box({-0.012f, -0.02f, 0.0f}, {0.012f, 0.02f, 0.02f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_toggle hand 1 0 sim/cockpit2/switches/landing_lights_on Landing lights");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans -0.35 0.26 0.84 -0.35 0.26 0.84 0 0 none");
    b.cmd("ANIM_rotate 1 0 0 -15 15 0 1 sim/cockpit2/switches/landing_lights_on");
    b.tris(b.box({-0.012f, -0.02f, 0.0f}, {0.012f, 0.02f, 0.02f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_command button sim/lights/beacon_lights_toggle Beacon");
    b.tris(b.box({-0.31f, 0.245f, 0.835f}, {-0.28f, 0.275f, 0.85f}));

    // Yoke: pulled aft with pitch through key frames, turned with roll.
    b.cmd("ATTR_manip_drag_xy hand 0.1 0.1 -1 1 -1 1 sim/cockpit2/controls/yoke_roll_ratio "
          "sim/cockpit2/controls/yoke_pitch_ratio Yoke");
    b.cmd("ANIM_begin");
    b.cmd("ANIM_trans_begin sim/cockpit2/controls/yoke_pitch_ratio");
    b.cmd("ANIM_trans_key -1 0 0 -0.06");
    b.cmd("ANIM_trans_key 1 0 0 0.06");
    b.cmd("ANIM_trans_end");
    b.cmd("ANIM_trans -0.24 0.45 1.02 -0.24 0.45 1.02 0 0 none");
    b.cmd("ANIM_rotate 0 0 -1 -45 45 -1 1 sim/cockpit2/controls/yoke_roll_ratio");
    b.tris(b.box({-0.015f, -0.015f, -0.18f}, {0.015f, 0.015f, 0.0f}));
    b.tris(b.box({-0.14f, -0.02f, 0.0f}, {0.14f, 0.02f, 0.03f}));
    b.tris(b.box({-0.16f, -0.02f, 0.0f}, {-0.12f, 0.10f, 0.03f}));
    b.tris(b.box({0.12f, -0.02f, 0.0f}, {0.16f, 0.10f, 0.03f}));
    b.cmd("ANIM_end");
    b.cmd("ATTR_manip_none");
    return b.text("Corvane Trainer: cockpit with panel, levers, switches and yoke");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_trainer_objects <aircraft folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const struct {
        std::filesystem::path rel;
        std::string text;
    } files[] = {
        {"objects/CRV_trainer_body_cockpit_out.obj", body_obj()},
        {"objects/CRV_trainer_prop_cockpit_out.obj", prop_obj()},
        {"CRV_trainer_cockpit.obj", cockpit_obj()},
        {"CRV_trainer_cabin_cockpit_inn.obj", cabin_obj()},
    };
    for (const auto& f : files) {
        const auto path = dir / f.rel;
        if (auto r = corvane::write_file_atomic(path, f.text); !r) {
            std::fprintf(stderr, "%s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("Saved %s\n", path.string().c_str());
    }
    return 0;
}
