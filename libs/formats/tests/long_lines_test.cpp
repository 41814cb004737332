// Files read line by line with a line far past kLineMaxBytes, as a damaged
// or hostile data file holds one: 64 MiB without a line break (a hole in a
// sparse file, so the test writes nothing to disk). The reader keeps to its
// buffer, reads on at the next line and names the file and the line once.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/awy_dat.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/heap_in_use.hpp"
#include "corvane/testing/log_capture.hpp"
#include "corvane/testing/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

constexpr std::size_t kLongLineBytes = 64 * kMiB;
// What a reader or loader holds besides its buffer (its stream, its
// records, the log record) in these small files.
constexpr std::size_t kLoaderSlackBytes = 512 * 1024;

// `head`, then for each piece of `after` a long line (kLongLineBytes of NUL
// bytes), a line feed and the piece; with `long_last`, one more long line
// that runs to the end of the file.
fs::path write_with_long_lines(const test::ScratchDir& dir, const char* name, std::string_view head,
                               const std::vector<std::string_view>& after, bool long_last = false) {
    const fs::path path = dir / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << path;
    std::size_t at = 0;
    const auto put = [&](std::string_view bytes) {
        EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)), static_cast<ssize_t>(bytes.size()));
        at += bytes.size();
    };
    put(head);
    for (std::string_view piece : after) {
        at += kLongLineBytes;  // the hole reads as NUL bytes
        put("\n");
        put(piece);
    }
    if (long_last) at += kLongLineBytes;
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(at)), 0);
    ::close(fd);
    return path;
}

std::string long_line_note(const fs::path& path, int line) {
    return fmt::format("{}: line {} is longer than 64 KiB; the rest of it is skipped", path.string(), line);
}

// The heap in use at every warning of the target "corvane": the long-line
// note is written when the reader meets the line, with its buffer as large
// as it gets.
class HeapAtWarning {
public:
    HeapAtWarning() : sink_(std::make_shared<Sink>()) {
        sink_->set_level(spdlog::level::warn);
        logger_for("corvane").sinks().push_back(sink_);
    }
    ~HeapAtWarning() { std::erase(logger_for("corvane").sinks(), sink_); }
    HeapAtWarning(const HeapAtWarning&) = delete;
    HeapAtWarning& operator=(const HeapAtWarning&) = delete;

    std::size_t highest() const {
        std::lock_guard lock(sink_->seen_mutex);
        return sink_->seen.empty() ? 0 : *std::max_element(sink_->seen.begin(), sink_->seen.end());
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        Sink() { seen.reserve(64); }
        void sink_it_(const spdlog::details::log_msg&) override {
            const std::size_t now = test::heap_in_use_bytes();
            std::lock_guard lock(seen_mutex);
            if (seen.size() < seen.capacity()) seen.push_back(now);
        }
        void flush_() override {}
        mutable std::mutex seen_mutex;
        std::vector<std::size_t> seen;
    };
    std::shared_ptr<Sink> sink_;
};

TEST(LongLines, ReaderHandsOutTheHeadKeepsToItsBufferAndReadsOn) {
    test::ScratchDir dir;
    for (const std::size_t buffer : {FileLineReader::kMinBufferBytes, FileLineReader::kDefaultBufferBytes}) {
        SCOPED_TRACE(buffer);
        // Line 2 runs 64 MiB; so does line 4, to the end of the file.
        const fs::path path = write_with_long_lines(dir, buffer == FileLineReader::kMinBufferBytes ? "small" : "large",
                                                    "first\r\n", {"second\n"}, true);
        test::LogCapture log("corvane");
        const std::size_t before = test::heap_in_use_bytes();
        auto reader = FileLineReader::open(path, buffer);
        ASSERT_TRUE(reader);
        std::vector<std::string> lines;  // a long one as its size
        lines.reserve(8);
        std::string_view line;
        while (reader->next(line)) {
            const bool nul_only = std::all_of(line.begin(), line.end(), [](char c) { return c == '\0'; });
            lines.push_back(nul_only ? fmt::format("{} NUL bytes", line.size()) : std::string(line));
        }
        const std::size_t added = test::heap_in_use_bytes() - before;

        EXPECT_EQ(lines, (std::vector<std::string>{"first", "65536 NUL bytes", "second", "65536 NUL bytes"}));
        EXPECT_FALSE(reader->error());
        EXPECT_EQ(reader->bytes_consumed(), fs::file_size(path));
        // The reader's buffer, grown to hold one line of the limit at most.
        EXPECT_LE(added, std::max(buffer, kLineMaxBytes + 1) + kLoaderSlackBytes);
        EXPECT_EQ(log.messages(), (std::vector<std::string>{long_line_note(path, 2)}));
    }
}

