#include "corvane/formats/text.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/std.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "corvane/formats/log.hpp"
#include "text_internal.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

namespace {

// A refusal of the Files rule: logged, then returned.
tl::unexpected<Error> refused(Error e) {
    warn_about_file(e.text);
    return tl::unexpected(std::move(e));
}

// An Io error naming the file and the system's message; a refusal unless
// there is simply no file there.
tl::unexpected<Error> io_error(const std::filesystem::path& path, int code) {
    if (code == 0) code = EIO;
    Error e{ErrorKind::Io, fmt::format("{}: {}", path.string(), std::strerror(code)), code};
    if (code == ENOENT || code == ENOTDIR) return tl::unexpected(std::move(e));
    return refused(std::move(e));
}

// "1 MiB", "64 KiB", "1000 bytes".
std::string byte_count_text(std::size_t n) {
    constexpr std::size_t kKiB = 1024;
    if (n >= kMiB && n % kMiB == 0) return fmt::format("{} MiB", n / kMiB);
    if (n >= kKiB && n % kKiB == 0) return fmt::format("{} KiB", n / kKiB);
    return fmt::format("{} bytes", n);
}

// An open file descriptor, closed when dropped.
struct OpenFile {
    int fd = -1;
    std::uint64_t size = 0;  // as fstat gave it
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile(OpenFile&& o) noexcept : fd(std::exchange(o.fd, -1)), size(o.size) {}
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// Opens a regular file (or a link to one) for reading. O_NONBLOCK: opening
// a FIFO for reading would otherwise wait for a writer; it changes nothing
// for the regular files that get read.
Result<OpenFile> open_regular(const std::filesystem::path& path) {
    OpenFile f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f.fd < 0) return io_error(path, errno);
    struct ::stat st {};
    if (::fstat(f.fd, &st) != 0) return io_error(path, errno);
    if (!S_ISREG(st.st_mode))
        return refused(Error{ErrorKind::Io, fmt::format("{}: not a regular file", path.string())});
    f.size = static_cast<std::uint64_t>(st.st_size);
    return f;
}

enum class PastLimit { Refuse, Cut };

// Appends what `fd` holds to `out` until it holds `room` bytes or the file
// ends; 0, or the errno of a failed read.
template <class Container>
int read_into(int fd, Container& out, std::size_t room) {
    char chunk[65536];
    while (out.size() < room) {
        const std::size_t want = std::min(sizeof chunk, room - out.size());
        const ::ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        const auto* p = reinterpret_cast<const typename Container::value_type*>(chunk);
        out.insert(out.end(), p, p + n);
    }
    return 0;
}

// Reads a regular file up to `max_bytes`: a longer one is refused, or with
// PastLimit::Cut its head is the result. A size that fstat already shows
// too large is refused before anything is read; a file that grows while it
// is read is caught by reading one byte past the limit at most. With a
// `check`, the first `head_bytes` are read and judged before the rest.
template <class Container>
Result<Container> read_regular(const std::filesystem::path& path, std::size_t max_bytes, PastLimit past,
                               std::size_t head_bytes = 0, const FileHeadCheck* check = nullptr) {
    auto file = open_regular(path);
    if (!file) return tl::unexpected(file.error());
    const auto too_large = [&] {
        return refused(
            Error{ErrorKind::Io, fmt::format("{}: larger than {}", path.string(), byte_count_text(max_bytes))});
    };
    if (past == PastLimit::Refuse && file->size > max_bytes) return too_large();
    const std::size_t room = past == PastLimit::Refuse && max_bytes < SIZE_MAX ? max_bytes + 1 : max_bytes;
    Container out;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(room, file->size)));
    if (check) {
        if (const int err = read_into(file->fd, out, std::min(head_bytes, room)); err != 0) return io_error(path, err);
        const auto* head = reinterpret_cast<const std::byte*>(out.data());
        if (auto taken = (*check)(std::span(head, std::min(out.size(), max_bytes)), file->size); !taken)
            return tl::unexpected(std::move(taken.error()));
    }
    if (const int err = read_into(file->fd, out, room); err != 0) return io_error(path, err);
    if (out.size() > max_bytes) return too_large();
    return out;
}

}  // namespace

Result<std::string> read_file_text(const std::filesystem::path& path, std::size_t max_bytes) {
    return read_regular<std::string>(path, max_bytes, PastLimit::Refuse);
}

