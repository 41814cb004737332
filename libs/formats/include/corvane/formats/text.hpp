#pragma once
// Text-reading helpers shared by every reader of the data tree.
//
//  - whole-file reading, and line splitting with the two line-break rules the
//    formats use (LF with an optional CR before it, or any of LF, CRLF and a
//    lone CR), from memory or from a file through a fixed buffer, and a line
//    scan that finds line feeds with vector instructions and passes over the
//    lines a reader's test rejects from their first bytes;
//  - UTF-8 validation and lossy decoding (invalid sequences become U+FFFD);
//  - ASCII and Unicode trimming, white-space word splitting and joining, and
//    case-insensitive matching;
//  - the number rules: a float is a decimal word with optional sign, fraction
//    and exponent, or one of the words inf, infinity and nan (any case); an
//    integer is a decimal word with an optional leading "+" or "-" and no
//    overflow. Nothing else may stand in the word: no spaces, no hex, no
//    trailing characters.
//
// [SECTION] Files
// [SECTION] Lines: LineScan, LineTest, LineSplitter, FileLineReader
// [SECTION] UTF-8
// [SECTION] Display lengths
// [SECTION] Words and matching
// [SECTION] Numbers
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Files
// ---------------------------------------------------------------------------

// Every file read by name, from the data tree or the user's folders, is read
// by one rule: opened without blocking and refused unless it is a regular
// file (or a link to one), so a pipe, a device or a folder that carries the
// right name fails at once instead of hanging the program; and a whole file
// is read only up to the limit of its kind, so no file can fill the memory.
// Errors, all of kind Io:
//   "<path>: <system message>"     the open or a read failed (os_code set)
//   "<path>: not a regular file"
//   "<path>: larger than <limit>"  e.g. "larger than 4 MiB"; nothing past the
//                                  limit is read
// Every such refusal is also written to the log as a warning with that text
// (warn_about_file: once per run), so a file the program passes over is named
// even where its caller falls back without a word; only "no such file" (or a
// path through something that is no folder) is no refusal, and goes
// unlogged. The same holds where a file is looked for by name before it is
// read (is_file_to_read, find_asset_file) and where a reader refuses what a
// file holds (warn_about_refusal): each refused file gets one warning, with
// its path and the reason.
//
// A file read line by line (FileLineReader) has no size limit, but a line
// has one, kLineMaxBytes: a line that runs past it is cut there and the rest
// of it passed over without being kept, so the reader's memory stays within
// its buffer whatever the file holds.

// The limits, by kind of file (bytes).
inline constexpr std::size_t kMiB = std::size_t{1} << 20;
inline constexpr std::size_t kProfileFileMaxBytes = 4 * kMiB;     // corvane.toml, and the copy a save keeps
inline constexpr std::size_t kSituationFileMaxBytes = 4 * kMiB;   // .sit snapshots
inline constexpr std::size_t kSceneryListMaxBytes = 4 * kMiB;     // scenery_packs.ini
inline constexpr std::size_t kAcfFileMaxBytes = 8 * kMiB;         // .acf aircraft
inline constexpr std::size_t kFmsPlanMaxBytes = 1 * kMiB;         // .fms flight plans
inline constexpr std::size_t kAirfoilFileMaxBytes = 4 * kMiB;     // .afl airfoils
inline constexpr std::size_t kLibraryFileMaxBytes = 16 * kMiB;    // a pack's library.txt
inline constexpr std::size_t kLightsFileMaxBytes = 4 * kMiB;      // lights.txt
inline constexpr std::size_t kScriptFileMaxBytes = 4 * kMiB;      // ZephLua scripts
inline constexpr std::size_t kNameListMaxBytes = 16 * kMiB;       // DataRefs.txt, Commands.txt
inline constexpr std::size_t kSoundSetMaxBytes = 16 * kMiB;       // .snd definitions, GUIDs.txt
inline constexpr std::size_t kForestFileMaxBytes = 16 * kMiB;     // .for forests
inline constexpr std::size_t kFontFileMaxBytes = 8 * kMiB;        // TrueType faces of the UI
inline constexpr std::size_t kObjFileMaxBytes = 256 * kMiB;       // OBJ8 objects
inline constexpr std::size_t kImageFileMaxBytes = 256 * kMiB;     // textures and panel bitmaps
inline constexpr std::size_t kWavFileMaxBytes = 256 * kMiB;       // engine sounds
inline constexpr std::size_t kDsfFileMaxBytes = 1024 * kMiB;      // scenery tiles, plain or 7z
// One line of a file read line by line (apt.dat, earth_nav.dat, earth_fix.dat,
// earth_awy.dat): hundreds of times their longest real row.
inline constexpr std::size_t kLineMaxBytes = 64 * 1024;

