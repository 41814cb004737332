// The only translation unit that includes CLI11: its header is expensive.
#include "corvane/app/cli.hpp"

#include <cassert>
#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <tl/expected.hpp>

#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

constexpr const char* kAbout = "Corvane, a clean-room flight simulator";

// Help texts of the versioned showcases, 46 to 110, in rising order.
constexpr std::array<const char*, Cli::kShowcaseCount> kShowcaseHelp = {
    "Render the v4.5–v4.6 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v4.7–v4.8 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v5.0.0 landmark showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v5.2.0 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v5.4.0 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v5.6.0 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v5.8.0 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v6.0.0 landmark showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v6.2.0 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v6.4.0 showcase PNGs & animated GIFs headlessly to this directory and exit",
    "Render the v6.6.0 1:1 Graphics & Live UI showcase PNGs & GIFs headlessly and exit",
    "Render the v6.8.0 True sRGB-Correct 1:1 UI & Conifer/Ocean Graphics showcase PNGs & GIFs and exit",
    "Render the v7.0.0 Landmark 1:1 Aircraft Icons, Dialogs & Golden-Hour Coast showcase and exit",
    "Render the v7.2.0 1:1 ZP11 Aircraft Icon Grid, Replay Scrubber & SR-71 Stratosphere showcase",
    "Render the v7.4.0 1:1 Joystick Curve Graph, Plugin/Logbook/VATSIM UI, X-15 & Baron B58 showcase",
    "Render the v7.6.0 1:1 Weather Vertical Profile UI, 3D Flight Path Ribbon, P.180 & Cirrus Jet showcase",
    "Render the v7.8.0 1:1 Airfoil Polar & DataRef Inspector UI, 3D ILS Gates, Columbia 400 & Bell 206 showcase",
    "Render the v8.0.0 1:1 Local Map (M) + IOS, Ctrl+M 3D Blade-Element Vectors, King Air C90B & F-4 Phantom "
    "showcase",
    "Render the v8.2.0 1:1 Pop-Out Garmin GNS 530, 3D Wingtip Wake Vortices, Saab JA-37 Viggen & Stinson L-5 "
    "showcase",
    "Render the v8.4.0 1:1 Pop-Out Boeing FMC/CDU, 3D Forked Lightning, C-130 Hercules & Torvik B737-800X showcase",
    "Render the v8.6.0 1:1 Pop-Out Garmin G1000 PFD, 3D Thermal Updrafts, ASK-21 Glider & F-22A Raptor showcase",
    "Render the v8.8.0 1:1 Zephra 11 UI Overhaul (Main Menu, 7-Tab Settings, Data Output Matrix & UI Flow GIF)",
    "Render the v9.0.0 100% Authentic Zephra 10 1:1 UI (QuickFlight Setup with real qflite.png tiles, ZP10 "
    "Rendering & Data I/O)",
    "Render the v9.2.0 1:1 Live In-Cockpit 3D Garmin GNS 430/530 (4 pages, day/night/Baron B58 & live cockpit GIF)",
    "Render the v9.4.0 1:1 3D Cockpit Dual Garmin (King Air C90B), 3D Transponder/Autopilot & B747 6-Screen Glass "
    "Cockpit",
    "Render the v9.6.0 Universal 1:1 Data-Driven 3D Cockpit Fix (C172SP close-up gauges, King Air C90B & live "
    "gauges GIF)",
    "Render the v9.8.0 Universal gen_rotary/gen_rolling, 1:1 Turn Coordinator & Live FMS Route on 3D Garmin 430/530",
    "Render the v10.0.0 1:1 Dual-Unit Interactive 3D Garmin GNS 530 + GNS 430 (48 commands, D-> Direct-To, PROC, "
    "VNAV & live GIF)",
    "Render the v10.2.0 100% ATTR_manip_* 3D Cockpit Spec & Multi-Aircraft Verification (Cirrus TheJet, Columbia "
    "400, Stinson L-5)",
    "Render the v10.4.0 Cross-Category 3D Cockpit Verification (Bell 206B Helicopter, F-4 Phantom II Fighter, "
    "ASK-21 Glider & live GIF)",
    "Render the v10.6.0 1:1 *_cockpit_INN vs *_cockpit_OUT Split & Clean Digit-Strip Filter (Saab Viggen, F-4 "
    "Phantom, ASK-21 & Bell 206B INN->OUT GIF)",
    "Render the v10.8.0 1:1 Zephra 10 Classic Dialogs (Weather, Weight & Balance CG Envelope, 4-Tab Equipment "
    "Failures & live GIF)",
    "Render the v11.0.0 1:1 Zephra 10 Select Global Airport, Open Aircraft Browser & 5-Tab Joystick & Equipment",
};

