#pragma once
// Test support: the records one log target writes at or above a level while
// a capture lives, for tests that check a warning is written once.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "corvane/formats/log.hpp"

namespace corvane::test {

class LogCapture {
public:
    explicit LogCapture(std::string_view target, spdlog::level::level_enum level = spdlog::level::warn)
        : target_(target), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        sink_->set_level(level);
        logger_for(target_).sinks().push_back(sink_);
    }
    ~LogCapture() { std::erase(logger_for(target_).sinks(), sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many records were written (at most the last 64 are kept).
    std::size_t count() const { return sink_->last_raw().size(); }

    // The records' messages, oldest first.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : sink_->last_raw()) out.emplace_back(m.payload.begin(), m.payload.end());
        return out;
    }

private:
    std::string target_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace corvane::test
