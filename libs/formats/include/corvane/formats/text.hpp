#pragma once
// Text-reading helpers shared by every reader of the data tree.
//
//  - whole-file reading, and line splitting with the two line-break rules the
//    formats use (LF with an optional CR before it, or any of LF, CRLF and a
//    lone CR), from memory or from a file through a fixed buffer, with a skip
//    hook that passes over uninteresting lines a block at a time;
//  - UTF-8 validation and lossy decoding (invalid sequences become U+FFFD);
//  - ASCII and Unicode trimming, white-space word splitting and joining, and
//    case-insensitive matching;
//  - the number rules: a float is a decimal word with optional sign, fraction
//    and exponent, or one of the words inf, infinity and nan (any case); an
//    integer is a decimal word with an optional leading "+" or "-" and no
//    overflow. Nothing else may stand in the word: no spaces, no hex, no
//    trailing characters.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Reads the whole file as bytes. Error: Io, "<path>: <system message>", with
// the system's error number.
Result<std::string> read_file_text(const std::filesystem::path& path);
Result<std::vector<std::byte>> read_file_bytes(const std::filesystem::path& path);

// Reads at most `max_bytes` from the start of a regular file (or a link to
// one), for files found by name in user folders. The file is opened without
// blocking and checked with fstat before anything is read, so a pipe, device
// or folder that merely carries the right name fails at once instead of
// blocking start-up. Error text: "<path>: <system message>" or
// "<path>: not a regular file".
Result<std::string> read_regular_file(const std::filesystem::path& path,
                                      std::size_t max_bytes = static_cast<std::size_t>(-1));

inline std::span<const std::byte> as_bytes(std::string_view s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}
inline std::string_view as_text(std::span<const std::byte> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

enum class LineBreaks {
    Lf,   // split at LF; one CR directly before the LF is dropped
    Any,  // split at LF, CRLF and a lone CR
};

// A skip hook of next_candidate(): given unread text [data, data + size) that
// begins at a line start, it returns the offset of the first line start whose
// line may be wanted, or `size` when no line that begins in the text is. A
// line whose first bytes run past `size` cannot be judged and must not be
// skipped. Lines are only ever skipped by their first bytes, so a reader can
// test many of them per call without splitting them.
template <class F>
concept LineSkipHook = requires(F f, const char* data, std::size_t size) {
    { f(data, size) } -> std::convertible_to<std::size_t>;
};

// Iterates the lines of a text without copying. A final line without a line
// break is returned; a text ending in a line break has no empty last line.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text, LineBreaks mode = LineBreaks::Lf) : rest_(text), mode_(mode) {}
    // Next line into `line`; false at the end of the text.
    bool next(std::string_view& line);
    // Next line that `skip` does not pass over (with LineBreaks::Any every
    // line is handed out).
    template <LineSkipHook Skip>
    bool next_candidate(std::string_view& line, Skip&& skip) {
        if (mode_ == LineBreaks::Lf && !rest_.empty()) {
            const std::size_t at = skip(rest_.data(), rest_.size());
            rest_.remove_prefix(at < rest_.size() ? at : rest_.size());
        }
        return next(line);
    }
    // Bytes not yet consumed.
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    LineBreaks mode_;
};

// Reads a file of any size through a fixed buffer and hands out one line at a
// time (LF rule, CR before LF dropped). A line is valid until the next call.
// Lines longer than the buffer are handed out whole (the buffer grows).
class FileLineReader {
public:
    static constexpr std::size_t kMinBufferBytes = 4096;
    static constexpr std::size_t kDefaultBufferBytes = std::size_t{1} << 20;

    // Opens the file (Io error when it cannot be); the buffer holds
    // `buffer_bytes`, at least kMinBufferBytes.
    static Result<FileLineReader> open(const std::filesystem::path& path,
                                       std::size_t buffer_bytes = kDefaultBufferBytes);
    FileLineReader(FileLineReader&&) noexcept;
    FileLineReader& operator=(FileLineReader&&) noexcept;
    FileLineReader(const FileLineReader&) = delete;
    FileLineReader& operator=(const FileLineReader&) = delete;
    ~FileLineReader();

    // Next line; false at the end of the file or on a read error (see error()).
    bool next(std::string_view& line);
    // Next line that `skip` does not pass over. The hook sees the buffered
    // text from the current line on, so most lines are passed over without
    // being handed out one by one.
    template <LineSkipHook Skip>
    bool next_candidate(std::string_view& line, Skip&& skip);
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

    std::FILE* file_ = nullptr;
    std::vector<char> buf_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    bool mid_line_ = false;  // inside a skipped line that continues after end_
    std::uint64_t consumed_ = 0;
    std::optional<Error> error_;
};

template <LineSkipHook Skip>
bool FileLineReader::next_candidate(std::string_view& line, Skip&& skip) {
    for (;;) {
        if (mid_line_ && !finish_skipped_line()) return false;
        if (begin_ == end_) {
            if (!refill()) return false;
            continue;
        }
        const std::size_t avail = end_ - begin_;
        const std::size_t at = skip(buf_.data() + begin_, avail);
        if (at < avail) {
            advance(at);
            return next(line);
        }
        // No wanted line begins in the buffer; unless it ends with a line
        // feed, its last line continues in the next fill.
        mid_line_ = buf_[end_ - 1] != '\n';
        advance(avail);
        if (!refill()) return false;
    }
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

bool is_valid_utf8(std::string_view s);
// Copies `s`, replacing every maximal invalid subsequence by U+FFFD.
std::string utf8_lossy(std::string_view s);

// ---------------------------------------------------------------------------
// Words and matching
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
// True when `s` holds any of `words` (exact bytes).
bool contains_any(std::string_view s, std::span<const std::string_view> words);
// True when `needle` occurs in `s` ignoring ASCII case (an empty needle
// always does). Allocates nothing.
bool icontains_ascii(std::string_view s, std::string_view needle);

// ---------------------------------------------------------------------------
// Numbers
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

}  // namespace corvane