Result<std::vector<std::byte>> read_file_bytes(const std::filesystem::path& path, std::size_t max_bytes) {
    return read_regular<std::vector<std::byte>>(path, max_bytes, PastLimit::Refuse);
}

Result<std::string> read_file_head(const std::filesystem::path& path, std::size_t max_bytes) {
    return read_regular<std::string>(path, max_bytes, PastLimit::Cut);
}

Result<std::vector<std::byte>> read_file_bytes_checked(const std::filesystem::path& path, std::size_t max_bytes,
                                                       std::size_t head_bytes, const FileHeadCheck& check) {
    return read_regular<std::vector<std::byte>>(path, max_bytes, PastLimit::Refuse, head_bytes, &check);
}

bool is_file_to_read(const std::filesystem::path& path) {
    struct ::stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        static_cast<void>(io_error(path, errno));  // logged unless there is no file
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    static_cast<void>(refused(Error{ErrorKind::Io, fmt::format("{}: not a regular file", path.string())}));
    return false;
}

void warn_about_refusal(const Error& error) {
    if (error.kind != ErrorKind::Io) warn_about_file(error.text);
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

// The line scan's vector pass. Every form finds the same line feeds: at a
// line feed the short-code test looks at the next two bytes, and bytes past
// `readable` count as 0 (which passes the short-code test). The vector forms
// take 64 bytes a round and copy the last rounds, which would read past
// `readable`, into a zeroed block first.

namespace {

constexpr std::size_t kLookahead = 2;  // bytes read after a position

// A byte up to 0x20 or from 0x80: white space, a control byte, or a byte of
// a multi-byte character.
constexpr bool below_bang(char c) { return static_cast<signed char>(c) < '!'; }

// Whether `c` lies in [min, max], as bytes (min <= max).
constexpr bool in_byte_range(char c, char min, char max) {
    return static_cast<unsigned char>(c - min) <= static_cast<unsigned char>(max - min);
}

constexpr std::uint64_t keep_below(std::size_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The positions of the set bits of a round's mask, in order.
std::size_t list_bits(std::uint64_t bits, std::size_t base, std::uint16_t* at) {
    std::size_t count = 0;
    for (; bits != 0; bits &= bits - 1)
        at[count++] = static_cast<std::uint16_t>(base + static_cast<unsigned>(__builtin_ctzll(bits)));
    return count;
}

#if defined(__SSE2__)

// The last rounds of a pass, which would read past `readable`: the bytes
// from `p` up to it, zero-filled to a whole round and its lookahead.
struct TailRound {
    alignas(32) char bytes[64 + 32];
    const char* fill(const char* p, std::size_t readable_from_p) {
        std::memset(bytes, 0, sizeof bytes);
        std::memcpy(bytes, p, readable_from_p < sizeof bytes ? readable_from_p : sizeof bytes);
        return bytes;
    }
};

// The SSE2 and AVX2 forms work alike, 64 bytes a round: a mask of the line
// feeds that pass the short-code test. A range of bytes is moved to the
// bottom of the signed range, so one compare tells whether a byte lies in
// it. "x < '!'" is written as the one compare it needs; the constants stay
// out of the optimizer's sight, which would otherwise turn a compare with a
// known constant into two instructions (a minimum and an equality).

template <bool ShortCodes>
struct Sse2Breaks {
    static std::size_t find(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                            std::uint16_t* at) {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i second_to_bottom = _mm_set1_epi8(static_cast<char>(0x80 - scan.second_min));
        __m128i bang = _mm_set1_epi8('!');
        __m128i past_second = _mm_set1_epi8(static_cast<char>(-128 + (scan.second_max - scan.second_min) + 1));
        asm("" : "+x"(bang), "+x"(past_second));
        const auto load = [](const char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
        TailRound tail;
        std::size_t count = 0;
        for (std::size_t i = 0; i < n; i += 64) {
            const char* p = readable - i < 64 + kLookahead ? tail.fill(d + i, readable - i) : d + i;
            std::uint64_t bits = 0;
            for (int k = 0; k < 64; k += 16) {
                const __m128i a = load(p + k);
                __m128i m = _mm_cmpeq_epi8(a, lf);
                if constexpr (ShortCodes) {
                    const __m128i b = load(p + k + 1), c = load(p + k + 2);
                    const __m128i second = _mm_cmpgt_epi8(past_second, _mm_add_epi8(c, second_to_bottom));
                    m = _mm_and_si128(
                        m, _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi8(bang, b), _mm_cmpgt_epi8(bang, c)), second));
                }
                bits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(m))) << k;
            }
            count += list_bits(bits & keep_below(n - i), i, at + count);
        }
        return count;
    }
};

