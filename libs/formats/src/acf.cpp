/*
 * Turns the text of an .acf file into an AcfAircraft. load_acf reads the file and checks its
 * encoding, then parse_acf gathers the "P key value" lines into one property map and runs the
 * read_ functions over it through a PropReader. read_scalars has to come first, because
 * read_engines uses its engine count and read_tanks its centre of gravity. A missing or malformed
 * property falls back to a default instead of failing the load; parse_acf itself fails only when
 * there is no text after the first line.
 */
#include "corvane/formats/acf.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {


// Doubles as a marker: acf_error_debug compares an error's text with it to choose InvalidData, so
// load_acf has to end its message with exactly this text.
constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";
// load_acf puts this in front of its read errors and acf_error_debug strips it again, so both have
// to share the constant.
constexpr std::string_view kAcfReadFailed = "failed to read .acf file: ";

using Props = std::unordered_map<std::string, std::string>;

// Property values in the forms the reader needs. Keys with an index are
// formatted into a reused buffer for each look-up.
class PropReader {
public:
    // Keeps a reference, not a copy: the map has to outlive the reader.
    explicit PropReader(const Props& p) : props_(p) {}

    // Null means the key is absent; a key with an empty value gives a pointer to an empty string.
    // The pointer leads into the map, not into key_, so it survives later look-ups.
    const std::string* text(std::string_view key) const {
        key_.assign(key);
        const auto it = props_.find(key_);
        return it == props_.end() ? nullptr : &it->second;
    }
    // A value that is not a finite number ("nan", "inf", or one beyond the
    // float range) is malformed: the key takes its default.
    std::optional<float> f32(std::string_view key) const {
        const std::string* v = text(key);
        const std::optional<float> f = v ? parse_f32(*v) : std::nullopt;
        return f && std::isfinite(*f) ? f : std::nullopt;
    }
    float f32_or(std::string_view key, float fallback) const { return f32(key).value_or(fallback); }
    // Feet to metres; the fallback is already in metres.
    float metres_or(std::string_view key, float fallback_m) const {
        // Only a value from the file is converted: "3" gives 0.9144, while an absent key returns
        // fallback_m untouched.
        const auto v = f32(key);
        return v ? *v * kMetresPerFoot : fallback_m;
    }
    std::optional<std::int32_t> i32(std::string_view key) const {
        const std::string* v = text(key);
        return v ? parse_i32(*v) : std::nullopt;
    }
    std::int32_t i32_or(std::string_view key, std::int32_t fallback) const { return i32(key).value_or(fallback); }

private:
    const Props& props_;
    // Mutable because the const look-ups refill it. One reader therefore must not be used from two
    // threads at once, even through const methods.
    mutable std::string key_;
};

// f32::max / f32::min semantics: a NaN operand yields the other operand.
float fmax_f(float a, float b) { return std::fmax(a, b); }

