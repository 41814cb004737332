// The log's one rule for every record: control bytes escaped, long texts cut.
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"

using namespace corvane;

namespace {

// A hostile start airport ("--airport $'K\001\033[2JSEA'") clears no
// terminal, and a line feed starts no forged record; a plain record is
// handed on as it is; a huge one is cut, also when escaping grows it.
TEST(HostileFiles, LogRecordsShowControlBytesEscapedAndCut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string long_escapes(3000, '\x1b');  // 12,000 bytes once escaped
    std::string cut_escapes;
    for (std::size_t i = 0; i < (kLogTextMaxBytes - kCutMark.size()) / 4; ++i) cut_escapes += "\\x1b";
    cut_escapes += kCutMark;
    const Case cases[] = {
        {"Start airport KSEA", "Start airport KSEA"},
        {"Airport error: K\x01\x1b[2JSEA not found", "Airport error: K\\x01\\x1b[2JSEA not found"},
        {"ok\n2030-01-01T00:00:00.000Z info  corvane: forged", "ok\\x0a2030-01-01T00:00:00.000Z info  corvane: forged"},
        {std::string(10000, 'a'), std::string(kLogTextMaxBytes - kCutMark.size(), 'a') + std::string(kCutMark)},
        {long_escapes, cut_escapes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.substr(0, 60));
        std::string storage;
        const std::string_view shown = log_record_text(c.text, storage);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), kLogTextMaxBytes);
        if (c.text == c.shown) {
            EXPECT_EQ(shown.data(), c.text.data());
        }
    }
}

// Every target's records go through the rule, whatever the target.
TEST(HostileFiles, EveryTargetWritesItsRecordsEscaped) {
    for (const char* target : {"corvane", "zph_render", "zph_test_log_target"}) {
        testing::internal::CaptureStderr();
        logger_for(target).warn("Airport error: {}", "K\x01\x1b[2JSEA");
        logger_for(target).flush();
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(fmt::format("{}: Airport error: K\\x01\\x1b[2JSEA\n", target)), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
        EXPECT_EQ(out.find('\x01'), std::string::npos) << out;
    }
}

}  // namespace