#define CORVANE_AVX2 __attribute__((target("avx2,bmi,popcnt")))

template <bool ShortCodes>
struct Avx2Breaks {
    struct Constants {
        __m256i lf, second_to_bottom, past_second, bang;
    };

    CORVANE_AVX2 static __m256i load(const char* q) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)); }

    // Lanes of the 32 bytes at `p` that hold a line feed passing the
    // short-code test.
    CORVANE_AVX2 static __m256i breaks(const char* p, const Constants& k) {
        const __m256i m = _mm256_cmpeq_epi8(load(p), k.lf);
        if constexpr (!ShortCodes) return m;
        const __m256i b = load(p + 1), c = load(p + 2);
        return _mm256_and_si256(
            m, _mm256_or_si256(_mm256_cmpgt_epi8(k.bang, _mm256_min_epi8(b, c)),
                               _mm256_cmpgt_epi8(k.past_second, _mm256_add_epi8(c, k.second_to_bottom))));
    }

    // One round of 64 bytes at `p`, `i` bytes into the window: its breaks
    // (below `keep`) appended to `at`.
    CORVANE_AVX2 static std::size_t round(const char* p, std::size_t i, std::uint64_t keep, const Constants& k,
                                          std::uint16_t* at) {
        const __m256i low = breaks(p, k), high = breaks(p + 32, k);
        // Short codes leave few breaks: most rounds have none.
        if constexpr (ShortCodes) {
            const __m256i both = _mm256_or_si256(low, high);
            if (_mm256_testz_si256(both, both)) return 0;
        }
        std::uint64_t bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
                             static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
        bits &= keep;
        // Two positions written whatever the count (a round of text lines
        // rarely holds more), so the number of lines takes no branch.
        const auto found = static_cast<std::size_t>(_mm_popcnt_u64(bits));
        at[0] = static_cast<std::uint16_t>(i + _tzcnt_u64(bits));
        bits = _blsr_u64(bits);
        at[1] = static_cast<std::uint16_t>(i + _tzcnt_u64(bits));
        if (found > 2) list_bits(_blsr_u64(bits), i, at + 2);
        return found;
    }

    CORVANE_AVX2 static std::size_t find(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                                         std::uint16_t* at) {
        Constants k{_mm256_set1_epi8('\n'), _mm256_set1_epi8(static_cast<char>(0x80 - scan.second_min)),
                    _mm256_set1_epi8(static_cast<char>(-128 + (scan.second_max - scan.second_min) + 1)),
                    _mm256_set1_epi8('!')};
        asm("" : "+x"(k.bang), "+x"(k.past_second));
        // Whole rounds up to `full` read nothing past `readable`.
        std::size_t full = n;
        if (readable < n + kLookahead) full = readable > kLookahead ? readable - kLookahead : 0;
        std::size_t count = 0, i = 0;
        for (; i + 64 <= full; i += 64) count += round(d + i, i, ~std::uint64_t{0}, k, at + count);
        TailRound tail;
        for (; i < n; i += 64) count += round(tail.fill(d + i, readable - i), i, keep_below(n - i), k, at + count);
        return count;
    }
};

#undef CORVANE_AVX2

// A pass in the form its short-code test needs.
template <template <bool> class Form>
std::size_t find_breaks(const char* d, std::size_t n, std::size_t readable, const LineScan& scan, std::uint16_t* at) {
    return scan.short_codes ? Form<true>::find(d, n, readable, scan, at) : Form<false>::find(d, n, readable, scan, at);
}

// The AVX2 form also counts and lists bits with POPCNT and TZCNT, which
// every processor with AVX2 has.
bool avx2_usable() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
}

#endif

// The window [d, d + n), n <= kLineWindowBytes, byte by byte, as a bitmap:
// bit i of breaks[i / 64] for each line feed at d[i] that the vector forms
// list.
void mark_line_breaks(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                      std::uint64_t* breaks) {
    const auto at = [&](std::size_t i) { return i < readable ? d[i] : '\0'; };
    for (std::size_t w = 0; w * 64 < n; ++w) breaks[w] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (d[i] != '\n') continue;
        const char b = at(i + 1), c = at(i + 2);
        if (!scan.short_codes || below_bang(b) || below_bang(c) || in_byte_range(c, scan.second_min, scan.second_max))
            breaks[i / 64] |= std::uint64_t{1} << (i % 64);
    }
}

}  // namespace

