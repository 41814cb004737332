#pragma once
// Shared set-up of the application tests: a scratch copy of the demo tree,
// the command line and environment for it, and a capture of the "corvane"
// log records.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "corvane/app/app.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace corvane::test {

namespace fs = std::filesystem;

// The fake clock's one instant.
inline const AppClock::time_point kFakeNow{std::chrono::seconds(1000)};

// A copy of demo/ under `dir` ("demo"); tests change it freely.
inline fs::path copy_demo(const ScratchDir& dir) {
    const fs::path root = dir / "demo";
    fs::copy(CORVANE_DEMO_DIR, root, fs::copy_options::recursive);
    return root;
}

inline Cli demo_cli(const fs::path& root) {
    Cli cli;
    cli.zephra_dir = root;
    return cli;
}

// Without a socket: an empty bind address fails before any socket is made,
// so `udp` stays absent. The clock stands still at kFakeNow.
inline AppEnv pure_env() {
    AppEnv env;
    env.udp.bind_address = "";
    env.now = [] { return kFakeNow; };
    return env;
}

// A monotonic clock moved by hand, starting at kFakeNow; every copy of
// `fn()` reads the same instant.
class FakeClock {
public:
    AppEnv::NowFn fn() const {
        auto t = t_;
        return [t] { return *t; };
    }
    void advance(std::chrono::nanoseconds d) { *t_ += d; }
    AppClock::time_point now() const { return *t_; }

private:
    std::shared_ptr<AppClock::time_point> t_ = std::make_shared<AppClock::time_point>(kFakeNow);
};

// pure_env() on `clock`.
inline AppEnv clock_env(const FakeClock& clock) {
    AppEnv env = pure_env();
    env.now = clock.fn();
    return env;
}

// App::create that must succeed; the test binary stops with the error otherwise.
inline App create_ok(Cli cli, AppEnv env = pure_env()) {
    auto app = App::create(std::move(cli), std::move(env));
    if (!app) {
        std::fprintf(stderr, "App::create failed: %s\n", app.error().text.c_str());
        std::abort();
    }
    return std::move(*app);
}

// Datagrams as a peer of the UDP exchange sends them (little-endian numbers).
inline void append_le32(std::string& d, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
inline std::string dref_datagram(std::string_view name, float value) {
    std::string d = std::string("DREF") + '\0';
    append_le32(d, std::bit_cast<std::uint32_t>(value));
    d.append(name);
    d.push_back('\0');
    return d;
}
inline std::string cmnd_datagram(std::string_view name) {
    std::string d = std::string("CMND") + '\0';
    d.append(name);
    d.push_back('\0');
    return d;
}
inline std::string rref_datagram(std::int32_t frequency, std::int32_t index, std::string_view name) {
    std::string d = std::string("RREF") + '\0';
    append_le32(d, static_cast<std::uint32_t>(frequency));
    append_le32(d, static_cast<std::uint32_t>(index));
    d.append(name);
    d.push_back('\0');
    return d;
}

// Collects the records of one logger ("corvane" unless named) as
// "<level>|<message>" while it lives.
class LogCapture {
public:
    explicit LogCapture(std::string_view target = "corvane")
        : target_(target), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        sink_->set_formatter(std::make_unique<spdlog::pattern_formatter>("%l|%v", spdlog::pattern_time_type::utc, ""));
        logger_for(target_).sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = logger_for(target_).sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> records() const { return sink_->last_formatted(); }
    // Records whose text starts with `prefix`.
    std::vector<std::string> starting_with(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& r : records())
            if (std::string_view(r).starts_with(prefix)) out.push_back(r);
        return out;
    }

private:
    std::string target_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace corvane::test
