// The FSD client against our fake server on loopback.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/net/fsd_client.hpp"
#include "corvane/testing/fake_fsd_server.hpp"

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

// The login line that the client must send for the arguments Session passes to connect.
const std::string kLogin = "#APN123AB:SERVER:1234567:s3cret:1:9:1:Jane Doe\r\n";

// A connected client and the server end of its connection, login read.
struct Session {
    // Declared before the client and so destroyed after it: the server still exists when the
    // client logs off.
    FakeFsdServer server;
    std::optional<FsdClient> client;

    // A nonzero size is used by the stalled-server test to make the connection fill up early.
    explicit Session(int receive_buffer = 0) : server(receive_buffer) {
        // The connection is made before the server calls accept. The kernel finishes the handshake
        // for a listening socket by itself, so one thread can play both ends.
        auto c = FsdClient::connect(server.address(), "N123AB", "1234567", "s3cret", "Jane Doe");
        EXPECT_TRUE(c) << c.error().text;
        client.emplace(std::move(*c));
        EXPECT_TRUE(server.accept());
        EXPECT_TRUE(server.read_until("\r\n"));
        // Taking the login out here means that the tests can compare server.received with only
        // what they caused.
        EXPECT_EQ(server.take_line(), kLogin);
    }
    // Polls the client (at `now`) until `done` holds.
    bool poll_until(const std::function<bool()>& done, FsdClock::time_point now = FsdClock::now()) {
        // Each round passes the same `now`, so the client's clock stands still however long the
        // wait takes.
        return eventually(done, [&] { client->poll_at(now); });
    }
};

// The altitude and speed have fractions on purpose: 3499.6 must appear as 3500 and 120.4 as 120 in
// the report.
FsdPosition position(bool ident = false) {
    FsdPosition p;
    p.mode_c = true;
    p.ident = ident;
    p.squawk = 1200;
    p.latitude_deg = 47.449;
    p.longitude_deg = -122.3093;
    p.altitude_ft = 3499.6f;
    p.ground_speed_kt = 120.4f;
    p.heading_deg = 90.0f;
    return p;
}

const std::string kReport = "@N:N123AB:1200:1:47.44900:-122.30930:3500:120:1024:0\r\n";
// Differs from kReport only in the letter after "@", which marks the ident.
const std::string kIdent = "@Y:N123AB:1200:1:47.44900:-122.30930:3500:120:1024:0\r\n";

}  // namespace

TEST(FsdClientTcp, LoginAndReportsOncePerSecond) {
    Session s;
    ASSERT_TRUE(s.client->connected());
    EXPECT_EQ(s.client->disconnect_message(), "");
    // The password must not show up in any log line.
    for (const std::string& line : s.client->message_log()) EXPECT_EQ(line.find("s3cret"), std::string::npos);
    EXPECT_EQ(s.client->message_log().front(), "Connected to FSD " + s.server.address() + " as N123AB");

    // The first report goes at once; then one per whole second, and an
    // ident report at once, restarting the wait.
    const auto t0 = FsdClock::now();
    // Reports go out at 0, 1000, 1700 and 2700 ms. The ident at 1700 restarts the second, so 2500
    // and 2699 are too early, being 800 and 999 ms after it.
    const std::pair<std::chrono::milliseconds, bool> calls[] = {
        {0ms, false},    {500ms, false},  {999ms, false}, {1000ms, false}, {1500ms, false},
        {1700ms, true},  {2500ms, false}, {2699ms, false}, {2700ms, false},
    };
    for (const auto& [at, ident] : calls) s.client->send_position_at(t0 + at, position(ident));
    // A closing text marks the end of the stream: once it arrives, everything sent before it has
    // been read too. 122.8 is written as 22800, the leading 1 dropped and the rest in thousandths.
    s.client->send_text(122.8f, "END");
    ASSERT_TRUE(s.server.read_until("#TMN123AB:@22800:END\r\n"));
    EXPECT_EQ(s.server.received, kReport + kReport + kIdent + kReport + "#TMN123AB:@22800:END\r\n");
    EXPECT_EQ(s.client->queued_bytes(), 0u);
}