std::size_t find_line_breaks_portable(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                                      std::uint16_t* at) {
    std::uint64_t breaks[detail::kLineWindowBytes / 64];
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; i += detail::kLineWindowBytes) {
        const std::size_t len = n - i < detail::kLineWindowBytes ? n - i : detail::kLineWindowBytes;
        mark_line_breaks(d + i, len, readable - i, scan, breaks);
        for (std::size_t w = 0; w * 64 < len; ++w) count += list_bits(breaks[w], i + w * 64, at + count);
    }
    return count;
}

std::size_t vector_line_break_finders(LineBreakFinder* out, std::size_t capacity) {
    std::size_t count = 0;
#if defined(__SSE2__)
    if (count < capacity) out[count++] = find_breaks<Sse2Breaks>;
    if (avx2_usable() && count < capacity) out[count++] = find_breaks<Avx2Breaks>;
#else
    (void)out;
    (void)capacity;
#endif
    return count;
}

std::size_t detail::find_line_breaks(const char* d, std::size_t n, std::size_t readable, const LineScan& scan,
                                     std::uint16_t* at) {
    static const LineBreakFinder finder = [] {
        LineBreakFinder widest[2];
        const std::size_t forms = vector_line_break_finders(widest, 2);
        return forms > 0 ? widest[forms - 1] : find_line_breaks_portable;
    }();
    return finder(d, n, readable, scan, at);
}

