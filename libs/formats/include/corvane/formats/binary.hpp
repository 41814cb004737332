#pragma once
// Little-endian binary data: `ByteCursor` reads over a byte span with bounds
// checks (every read either succeeds and advances, or fails and leaves the
// cursor where it was; nothing reads past the end; counts taken from a file
// are checked with `fits()` before they size an allocation). `ByteWriter`
// appends numbers and bytes in the same byte order to a growing buffer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

class ByteCursor {
public:
    ByteCursor() = default;
    explicit ByteCursor(std::span<const std::byte> data) : data_(data) {}

    std::size_t position() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool at_end() const { return pos_ >= data_.size(); }

    // True when `count` records of `record_bytes` each fit in what is left.
    bool fits(std::uint64_t count, std::uint64_t record_bytes) const {
        if (record_bytes == 0) return true;
        return count <= remaining() / record_bytes;
    }

    // Moves to an absolute offset; false (and no move) past the end.
    bool seek(std::size_t offset) {
        if (offset > data_.size()) return false;
        pos_ = offset;
        return true;
    }
    bool skip(std::size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }

    // The next n bytes as a span, advancing past them.
    std::optional<std::span<const std::byte>> take(std::size_t n) {
        if (n > remaining()) return std::nullopt;
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    // A cursor over the next n bytes, advancing past them.
    std::optional<ByteCursor> sub(std::size_t n) {
        auto s = take(n);
        if (!s) return std::nullopt;
        return ByteCursor(*s);
    }
    std::span<const std::byte> rest() const { return data_.subspan(pos_); }

    template <class T>
    std::optional<T> read() {
        static_assert(std::is_arithmetic_v<T>);
        if (sizeof(T) > remaining()) return std::nullopt;
        T v;
        std::memcpy(&v, data_.data() + pos_, sizeof(T));
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) v = byteswap_value(v);
        pos_ += sizeof(T);
        return v;
    }
    std::optional<std::uint8_t> u8() { return read<std::uint8_t>(); }
    std::optional<std::uint16_t> u16() { return read<std::uint16_t>(); }
    std::optional<std::uint32_t> u32() { return read<std::uint32_t>(); }
    std::optional<std::uint64_t> u64() { return read<std::uint64_t>(); }
    std::optional<std::int16_t> i16() { return read<std::int16_t>(); }
    std::optional<std::int32_t> i32() { return read<std::int32_t>(); }
    std::optional<float> f32() { return read<float>(); }
    std::optional<double> f64() { return read<double>(); }

    // A zero-terminated string; without a terminator the rest is taken.
    std::string_view cstring() {
        const auto* p = reinterpret_cast<const char*>(data_.data()) + pos_;
        const std::size_t n = remaining();
        const void* z = std::memchr(p, 0, n);
        const std::size_t len = z ? static_cast<std::size_t>(static_cast<const char*>(z) - p) : n;
        pos_ += z ? len + 1 : len;
        return {p, len};
    }

private:
    template <class T>
    static T byteswap_value(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
        std::memcpy(&v, b, sizeof(T));
        return v;
    }

    std::span<const std::byte> data_;
    std::size_t pos_ = 0;
};

// Appends little-endian numbers and raw bytes; the writing side of
// `ByteCursor`, for datagrams and other byte layouts built in memory.
class ByteWriter {
public:
    ByteWriter() = default;
    // Reserves room for `expected_size` bytes up front.
    explicit ByteWriter(std::size_t expected_size) { out_.reserve(expected_size); }

    std::size_t size() const { return out_.size(); }
    std::span<const std::byte> bytes() const { return out_; }
    // Hands the buffer over; the writer is empty afterwards.
    std::vector<std::byte> take() { return std::exchange(out_, {}); }

    template <class T>
    ByteWriter& write(T v) {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1)
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
        const auto* p = reinterpret_cast<const std::byte*>(b);
        out_.insert(out_.end(), p, p + sizeof(T));
        return *this;
    }
    ByteWriter& u8(std::uint8_t v) { return write(v); }
    ByteWriter& u16(std::uint16_t v) { return write(v); }
    ByteWriter& u32(std::uint32_t v) { return write(v); }
    ByteWriter& i32(std::int32_t v) { return write(v); }
    ByteWriter& f32(float v) { return write(v); }
    ByteWriter& f64(double v) { return write(v); }

    ByteWriter& raw(std::span<const std::byte> data) {
        out_.insert(out_.end(), data.begin(), data.end());
        return *this;
    }
    // The characters of `text` as bytes, without a terminator.
    ByteWriter& raw(std::string_view text) {
        return raw(std::span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), text.size()));
    }
    ByteWriter& zeros(std::size_t n) {
        out_.insert(out_.end(), n, std::byte{0});
        return *this;
    }

private:
    std::vector<std::byte> out_;
};

}  // namespace corvane
