// The only translation unit that includes CLI11: its header is expensive.
#include "corvane/app/cli.hpp"

#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <tl/expected.hpp>

#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

constexpr const char* kAbout = "Corvane, a clean-room flight simulator";

CLI::Option* value_option(CLI::App& app, const std::string& name, const std::string& help) {
    std::string value_name = "<" + name + ">";
    for (char& c : value_name) c = c == '-' ? '_' : to_upper_ascii(c);
    return app.add_option("--" + name, help)->type_name(value_name)->multi_option_policy(CLI::MultiOptionPolicy::Throw);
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

std::optional<std::filesystem::path> Cli::capture_dir(std::string_view option) const {
    for (const CliCapture& given : captures)
        if (given.option == option) return given.dir;
    return std::nullopt;
}

void Cli::define_options(CLI::App& app, std::span<const CliCaptureOption> captures) {
    app.set_help_flag();  // re-added last, after the table's options
    value_option(app, "zephra-dir", "Path to Zephra 10 installation directory");
    value_option(app, "aircraft", "Path to .acf file (relative to zephra_dir or absolute)")
        ->default_val(std::string(Cli::kDefaultAircraft));
    value_option(app, "airport", "Starting airport ICAO code from apt.dat")
        ->default_val(std::string(Cli::kDefaultAirport))
        ->check([](const std::string& v) { return is_valid_utf8(v) ? std::string() : "the value is not valid Unicode"; },
                "");
    for (const CliCaptureOption& capture : captures) value_option(app, capture.option, capture.help);
    app.add_flag("--quick-start")
        ->description("Skip the Corvane Launcher screen and jump straight into flight")
        ->disable_flag_override()
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.set_help_flag("-h,--help", "Print help");
    app.description(kAbout);
}

std::string format_cli_error(std::string_view message, std::span<const CliCaptureOption> captures) {
    CLI::App app{"", "corvane"};
    Cli::define_options(app, captures);
    return fmt::format("error: {}\n\n{}\nFor more information, try '--help'.\n", message, usage_line(app));
}

std::string cli_help_text(std::span<const CliCaptureOption> captures) {
    CLI::App app{"", "corvane"};
    Cli::define_options(app, captures);
    return app.help();
}

CliParse parse_cli(std::span<const std::string> args, std::span<const CliCaptureOption> captures) {
    CliParse result;
    CLI::App app{"", "corvane"};
    Cli::define_options(app, captures);
    const auto parse_error = [&](std::string_view message) {
        result.err = format_cli_error(message, captures);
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
    for (const CliCaptureOption& capture : captures)
        if (auto dir = path_value(app, capture.option))
            cli.captures.push_back(CliCapture{capture.option, std::move(*dir), capture.launcher_at_start});
    cli.quick_start = app.get_option("--quick-start")->count() > 0;
    result.cli = std::move(cli);
    return result;
}

CliParse parse_cli(int argc, const char* const* argv, std::span<const CliCaptureOption> captures) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_cli(args, captures);
}

}  // namespace corvane
