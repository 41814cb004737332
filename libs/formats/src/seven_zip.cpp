#include "seven_zip_internal.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <archive.h>
#include <archive_entry.h>

namespace corvane {

namespace {

constexpr unsigned char k7zSignature[6] = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

tl::unexpected<Error> archive_error(archive* a, const char* fallback) {
    const char* text = archive_error_string(a);
    return fail(text && *text ? text : fallback);
}

}  // namespace

Result<std::vector<std::byte>> unpack_first_7z_file(std::span<const std::byte> bytes, std::size_t max_bytes) {
    std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    if (!a) return fail("cannot create 7z reader");
    archive_read_support_format_7zip(a.get());
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return archive_error(a.get(), "cannot open 7z archive");
    }
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) {
            return fail("no file entry in 7z archive");
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return archive_error(a.get(), "cannot read 7z entry");
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;

        // The size the entry declares bounds the buffer: an entry declaring
        // more than the cap is refused before anything is unpacked, and its
        // buffer is made once at that size. An entry without a declared size
        // grows with what the stream yields, up to the cap. Either way a
        // stream yielding more than allowed is refused as soon as it does.
        const bool declared = archive_entry_size_is_set(entry) != 0;
        const la_int64_t declared_size = archive_entry_size(entry);
        if (declared && (declared_size < 0 || static_cast<std::uint64_t>(declared_size) > max_bytes))
            return fail("7z entry larger than the unpack limit");
        const std::size_t limit = declared ? static_cast<std::size_t>(declared_size) : max_bytes;
        std::vector<std::byte> out;
        if (declared) out.reserve(limit);
        constexpr std::size_t kChunk = std::size_t{1} << 20;
        for (;;) {
            // One byte past the limit is asked for, so an entry of exactly the
            // limit passes and a longer one is caught.
            const std::size_t used = out.size();
            const std::size_t want = std::min(kChunk, limit - used + 1);
            out.resize(used + want);
            const la_ssize_t n = archive_read_data(a.get(), out.data() + used, want);
            if (n < 0) return archive_error(a.get(), "cannot decompress 7z entry");
            out.resize(used + static_cast<std::size_t>(n));
            if (out.size() > limit)
                return fail(declared ? "7z entry longer than it declares" : "7z entry larger than the unpack limit");
            if (n == 0) break;
        }
        return out;
    }
}

bool has_7z_signature(std::span<const std::byte> bytes) {
    return bytes.size() >= sizeof k7zSignature && std::memcmp(bytes.data(), k7zSignature, sizeof k7zSignature) == 0;
}

}  // namespace corvane
