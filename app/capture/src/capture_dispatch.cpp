/*
 * Picks a capture mode from the command line, finds its table row again by version number, and
 * runs that row's script on a freshly started CaptureRun.
 */
#include "corvane/capture/capture_dispatch.hpp"

#include <utility>

#include <fmt/format.h>
#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"

namespace corvane {

std::optional<CaptureChoice> choose_capture(const Cli& cli) {
    // Table order decides, not command-line order: with several capture options given, the
    // earliest row wins.
    for (const CaptureRow& row : kCaptureRows)
        if (auto dir = cli.capture_dir(row.option())) return CaptureChoice{row.version, std::move(*dir)};
    return std::nullopt;
}

std::string capture_option_name(const CaptureChoice& choice) {
    if (const CaptureRow* row = capture_row(choice.version)) return row->option();
    // Fallback for a version without a row: 7 gives "capture-showcase-v7".
    return fmt::format("capture-showcase-v{}", choice.version);
}

Result<void> run_capture_script(App app, const CaptureRow& row, const std::filesystem::path& folder,
                                CaptureScript script, CaptureSettings settings) {
    auto run = CaptureRun::start(std::move(app), row, folder, std::move(settings));
    if (!run) return tl::unexpected(run.error());
    // Tested after start, so an unusable output folder or GPU device is reported before a missing
    // script.
    if (!script)
        return fail(fmt::format("--{} is not available in this build: its capture mode is not implemented yet",
                                row.option()));
    if (auto done = script(*run); !done) return done;
    // Record-only outputs also add records, so they don't trigger this warning; the run still
    // succeeds.
    if (run->records.empty())
        logger_for("corvane").warn("--{} wrote no file into {}: every output was skipped", row.option(),
                                   folder.string());
    return {};
}

Result<void> run_capture(App app, const CaptureChoice& choice, CaptureSettings settings) {
    const CaptureRow* row = capture_row(choice.version);
    if (!row) return fail(fmt::format("no capture mode {}", choice.version));
    return run_capture_script(std::move(app), *row, choice.dir, row->script, std::move(settings));
}

}  // namespace corvane