// The whole file, as text or bytes, when it holds at most `max_bytes`.
Result<std::string> read_file_text(const std::filesystem::path& path, std::size_t max_bytes);
Result<std::vector<std::byte>> read_file_bytes(const std::filesystem::path& path, std::size_t max_bytes);

// The first `max_bytes` of a file (all of a shorter one): enough to tell
// what a file is without reading it.
Result<std::string> read_file_head(const std::filesystem::path& path, std::size_t max_bytes);

// The whole file as read_file_bytes reads it, judged from its head first:
// `check` gets the first `head_bytes` (all of a shorter file) and the
// file's size before anything more is read, so a file refused from its
// header (a picture too large to decode) costs one short read. A refusal
// of `check` is returned as it is and not logged: the caller names it.
using FileHeadCheck = std::function<Result<void>(std::span<const std::byte> head, std::uint64_t file_bytes)>;
Result<std::vector<std::byte>> read_file_bytes_checked(const std::filesystem::path& path, std::size_t max_bytes,
                                                       std::size_t head_bytes, const FileHeadCheck& check);

// Whether `path` names a file to read, for finders that choose among names:
// true for a regular file (or a link to one). Anything else that stands
// there (a folder, a pipe, a device, a socket, a link to one of them) is
// refused by the rule above and logged ("<path>: not a regular file"), as
// is a path the system cannot look at ("<path>: <system message>"); false
// either way. No such file, or a dangling link, is false without a word.
bool is_file_to_read(const std::filesystem::path& path);

// Logs a reader's refusal of a file it has read or tried to read, whose
// error text begins with the file's path (warn_about_file). An Io error is
// passed over: the rule above has logged it where it arose, or there was
// no file to refuse.
void warn_about_refusal(const Error& error);

inline std::span<const std::byte> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}
inline std::string_view as_text(std::span<const std::byte> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// ---------------------------------------------------------------------------
// [SECTION] Lines
// ---------------------------------------------------------------------------

enum class LineBreaks {
    Lf,   // split at LF; one CR directly before the LF is dropped
    Any,  // split at LF, CRLF and a lone CR
};

// What the vector pass of a line scan (next_candidate) hands to the reader's
// own line test. It is a pre-test on raw bytes; the reader's test has the
// last word on every line it is given.
struct LineScan {
    // Off: every line reaches the test. On: only the lines that may begin
    // with a short row code: those led by white space (a byte up to 0x20,
    // or from 0x80, which leads every multi-byte white space), those whose
    // second byte is white space (a first word of one byte) and those whose
    // second byte lies in [second_min, second_max] (a two-byte code ending
    // so; second_min <= second_max).
    bool short_codes = false;
    char second_min = 0, second_max = 0;
};

// A reader's line test for next_candidate(): whether a line may be wanted,
// judged from its first bytes. It gets the line's start, the bytes in view
// from there (`avail`, at least 1) and `whole`: that the line's end is among
// them, and at least kLineTestBytes (false near the end of the view, where
// it may not say so). A line it cannot judge from those bytes must be let
// through.
inline constexpr std::size_t kLineTestBytes = 16;
template <class F>
concept LineTest = requires(const F& f, const char* line, std::size_t avail, bool whole) {
    { f(line, avail, whole) } -> std::convertible_to<bool>;
};

namespace detail {
// The line scan works through windows of at most this many bytes.
inline constexpr std::size_t kLineWindowBytes = 4096;
// The vector pass over a window [d, d + n), n <= kLineWindowBytes, reading no
// byte at or past d + readable (readable >= n; bytes past it count as 0).
// Writes the offsets of the line feeds whose next line may begin with a
// short code (every one, with `scan.short_codes` off), in order, to `at`
// (room for n + 2) and returns how many. Line feeds are found with the
// widest vector instructions the processor has.
std::size_t find_line_breaks(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                             std::uint16_t* at);

// The index of the first of `count` whole lines, each starting after the
// line feed at after_break[-1 + at[k]], that `test` lets through, or count.
// Kept out of line, so the loop has the registers to itself: one run per
// window, over most lines of a world file. The test (a small callable) is
// taken by value for the same reason.
template <LineTest Test>
[[gnu::noinline]] std::size_t first_wanted(const char* after_break, const std::uint16_t* at, std::size_t count,
                                           const char* end, Test test) {
    for (std::size_t k = 0; k < count; ++k) {
        const char* line = after_break + at[k];
        if (test(line, static_cast<std::size_t>(end - line), true)) return k;
    }
    return count;
}
}  // namespace detail

// The line that begins at `d`: up to its line feed (one CR before it
// dropped, as next() does) or to the end of the `n` bytes in view.
std::string_view line_at(const char* d, std::size_t n);

// The offset of the first line start in [0, n) whose line `test` lets
// through, or n. `text[0]` begins a line.
template <LineTest Test>
std::size_t find_wanted_line(const char* text, std::size_t n, const LineScan& scan, const Test& test);

// Iterates the lines of a text without copying. A final line without a line
// break is returned; a text ending in a line break has no empty last line.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text, LineBreaks mode = LineBreaks::Lf) : rest_(text), mode_(mode) {}
    // Next line into `line`; false at the end of the text.
    bool next(std::string_view& line);
    // Next line that the scan and `test` do not pass over (with
    // LineBreaks::Any every line is handed out).
    template <LineTest Test>
    bool next_candidate(std::string_view& line, const LineScan& scan, const Test& test) {
        if (mode_ == LineBreaks::Lf && !rest_.empty())
            rest_.remove_prefix(find_wanted_line(rest_.data(), rest_.size(), scan, test));
        return next(line);
    }
    // Bytes not yet consumed.
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    LineBreaks mode_;
};