TEST(FsdClientTcp, FlightPlanTextAndLogoffOnDrop) {
    Session s;
    s.client->file_flight_plan(FsdFlightPlan{"N123AB", "C172", "KSEA", "KPDX", "V23 BTG", "/V/ Corvane", 5500, 110});
    // The colon inside the text must survive, although colons also separate the fields of a line.
    s.client->send_text(118.0f, "hello: there");
    // Entry 0 is the connection message, so the plan is entry 1. The 5500 feet appear as FL055 in
    // the log but as 5500 on the wire.
    EXPECT_EQ(s.client->message_log().at(1), "Filed FP: KSEA -> KPDX FL055 (C172)");
    EXPECT_EQ(s.client->message_log().at(2), "[118.000] N123AB: hello: there");

    s.client.reset();  // dropping the client logs off and closes
    ASSERT_TRUE(s.server.read_to_end());
    // The comparison covers the whole stream, so the logoff line must come last and nothing extra
    // may be sent.
    EXPECT_EQ(s.server.received,
              "$FPN123AB:SERVER:I:C172:110:KSEA:0000:0000:5500:KPDX:02:00:04:00::/V/ Corvane:V23 BTG\r\n"
              "#TMN123AB:@18000:hello: there\r\n"
              "#DPN123AB:SERVER\r\n");
}

TEST(FsdClientTcp, ServerLinesSplitAcrossReads) {
    Session s;
    FsdClient& c = *s.client;
    const auto now = FsdClock::now();
    ASSERT_TRUE(s.server.send("@N:OTH"));
    // "@N:OTH" is 6 bytes long. Waiting for that count proves that the fragment was read by itself
    // before the rest is sent.
    ASSERT_TRUE(s.poll_until([&] { return c.traffic().buffered_bytes() == 6; }, now));
    // The text stops after the first byte of a two-byte UTF-8 character; the second byte opens the
    // next send. Decoding before the line is complete would spoil it.
    ASSERT_TRUE(s.server.send("ER:1200:1:47.5:-122.25:3500:120:1024:0\r\n#TMEGLL_TWR:N123AB:caf\xC3"));
    ASSERT_TRUE(s.poll_until([&] { return c.pilots().contains("OTHER"); }, now));
    ASSERT_TRUE(s.server.send("\xA9\r\n"
                              "@N:N123AB:1200:1:47.5:-122.25:3500:120:1024:0\r\n"  // our own report echoed
                              "%EGLL_TWR:18700:4:50:5:51.47:-0.46\r\n"));
    // The station line is the last one sent, so once it shows, the lines before it have been
    // handled.
    ASSERT_TRUE(s.poll_until([&] { return c.atc_stations().contains("EGLL_TWR"); }, now));
    EXPECT_EQ(c.message_log().back(), "EGLL_TWR -> N123AB: caf\xC3\xA9");
    // Only OTHER is listed: the echo of the client's own callsign must not create a pilot.
    EXPECT_EQ(c.pilots().size(), 1u);
    EXPECT_FALSE(c.pilots().contains("N123AB"));
    EXPECT_EQ(c.pilots().at("OTHER").altitude_ft, 3500.0f);
    EXPECT_TRUE(c.connected());
}

TEST(FsdClientTcp, SilentPilotsExpire) {
    Session s;
    FsdClient& c = *s.client;
    const auto t0 = FsdClock::now();
    ASSERT_TRUE(s.server.send("@N:OTHER:1200:1:1:2:100:0:0:0\r\n"));
    // Polling at t0 fixes the time the pilot was last heard, from which the steps below are
    // measured.
    ASSERT_TRUE(s.poll_until([&] { return c.pilots().contains("OTHER"); }, t0));
    // At 44.9 s the pilot stays; at exactly 45 s it is gone, so the limit itself already counts as
    // expired.
    c.poll_at(t0 + 44900ms);
    EXPECT_TRUE(c.pilots().contains("OTHER"));
    c.poll_at(t0 + 45s);  // nothing new read: expiry still runs
    EXPECT_TRUE(c.pilots().empty());
}

