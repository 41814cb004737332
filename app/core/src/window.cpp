// The pure half of the window code: surface formats and configuration, the
// title, the loop's outcome. The SDL2 half is window_sdl.cpp.
#include "corvane/app/window.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

constexpr std::uint32_t kFrameLatency = 2;

// Only the sRGB property survives here. The channel order is dropped, so Bgra8UnormSrgb becomes
// Rgba8UnormSrgb and Bgra8Unorm becomes Rgba8Unorm.
gl::TextureFormat texture_format(SurfaceFormat f) {
    return is_srgb(f) ? gl::TextureFormat::Rgba8UnormSrgb : gl::TextureFormat::Rgba8Unorm;
}

}  // namespace

// The first sRGB format in the offered order wins, and without one the first entry is taken, so
// the result is empty only for an empty list. From the list {Bgra8Unorm, Bgra8UnormSrgb} the
// second is chosen.
std::optional<SurfaceFormatChoice> choose_surface_format(std::span<const SurfaceFormat> offered) {
    if (offered.empty()) return std::nullopt;
    const auto srgb = std::find_if(offered.begin(), offered.end(), [](SurfaceFormat f) { return is_srgb(f); });
    const SurfaceFormat chosen = srgb != offered.end() ? *srgb : offered.front();
    return SurfaceFormatChoice{chosen, linear_twin(chosen)};
}

std::optional<SurfaceConfig> window_surface_config(std::span<const SurfaceFormat> offered, std::uint32_t width_px,
                                                   std::uint32_t height_px) {
    const auto choice = choose_surface_format(offered);
    if (!choice) return std::nullopt;
    SurfaceConfig config;
    config.usage = kUsageRenderAttachment;
    config.format = texture_format(choice->format);
    // A window with no area still gets a 1 × 1 configuration. SdlGlSurface clamps its sizes the
    // same way, so the two agree on a 0 × 0 window.
    config.width = std::max<std::uint32_t>(width_px, 1);
    config.height = std::max<std::uint32_t>(height_px, 1);
    config.present_mode = PresentMode::AutoVsync;
    config.desired_maximum_frame_latency = kFrameLatency;
    config.alpha_mode = CompositeAlphaMode::Opaque;
    config.view_formats = {texture_format(choice->view_format)};
    return config;
}

std::string window_title(std::string_view aircraft_name) { return fmt::format("Corvane — {}", aircraft_name); }

// Returns the text of the problem, or nothing when the driver can be used. The empty driver is
// tested before the request, so a requested driver that did not start is still reported.
std::optional<std::string> window_driver_problem(std::string_view driver, std::string_view requested) {
    static constexpr std::string_view kDrawsNowhere[] = {"offscreen", "dummy", "evdev"};
    if (driver.empty()) return std::string("no video driver could be started");
    if (!requested.empty()) return std::nullopt;  // the user's own choice
    const bool nowhere = std::any_of(std::begin(kDrawsNowhere), std::end(kDrawsNowhere),
                                     [&](std::string_view d) { return iequals_ascii(d, driver); });
    if (!nowhere) return std::nullopt;
    return fmt::format("no display (the video driver \"{}\" would show no window; the capture options need no "
                       "display)",
                       driver);
}

// An error raised by a handler keeps its own text, while one from the loop itself gets the prefix,
// as in "Event loop error: the event loop was moved away".
Result<void> check_event_loop_result(const LoopResult& outcome) {
    if (outcome) return {};
    if (outcome.error().handler_stop) return tl::unexpected(outcome.error().error);
    return fail("Event loop error: " + outcome.error().error.text);
}

}  // namespace corvane
