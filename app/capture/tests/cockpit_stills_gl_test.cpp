// Cockpit stills on the software GPU at 320 × 180 over the demo tree: from
// the pilot's seat the world ahead shows over the glare shield, as it does
// in the window, and no propeller disc fills the windscreen (a spinning
// propeller's disc is drawn from outside only).
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "corvane/capture/capture_rows.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/gpu/image.hpp"
#include "showcase_gl_support.hpp"

namespace corvane {
namespace {

// The part of an image between the fractions [x0, x1) of its width and
// [y0, y1) of its height whose pixels are dark (luma below 100 of 255): the
// panel, the glare shield, the windscreen posts, a propeller disc.
struct Part {
    float x0, x1, y0, y1;
};
float dark_fraction(const RgbaImage& image, const Part& part) {
    const auto from = [](float f, std::uint32_t size) { return static_cast<std::uint32_t>(f * static_cast<float>(size)); };
    std::size_t dark = 0, all = 0;
    for (std::uint32_t y = from(part.y0, image.height); y < from(part.y1, image.height); ++y) {
        for (std::uint32_t x = from(part.x0, image.width); x < from(part.x1, image.width); ++x) {
            const std::uint8_t* p = &image.pixels[4 * (std::size_t{y} * image.width + x)];
            const float luma = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            dark += luma < 100.0f ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<float>(dark) / static_cast<float>(all) : 0.0f;
}

// The upper middle of the windscreen, over the glare shield, and the panel
// under it, in every still of v102's cockpit set.
constexpr Part kOverTheGlareShield{0.40f, 0.60f, 0.30f, 0.44f};
constexpr Part kPanel{0.40f, 0.60f, 0.64f, 0.74f};

class CockpitStillsSeeAhead : public test::ShowcaseGl {};

// v102's Cirrus jet, Columbia 400 (its propeller at 2500 rpm, a disc) and
// Stinson L-5 (2150 rpm): the upper middle of the windscreen shows sky,
// haze or ground (light; the L-5's centre post is the only dark thing
// there), the panel below it mostly dark (its instruments' faces are not).
TEST_F(CockpitStillsSeeAhead, V102SeesTheSkyOrTheGroundOverTheGlareShield) {
    auto run = CaptureRun::start(demo_app(CORVANE_DEMO_DIR), *capture_row(102), out, settings);
    ASSERT_TRUE(run) << run.error().text;
    run->renderer.shadows_enabled = false;
    // The mode's three stills, without its GIF.
    const GuardedCockpitSet stills{.stills = kGaCockpitsStills,
                                   .pose = {kGaCockpitsPosition, pose_rotation(kRouteCockpitsPose)},
                                   .gif_aircraft = {},
                                   .gif = {},
                                   .gif_delay_ms = 0,
                                   .gif_frame = nullptr,
                                   .store = ga_cockpits_datarefs};
    const auto done = run_guarded_cockpit_set(*run, stills);
    ASSERT_TRUE(done) << done.error().text;
    for (const GarminStill& still : kGaCockpitsStills) {
        SCOPED_TRACE(still.file);
        const auto image = load_image_rgba8(out / still.file);
        ASSERT_TRUE(image.has_value());
        EXPECT_LE(dark_fraction(*image, kOverTheGlareShield), 0.2f) << "something dark fills the windscreen";
        EXPECT_GE(dark_fraction(*image, kPanel), 0.6f) << "the panel is not under it";
    }
}

}  // namespace
}  // namespace corvane
