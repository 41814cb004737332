#pragma once
// One process-wide logger set-up. Each part of the program logs through a
// named target ("corvane", "zph_render", "zph_render::panel", "zph_audio",
// ...); records go to standard error with a timestamp, the level and the
// target. `configure_logging` runs once in main; targets asked for before it
// (tests, tools) log at info level without colour.
//
// Callers include <spdlog/logger.h> in their .cpp to write records.
#include <cstddef>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace corvane {

enum class LogStyle { Auto, Always, Never };

// `directives`: a level name ("info") and/or per-target pairs
// ("info,zph_render=debug"); empty means info. Unknown parts are ignored.
void configure_logging(std::string_view directives, LogStyle style);

// Parses "always", "never", "auto" (anything else is auto).
LogStyle parse_log_style(std::string_view text);

// The text a record shows for the message `text`: control bytes, the
// bidirectional controls and the line and paragraph separators escaped
// (escape_control_bytes: ESC as "\x1b", a line feed as "\x0a", the
// right-to-left override as "\xe2\x80\xae") and cut to kLogTextMaxBytes. The one rule of every record of every target, applied
// by the targets' sink. `text` itself when it needs neither; otherwise the
// text kept in `storage`.
std::string_view log_record_text(std::string_view text, std::string& storage);

// The logger of one target, created on first use.
spdlog::logger& logger_for(std::string_view target);

// A warning about one file the program refused or could use only in part:
// `text` names the file and why ("<path>: not a regular file", "<path>:
// picture larger than N pixels"), written by `target` (the reader's, where
// its message is its own: "Failed to parse OBJ8 <path>" of "zph_render").
// Each text is written once per run, however often the same file is met
// again (a file read by two loaders, or again at every airport move); past
// kFileWarningsRemembered distinct texts, each is written every time.
inline constexpr std::size_t kFileWarningsRemembered = 4096;
void warn_about_file(std::string_view text, std::string_view target = "corvane");

}  // namespace corvane
