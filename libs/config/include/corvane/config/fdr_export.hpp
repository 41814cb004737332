#pragma once
// Flight data recorder export (.fdr): the recorded flight as text for replay
// or analysis by other tools.
//
//   A
//   2
//   ACFT,Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf
//   COMM,Corvane Flight Data Recorder Export
//   DATA,0.00,1234.6,95.0,2.50,-1.25,270.0,-513
//   ...
//
// One DATA row per recorder frame, oldest first; no blank lines; the file
// ends with the LF of its last line.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "corvane/formats/error.hpp"

namespace corvane {

// One DATA row. The application fills it from recorder frame i (0 = oldest):
// time = the frame's simulated seconds after the oldest frame's, altitude =
// (frame y + field elevation m) / 0.3048, the other values as the frame
// holds them.
struct FdrRow {
    float time_s = 0.0f;       // written with 2 decimals
    float alt_msl_ft = 0.0f;   // 1 decimal
    float ias_kt = 0.0f;       // 1 decimal
    float pitch_deg = 0.0f;    // 2 decimals
    float roll_deg = 0.0f;     // 2 decimals
    float heading_deg = 0.0f;  // 1 decimal
    float vs_fpm = 0.0f;       // 0 decimals
};

// The whole export text. The aircraft text loses CR and LF.
std::string format_fdr(std::string_view aircraft, std::span<const FdrRow> rows);

// Writes the export to `path` through a temporary file and a rename,
// creating missing folders; the old file stays whole when the write fails.
Result<void> export_fdr(const std::filesystem::path& path, std::string_view aircraft, std::span<const FdrRow> rows);

}  // namespace corvane
