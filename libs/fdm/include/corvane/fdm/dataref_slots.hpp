#pragma once
// Writers of a fixed sequence of datarefs.
//
// A publisher lists its names and values once, in one function written
// against a writer: `set(name, value)` for a fixed name and
// `set_indexed(stem, index, value)` for an array element ("<stem>[<index>]").
// Two writers take that list:
//   - DirectDatarefWriter sets each name in the store (one hash per name);
//   - DatarefSlots remembers, on its first pass over a store, the handle of
//     every name in order, and on later passes over the same store writes
//     through the handles: no hashing, no formatting, no allocation.
// The sequence must be the same on every pass (the same names in the same
// order); a debug build checks every name.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "corvane/formats/dataref_map.hpp"

namespace corvane {

// The name of array element `index` of `stem` ("<stem>[<index>]", or
// "<stem><index>" without brackets) in `buffer`, which must hold 160 bytes.
std::string_view indexed_dataref_name(char* buffer, std::string_view stem, std::size_t index, bool brackets = true);

class DirectDatarefWriter {
public:
    explicit DirectDatarefWriter(DatarefMap& store) : store_(store) {}
    void set(std::string_view name, float value) { store_.set(name, value); }
    void set_indexed(std::string_view stem, std::size_t index, float value, bool brackets = true);

private:
    DatarefMap& store_;
};

class DatarefSlots {
public:
    // Starts a pass over `store`: a store other than the last one (or the
    // first store) makes this a resolving pass.
    void begin(DatarefMap& store);
    void set(std::string_view name, float value) {
        if (resolving_ || cursor_ >= handles_.size()) {
            resolve_and_set(name, value);
            return;
        }
        check_name(name);
        store_->set(handles_[cursor_++], value);
    }
    void set_indexed(std::string_view stem, std::size_t index, float value, bool brackets = true) {
        if (resolving_ || cursor_ >= handles_.size()) {
            char buffer[160];
            resolve_and_set(indexed_dataref_name(buffer, stem, index, brackets), value);
            return;
        }
        check_indexed_name(stem, index, brackets);
        store_->set(handles_[cursor_++], value);
    }
    // Number of names resolved so far.
    std::size_t size() const { return handles_.size(); }

private:
    void resolve_and_set(std::string_view name, float value);
#ifdef NDEBUG
    void check_name(std::string_view) const {}
    void check_indexed_name(std::string_view, std::size_t, bool) const {}
#else
    void check_name(std::string_view name) const;
    void check_indexed_name(std::string_view stem, std::size_t index, bool brackets) const;
#endif

    DatarefMap* store_ = nullptr;
    std::uint64_t store_id_ = 0;
    bool resolving_ = true;
    std::size_t cursor_ = 0;
    std::vector<DatarefHandle> handles_;
};

}  // namespace corvane
