#pragma once
// The store of named simulation values that every part of the program shares.
//
// A dataref is a slash path ("sim/cockpit2/controls/flap_ratio"); its value
// is one 32-bit float. Array elements are separate entries named
// "<array>[<index>]". The store only grows: entries are added or overwritten,
// never removed. `get` of an absent name is 0.0; a name ending in "[0]" that
// is absent falls back to the name without the suffix.
//
// Names are compared byte for byte. Lookups hash the name with a hasher keyed
// at random for each store; `get` and an overwriting `set` allocate nothing.
// A new store holds 448 entries before it first grows (512 slots at a load
// factor of 7/8).
//
// A writer that sets the same names every frame resolves each name once to a
// `DatarefHandle` and then writes through it without hashing. A handle stays
// valid for the life of the store that gave it (entries are never removed,
// so growth does not move them); `id()` tells stores apart, and a copy of a
// store has an id of its own.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct DatarefEntry {
    std::string name;
    float value = 0.0f;
};

// The resolved position of one name in one store.
struct DatarefHandle {
    std::uint32_t index = 0xffffffffu;
};

class DatarefMap {
public:
    // An empty store with room for 448 entries and a fresh random hasher key.
    DatarefMap();
    // A copy holds the same entries under a new id; a move keeps the id and
    // leaves the source an empty store with a new one.
    DatarefMap(const DatarefMap& other);
    DatarefMap& operator=(const DatarefMap& other);
    DatarefMap(DatarefMap&& other) noexcept;
    DatarefMap& operator=(DatarefMap&& other) noexcept;
    ~DatarefMap() = default;

    // Inserts or overwrites. On overwrite the stored name is kept; on insert
    // the name is copied. "[0]" suffixes are not interpreted here.
    void set(std::string_view name, float value);

    // The stored value; else, for a name of 3 or more bytes ending in "[0]",
    // the value stored under the name without it; else 0.0.
    float get(std::string_view name) const;

    // The handle of `name`, inserting the name with the value 0.0 when it is
    // absent (so a handle always names an entry).
    DatarefHandle handle(std::string_view name);
    // Overwrites the entry of a handle this store gave; a handle of another
    // store is misuse (asserts; ignored when it lies outside the entries).
    void set(DatarefHandle handle, float value) {
        assert(handle.index < entries_.size() && "DatarefMap::set(): handle of another store");
        if (handle.index < entries_.size()) entries_[handle.index].value = value;
    }
    // The name of a handle this store gave (empty for an unknown handle).
    std::string_view name_of(DatarefHandle handle) const;
    // Tells this store apart from every other store of the process.
    std::uint64_t id() const { return id_; }

    // True when an entry with exactly this name exists (no fallback).
    bool contains(std::string_view name) const { return find_index(hash(name), name) != npos; }

    // Every entry once, in the store's own order (nothing may depend on it).
    std::span<const DatarefEntry> iter() const { return entries_; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Entries the store holds before it grows next.
    std::size_t capacity() const { return slots_.size() / 8 * 7; }

    // For tests that ask which names a reader asks for: while `log` is set,
    // every `get` appends the name it was asked for, in order (nullptr
    // stops). The log is neither copied nor moved with the store; the
    // caller keeps it alive while it is set.
    void log_reads(std::vector<std::string>* log) const { read_log_ = log; }

private:
    static constexpr std::uint32_t npos = 0xffffffffu;
    struct Slot {
        std::uint64_t hash = 0;        // 0 marks an empty slot
        std::uint32_t index = npos;    // into entries_
    };

    std::uint64_t hash(std::string_view name) const;
    std::uint32_t find_index(std::uint64_t h, std::string_view name) const;
    void grow();
    void place(std::uint64_t h, std::uint32_t index);
    std::uint32_t insert(std::uint64_t h, std::string_view name, float value);
    void reset_empty();

    std::uint64_t id_ = 0;
    std::uint64_t key0_ = 0, key1_ = 0;
    std::vector<Slot> slots_;
    std::vector<DatarefEntry> entries_;
    mutable std::vector<std::string>* read_log_ = nullptr;
};

}  // namespace corvane