// Indices of an indexed group ("_wing/", "_gear/", "_obja/"): the decimal
// text between the prefix and the next "/" of every key, ascending, unique.
std::vector<std::size_t> group_indices(const Props& props, std::string_view prefix) {
    // The map has no order of its own, so the set supplies it and also folds the many keys of one
    // group: "_wing/9/_els" and "_wing/9/_Ctip" yield a single 9.
    std::set<std::size_t> found;
    for (const auto& [key, value] : props) {
        (void)value;
        if (!std::string_view(key).starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(key).substr(prefix.size());
        const std::size_t slash = rest.find('/');
        // A key with no further "/" or with text that is no number in the index place belongs to
        // no group and is passed over.
        if (slash == std::string_view::npos) continue;
        if (const auto idx = parse_usize(rest.substr(0, slash))) found.insert(*idx);
    }
    return {found.begin(), found.end()};
}

// Each format string needs one placeholder, which takes idx. They arrive as parameters, so fmt
// checks them at run time, not when compiling. The axes fall back separately: a missing y leaves x
// and z as read.
std::array<float, 3> xyz_m(const PropReader& r, std::string_view fmt_x, std::string_view fmt_y,
                           std::string_view fmt_z, std::size_t idx, std::array<float, 3> fallback) {
    return {r.metres_or(fmt::format(fmt::runtime(fmt_x), idx), fallback[0]),
            r.metres_or(fmt::format(fmt::runtime(fmt_y), idx), fallback[1]),
            r.metres_or(fmt::format(fmt::runtime(fmt_z), idx), fallback[2])};
}

void read_scalars(const PropReader& r, AcfAircraft& a) {
    // An empty name counts as missing and leaves the field's initial value, whereas an empty
    // description is taken over.
    if (const std::string* name = r.text("acf/_name"); name && !name->empty()) a.name = *name;
    if (const std::string* d = r.text("acf/_descrip")) a.description = *d;
    if (auto v = r.f32("acf/_m_empty")) a.empty_mass_kg = *v * kKilogramsPerPound;
    if (auto v = r.f32("acf/_m_max")) a.max_mass_kg = *v * kKilogramsPerPound;
    if (auto v = r.f32("acf/_m_fuel_max_tot")) a.max_fuel_kg = *v * kKilogramsPerPound;
    // The fallbacks are already metres: 0.09144 is 0.3 ft and 1.00584 is 3.3 ft.
    a.cg = {0.0f, r.metres_or("acf/_cgY", 0.09144f), r.metres_or("acf/_cgZ", 1.00584f)};
    a.pilot_eye = {r.metres_or("acf/_pe_xyz/0", -0.24384f), r.metres_or("acf/_pe_xyz/1", 0.4572f),
                   r.metres_or("acf/_pe_xyz/2", 1.0668f)};

    const auto engines = r.i32("acf/_num_engn");
    // Absent, negative, 0 and 1 all become 1, so the count is at least one. The case of no engine
    // is carried by a.unpowered, set at the end from the raw value.
    a.engine_count = engines && *engines >= 2 ? static_cast<std::size_t>(*engines) : 1;

    const std::string* engine_type = r.text("_engn/0/_type");
    // A missing type is passed as empty text, which parse_engine_kind turns into Piston.
    a.engine_kind = parse_engine_kind(engine_type ? std::string_view(*engine_type) : std::string_view());

    // The floor is applied in horsepower before the conversion: a limit of 20 is raised to 50 and
    // stored as about 37285 W. Without the key the field keeps its initial value and no floor
    // applies.
    if (auto v = r.f32("acf/_power_max_limit")) a.max_power_w = fmax_f(*v, 50.0f) * kWattsPerHorsepower;
    if (auto v = r.f32("acf/_thrust_max_limit")) a.max_thrust = fmax_f(*v, 0.0f);
    if (auto v = r.f32("acf/_throt_max_rev")) a.max_reverse_ratio = std::clamp(*v, 0.0f, 1.0f);

    // One retractable leg among the first ten is enough to mark the whole aircraft.
    for (int i = 0; i <= 9; ++i) {
        if (r.i32_or(fmt::format("_gear/{}/_gear_can_retract", i), 0) != 0) {
            a.gear_retractable = true;
            break;
        }
    }
    const std::int32_t prop_type = r.i32_or("_prop/0/_prop_type", 0);
    a.prop_type_3_or_5 = prop_type == 3 || prop_type == 5;

    // This engine type settles the question by itself, and "acf/_ab_max" is then not consulted.
    // For other types the value has to exceed 100; exactly 100 means no afterburner.
    if (engine_type && iequals_ascii(*engine_type, "jet_lob")) {
        a.afterburner = true;
    } else if (auto v = r.f32("acf/_ab_max")) {
        a.afterburner = *v > 100.0f;
    }
    a.vectored_thrust = r.i32_or("acf/_vect_EQ", 0) != 0;
    a.starts_on_water = r.i32_or("acf/_start_on_water", 0) != 0;
    if (auto v = r.f32("_prop/0/_des_rpm_prp")) a.prop_rpm = fmax_f(*v, 1000.0f);

    // The engine kind chooses the default limits for both Vne and Mmo, so it has to be parsed
    // before this point.
    const bool jet = a.engine_kind == EngineKind::Jet;
    a.vne_kts = fmax_f(r.f32_or("acf/_Vne_kts", jet ? 360.0f : 170.0f), 90.0f);
    float vfe = 110.0f;
    if (auto v = r.f32("acf/_Vfem_kts")) vfe = *v;
    // The later key wins when both are present: 130 from the first and 100 from this one give 100.
    // The floor of 65 is applied to the final choice.
    if (auto v = r.f32("acf/_Vfe1_kts")) vfe = *v;
    a.vfe_kts = fmax_f(vfe, 65.0f);
    if (auto v = r.f32("acf/_Vso_kts")) a.vso_kts = fmax_f(*v, 25.0f);
    a.mmo = fmax_f(r.f32_or("acf/_Mmo", jet ? 0.86f : 0.45f), 0.25f);

    // The count has to be present and zero or less; a file that doesn't state it is treated as
    // powered. With a count of 0 and a propeller type of 1, engine_count is 1 and unpowered is
    // true.
    a.unpowered = engines && *engines <= 0 && !a.prop_type_3_or_5;
}

void read_engines(const PropReader& r, AcfAircraft& a) {
    // Engines occupy parts 0 to 7, and read_wings starts at part 8. With a larger engine_count the
    // list stops at eight entries while the count keeps its value, so loops over a.engines should
    // use the list's own size.
    const std::size_t n = std::min<std::size_t>(a.engine_count, 8);
    for (std::size_t i = 0; i < n; ++i) {
        AcfEngine e;
        e.index = i;
        e.position = xyz_m(r, "_part/{}/_part_x", "_part/{}/_part_y", "_part/{}/_part_z", i, {0, 0, 0});
        // The clamp works on metres, after the conversion from feet; the default 0.94488 is 3.1
        // ft.
        e.prop_radius_m = std::clamp(r.metres_or(fmt::format("_part/{}/_part_rad", i), 0.94488f), 0.45f, 4.5f);
        const auto dir = r.f32(fmt::format("_prop/{}/_prop_dir", i));
        // Only the sign is used: -5 becomes -1, and zero or a missing key becomes 1.
        e.prop_direction = dir && *dir < 0.0f ? -1.0f : 1.0f;
        e.blade_count = std::clamp(r.f32_or(fmt::format("_prop/{}/_num_blades", i), 2.0f), 2.0f, 8.0f);
        a.engines.push_back(e);
    }
}

void read_tanks(const PropReader& r, AcfAircraft& a) {
    for (std::size_t i = 0; i <= 8; ++i) {
        const float ratio = r.f32_or(fmt::format("acf/_tank_rat/{}", i), 0.0f);
        // An absent ratio reads as 0 and is skipped here. The kept tanks store their slot in
        // index, which can differ from their place in the list.
        if (!(ratio > 0.001f)) continue;
        AcfTank t;
        t.index = i;
        t.ratio = ratio;
        t.lateral_m = r.metres_or(fmt::format("acf/_tank_lat/{}", i), 0.0f);
        // Height and length default to the centre of gravity, so a tank without a position adds no
        // offset along those two axes.
        t.vertical_m = r.metres_or(fmt::format("acf/_tank_vert/{}", i), a.cg[1]);
        t.longitudinal_m = r.metres_or(fmt::format("acf/_tank_long/{}", i), a.cg[2]);
        a.tanks.push_back(t);
    }
    // Guarantees at least one tank: two equal halves, 1.8 m to either side at the centre of
    // gravity.
    if (a.tanks.empty()) {
        a.tanks.push_back(AcfTank{0, 0.5f, -1.8f, a.cg[1], a.cg[2]});
        a.tanks.push_back(AcfTank{1, 0.5f, 1.8f, a.cg[1], a.cg[2]});
    }
}

void read_wings(const PropReader& r, const Props& props, AcfAircraft& a) {
    for (const std::size_t n : group_indices(props, "_wing/")) {
        // The lower part numbers are the ones read_engines uses.
        if (n < 8) continue;
        const std::int32_t specs = r.i32_or(fmt::format("_part/{}/_part_specs_eq", n), 0);
        const float semilen_ft = r.f32_or(fmt::format("_wing/{}/_semilen_SEG", n), 0.0f);
        // A segment counts only with a nonzero specs value and a semi-length above 0.05 ft, so
        // leftover keys of an unused part create no wing.
        if (specs == 0 || !(semilen_ft > 0.05f)) continue;

        AcfWingSegment w;
        w.index = n;
        const std::int32_t els = r.i32_or(fmt::format("_wing/{}/_els", n), 5);
        // Limits the count to 1 through 10: -3, 0 and 1 give 1, and 25 gives 10. The per-element
        // lists below are sized by it, so it has to be set before they are filled.
        w.element_count = els < 2 ? 1 : els > 10 ? 10 : static_cast<std::size_t>(els);
        w.position = xyz_m(r, "_part/{}/_part_x", "_part/{}/_part_y", "_part/{}/_part_z", n, {0, 0, 0});
        w.root_chord_m = r.metres_or(fmt::format("_wing/{}/_Croot", n), 1.2192f);
        w.tip_chord_m = r.metres_or(fmt::format("_wing/{}/_Ctip", n), 0.9144f);
        w.dihedral = r.f32_or(fmt::format("_wing/{}/_dihed_design", n), 0.0f);
        w.sweep = r.f32_or(fmt::format("_wing/{}/_sweep_design", n), 0.0f);
        // Also the fallback for the other elements: if only element 0 is given, as 2, all of them
        // get 2.
        w.incidence0 = r.f32_or(fmt::format("_wing/{}/_incid_el/0", n), 0.0f);
        for (std::size_t e = 0; e < w.element_count; ++e)
            w.incidence.push_back(r.f32_or(fmt::format("_wing/{}/_incid_el/{}", n, e), w.incidence0));
        w.right_mult = r.f32_or(fmt::format("_wing/{}/_is_right_mult", n), 1.0f);
        if (const std::string* s = r.text(fmt::format("_wing/{}/_afl_file_R0", n))) w.root_airfoil = *s;
        if (const std::string* s = r.text(fmt::format("_wing/{}/_afl_file_T0", n))) w.tip_airfoil = *s;
        w.semi_length_m = semilen_ft * kMetresPerFoot;
        // Returns exactly element_count entries, with false for a missing or malformed key, so the
        // four control lists and the incidence list can be indexed together.
        const auto flags = [&](std::string_view suffix) {
            std::vector<bool> out;
            for (std::size_t e = 0; e < w.element_count; ++e) {
                const auto v = r.i32(fmt::format("_wing/{}/{}/{}", n, suffix, e));
                out.push_back(v && *v != 0);
            }
            return out;
        };
        w.aileron = flags("_ailn1");
        w.elevator = flags("_elev1");
        w.rudder = flags("_rudd1");
        w.flap = flags("_flap1");
        a.wings.push_back(std::move(w));
    }
}

void read_gear(const PropReader& r, const Props& props, AcfAircraft& a) {
    for (const std::size_t g : group_indices(props, "_gear/")) {
        const std::int32_t type = r.i32_or(fmt::format("_gear/{}/_gear_type", g), 0);
        // The type defaults to 0, so a group without one is dropped, as is a negative type.
        if (type <= 0) continue;
        AcfGearLeg leg;
        leg.index = g;
        leg.gear_type = type;
        leg.position = xyz_m(r, "_gear/{}/_gear_x", "_gear/{}/_gear_y", "_gear/{}/_gear_z", g, {0.0f, -0.4572f, 0.0f});
        leg.leg_length_m = r.metres_or(fmt::format("_gear/{}/_leg_len", g), 0.6096f);
        leg.tire_radius_m = r.metres_or(fmt::format("_gear/{}/_tire_radius", g), 0.1524f);
        leg.lat_e = r.f32_or(fmt::format("_gear/{}/_latE", g), 0.0f);
        leg.lon_e = r.f32_or(fmt::format("_gear/{}/_lonE", g), 0.0f);
        leg.spring = r.f32_or(fmt::format("_gear/{}/_scon", g), 4000.0f);
        leg.damping = r.f32_or(fmt::format("_gear/{}/_damp", g), 450.0f);
        leg.steer_lo_speed = r.f32_or(fmt::format("_gear/{}/_steerdeg_lospeed", g), 0.0f);
        leg.brakes = r.i32_or(fmt::format("_gear/{}/_gear_brakes", g), 0) != 0;
        a.gear.push_back(leg);
    }
}

void read_objects(const PropReader& r, const Props& props, AcfAircraft& a) {
    for (const std::size_t n : group_indices(props, "_obja/")) {
        const std::string* file = r.text(fmt::format("_obja/{}/_v10_att_file_stl", n));
        // The file name is what makes an entry usable; without it the position and angles are not
        // read.
        if (!file || file->empty()) continue;
        AcfAttachedObject o;
        o.file = *file;
        o.index = n;
        o.position = xyz_m(r, "_obja/{}/_v10_att_x_acf_prt_ref", "_obja/{}/_v10_att_y_acf_prt_ref",
                           "_obja/{}/_v10_att_z_acf_prt_ref", n, {0, 0, 0});
        o.phi = r.f32_or(fmt::format("_obja/{}/_v10_att_phi_ref", n), 0.0f);
        o.theta = r.f32_or(fmt::format("_obja/{}/_v10_att_the_ref", n), 0.0f);
        o.psi = r.f32_or(fmt::format("_obja/{}/_v10_att_psi_ref", n), 0.0f);
        a.attached_objects.push_back(std::move(o));
    }
}

// The input/output error kinds the debug text names.
const char* io_kind_name(int code) {
    switch (code) {
    case ENOENT: return "NotFound";
    case EACCES:
    case EPERM: return "PermissionDenied";
    case EISDIR: return "IsADirectory";
    case ENOTDIR: return "NotADirectory";
    case ENAMETOOLONG: return "InvalidFilename";
    case EINTR: return "Interrupted";
    case ENOMEM: return "OutOfMemory";
    default: return "Uncategorized";
    }
}

}  // namespace