std::string_view line_at(const char* d, std::size_t n) {
    const auto* lf = static_cast<const char*>(std::memchr(d, '\n', n));
    std::string_view line(d, lf ? static_cast<std::size_t>(lf - d) : n);
    if (lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool LineSplitter::next(std::string_view& line) {
    if (rest_.empty()) return false;
    if (mode_ == LineBreaks::Lf) {
        const std::size_t nl = rest_.find('\n');
        if (nl == std::string_view::npos) {
            line = rest_;
            rest_ = {};
            return true;
        }
        line = rest_.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        rest_.remove_prefix(nl + 1);
        return true;
    }
    // Two memchr scans beat a per-byte search for either character.
    const char* base = rest_.data();
    const void* lf = std::memchr(base, '\n', rest_.size());
    const std::size_t lf_at = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : rest_.size();
    const void* cr = std::memchr(base, '\r', lf_at);
    const std::size_t br = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base)
                              : (lf ? lf_at : std::string_view::npos);
    if (br == std::string_view::npos) {
        line = rest_;
        rest_ = {};
        return true;
    }
    line = rest_.substr(0, br);
    std::size_t skip = 1;
    if (rest_[br] == '\r' && br + 1 < rest_.size() && rest_[br + 1] == '\n') skip = 2;
    rest_.remove_prefix(br + skip);
    return true;
}

Result<FileLineReader> FileLineReader::open(const std::filesystem::path& path, std::size_t buffer_bytes) {
    auto file = open_regular(path);
    if (!file) return tl::unexpected(file.error());
    FileLineReader r;
    r.file_ = ::fdopen(file->fd, "rb");
    if (!r.file_) return io_error(path, errno);
    file->release();
    r.path_ = path;
    r.buf_.resize(buffer_bytes < kMinBufferBytes ? kMinBufferBytes : buffer_bytes);
    return r;
}

FileLineReader::FileLineReader(FileLineReader&& o) noexcept { *this = std::move(o); }

FileLineReader& FileLineReader::operator=(FileLineReader&& o) noexcept {
    if (this != &o) {
        if (file_) std::fclose(file_);
        file_ = o.file_;
        o.file_ = nullptr;
        path_ = std::move(o.path_);
        buf_ = std::move(o.buf_);
        begin_ = o.begin_;
        end_ = o.end_;
        eof_ = o.eof_;
        mid_line_ = o.mid_line_;
        skipped_from_ = o.skipped_from_;
        long_line_noted_ = o.long_line_noted_;
        consumed_ = o.consumed_;
        error_ = std::move(o.error_);
    }
    return *this;
}

FileLineReader::~FileLineReader() {
    if (file_) std::fclose(file_);
}

bool FileLineReader::refill() {
    if (eof_ || !file_) return false;
    // Move the unconsumed tail to the front; grow when a line fills the
    // buffer. A full buffer holds a line that is not yet longer than
    // kLineMaxBytes (next() cuts it before asking for more), so the buffer
    // grows to kLineMaxBytes + 1 bytes at most.
    if (begin_ > 0) {
        std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buf_.size()) buf_.resize(std::max(buf_.size(), std::min(buf_.size() * 2, kLineMaxBytes + 1)));
    const std::size_t n = std::fread(buf_.data() + end_, 1, buf_.size() - end_, file_);
    end_ += n;
    if (n == 0) {
        if (std::ferror(file_)) {
            const int code = errno != 0 ? errno : EIO;
            error_ = Error{ErrorKind::Io, fmt::format("read failed: {}", std::strerror(code)), code};
            warn_about_file(fmt::format("{}: {}", path_.string(), error_->text));
        }
        eof_ = true;
        return false;
    }
    return true;
}

bool FileLineReader::finish_skipped_line() {
    while (mid_line_) {
        const char* start = buf_.data() + begin_;
        const void* nl = begin_ < end_ ? std::memchr(start, '\n', end_ - begin_) : nullptr;
        if (nl) {
            const auto to_lf = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            const std::uint64_t line_bytes = consumed_ + to_lf - skipped_from_;
            advance(to_lf + 1);
            mid_line_ = false;
            if (line_bytes > kLineMaxBytes) note_long_line(skipped_from_);
            return true;
        }
        advance(end_ - begin_);
        if (!refill()) {
            if (consumed_ - skipped_from_ > kLineMaxBytes) note_long_line(skipped_from_);
            return false;
        }
    }
    return true;
}

std::string_view FileLineReader::cut_long_line(const char* start, std::uint64_t line_offset) {
    note_long_line(line_offset);
    // Back off the continuation bytes of a character the cut would split.
    std::size_t n = kLineMaxBytes;
    while (n > 0 && (static_cast<unsigned char>(start[n]) & 0xC0u) == 0x80u && kLineMaxBytes - n < 3) --n;
    return {start, n};
}

void FileLineReader::note_long_line(std::uint64_t line_offset) {
    if (long_line_noted_) return;
    long_line_noted_ = true;
    // The line's number, counted only now: the lines before it were passed
    // over without counting. The file is read again up to the line, beside
    // the stream's own position.
    std::uint64_t number = 1;
    char chunk[16384];
    const int fd = ::fileno(file_);
    for (std::uint64_t at = 0; at < line_offset;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, line_offset - at));
        const ::ssize_t got = ::pread(fd, chunk, want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        number += static_cast<std::uint64_t>(std::count(chunk, chunk + got, '\n'));
        at += static_cast<std::uint64_t>(got);
    }
    warn_about_file(fmt::format("{}: line {} is longer than {}; the rest of it is skipped", path_.string(), number,
                                byte_count_text(kLineMaxBytes)));
}

