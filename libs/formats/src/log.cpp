/*
 * Sets up spdlog and hands out loggers by name, each writing to stderr through a sink that escapes
 * and bounds the record's text. The colour mode is fixed when a logger is made, so
 * configure_logging must run before the first logger_for for its style to count; levels and
 * pattern also reach loggers that already exist. File warnings go through the same loggers, after
 * a check for repeats.
 */
#include "corvane/formats/log.hpp"

#include <mutex>
#include <string>
#include <unordered_set>

#include <spdlog/cfg/helpers.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// Guards g_color and makes the lookup and registration in logger_for one step: two threads asking
// for the same new name could otherwise both register it, and spdlog throws on the second.
std::mutex g_mutex;
spdlog::color_mode g_color = spdlog::color_mode::never;
constexpr const char* kPattern = "%Y-%m-%dT%H:%M:%S.%eZ %^%-5l%$ %n: %v";

// Hands each record to `inner` as log_record_text shows it: a record
// quoting a file's, a peer's or the command line's text stays one bounded
// line that sends the terminal no command.
class RecordTextSink final : public spdlog::sinks::sink {
public:
    explicit RecordTextSink(std::shared_ptr<spdlog::sinks::sink> inner) : inner_(std::move(inner)) {}

    void log(const spdlog::details::log_msg& msg) override {
        const std::string_view payload(msg.payload.data(), msg.payload.size());
        std::string storage;
        const std::string_view shown = log_record_text(payload, storage);
        // The very same view back means nothing was changed, so the record goes on without a copy.
        if (shown.data() == payload.data() && shown.size() == payload.size()) return inner_->log(msg);
        spdlog::details::log_msg shortened = msg;
        // The payload may view `storage`, so it holds only until this call returns.
        shortened.payload = spdlog::string_view_t(shown.data(), shown.size());
        inner_->log(shortened);
    }
    void flush() override { inner_->flush(); }
    void set_pattern(const std::string& pattern) override { inner_->set_pattern(pattern); }
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
        inner_->set_formatter(std::move(formatter));
    }

private:
    std::shared_ptr<spdlog::sinks::sink> inner_;
};

}  // namespace

std::string_view log_record_text(std::string_view text, std::string& storage) {
    return escaped_text_view(text, storage, kLogTextMaxBytes);
}

LogStyle parse_log_style(std::string_view text) {
    const std::string t = to_lower_ascii(trim(text));
    if (t == "always") return LogStyle::Always;
    if (t == "never") return LogStyle::Never;
    // Any other word, and an empty one, gives Auto.
    return LogStyle::Auto;
}

void configure_logging(std::string_view directives, LogStyle style) {
    std::lock_guard lock(g_mutex);
    switch (style) {
    case LogStyle::Always: g_color = spdlog::color_mode::always; break;
    case LogStyle::Never: g_color = spdlog::color_mode::never; break;
    case LogStyle::Auto: g_color = spdlog::color_mode::automatic; break;
    }
    // UTC is needed because the pattern ends its time with a literal Z.
    spdlog::set_pattern(kPattern, spdlog::pattern_time_type::utc);
    std::string d(trim(directives));
    if (d.empty()) d = "info";
    spdlog::cfg::helpers::load_levels(d);
}

spdlog::logger& logger_for(std::string_view target) {
    std::lock_guard lock(g_mutex);
    const std::string name(target);
    if (auto existing = spdlog::get(name)) return *existing;
    auto sink = std::make_shared<RecordTextSink>(std::make_shared<spdlog::sinks::stderr_color_sink_mt>(g_color));
    auto lg = std::make_shared<spdlog::logger>(name, std::move(sink));
    spdlog::initialize_logger(lg);  // registers it with the configured per-target level
    // Set after initialize_logger, which gives the logger the registry's own formatter.
    lg->set_formatter(std::make_unique<spdlog::pattern_formatter>(kPattern, spdlog::pattern_time_type::utc));
    // The registry shares ownership, so the reference outlives `lg`.
    return *lg;
}

void warn_about_file(std::string_view text, std::string_view target) {
    {
        static std::mutex mutex;
        static std::unordered_set<std::string> written;
        std::lock_guard lock(mutex);
        std::string key(text);
        if (written.contains(key)) return;
        // Once the set is full, a new text is written each time it comes, and memory stays
        // bounded.
        if (written.size() < kFileWarningsRemembered) written.insert(std::move(key));
    }
    // The text is passed as an argument, so braces in it are not read as a format.
    logger_for(target).warn("{}", text);
}

}  // namespace corvane
