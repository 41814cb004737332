#include "seven_zip_internal.hpp"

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
    return fail(ErrorKind::Archive, text && *text ? text : fallback);
}

}  // namespace

Result<std::vector<std::byte>> unpack_first_7z_file(std::span<const std::byte> bytes, std::size_t max_bytes) {
    std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    if (!a) return fail(ErrorKind::Archive, "cannot create 7z reader");
    archive_read_support_format_7zip(a.get());
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        return archive_error(a.get(), "cannot open 7z archive");
    }
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) {
            return fail(ErrorKind::Archive, "no file entry in 7z archive");
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return archive_error(a.get(), "cannot read 7z entry");
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;

        // Grow with what the stream really yields: the size stored in the
        // entry header is not trusted for the allocation. One byte past the
        // cap is asked for, so an entry of exactly the cap still passes.
        constexpr std::size_t kChunk = std::size_t{1} << 20;
        std::vector<std::byte> out;
        for (;;) {
            const std::size_t used = out.size();
            if (used > max_bytes) return fail(ErrorKind::Archive, "7z entry larger than the unpack limit");
            const std::size_t room = max_bytes - used;
            const std::size_t want = room >= kChunk ? kChunk : room + 1;
            out.resize(used + want);
            const la_ssize_t n = archive_read_data(a.get(), out.data() + used, want);
            if (n < 0) return archive_error(a.get(), "cannot decompress 7z entry");
            out.resize(used + static_cast<std::size_t>(n));
            if (n == 0) break;
        }
        out.shrink_to_fit();
        return out;
    }
}

bool has_7z_signature(std::span<const std::byte> bytes) {
    return bytes.size() >= sizeof k7zSignature && std::memcmp(bytes.data(), k7zSignature, sizeof k7zSignature) == 0;
}

}  // namespace corvane