bool FileLineReader::next(std::string_view& line) {
    std::size_t scanned = 0;
    for (;;) {
        const char* start = buf_.data() + begin_;
        const std::size_t avail = end_ - begin_;
        const void* nl = avail > scanned ? std::memchr(start + scanned, '\n', avail - scanned) : nullptr;
        if (nl) {
            const std::size_t len = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            // One test for the usual line, 1 to kLineMaxBytes bytes (an
            // empty one wraps round); a CR before the LF dropped.
            if (len - 1 < kLineMaxBytes) [[likely]] {
                line = std::string_view(start, len);
                if (start[len - 1] == '\r') line.remove_suffix(1);
            } else {
                line = len == 0 ? std::string_view(start, 0) : cut_long_line(start, consumed_);
            }
            begin_ += len + 1;
            consumed_ += len + 1;
            return true;
        }
        if (avail > kLineMaxBytes) [[unlikely]] {
            // The line runs on past the limit: its head is handed out, and the
            // rest is passed over at the next call, without being kept.
            line = cut_long_line(start, consumed_);
            mid_line_ = true;
            skipped_from_ = consumed_;
            advance(avail);
            return true;
        }
        // The rest of a skipped line goes before the next line. It is met
        // here, off the path of a line in view: a line is skipped only with
        // the buffer used up.
        if (mid_line_) {
            if (!finish_skipped_line()) return false;
            scanned = 0;
            continue;
        }
        scanned = avail;
        if (!refill()) {
            if (end_ > begin_) {
                line = std::string_view(buf_.data() + begin_, end_ - begin_);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                consumed_ += end_ - begin_;
                begin_ = end_;
                return true;
            }
            return false;
        }
    }
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 with `bad` set to the
// length of the maximal invalid subpart to replace.
std::size_t utf8_seq(std::string_view s, std::size_t i, std::size_t& bad) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const std::size_t n = s.size();
    bad = 1;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        if (i + 1 < n && (b(i + 1) & 0xC0) == 0x80) return 2;
        return 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned char lo = 0x80, hi = 0xBF;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
        if (i + 1 >= n || b(i + 1) < lo || b(i + 1) > hi) return 0;
        bad = 2;
        if (i + 2 >= n || (b(i + 2) & 0xC0) != 0x80) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned char lo = 0x80, hi = 0xBF;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
        if (i + 1 >= n || b(i + 1) < lo || b(i + 1) > hi) return 0;
        bad = 2;
        if (i + 2 >= n || (b(i + 2) & 0xC0) != 0x80) return 0;
        bad = 3;
        if (i + 3 >= n || (b(i + 3) & 0xC0) != 0x80) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0, bad = 0;
    while (i < s.size()) {
        // ASCII eight bytes at a time: most text of the data tree is.
        std::uint64_t eight;
        if (s.size() - i >= sizeof eight) {
            std::memcpy(&eight, s.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080ULL) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = utf8_seq(s, i, bad);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string cut_text(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    std::size_t n = max_bytes > kCutMark.size() ? max_bytes - kCutMark.size() : 0;
    // Back off continuation bytes, so the head ends before a whole character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    std::string out;
    out.reserve(n + kCutMark.size());
    out.append(text.substr(0, n)).append(kCutMark);
    return out;
}

std::string_view cut_text_view(std::string_view text, std::string& storage, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    storage = cut_text(text, max_bytes);
    return storage;
}

namespace {

// Whether the character of `len` bytes at s[i] (valid UTF-8, not ASCII) is
// one escape_control_bytes escapes:
//  - a C1 control, U+0080..U+009F (C2 80 .. C2 9F);
//  - a bidirectional control, which reorders the text around it as a
//    terminal shows it: the Arabic letter mark U+061C (D8 9C), the
//    left-to-right and right-to-left marks U+200E and U+200F (E2 80 8E,
//    E2 80 8F), the embeddings and overrides U+202A..U+202E (E2 80 AA ..
//    E2 80 AE) and the isolates U+2066..U+2069 (E2 81 A6 .. E2 81 A9);
//  - the line and paragraph separators U+2028 and U+2029 (E2 80 A8,
//    E2 80 A9), which a viewer may take for a line break.
bool is_escaped_character(std::string_view s, std::size_t i, std::size_t len) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (len == 2) return (at(0) == 0xC2 && at(1) < 0xA0) || (at(0) == 0xD8 && at(1) == 0x9C);
    if (len != 3 || at(0) != 0xE2) return false;
    if (at(1) == 0x80) return at(2) == 0x8E || at(2) == 0x8F || (at(2) >= 0xA8 && at(2) <= 0xAE);
    return at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9;
}

// The length of the run at s[i] that escape_control_bytes keeps as it is
// (0: s[i] is escaped).
std::size_t escape_kept_run(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return c >= 0x20 && c != 0x7F ? 1 : 0;
    std::size_t bad = 0;
    const std::size_t len = utf8_seq(s, i, bad);
    return len > 0 && is_escaped_character(s, i, len) ? 0 : len;
}

// The bytes at s[i] that escape_control_bytes escapes together, s[i] being
// escaped: a whole character (C1 control, bidirectional control, line or
// paragraph separator), else the one byte (ASCII control, a byte of no
// valid sequence).
std::size_t escaped_unit(std::string_view s, std::size_t i) {
    if (static_cast<unsigned char>(s[i]) < 0x80) return 1;
    std::size_t bad = 0;
    return std::max<std::size_t>(utf8_seq(s, i, bad), 1);
}

bool needs_control_escape(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = escape_kept_run(s, i);
        if (len == 0) return true;
        i += len;
    }
    return false;
}

}  // namespace

std::string escape_control_bytes(std::string_view text, std::size_t max_bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::size_t head_max = max_bytes > kCutMark.size() ? max_bytes - kCutMark.size() : 0;
    std::string out;
    out.reserve(std::min(text.size(), max_bytes) + 16);
    std::size_t head = 0;  // the output's length up to the last whole unit that leaves room for the mark
    for (std::size_t i = 0; i < text.size() && out.size() <= max_bytes;) {
        if (const std::size_t len = escape_kept_run(text, i); len > 0) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            // An escaped character's bytes are escaped together, so that a
            // cut never splits it; an invalid sequence byte by byte.
            for (const std::size_t end = i + escaped_unit(text, i); i < end; ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                out.append("\\x").push_back(kHex[b >> 4]);
                out.push_back(kHex[b & 0xF]);
            }
        }
        if (out.size() <= head_max) head = out.size();
    }
    if (out.size() > max_bytes) {
        out.resize(head);
        out.append(kCutMark);
    }
    return out;
}

