/*
 * Checks a store of float values keyed by exact, case-sensitive name, where an absent name reads
 * as zero. A read of "name[0]" with no entry of its own falls back to "name". Handles are a second
 * way to write: they name an entry by index, survive growth, and go with the entries when the
 * store is moved. Copies get their own id and do not inherit the read log.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"

using namespace corvane;

TEST(DatarefMap, NewStoreReadsZero) {
    DatarefMap m;
    EXPECT_EQ(m.get("sim/x"), 0.0f);
    EXPECT_EQ(m.get("sim/x[0]"), 0.0f);
    EXPECT_EQ(m.get("[0]"), 0.0f);
    EXPECT_EQ(m.capacity(), 448u);
}

TEST(DatarefMap, ElementZeroFallback) {
    struct Case {
        const char* ask;
        float want;
    };
    // "sim/b[0]" has its own entry, so it wins over the fallback. The entries "" and "s" are there
    // to catch loose suffix handling: "[0]" falls back to the empty name, while "s[" and "s[0"
    // must not reach "s". The suffix is stripped once only, so "sim/a[0][0]" looks for "sim/a[0]",
    // which is not stored, and reads 0.
    DatarefMap m;
    m.set("sim/a", 2.5f);
    m.set("sim/b", 2.5f);
    m.set("sim/b[0]", 7.0f);
    m.set("", 4.0f);
    m.set("s", 5.0f);
    const Case cases[] = {
        {"sim/a", 2.5f},    {"sim/a[0]", 2.5f}, {"sim/a[1]", 0.0f}, {"sim/a[", 0.0f},
        {"sim/b[0]", 7.0f}, {"sim/b", 2.5f},    {"[0]", 4.0f},      {"s[", 0.0f},
        {"s[0", 0.0f},      {"SIM/A", 0.0f},    {"sim/a[0][0]", 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(m.get(c.ask), c.want) << c.ask;
}

TEST(DatarefMap, SetOverwritesOneEntry) {
    DatarefMap m;
    m.set("x", 1.0f);
    m.set("x", 3.0f);
    m.set("X", 9.0f);
    // Two entries: "x", written twice, and "X".
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.get("x"), 3.0f);
    EXPECT_EQ(m.get("X"), 9.0f);
}

TEST(DatarefMap, GrowsAfter448AndKeepsValues) {
    DatarefMap m;
    for (int i = 0; i < 448; ++i) m.set("n/" + std::to_string(i), static_cast<float>(i));
    // The 448th entry still fits; the 449th is the one that forces growth.
    EXPECT_EQ(m.capacity(), 448u);
    m.set("n/448", 448.0f);
    EXPECT_GT(m.capacity(), 448u);
    for (int i = 0; i < 449; ++i) ASSERT_EQ(m.get("n/" + std::to_string(i)), static_cast<float>(i)) << i;
    EXPECT_EQ(m.size(), 449u);
    std::size_t visited = 0;
    for (const auto& e : m.iter()) {
        EXPECT_EQ(m.get(e.name), e.value);
        ++visited;
    }
    EXPECT_EQ(visited, 449u);
}

TEST(DatarefMap, HandlesStayValidAcrossGrowthAndBelongToTheirStore) {
    DatarefMap m;
    m.set("sim/kept", 1.0f);
    const DatarefHandle kept = m.handle("sim/kept");
    // Asking for a handle to an absent name creates the entry with value 0.
    const DatarefHandle fresh = m.handle("sim/fresh");
    EXPECT_TRUE(m.contains("sim/fresh"));
    EXPECT_EQ(m.get("sim/fresh"), 0.0f);
    EXPECT_EQ(m.get("sim/kept"), 1.0f);
    // Grow well past the first capacity; the handles still name their entries.
    for (int i = 0; i < 2000; ++i) m.set("sim/filler/" + std::to_string(i), static_cast<float>(i));
    m.set(kept, 2.5f);
    m.set(fresh, -4.0f);
    EXPECT_EQ(m.get("sim/kept"), 2.5f);
    EXPECT_EQ(m.get("sim/fresh"), -4.0f);
    EXPECT_EQ(m.name_of(kept), "sim/kept");
    EXPECT_EQ(m.handle("sim/kept").index, kept.index);
    // 2000 fillers plus the two names held by handles; writing through a handle adds no entry.
    EXPECT_EQ(m.size(), 2002u);

    // A copy is another store; a moved-to store keeps the id and the entries.
    const DatarefMap copy = m;
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.get("sim/kept"), 2.5f);
    const std::uint64_t id = m.id();
    DatarefMap moved = std::move(m);
    EXPECT_EQ(moved.id(), id);
    EXPECT_EQ(moved.name_of(fresh), "sim/fresh");
    EXPECT_NE(m.id(), id);  // NOLINT(bugprone-use-after-move): a moved-from store is empty and new
    EXPECT_TRUE(m.empty());
    // The handle's entry went with the move, so in the emptied store it gives an empty name.
    EXPECT_EQ(m.name_of(fresh), "");
}

TEST(DatarefMap, ReadLogHoldsEveryGetUntilStoppedAndStaysWithItsStore) {
    DatarefMap m;
    m.set("sim/a", 1.0f);
    std::vector<std::string> log;
    m.log_reads(&log);
    EXPECT_EQ(m.get("sim/a"), 1.0f);
    // The log records the name as asked, even when nothing is stored, and not the fallback name
    // tried after it.
    EXPECT_EQ(m.get("sim/absent[0]"), 0.0f);
    const DatarefMap copy = m;  // a copy asks no log
    EXPECT_EQ(copy.get("sim/a"), 1.0f);
    m.set("sim/b", 2.0f);  // writes are not reads
    m.log_reads(nullptr);
    EXPECT_EQ(m.get("sim/b"), 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"sim/a", "sim/absent[0]"}));
}
