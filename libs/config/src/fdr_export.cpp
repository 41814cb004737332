/*
 * Turns recorded flight rows into a comma-separated text and writes it to a file. The whole text
 * is built in memory first, so the write gets it in one piece, and its result is returned to the
 * caller unchanged.
 */
#include "corvane/config/fdr_export.hpp"

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "key_value.hpp"

namespace corvane {

// Line breaks are stripped from the aircraft name because each record is one line. With no rows,
// the header alone is returned.
std::string format_fdr(std::string_view aircraft, std::span<const FdrRow> rows) {
    fmt::memory_buffer b;
    // One buffer reserved for all the rows (a minute at 60 frames a second is
    // 3600 of them).
    b.reserve(256 + 72 * rows.size());
    auto out = std::back_inserter(b);
    fmt::format_to(out, "A\n2\nACFT,{}\nCOMM,Corvane Flight Data Recorder Export\n", detail::strip_line_breaks(aircraft));
    for (const FdrRow& r : rows)
        fmt::format_to(out, "DATA,{:.2f},{:.1f},{:.1f},{:.2f},{:.2f},{:.1f},{:.0f}\n", r.time_s, r.alt_msl_ft, r.ias_kt,
                       r.pitch_deg, r.roll_deg, r.heading_deg, r.vs_fpm);
    return fmt::to_string(b);
}

Result<void> export_fdr(const std::filesystem::path& path, std::string_view aircraft, std::span<const FdrRow> rows) {
    return write_file_atomic(path, format_fdr(aircraft, rows));
}

}  // namespace corvane
