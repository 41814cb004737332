#include "corvane/capture/capture_dispatch.hpp"

#include <fmt/format.h>

namespace corvane {

std::optional<CaptureChoice> choose_capture(const Cli& cli) {
    for (int v = Cli::kLastShowcase; v >= Cli::kFirstShowcase; v -= 2)
        if (const auto& dir = cli.showcase_v(v)) return CaptureChoice{v, *dir};
    if (cli.capture_showcase) return CaptureChoice{CaptureChoice::kFirstShowcaseSet, *cli.capture_showcase};
    if (cli.capture_screenshots) return CaptureChoice{CaptureChoice::kScreenshotSet, *cli.capture_screenshots};
    return std::nullopt;
}

std::string capture_option_name(const CaptureChoice& choice) {
    if (choice.version == CaptureChoice::kFirstShowcaseSet) return "capture-showcase";
    if (choice.version == CaptureChoice::kScreenshotSet) return "capture-screenshots";
    return fmt::format("capture-showcase-v{}", choice.version);
}

Result<void> run_capture(App app, const CaptureChoice& choice) {
    (void)app;
    return fail(fmt::format("--{} is not available in this build: its capture mode is not implemented yet",
                            capture_option_name(choice)));
}

}  // namespace corvane