TEST(FsdClientTcp, ServerClosesMidLine) {
    Session s;
    FsdClient& c = *s.client;
    // The AAA line is complete, while BBB is cut off without a line end. Only the first may count,
    // and the remainder must be discarded at the disconnect.
    ASSERT_TRUE(s.server.send("@N:AAA:1200:1:1:2:100:0:0:0\r\n@N:BBB:1200:1:1:2:1"));
    s.server.close_client();
    ASSERT_TRUE(s.poll_until([&] { return !c.connected(); }));
    EXPECT_TRUE(c.pilots().contains("AAA"));
    EXPECT_FALSE(c.pilots().contains("BBB"));
    EXPECT_EQ(c.traffic().buffered_bytes(), 0u);
    const std::size_t log_size = c.message_log().size();
    EXPECT_EQ(log_size, 2u);  // connected, then disconnected
    EXPECT_EQ(c.disconnect_message(), "Disconnected from FSD server: the server closed the connection");
    EXPECT_EQ(c.message_log().back(), c.disconnect_message());

    // Everything afterwards is harmless and sends nothing.
    c.send_position_at(FsdClock::now() + 10s, position(true));
    c.send_text(122.8f, "anyone?");
    c.poll();
    c.logoff();
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(c.queued_bytes(), 0u);
    EXPECT_EQ(c.message_log().size(), log_size + 1);  // the text is logged as ever
    // The first reason for the disconnect must stay; the later logoff may not replace it.
    EXPECT_EQ(c.disconnect_message(), "Disconnected from FSD server: the server closed the connection");
}

TEST(FsdClientTcp, ServerGoneWhileSending) {
    // Writes to a connection the server has reset fail without a signal and
    // mark the client disconnected, even when it never reads.
    Session s;
    FsdClient& c = *s.client;
    s.server.reset_client();
    // The step only sends and never polls. It repeats because a single write need not be the one
    // that shows the failure.
    ASSERT_TRUE(eventually([&] { return !c.connected(); }, [&] { c.send_text(122.8f, "hello?"); }));
    EXPECT_EQ(c.queued_bytes(), 0u);
    // Only the start is compared, since the system's error text in the brackets can vary.
    EXPECT_TRUE(c.disconnect_message().starts_with("Disconnected from FSD server: connection failed ("))
        << c.disconnect_message();
}

TEST(FsdClientTcp, EndlessLineWithoutLineFeed) {
    Session s;
    FsdClient& c = *s.client;
    const std::string flood(64 * 1024, 'x');
    std::size_t max_buffered = 0;
    // Runs while the server is sending, so the client keeps emptying the socket and one thread
    // doesn't block itself. It also records the largest buffer size seen after a poll.
    const auto step = [&] {
        c.poll();
        max_buffered = std::max(max_buffered, c.traffic().buffered_bytes());
    };
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(s.server.send(flood, step));  // 2 MiB in one "line"
    // The line feed ends the flood; the next line must parse normally, which shows that the reader
    // has found its place again.
    ASSERT_TRUE(s.server.send("\n@N:AFTER:1200:1:1:2:100:0:0:0\r\n", step));
    ASSERT_TRUE(s.poll_until([&] { return c.pilots().contains("AFTER"); }));
    EXPECT_LE(max_buffered, kFsdMaxLineBytes);
    // The 32 chunks form one line, so they count once.
    EXPECT_EQ(c.traffic().overlong_lines(), 1u);
    EXPECT_TRUE(c.connected());
}

