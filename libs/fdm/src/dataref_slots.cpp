/*
 * Writes datarefs by name, either directly or through handles remembered from an earlier pass.
 * DatarefSlots::begin opens each pass, and the cursor then pairs the n-th value with the n-th
 * handle. This holds only while each pass sets the same names in the same order, which debug
 * builds assert.
 */
#include "corvane/fdm/dataref_slots.hpp"

#include <cassert>

#include <fmt/format.h>

namespace corvane {

// The result points into the caller's buffer, which must hold 160 characters and outlive the view.
std::string_view indexed_dataref_name(char* buffer, std::string_view stem, std::size_t index, bool brackets) {
    constexpr std::size_t kSize = 160;
    const auto out = brackets ? fmt::format_to_n(buffer, kSize, "{}[{}]", stem, index)
                              : fmt::format_to_n(buffer, kSize, "{}{}", stem, index);
    // fmt reports the untruncated length, so it is cut to what was written.
    return {buffer, std::min(out.size, kSize)};
}

void DirectDatarefWriter::set_indexed(std::string_view stem, std::size_t index, float value, bool brackets) {
    char buffer[160];
    store_.set(indexed_dataref_name(buffer, stem, index, brackets), value);
}

void DatarefSlots::begin(DatarefMap& store) {
    // A new store can lie at an old one's address, so the id is compared too.
    if (store_ != &store || store.id() != store_id_) {
        store_ = &store;
        store_id_ = store.id();
        handles_.clear();
        resolving_ = true;
    } else {
        resolving_ = false;
    }
    cursor_ = 0;
}

void DatarefSlots::resolve_and_set(std::string_view name, float value) {
    assert(store_ && "DatarefSlots::set(): no begin() before the first value");
    // A pass longer than the first one resolves its extra names as they come.
    const DatarefHandle handle = store_->handle(name);
    if (cursor_ == handles_.size()) handles_.push_back(handle);
    ++cursor_;
    store_->set(handle, value);
}

#ifndef NDEBUG
void DatarefSlots::check_name(std::string_view name) const {
    assert(store_->name_of(handles_[cursor_]) == name && "DatarefSlots::set(): the sequence of names changed");
}

void DatarefSlots::check_indexed_name(std::string_view stem, std::size_t, bool) const {
    assert(store_->name_of(handles_[cursor_]).starts_with(stem) && "DatarefSlots::set(): the sequence of names changed");
}
#endif

}  // namespace corvane
