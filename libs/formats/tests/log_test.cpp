// The log's one rule for every record: control bytes escaped, long texts cut.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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

// The bidirectional controls, which would reorder the record as a terminal
// shows it (a right-to-left override makes "K<RLO>SEA not found" read
// "K dnuof ton AES", a right-to-left mark moves the text around it), and the
// line and paragraph separators, which a viewer may break the line at, are
// written as their bytes in hex, like control bytes, in every record of
// every target; the characters next to them in Unicode are kept; a cut
// never splits one.
TEST(LogEscapes, BidirectionalControlsAreWrittenInHex) {
    struct Case {
        std::string text;
        std::string shown;
    };
    std::vector<Case> cases;
    for (const char* bidi : {"\u202a", "\u202b", "\u202c", "\u202d", "\u202e", "\u2066", "\u2067", "\u2068",
                             "\u2069"}) {
        const std::string_view bytes(bidi);
        std::string hex;
        for (const char b : bytes) hex += fmt::format("\\x{:02x}", static_cast<unsigned char>(b));
        cases.push_back({fmt::format("Airport error: K{}SEA not found", bytes),
                         fmt::format("Airport error: K{}SEA not found", hex)});
    }
    const Case marks_and_separators[] = {
        {"K\u200eSEA", "K\\xe2\\x80\\x8eSEA"},  // left-to-right mark
        {"K\u200fSEA", "K\\xe2\\x80\\x8fSEA"},  // right-to-left mark
        {"K\u061cSEA", "K\\xd8\\x9cSEA"},       // Arabic letter mark
        {"K\u2028SEA", "K\\xe2\\x80\\xa8SEA"},  // line separator
        {"K\u2029SEA", "K\\xe2\\x80\\xa9SEA"},  // paragraph separator
    };
    const Case kept[] = {
        {"\u2027\u202f\u2065\u206a", "\u2027\u202f\u2065\u206a"},  // the neighbours of the ranges
        {"\u200d\u2010\u061b\u061d", "\u200d\u2010\u061b\u061d"},  // and of the marks
        {"\xe2\x80", "\\xe2\\x80"},                                    // a cut sequence, byte by byte
        {"\xe2\x80\xae\x1b", "\\xe2\\x80\\xae\\x1b"},
    };
    cases.insert(cases.end(), std::begin(marks_and_separators), std::end(marks_and_separators));
    cases.insert(cases.end(), std::begin(kept), std::end(kept));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string storage;
        EXPECT_EQ(log_record_text(c.text, storage), c.shown);
        EXPECT_EQ(escape_control_bytes(c.text), c.shown);
    }
    // A bound cuts before the whole escape or after it.
    EXPECT_EQ(escape_control_bytes("ab\u202e", 14), "ab\\xe2\\x80\\xae");
    EXPECT_EQ(escape_control_bytes("ab\u202e", 13), "ab\u2026");
    EXPECT_EQ(escape_control_bytes("ab\u202ecd", 16), "ab\\xe2\\x80\\xaecd");  // fits exactly
    EXPECT_EQ(escape_control_bytes("ab\u061c", 9), "ab\u2026");                // a two-byte mark too

    for (const char* target : {"corvane", "zph_render"}) {
        testing::internal::CaptureStderr();
        logger_for(target).warn("Airport error: {}", "K\u202eSEA");
        logger_for(target).flush();
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(fmt::format("{}: Airport error: K\\xe2\\x80\\xaeSEA\n", target)), std::string::npos) << out;
        EXPECT_EQ(out.find("\u202e"), std::string::npos) << out;
    }
}

}  // namespace