// Reads a file of any size through a fixed buffer and hands out one line at a
// time (LF rule, CR before LF dropped). A line is a view into the buffer,
// valid until the next call. A line longer than the buffer is handed out
// whole while it keeps within kLineMaxBytes (the buffer grows up to that);
// a longer one is handed out cut to its first kLineMaxBytes (ending on a
// whole UTF-8 character) and the rest of it is passed over, so the buffer
// never holds more than max(buffer_bytes, kLineMaxBytes + 1) bytes. The
// first line of a file that runs past the limit, handed out or passed over,
// is logged once with the file and its line number (warn_about_file).
class FileLineReader {
public:
    static constexpr std::size_t kMinBufferBytes = 4096;
    static constexpr std::size_t kDefaultBufferBytes = std::size_t{1} << 20;

    // Opens the file by the rule of the Files section (Io error when it
    // cannot be; a file read line by line has no size limit, its lines
    // have); the buffer holds `buffer_bytes`, at least kMinBufferBytes.
    static Result<FileLineReader> open(const std::filesystem::path& path,
                                       std::size_t buffer_bytes = kDefaultBufferBytes);
    FileLineReader(FileLineReader&&) noexcept;
    FileLineReader& operator=(FileLineReader&&) noexcept;
    FileLineReader(const FileLineReader&) = delete;
    FileLineReader& operator=(const FileLineReader&) = delete;
    ~FileLineReader();

    // Next line; false at the end of the file or on a read error (see error()).
    bool next(std::string_view& line);
    // Next line that the scan and `test` do not pass over. The scan runs over
    // the whole buffered text from the current line on, so most lines are
    // passed over without being handed out one by one; a line that runs past
    // the buffer is passed over when `test` rejects its first bytes.
    template <LineTest Test>
    bool next_candidate(std::string_view& line, const LineScan& scan, const Test& test);
    // Set when a read failed after opening.
    const std::optional<Error>& error() const { return error_; }
    // Bytes handed out or passed over so far, line breaks included.
    std::uint64_t bytes_consumed() const { return consumed_; }

private:
    FileLineReader() = default;
    bool refill();
    void advance(std::size_t n) {
        begin_ += n;
        consumed_ += n;
    }
    // Passes over the rest of a skipped line that ran past the buffer; false
    // at the end of the file.
    bool finish_skipped_line();
    // The line at `start` (in view, with more than kLineMaxBytes bytes) cut to
    // kLineMaxBytes; the line began `line_offset` bytes into the file.
    std::string_view cut_long_line(const char* start, std::uint64_t line_offset);
    // Logs the first line of the file longer than kLineMaxBytes, which began
    // `line_offset` bytes into it.
    void note_long_line(std::uint64_t line_offset);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;  // for the long-line note
    std::vector<char> buf_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    // Inside a skipped line that continues after end_; between calls only
    // with the buffer used up (begin_ == end_).
    bool mid_line_ = false;
    std::uint64_t skipped_from_ = 0;  // where that line began in the file
    bool long_line_noted_ = false;
    std::uint64_t consumed_ = 0;
    std::optional<Error> error_;
};