std::string_view escaped_text_view(std::string_view text, std::string& storage, std::size_t max_bytes) {
    if (text.size() <= max_bytes && !needs_control_escape(text)) return text;
    storage = escape_control_bytes(text, max_bytes);
    return storage;
}

std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0, bad = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            out.push_back(s[i++]);
            continue;
        }
        const std::size_t len = utf8_seq(s, i, bad);
        if (len == 0) {
            out.append("\xEF\xBF\xBD");
            i += bad;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Words and matching
// ---------------------------------------------------------------------------

std::string_view trim_start(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_ascii_space(s[i])) ++i;
    return s.substr(i);
}

std::string_view trim_end(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && is_ascii_space(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

namespace {

// Byte length of a Unicode white-space character at the start (or, with
// `at_end`, the end) of s; 0 when there is none. Every one of them is ASCII
// or begins with one of the lead bytes C2, E1, E2 and E3, so other lines
// cost one test per end.
std::size_t unicode_space_len(std::string_view s, bool at_end) {
    static constexpr std::string_view kMulti[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
        "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
        "\xE3\x80\x80",
    };
    if (s.empty()) return 0;
    if (is_ascii_space(at_end ? s.back() : s.front())) return 1;
    if (at_end) {
        // The last byte of a multi-byte character is a continuation byte.
        if ((static_cast<unsigned char>(s.back()) & 0xC0) != 0x80) return 0;
    } else {
        const auto lead = static_cast<unsigned char>(s.front());
        if (lead != 0xC2 && (lead < 0xE1 || lead > 0xE3)) return 0;
    }
    for (std::string_view m : kMulti)
        if (at_end ? s.ends_with(m) : s.starts_with(m)) return m.size();
    return 0;
}

}  // namespace

std::string_view trim_unicode(std::string_view s) {
    while (std::size_t n = unicode_space_len(s, false)) s.remove_prefix(n);
    while (std::size_t n = unicode_space_len(s, true)) s.remove_suffix(n);
    return s;
}

std::string_view first_word_unicode(std::string_view s) {
    while (std::size_t n = unicode_space_len(s, false)) s.remove_prefix(n);
    std::size_t end = 0;
    while (end < s.size()) {
        const auto c = static_cast<unsigned char>(s[end]);
        // Every multi-byte white-space character starts with a byte >= 0x80.
        if (c < 0x80 ? is_ascii_space(s[end]) : unicode_space_len(s.substr(end), false) != 0) break;
        ++end;
    }
    return s.substr(0, end);
}

bool Words::next(std::string_view& word) {
    std::size_t i = 0;
    while (i < rest_.size() && is_ascii_space(rest_[i])) ++i;
    if (i == rest_.size()) {
        rest_ = {};
        return false;
    }
    std::size_t j = i;
    while (j < rest_.size() && !is_ascii_space(rest_[j])) ++j;
    word = rest_.substr(i, j - i);
    rest_.remove_prefix(j);
    return true;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> out;
    split_into(text, out);
    return out;
}

void split_into(std::string_view text, std::vector<std::string_view>& words) {
    words.clear();
    Words w(text);
    std::string_view word;
    while (w.next(word)) words.push_back(word);
}

std::string join_words(std::span<const std::string_view> words, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i > first) out.push_back(' ');
        out.append(words[i]);
    }
    return out;
}

std::string to_lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = to_lower_ascii(c);
    return out;
}

std::string to_upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = to_upper_ascii(c);
    return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (to_lower_ascii(a[i]) != to_lower_ascii(b[i])) return false;
    return true;
}