// Tests run from general to specific: errors that are not Io, then system errors with a code, then
// the reader's own messages, which carry code 0. The doubled braces in the format strings print as
// single ones.
std::string acf_error_debug(const Error& error) {
    if (error.kind != ErrorKind::Io) return "InvalidFormat";
    if (error.os_code != 0) {
        return fmt::format("Io(Os {{ code: {}, kind: {}, message: \"{}\" }})", error.os_code,
                           io_kind_name(error.os_code), std::strerror(error.os_code));
    }
    // The reader's own input/output errors: text that is not UTF-8, and a
    // file the read rule refused (no regular file, too large).
    std::string_view own = error.text;
    // Without this step the comparison with kNotUtf8 below could not match, since load_acf stores
    // the prefix in the text.
    if (own.starts_with(kAcfReadFailed)) own.remove_prefix(kAcfReadFailed.size());
    return fmt::format("Io(Custom {{ kind: {}, error: \"{}\" }})", own == kNotUtf8 ? "InvalidData" : "InvalidInput",
                       own);
}

// Gives the fallback both for an absent key and for a value that is no 32-bit integer. The
// temporary reader refers to the caller's map only for the length of the call.
std::int32_t acf_property(const Props& properties, std::string_view key, std::int32_t fallback) {
    return PropReader(properties).i32_or(key, fallback);
}