template <LineTest Test>
std::size_t find_wanted_line(const char* text, std::size_t n, const LineScan& scan, const Test& test) {
    if (n == 0) return 0;
    // A line that starts before `roomy` ends in view, with kLineTestBytes in
    // view from its start: all but the last few lines, and the one cut off.
    const void* last_lf = ::memrchr(text, '\n', n);
    const std::size_t tail = last_lf ? static_cast<std::size_t>(static_cast<const char*>(last_lf) - text) + 1 : 0;
    const std::size_t room_end = n >= kLineTestBytes ? n - kLineTestBytes + 1 : 0;
    const std::size_t roomy = tail < room_end ? tail : room_end;
    const auto judge = [&](std::size_t start) { return test(text + start, n - start, start < roomy); };
    if (judge(0)) return 0;
    // Windows grow from small, so a call that stops early wastes little.
    constexpr std::size_t kFirstWindow = 256;
    alignas(64) std::uint16_t breaks_at[detail::kLineWindowBytes + 2];
    for (std::size_t from = 0, window = kFirstWindow; from < n;
         from += window, window = window < detail::kLineWindowBytes ? window * 2 : detail::kLineWindowBytes) {
        const std::size_t len = n - from < window ? n - from : window;
        const std::size_t breaks = detail::find_line_breaks(text + from, len, n - from, scan, breaks_at);
        // The lines with room come first; the others are the last few.
        std::size_t with_room = breaks;
        while (with_room > 0 && from + breaks_at[with_room - 1] + 1 >= roomy) --with_room;
        const std::size_t first = detail::first_wanted(text + from + 1, breaks_at, with_room, text + n, test);
        if (first < with_room) return from + breaks_at[first] + 1;
        for (std::size_t k = with_room; k < breaks; ++k) {
            const std::size_t start = from + breaks_at[k] + 1;
            if (start == n) return n;
            if (judge(start)) return start;
        }
    }
    return n;
}

template <LineTest Test>
bool FileLineReader::next_candidate(std::string_view& line, const LineScan& scan, const Test& test) {
    for (;;) {
        if (mid_line_ && !finish_skipped_line()) return false;
        if (begin_ == end_) {
            if (!refill()) return false;
            continue;
        }
        const std::size_t avail = end_ - begin_;
        const std::size_t at = find_wanted_line(buf_.data() + begin_, avail, scan, test);
        if (at < avail) {
            advance(at);
            return next(line);
        }
        // No wanted line begins in the buffer; unless it ends with a line
        // feed, its last line continues in the next fill.
        mid_line_ = buf_[end_ - 1] != '\n';
        if (mid_line_) {
            const char* view = buf_.data() + begin_;
            const auto* last_lf = static_cast<const char*>(::memrchr(view, '\n', avail));
            skipped_from_ = consumed_ + (last_lf ? static_cast<std::size_t>(last_lf - view) + 1 : 0);
        }
        advance(avail);
        if (!refill()) return false;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] UTF-8
// ---------------------------------------------------------------------------

bool is_valid_utf8(std::string_view s);
// Copies `s`, replacing every maximal invalid subsequence by U+FFFD.
std::string utf8_lossy(std::string_view s);

// ---------------------------------------------------------------------------
// [SECTION] Display lengths
// ---------------------------------------------------------------------------
// Texts that come from files, the network or fields have no length of their
// own; where they are shown or logged they are cut to one of these bounds,
// so no text can grow a draw list or a log record without end.

inline constexpr std::string_view kCutMark = "\u2026";  // "…", three bytes
// The longest text the UI shows in one label, mark included.
inline constexpr std::size_t kDisplayTextMaxBytes = 512;
// The longest text put into one log record, mark included.
inline constexpr std::size_t kLogTextMaxBytes = 8192;

// `text` when it has at most `max_bytes` bytes; otherwise its longest head
// that ends on a character boundary and leaves room for kCutMark, followed
// by the mark, so the result never exceeds `max_bytes` (at least the mark's
// size).
std::string cut_text(std::string_view text, std::size_t max_bytes = kDisplayTextMaxBytes);
// The same as a view: `text` itself when it fits, else the cut text kept in
// `storage`. No allocation for a text that fits.
std::string_view cut_text_view(std::string_view text, std::string& storage,
                               std::size_t max_bytes = kDisplayTextMaxBytes);

// `text` with every byte a terminal could take as a command, or that would
// reorder what a reader sees, written as "\x" and two lower-case hex digits:
// the C0 controls (0x00-0x1F, line breaks and tabs included), DEL, the two
// bytes of each C1 control (U+0080-U+009F), the bytes of each bidirectional
// mark, embedding, override and isolate (U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069; "\xe2\x80\xae" for the right-to-left
// override), of the line and paragraph separators (U+2028, U+2029) and
// every byte that is not part of valid UTF-8. Other characters, the backslash
// included, stay as they are. For texts from files, peers and the command
// line written where a terminal shows them (log records, fatal stops). A
// result longer than `max_bytes` is cut as cut_text cuts, never inside a
// character or an escape.
// `escaped_text_view`: `text` itself when it has nothing to escape and
// fits, else the result kept in `storage`.
std::string escape_control_bytes(std::string_view text, std::size_t max_bytes = std::string_view::npos);
std::string_view escaped_text_view(std::string_view text, std::string& storage,
                                   std::size_t max_bytes = std::string_view::npos);

// ---------------------------------------------------------------------------
// [SECTION] Words and matching
// ---------------------------------------------------------------------------

constexpr bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);
// Trims the Unicode white-space set (ASCII white space, U+0085, U+00A0,
// U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000) from a
// UTF-8 text.
std::string_view trim_unicode(std::string_view s);
// The first word of a UTF-8 text with that same white-space set: leading
// white space skipped, then everything up to the next white space; empty
// when the text holds only white space.
std::string_view first_word_unicode(std::string_view s);

