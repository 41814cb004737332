#pragma once
// A hash map keyed by owned strings that is looked up by string_view without
// building a string: exact, case-sensitive keys.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace corvane