CLI::Option* value_option(CLI::App& app, const std::string& name, const std::string& help) {
    std::string value_name = "<" + name + ">";
    for (char& c : value_name) c = c == '-' ? '_' : to_upper_ascii(c);
    return app.add_option("--" + name, help)->type_name(value_name)->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

std::string showcase_name(std::size_t i) {
    return fmt::format("capture-showcase-v{}", Cli::kFirstShowcase + 2 * static_cast<int>(i));
}

// A path option's value, or nothing when it was not given.
std::optional<std::filesystem::path> path_value(const CLI::App& app, const std::string& name) {
    const CLI::Option* o = app.get_option("--" + name);
    if (o->count() == 0) return std::nullopt;
    return std::filesystem::path(o->as<std::string>());
}

// True for an argument that names an option ("--x", "-x"), which a value
// option never takes as its value; "-" alone is a value.
bool looks_like_option(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

// The arguments as CLI11 should see them, or the text of a parse error.
// CLI11 takes the argument after a value option as its value whatever it is,
// also after "--name=" with nothing behind the equals sign: a value option
// followed by another option is refused here, and "--name=" becomes the
// empty value it stands for.
tl::expected<std::vector<std::string>, std::string> prepare_args(const CLI::App& app,
                                                                 std::span<const std::string> args) {
    const auto value_option_named = [&](std::string_view name) -> const CLI::Option* {
        const CLI::Option* o = app.get_option_no_throw("--" + std::string(name));
        return o != nullptr && o->get_expected_max() > 0 ? o : nullptr;
    };
    std::vector<std::string> out;
    out.reserve(args.size() + 1);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (!a.starts_with("--")) {
            out.push_back(a);
            continue;
        }
        const std::size_t eq = a.find('=');
        const std::string_view name = std::string_view(a).substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (eq != std::string::npos) {
            // The flag takes no value, not even one that matches its own.
            if (name == "quick-start") return tl::unexpected(std::string("--quick-start: the flag takes no value"));
            if (eq + 1 == a.size() && value_option_named(name)) {
                out.push_back(a.substr(0, eq));
                out.emplace_back();
                continue;
            }
            out.push_back(a);
            continue;
        }
        out.push_back(a);
        const CLI::Option* o = value_option_named(name);
        if (o == nullptr || i + 1 == args.size()) continue;  // a missing last value: CLI11 reports it
        if (looks_like_option(args[i + 1]))
            return tl::unexpected(fmt::format("a value is required for '--{} {}' but none was supplied", name,
                                              o->get_type_name()));
        out.push_back(args[++i]);
    }
    return out;
}

std::string usage_line(const CLI::App& app) {
    return CLI::Formatter().make_usage(&app, app.get_name());
}

}  // namespace

const std::optional<std::filesystem::path>& Cli::showcase_v(int version) const {
    assert(version >= kFirstShowcase && version <= kLastShowcase && version % 2 == 0 &&
           "Cli::showcase_v(): expected an even version from 46 to 110");
    return capture_showcase_v[static_cast<std::size_t>((version - kFirstShowcase) / 2)];
}

void Cli::define_options(CLI::App& app) {
    app.set_help_flag();  // re-added last, after the table's options
    value_option(app, "zephra-dir", "Path to Zephra 10 installation directory");
    value_option(app, "aircraft", "Path to .acf file (relative to zephra_dir or absolute)")
        ->default_val(std::string(Cli::kDefaultAircraft));
    value_option(app, "airport", "Starting airport ICAO code from apt.dat")
        ->default_val(std::string(Cli::kDefaultAirport))
        ->check([](const std::string& v) { return is_valid_utf8(v) ? std::string() : "the value is not valid Unicode"; },
                "");
    value_option(app, "capture-screenshots", "Render real GPU screenshots headlessly to this directory and exit");
    value_option(app, "capture-showcase",
                 "Render the v4.3–v4.4 showcase PNGs & animated GIFs headlessly to this directory and exit");
    for (std::size_t i = 0; i < Cli::kShowcaseCount; ++i) value_option(app, showcase_name(i), kShowcaseHelp[i]);
    app.add_flag("--quick-start")
        ->description("Skip the Corvane Launcher screen and jump straight into flight")
        ->disable_flag_override()
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.set_help_flag("-h,--help", "Print help");
    app.description(kAbout);
}

std::string format_cli_error(std::string_view message) {
    CLI::App app{"", "corvane"};
    Cli::define_options(app);
    return fmt::format("error: {}\n\n{}\nFor more information, try '--help'.\n", message, usage_line(app));
}

std::string cli_help_text() {
    CLI::App app{"", "corvane"};
    Cli::define_options(app);
    return app.help();
}

CliParse parse_cli(std::span<const std::string> args) {
    CliParse result;
    CLI::App app{"", "corvane"};
    Cli::define_options(app);
    const auto parse_error = [&](std::string_view message) {
        result.err = format_cli_error(message);
        result.exit_code = 2;
        return result;
    };

    auto prepared = prepare_args(app, args);
    if (!prepared) return parse_error(prepared.error());

    // CLI11 parses a reversed vector of arguments.
    std::vector<std::string> rev(prepared->rbegin(), prepared->rend());
    try {
        app.parse(rev);
    } catch (const CLI::CallForHelp&) {
        result.out = app.help();
        result.exit_code = 0;
        return result;
    } catch (const CLI::ExtrasError&) {
        // CLI11 lists them last to first.
        const std::vector<std::string> extras = app.remaining();
        return parse_error(fmt::format("The following argument{} not expected: {}",
                                       extras.size() > 1 ? "s were" : " was", fmt::join(extras, " ")));
    } catch (const CLI::ParseError& e) {
        return parse_error(e.what());
    }

    Cli cli;
    cli.zephra_dir = path_value(app, "zephra-dir");
    cli.aircraft = app.get_option("--aircraft")->as<std::string>();
    cli.airport = app.get_option("--airport")->as<std::string>();
    cli.capture_screenshots = path_value(app, "capture-screenshots");
    cli.capture_showcase = path_value(app, "capture-showcase");
    for (std::size_t i = 0; i < Cli::kShowcaseCount; ++i) cli.capture_showcase_v[i] = path_value(app, showcase_name(i));
    cli.quick_start = app.get_option("--quick-start")->count() > 0;
    result.cli = std::move(cli);
    return result;
}

CliParse parse_cli(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_cli(args);
}

}  // namespace corvane