// Iterates the white-space separated words of a text without copying.
class Words {
public:
    explicit Words(std::string_view text) : rest_(text) {}
    bool next(std::string_view& word);
    // The text after the words handed out so far, leading white space removed.
    std::string_view rest() const { return trim_start(rest_); }

private:
    std::string_view rest_;
};

// All words of a text (allocates the vector only).
std::vector<std::string_view> split_words(std::string_view text);
// The words of a text into `words`, replacing what it held (its storage is
// reused from row to row).
void split_into(std::string_view text, std::vector<std::string_view>& words);
// The words from index `first` on, joined by single spaces; empty when there
// are none.
std::string join_words(std::span<const std::string_view> words, std::size_t first);

constexpr char to_lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
std::string to_lower_ascii(std::string_view s);
std::string to_upper_ascii(std::string_view s);
bool iequals_ascii(std::string_view a, std::string_view b);
bool istarts_with_ascii(std::string_view s, std::string_view prefix);
bool iends_with_ascii(std::string_view s, std::string_view suffix);
// True when `part` occurs in `s` (exact bytes; an empty part always does).
constexpr bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
// True when `s` holds any of `words` (exact bytes).
bool contains_any(std::string_view s, std::span<const std::string_view> words);
// True when `needle` occurs in `s` ignoring ASCII case (an empty needle
// always does). Allocates nothing.
bool icontains_ascii(std::string_view s, std::string_view needle);

// ---------------------------------------------------------------------------
// [SECTION] Numbers
// ---------------------------------------------------------------------------

std::optional<float> parse_f32(std::string_view word);
std::optional<double> parse_f64(std::string_view word);
std::optional<std::int32_t> parse_i32(std::string_view word);
std::optional<std::int64_t> parse_i64(std::string_view word);
// Unsigned: an optional "+", then digits; a "-" never parses.
std::optional<std::uint8_t> parse_u8(std::string_view word);
std::optional<std::uint16_t> parse_u16(std::string_view word);
std::optional<std::uint32_t> parse_u32(std::string_view word);
std::optional<std::uint64_t> parse_u64(std::string_view word);
std::optional<std::size_t> parse_usize(std::string_view word);

// A number for a message, in the fewest significant digits from six up that
// read back as `v`: a value just past a limit is then shown apart from it
// ("3000.0002" beside "3000", "90.0000000001" beside "90"), where six digits
// alone would round it onto the limit. Not finite: "inf", "-inf", "nan".
std::string number_text(float v);
std::string number_text(double v);

}  // namespace corvane
