// "VATSIM / FSD Online Network": the login, connecting and dropping the
// App's online client, mode C and IDENT, the flight plan, and while
// connected the nearby count, the client's message log and radio texts on
// COM1. The protocol is the client's (fsd_client.hpp); the frame sends the
// periodic position reports and polls it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/frame.hpp"
#include "corvane/ui/radio_systems.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"

namespace corvane {

namespace {

constexpr float kCallsignFieldPt = 90.0f;
constexpr float kIcaoFieldPt = 60.0f;
constexpr float kCidFieldPt = 95.0f;
constexpr float kPasswordFieldPt = 110.0f;
constexpr float kDestinationFieldPt = 55.0f;
constexpr float kRouteFieldPt = 150.0f;
constexpr float kFsdLogMaxPt = 100.0f;
// Half the login grid's spacing of 8 × 4 points on each side of a cell.
const ImVec2 kLoginCellPaddingPt(4.0f, 2.0f);

void ui_vatsim_login_field_a(App& app) {
    ui_text_field("##callsign", app.profile.callsign, kCallsignFieldPt, nullptr, kProfileCallsignMaxBytes);
    ImGui::SameLine();
    ui_text_field("##aircraft_icao", app.profile.vatsim_aircraft_icao, kIcaoFieldPt, nullptr,
                  kProfileAircraftTypeMaxBytes);
}

void ui_vatsim_login_field_b(App& app) {
    ui_text_field("##cid", app.profile.vatsim_cid, kCidFieldPt, nullptr, kProfileCidMaxBytes);
    ImGui::SameLine();
    ui_password_field("##password", app.vatsim_password, kPasswordFieldPt);
}

// Server, callsign and aircraft type, CID and password.
void ui_vatsim_login_grid(App& app) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, kLoginCellPaddingPt);
    if (ImGui::BeginTable("vatsim_login", 2, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ui_text("FSD Server:");
        ImGui::TableNextColumn();
        ui_text_field("##server", app.profile.vatsim_server, 0.0f, nullptr, kProfileAddressMaxBytes);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ui_text("Callsign / ICAO:");
        ImGui::TableNextColumn();
        ui_vatsim_login_field_a(app);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ui_text("CID / Password:");
        ImGui::TableNextColumn();
        ui_vatsim_login_field_b(app);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// The client from the login fields, or the reason it could not be made.
void connect_online(App& app) {
    const UserProfile& p = app.profile;
    auto client = FsdClient::connect(p.vatsim_server, p.callsign, p.vatsim_cid, app.vatsim_password, p.profile_name);
    if (!client) {
        app.status_text = fmt::format("VATSIM FSD error: {}", client.error().text);
        return;
    }
    app.fsd_client.emplace(std::move(*client));
    app.status_text = fmt::format("Connected to FSD {}", p.vatsim_server);
}

// Connect or Disconnect, Mode C, IDENT.
void ui_vatsim_connection(App& app) {
    if (!app.fsd_client) {
        if (ui_button("Connect to FSD")) connect_online(app);
    } else if (ui_button("Disconnect")) {
        app.fsd_client.reset();  // its log-off line goes as it is dropped
        app.status_text = "Disconnected from VATSIM / FSD";
    }
    ImGui::SameLine();
    ui_checkbox("Mode C", app.fsd_transponder_on);
    ImGui::SameLine();
    if (ui_button("IDENT") && app.fsd_client)
        app.fsd_client->send_position_at(FsdClock::now(), fsd_position_report(app, true));
}

void ui_vatsim_flight_plan(App& app) {
    ui_text("Dest:");
    ImGui::SameLine();
    ui_text_field("##fp_destination", app.fp_destination, kDestinationFieldPt);
    ImGui::SameLine();
    ui_text("Route:");
    ImGui::SameLine();
    ui_text_field("##fp_route", app.fp_route, kRouteFieldPt);
    ImGui::SameLine();
    if (ui_button("File FP") && app.fsd_client) app.fsd_client->file_flight_plan(online_flight_plan(app));
}

void ui_fsd_log_lines(const FsdClient& client) {
    const std::vector<std::string_view> lines = newest_log_lines(client.message_log());
    ui_log_lines("fsd_log", lines, kFsdLogMaxPt);
}

void ui_vatsim_transmit(App& app) {
    ui_text_field("##fsd_message", app.vatsim_message);
    ImGui::SameLine();
    if (!ui_button("Transmit")) return;
    if (std::optional<std::string> text = take_transmit_text(app.vatsim_message))
        app.fsd_client->send_text(app.radio_values.com1_mhz, *text);
}

}  // namespace

void ui_vatsim(App& app, UiPass&) {
    ui_vatsim_login_grid(app);
    ui_vatsim_connection(app);
    ImGui::Separator();
    ui_vatsim_flight_plan(app);
    if (!app.fsd_client) return;
    const FsdClient& client = *app.fsd_client;
    ui_text(fmt::format("Online Nearby: {} Pilots | {} ATC Controllers | COM1 {:.3f}", client.pilots().size(),
                        client.atc_stations().size(), app.radio_values.com1_mhz),
            UiTextStyle::Small);
    ui_fsd_log_lines(client);
    ui_vatsim_transmit(app);
}

}  // namespace corvane
