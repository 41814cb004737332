#pragma once
// Little-endian byte texts for building datagrams in tests.
#include <cstdint>
#include <cstring>
#include <string>

namespace corvane::test {

inline std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}
inline std::string i32(std::int32_t v) { return le32(static_cast<std::uint32_t>(v)); }
inline std::string f32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return le32(v);
}

}  // namespace corvane::test
