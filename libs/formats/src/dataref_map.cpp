/*
 * Stores named float values and finds them through a hash table with open addressing and linear
 * probing. Names and values sit in entries_ in insertion order, while slots_ holds only a hash and
 * an index into it, so a handle is just that index and stays good when the table grows. set,
 * handle and get hash the name and search with find_index; the first two insert what is missing.
 */
#include "corvane/formats/dataref_map.hpp"

#include <atomic>
#include <cstring>
#include <random>
#include <utility>

namespace corvane {

namespace {

constexpr std::size_t kInitialSlots = 512;

inline std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

std::uint64_t next_store_id() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

DatarefMap::DatarefMap() { reset_empty(); }

void DatarefMap::reset_empty() {
    id_ = next_store_id();
    std::random_device rd;
    key0_ = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    key1_ = (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ 0x9e3779b97f4a7c15ULL;
    slots_.assign(kInitialSlots, Slot{});
    entries_.clear();
    entries_.reserve(capacity());
}

// The copied slots hold hashes made with the other map's keys, so the keys must come along; only
// the id is new.
DatarefMap::DatarefMap(const DatarefMap& other)
    : id_(next_store_id()), key0_(other.key0_), key1_(other.key1_), slots_(other.slots_), entries_(other.entries_) {}

DatarefMap& DatarefMap::operator=(const DatarefMap& other) {
    if (this != &other) {
        id_ = next_store_id();
        key0_ = other.key0_;
        key1_ = other.key1_;
        slots_ = other.slots_;
        entries_ = other.entries_;
    }
    return *this;
}

// The id moves with the contents, and the source becomes an empty map with its own id and keys. It
// needs fresh slots, since find_index takes the slot count minus 1 as its mask.
DatarefMap::DatarefMap(DatarefMap&& other) noexcept
    : id_(other.id_),
      key0_(other.key0_),
      key1_(other.key1_),
      slots_(std::move(other.slots_)),
      entries_(std::move(other.entries_)) {
    other.reset_empty();
}

DatarefMap& DatarefMap::operator=(DatarefMap&& other) noexcept {
    if (this != &other) {
        id_ = other.id_;
        key0_ = other.key0_;
        key1_ = other.key1_;
        slots_ = std::move(other.slots_);
        entries_ = std::move(other.entries_);
        other.reset_empty();
    }
    return *this;
}

// Takes eight bytes per round and pads the rest with zeros. The size goes into the seed, so names
// that differ only in trailing zero bytes start from different values.
std::uint64_t DatarefMap::hash(std::string_view name) const {
    std::uint64_t h = key0_ ^ (name.size() * 0x9e3779b97f4a7c15ULL);
    const char* p = name.data();
    std::size_t n = name.size();
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = mix(h ^ w) + key1_;
        p += 8;
        n -= 8;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    h = mix(h ^ tail ^ key1_);
    return h | 1;  // never 0, which marks an empty slot
}

// The slot count must stay a power of two for the mask to work: 512 slots give 511, and slot 511
// wraps to 0. The loop ends only at a match or an empty slot, so the table may never be full.
std::uint32_t DatarefMap::find_index(std::uint64_t h, std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.hash == 0) return npos;
        if (s.hash == h) {
            const std::string& stored = entries_[s.index].name;
            if (stored.size() == name.size() && std::memcmp(stored.data(), name.data(), name.size()) == 0)
                return s.index;
        }
    }
}

void DatarefMap::place(std::uint64_t h, std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].hash != 0) i = (i + 1) & mask;
    slots_[i] = Slot{h, index};
}

void DatarefMap::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.hash != 0) place(s.hash, s.index);
}

// The name must be absent, as nothing here checks for duplicates. Growing comes first, because
// place needs a free slot.
std::uint32_t DatarefMap::insert(std::uint64_t h, std::string_view name, float value) {
    if (entries_.size() >= capacity()) grow();
    entries_.push_back(DatarefEntry{std::string(name), value});
    const auto index = static_cast<std::uint32_t>(entries_.size() - 1);
    place(h, index);
    return index;
}

void DatarefMap::set(std::string_view name, float value) {
    const std::uint64_t h = hash(name);
    const std::uint32_t idx = find_index(h, name);
    if (idx != npos) {
        entries_[idx].value = value;
        return;
    }
    insert(h, name, value);
}

DatarefHandle DatarefMap::handle(std::string_view name) {
    const std::uint64_t h = hash(name);
    const std::uint32_t idx = find_index(h, name);
    return DatarefHandle{idx != npos ? idx : insert(h, name, 0.0f)};
}

std::string_view DatarefMap::name_of(DatarefHandle handle) const {
    return handle.index < entries_.size() ? std::string_view(entries_[handle.index].name) : std::string_view();
}

float DatarefMap::get(std::string_view name) const {
    if (read_log_) read_log_->emplace_back(name);
    std::uint32_t idx = find_index(hash(name), name);
    if (idx != npos) return entries_[idx].value;
    // An element name such as "a[0]" falls back to "a" when it has no entry of its own; unknown
    // names read as 0 and are not inserted.
    if (name.size() >= 3 && name.ends_with("[0]") && !entries_.empty()) {
        const std::string_view base = name.substr(0, name.size() - 3);
        idx = find_index(hash(base), base);
        if (idx != npos) return entries_[idx].value;
    }
    return 0.0f;
}

}  // namespace corvane
