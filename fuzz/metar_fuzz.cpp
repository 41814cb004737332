// METAR texts: any bytes give a summary or one of the two error texts, and
// the weather stays finite and within its ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "corvane/fdm/weather.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::WeatherState w;
    const auto r = w.apply_metar(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r && r.error().text.empty()) std::abort();
    const float values[] = {w.wind_speed_mps, w.wind_from_deg, w.precipitation, w.turbulence, w.visibility_m};
    for (float v : values) {
        if (!std::isfinite(v)) std::abort();
    }
    if (w.wind_speed_mps < 0.0f || w.wind_speed_mps > 45.0f) std::abort();
    if (w.wind_from_deg < 0.0f || w.wind_from_deg > 360.0f) std::abort();
    if (w.turbulence < 0.0f || w.turbulence > 1.0f) std::abort();
    if (w.precipitation < 0.0f || w.precipitation > 1.0f) std::abort();
    return 0;
}
