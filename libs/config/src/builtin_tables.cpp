/*
 * Builds the starting data-output channels and airport list from literals; each call returns a new
 * state by value, so a caller's edits don't reach a later call's result.
 */
#include "corvane/config/builtin_tables.hpp"

namespace corvane {

SettingsState data_output_channels() {
    SettingsState s;
    // The number after each name is not the row's position: the numbers rise with gaps, so index 4
    // holds 20.
    s.channels = {
        {"Frame rate", 0, true, false, true, false},
        {"Speeds (Vind, Vtrue, Vgnd)", 3, true, true, false, false},
        {"Mach, VVI, G-load", 4, true, false, false, false},
        {"Pitch, roll, & headings", 17, true, true, false, true},
        {"Latitude, longitude, & altitude", 20, true, true, false, true},
        {"Loc, vel, dist traveled", 21, false, false, false, false},
        {"Engine N1 / RPM", 37, true, false, true, false},
        {"Fuel flow & EGT", 45, false, false, false, false},
        {"Fuel weights & CG", 62, false, false, false, false},
        {"Atmosphere: weather & wind", 132, false, false, false, false},
    };
    return s;
}

AirportSelectState builtin_airports() {
    AirportSelectState s;
    // filter_airports returns positions in this list, so reordering rows changes what an index
    // means: searching "intl" gives 0, 1, 4, 5. KSEA groups its runways by direction, while the
    // other rows put opposite ends side by side.
    s.airports = {
        {"KSEA", "Seattle Tacoma Intl", {"16L", "16C", "16R", "34L", "34C", "34R"}, 433.0f},
        {"KBFI", "Boeing Field / King County Intl", {"14R", "32L", "14L", "32R"}, 21.0f},
        {"KPAE", "Snohomish County / Paine Field", {"16R", "34L", "16L", "34R"}, 606.0f},
        {"KRNT", "Renton Municipal", {"16", "34"}, 32.0f},
        {"KPDX", "Portland Intl", {"10R", "28L", "10L", "28R"}, 31.0f},
        {"CYVR", "Vancouver Intl", {"08L", "26R", "08R", "26L"}, 14.0f},
    };
    return s;
}

}  // namespace corvane
