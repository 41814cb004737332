// Airfoil tables: parsing any bytes never crashes, and a parsed table answers
// every angle with finite coefficients from its sorted rows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "corvane/formats/afl.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = corvane::parse_afl("fuzz", text);
    if (!table) return 0;
    if (table->rows.empty()) std::abort();
    bool modest = true;  // values small enough that interpolation cannot overflow
    for (std::size_t i = 0; i < table->rows.size(); ++i) {
        const auto& r = table->rows[i];
        if (i > 0 && table->rows[i - 1].alpha_deg > r.alpha_deg) std::abort();
        modest = modest && std::fabs(r.lift) < 1e30f && std::fabs(r.drag) < 1e30f && std::fabs(r.moment) < 1e30f;
    }
    for (float a : {-720.5f, -180.0f, -3.0f, 0.0f, 7.25f, 180.0f, 1.0e9f, NAN}) {
        const auto c = table->coefficients(a);
        if (modest && (!std::isfinite(c.lift) || !std::isfinite(c.drag) || !std::isfinite(c.moment))) std::abort();
    }
    return 0;
}