bool istarts_with_ascii(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && iequals_ascii(s.substr(0, prefix.size()), prefix);
}

bool iends_with_ascii(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && iequals_ascii(s.substr(s.size() - suffix.size()), suffix);
}

bool contains_any(std::string_view s, std::span<const std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return contains(s, w); });
}

bool icontains_ascii(std::string_view s, std::string_view needle) {
    if (needle.size() > s.size()) return false;
    for (std::size_t i = 0; i + needle.size() <= s.size(); ++i)
        if (iequals_ascii(s.substr(i, needle.size()), needle)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

namespace {

template <class F>
std::optional<F> parse_float(std::string_view w) {
    if (w.empty()) return std::nullopt;
    bool neg = false;
    std::string_view body = w;
    if (body.front() == '+' || body.front() == '-') {
        neg = body.front() == '-';
        body.remove_prefix(1);
    }
    // Only decimal digits, '.', exponent markers and the special words.
    if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
    // Only the "nan(...)" form could carry a parenthesis through from_chars.
    if ((body.front() == 'n' || body.front() == 'N') && body.find('(') != std::string_view::npos) return std::nullopt;
    if (body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return std::nullopt;
    F v{};
    const auto* first = body.data();
    const auto* last = body.data() + body.size();
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ptr != last) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        if constexpr (std::is_same_v<F, float>) {
            // Values just past the largest float may still round down to it:
            // let the wider type decide, then round once to float.
            if (const auto wide = parse_float<double>(body)) {
                const F narrowed = static_cast<F>(*wide);
                return neg ? -narrowed : narrowed;
            }
        }
        // Too large gives infinity, too small gives zero, as a decimal
        // conversion with rounding does.
        bool tiny = false;
        const std::size_t e = body.find_first_of("eE");
        if (e != std::string_view::npos) {
            tiny = e + 1 < body.size() && body[e + 1] == '-';
        } else {
            tiny = body.find_first_of("123456789") >= body.find('.');
        }
        v = tiny ? F(0) : std::numeric_limits<F>::infinity();
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    return neg ? -v : v;
}

template <class I>
std::optional<I> parse_int(std::string_view w) {
    if (w.empty()) return std::nullopt;
    std::string_view body = w;
    bool neg = false;
    if (body.front() == '+') {
        body.remove_prefix(1);
    } else if (body.front() == '-') {
        neg = true;
        body.remove_prefix(1);
    }
    if (body.empty()) return std::nullopt;
    for (char c : body)
        if (c < '0' || c > '9') return std::nullopt;
    if (neg) {
        if constexpr (std::is_unsigned_v<I>) {
            return std::nullopt;
        } else {
            // Parse with the sign attached so the most negative value fits.
            I v{};
            const auto* first = body.data() - 1;
            const auto* last = body.data() + body.size();
            const auto r = std::from_chars(first, last, v);
            if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
            return v;
        }
    }
    I v{};
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<float> parse_f32(std::string_view w) { return parse_float<float>(w); }
std::optional<double> parse_f64(std::string_view w) { return parse_float<double>(w); }
std::optional<std::int32_t> parse_i32(std::string_view w) { return parse_int<std::int32_t>(w); }
std::optional<std::int64_t> parse_i64(std::string_view w) { return parse_int<std::int64_t>(w); }
std::optional<std::uint8_t> parse_u8(std::string_view w) { return parse_int<std::uint8_t>(w); }
std::optional<std::uint16_t> parse_u16(std::string_view w) { return parse_int<std::uint16_t>(w); }
std::optional<std::uint32_t> parse_u32(std::string_view w) { return parse_int<std::uint32_t>(w); }
std::optional<std::uint64_t> parse_u64(std::string_view w) { return parse_int<std::uint64_t>(w); }
std::optional<std::size_t> parse_usize(std::string_view w) { return parse_int<std::size_t>(w); }

namespace {

template <typename T>
std::string shortest_number_text(T v) {
    constexpr int kMinDigits = 6;
    for (int digits = kMinDigits;; ++digits) {
        std::string text = fmt::format("{:.{}g}", v, digits);
        if (digits >= std::numeric_limits<T>::max_digits10 || !std::isfinite(v) || parse_float<T>(text) == v)
            return text;
    }
}

}  // namespace

std::string number_text(float v) { return shortest_number_text(v); }
std::string number_text(double v) { return shortest_number_text(v); }

}  // namespace corvane
