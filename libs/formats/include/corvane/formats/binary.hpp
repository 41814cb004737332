#pragma once
// Bounds-checked little-endian reading over a byte span. Every read either
// succeeds and advances, or fails and leaves the cursor where it was; nothing
// reads past the end. Counts taken from a file are checked with `fits()`
// before they size an allocation.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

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

}  // namespace corvane