TEST(LongLines, ACutLineEndsOnAWholeCharacter) {
    // "é" (two bytes) straddling the limit: the cut leaves it out whole.
    test::ScratchDir dir;
    const std::string text = std::string(kLineMaxBytes - 1, 'a') + "\xC3\xA9" + std::string(10, 'b') + "\nnext\n";
    const fs::path path = dir.write("accent", text);
    auto reader = FileLineReader::open(path);
    ASSERT_TRUE(reader);
    std::string_view line;
    ASSERT_TRUE(reader->next(line));
    EXPECT_EQ(line, std::string(kLineMaxBytes - 1, 'a'));
    ASSERT_TRUE(reader->next(line));
    EXPECT_EQ(line, "next");
}

TEST(LongLines, ALineThatIsPassedOverIsNamedToo) {
    // The line scan passes over a long line its test rejects without
    // handing it out; the note still names it.
    test::ScratchDir dir;
    const fs::path path = write_with_long_lines(dir, "scan", "a\nb\n", {"wanted\n"});
    test::LogCapture log("corvane");
    auto reader = FileLineReader::open(path, FileLineReader::kMinBufferBytes);
    ASSERT_TRUE(reader);
    const auto wanted = [](const char* d, std::size_t, bool) { return d[0] == 'w'; };
    std::string_view line;
    ASSERT_TRUE(reader->next_candidate(line, LineScan{}, wanted));
    EXPECT_EQ(line, "wanted");
    EXPECT_EQ(log.messages(), (std::vector<std::string>{long_line_note(path, 3)}));
}

TEST(LongLines, LoadersReadOnPastALongLine) {
    // Each reader of the data tree's line files, with a 64 MiB line among
    // its rows: the rows after it count, the memory added stays within the
    // reader's buffer, and the file and the line are named once.
    struct Case {
        const char* file;
        std::size_t buffer;  // the loader's reader buffer
        std::string head;    // rows before the long line
        std::string tail;    // rows after it
        int line;            // the long line's number
        // Runs the loader on the file; whether it found the row of the tail.
        std::function<bool(const fs::path&)> found_tail;
    };
    const Case cases[] = {
        {"apt.dat", kAptDatBufferBytes, "I\n1100 Version\n\n1 433 1 0 KTST Test Field\n",
         "100 45.72 2 0 0.25 1 2 1 16L 47.46 -122.31 0 0 3 11 1 0 34R 47.43 -122.30 0 0 3 0 1 0\n99\n", 5,
         [](const fs::path& p) {
             const auto airport = load_apt_dat(p, "KTST");
             return airport && airport->runways.size() == 1 && airport->runways[0].ident_1 == "16L";
         }},
        {"earth_nav.dat", kNavDataBufferBytes, "I\n1150 Version - test\n\n",
         "3 47.02 -122.00 354 11630 130 16.000 SEA SEATTLE VORTAC\n99\n", 4,
         [](const fs::path& p) {
             const auto navaids = load_navaids_near(p, 47.0, -122.0, 30.0f, 12);
             return navaids && navaids->size() == 1 && (*navaids)[0].ident == "SEA";
         }},
        {"earth_fix.dat", kNavDataBufferBytes, "I\n1101 Version - test\n\n", "47.1 -122.0 ONE\n99\n", 4,
         [](const fs::path& p) {
             const auto fixes = load_fixes_near(p, 47.0, -122.0, 25.0f, 24);
             return fixes && fixes->size() == 1 && (*fixes)[0].ident == "ONE";
         }},
        {"earth_awy.dat", 8 * 1024, "I\n640 Version - test\n\n",
         "F00 47.000000 -122.000000 F01 47.000000 -121.800000 1 30 180 V1\n99\n", 4,
         [](const fs::path& p) {
             const auto legs = find_airway_route(p, 47.0, -122.0, 47.0, -121.8, 24);
             return legs && legs->size() == 2 && (*legs)[1].airway == "V1";
         }},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = write_with_long_lines(dir, c.file, c.head, {c.tail});
        test::LogCapture log("corvane");
        HeapAtWarning heap;
        const std::size_t before = test::heap_in_use_bytes();
        EXPECT_TRUE(c.found_tail(path));
        EXPECT_EQ(log.messages(), (std::vector<std::string>{long_line_note(path, c.line)}));
        ASSERT_GT(heap.highest(), 0u);
        EXPECT_LE(heap.highest() - before, std::max(c.buffer, kLineMaxBytes + 1) + kLoaderSlackBytes);
    }
}

}  // namespace
}  // namespace corvane