// Matches by prefix and ignores ASCII case, so "jet_lob" is Jet here although read_scalars treats
// that full word specially. Text under three characters or with an unknown prefix is Piston.
EngineKind parse_engine_kind(std::string_view text) {
    const std::string t = to_upper_ascii(text);
    const std::string_view s(t);
    if (s.size() < 3) return EngineKind::Piston;
    if (s.starts_with("JET")) return EngineKind::Jet;
    if (s.starts_with("TRB")) return EngineKind::Turboprop;
    if (s.starts_with("ROC")) return EngineKind::Rocket;
    if (s.starts_with("ELC")) return EngineKind::Electric;
    if (s.size() == 3) return EngineKind::Piston;
    if (s.starts_with("ELEC")) return EngineKind::Electric;
    return EngineKind::Piston;
}

Result<AcfAircraft> parse_acf(std::string_view text) {
    const std::size_t nl1 = text.find('\n');
    // The version line has to hold at least one character; a file that ends with its first newline
    // is rejected.
    if (nl1 == std::string_view::npos || nl1 + 1 >= text.size()) return fail(ErrorKind::InvalidFormat, "invalid .acf format");

    AcfAircraft a;
    std::string_view rest = text.substr(nl1 + 1);
    const std::size_t nl2 = rest.find('\n');
    // With no second newline nl2 is npos, and substr then takes the whole remainder as the version
    // line.
    std::string_view line2 = rest.substr(0, nl2);
    if (line2.ends_with('\r')) line2.remove_suffix(1);
    Words w(line2);
    std::string_view first;
    // "1100 Version" gives 1100, and a first word that is no number gives 1004. A blank line
    // leaves the field's initial value.
    if (w.next(first)) a.version = parse_u32(first).value_or(1004);

    if (nl2 != std::string_view::npos) {
        LineSplitter lines(rest.substr(nl2 + 1), LineBreaks::Lf);
        std::string_view line;
        while (lines.next(line)) {
            if (line.size() < 2 || line[0] != 'P' || line[1] != ' ') continue;
            const std::string_view body = line.substr(2);
            // Only the first space separates key from value, so the value may contain spaces: "P
            // acf/_descrip Light two seater" keeps all three words.
            const std::size_t sp = body.find(' ');
            if (sp == std::string_view::npos) continue;
            // A repeated key takes the value of its last line.
            a.properties.insert_or_assign(std::string(trim(body.substr(0, sp))), std::string(trim(body.substr(sp + 1))));
        }
    }

    // The reader refers to a.properties while the calls below fill the other fields of the same
    // object. None of them may change the map.
    const PropReader r(a.properties);
    read_scalars(r, a);
    read_engines(r, a);
    read_tanks(r, a);
    read_wings(r, a.properties, a);
    read_gear(r, a.properties, a);
    read_objects(r, a.properties, a);

    // Panel blocks are parsed from the whole text, not from the property map. The 2D block is a
    // substitute, read only when the 3D one yields no instruments.
    a.panel_instruments = parse_panel_block(text, "PANEL_3D_BEGIN", "PANEL_3D_END");
    if (a.panel_instruments.empty()) a.panel_instruments = parse_panel_block(text, "PANEL_2D_BEGIN", "PANEL_2D_END");
    a.panel_has_negative_y = std::any_of(a.panel_instruments.begin(), a.panel_instruments.end(),
                                         [](const AcfPanelInstrument& i) { return i.y < -20.0f; });
    return a;
}

Result<AcfAircraft> load_acf(const std::filesystem::path& path) {
    const auto text = read_file_text(path, kAcfFileMaxBytes);
    if (!text) {
        const int code = text.error().os_code;
        // A file that is no regular file, or too large, has no system error:
        // its own text names the file.
        if (code == 0) return fail(ErrorKind::Io, fmt::format("{}{}", kAcfReadFailed, text.error().text));
        // The code goes into both the message and the error's os_code; the latter is what makes
        // acf_error_debug choose its Os form.
        return fail(ErrorKind::Io, fmt::format("{}{} (os error {})", kAcfReadFailed, std::strerror(code), code),
                    code);
    }
    // Checked before parsing, so parse_acf gets valid UTF-8 from here. No system code is passed,
    // which sends acf_error_debug to its Custom form.
    if (!is_valid_utf8(*text)) return fail(ErrorKind::Io, fmt::format("{}{}", kAcfReadFailed, kNotUtf8));
    return parse_acf(*text);
}

}  // namespace corvane
