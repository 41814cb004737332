#pragma once
// Small aircraft folders written at test time, shared by the plan tests and
// the GPU load tests.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "corvane/formats/acf.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane::test {

// The messages logged on "zph_render" while it lives, oldest first.
struct RenderLogCapture {
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    RenderLogCapture() { logger_for("zph_render").sinks().push_back(sink); }
    ~RenderLogCapture() { std::erase(logger_for("zph_render").sinks(), sink); }
    RenderLogCapture(const RenderLogCapture&) = delete;
    RenderLogCapture& operator=(const RenderLogCapture&) = delete;
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : sink->last_raw()) out.emplace_back(m.payload.begin(), m.payload.end());
        return out;
    }
};

struct FixtureAircraft {
    std::filesystem::path root;  // the installation root (holds "Aircraft")
    std::filesystem::path dir;   // root / "Aircraft/Test"
    AcfAircraft acf;
};

// w × h pixels of one RGBA colour, and the same written as a PNG file
// (folders created).
std::vector<std::uint8_t> flat_rgba(std::uint32_t w, std::uint32_t h, std::array<std::uint8_t, 4> rgba);
void write_flat_png(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h,
                    std::array<std::uint8_t, 4> rgba);

// An OBJ8 text of one triangle with the given TEXTURE lines (empty: none).
std::string obj8_triangle(std::string_view texture = {}, std::string_view lit = {}, std::string_view normal = {});

// root/Aircraft/Test, centre of gravity (0, 0.5, 1.2), attaching in order:
//   "objects/glass_front.obj" at (1, 0.5, 3)  TEXTURE body.png (objects/),
//                                             TEXTURE_LIT body_LIT.png (only
//                                             objects/body_LIT.dds exists),
//                                             TEXTURE_NORMAL body_NML.png (missing)
//   "Objects/Glass_HUD.obj"                   a good object with "_hud" in its path
//   "missing.obj"                             no such file
//   "empty.obj"                               objects/empty.obj: no vertex, no command
// Beside the aircraft file: a.obj, B_cockpit.obj (TEXTURE panel.png, present
// there), cockpit.OBJ (TEXTURE cockpit_tex.png, present only in
// liveries/Red/objects) and x_cockpit_out.obj. The livery "Red" has its own
// objects/body.png (a red pixel; the aircraft's own is white).
FixtureAircraft make_fixture_aircraft(const ScratchDir& t);

// root/Aircraft/Test with hostile names and files, attaching in order:
//   <absolute path of t/outside.obj>          an existing file outside the root
//   "../../../outside.obj"                    the same through ".."
//   "escape.obj"       TEXTURE ../../../x.png (t/x.png exists, outside the root)
//   "inside.obj"       TEXTURE ../../panel_shared.png (root/Aircraft/panel_shared.png)
//   "empty_png.obj"    TEXTURE empty.png      (0 bytes)
//   "truncated_dds.obj" TEXTURE trunc.dds     (cut short)
//   "jpeg_png.obj"     TEXTURE photo.png      (JPEG bytes)
FixtureAircraft make_hostile_aircraft(const ScratchDir& t);

}  // namespace corvane::test