TEST(FsdClientTcp, StalledServerKeepsLinesWhole) {
    Session s(4096);  // the server never reads until told to
    FsdClient& c = *s.client;
    const std::string payload(1000, 'p');
    int sent = 0;
    // Runs until the client first drops a line. The upper bound ends the loop if the connection
    // never fills.
    while (c.dropped_lines() == 0 && sent < 50000) {
        // The number is always six digits wide, as 50000 still fits, so all these lines have equal
        // length. The counter also includes lines that are dropped.
        c.send_text(122.8f, fmt::format("{:06}{}", sent++, payload));
        if (sent % 64 == 0) c.poll();
    }
    ASSERT_GT(c.dropped_lines(), 0u) << "the socket never filled";
    EXPECT_TRUE(c.connected());
    EXPECT_LE(c.queued_bytes(), FsdClient::kMaxQueuedBytes);
    // The queue may be too full for another long line yet still have room for this short one.
    c.send_position_at(FsdClock::now() + 10s, position(true));  // a short line still fits the queue
    c.poll();

    // The server starts reading: the queue drains through poll, and every
    // line arrives whole and in order, with the dropped ones missing.
    // (No pause between rounds: the small receive buffer takes 4 KiB a time.)
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Reading and polling must alternate: the server's reads make room, and the client's polls
    // move queued bytes into it.
    while (c.queued_bytes() > 0 && std::chrono::steady_clock::now() < deadline) {
        s.server.read_some();
        c.poll();
    }
    ASSERT_EQ(c.queued_bytes(), 0u);
    c.send_text(122.8f, "END");
    ASSERT_TRUE(s.server.read_until("#TMN123AB:@22800:END\r\n"));
    // Starting at -1 lets line number 0 pass the increasing check.
    int last = -1, lines = 0, reports = 0;
    std::string_view rest = s.server.received;
    for (;;) {
        const std::size_t end = rest.find("\r\n");
        ASSERT_NE(end, std::string_view::npos);
        const std::string_view line = rest.substr(0, end + 2);
        rest.remove_prefix(end + 2);
        if (line == "#TMN123AB:@22800:END\r\n") break;
        if (line == kIdent) {
            ++reports;
            continue;
        }
        const std::string_view head = "#TMN123AB:@22800:";
        // The expected length is 17 + 6 + 1000 + 2 = 1025 bytes, so a line cut short or joined to
        // another fails here.
        ASSERT_EQ(line.size(), head.size() + 6 + payload.size() + 2) << line.substr(0, 40);
        ASSERT_EQ(line.substr(0, head.size()), head);
        ASSERT_EQ(line.substr(head.size() + 6, payload.size()), payload);
        const int index = std::stoi(std::string(line.substr(head.size(), 6)));
        // Strictly rising numbers rule out repeats and reordering, while gaps from dropped lines
        // are allowed.
        ASSERT_GT(index, last);
        last = index;
        ++lines;
    }
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(reports, 1);
    // Every line sent must be either received or counted as dropped, so none can vanish unnoticed.
    EXPECT_EQ(lines + static_cast<int>(c.dropped_lines()), sent);
    EXPECT_TRUE(c.connected());
}

TEST(FsdClientTcp, ConnectFailures) {
    // A port with nobody listening: bind one, note it, close it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system pick a free one, which is read back before the socket is
    // closed.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    const std::string refused = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    EXPECT_FALSE(FsdClient::connect(refused, "N123AB", "1", "pw", "Jane"));
    EXPECT_FALSE(FsdClient::connect("localhost", "N123AB", "1", "pw", "Jane"));  // no port
    EXPECT_FALSE(FsdClient::connect("", "N123AB", "1", "pw", "Jane"));

    // A password the protocol cannot carry is refused before any connection.
    FakeFsdServer server;
    // A colon separates fields, so a password containing one would break the login line.
    const auto bad = FsdClient::connect(server.address(), "N123AB", "1234567", "se:cret", "Jane");
    ASSERT_FALSE(bad);
    // The error text must not repeat the password.
    EXPECT_EQ(bad.error().text.find("se:cret"), std::string::npos);
    // The short wait expiring without a connection shows that the refusal came before any connect.
    EXPECT_FALSE(server.accept(std::chrono::milliseconds(50)));
}
