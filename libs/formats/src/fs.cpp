#include "corvane/formats/fs.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <fmt/format.h>
#include <unistd.h>

#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

std::vector<DirEntry> list_dir_sorted(const fs::path& dir) {
    std::vector<DirEntry> out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return out;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        DirEntry e;
        e.path = it->path();
        std::error_code ec2;
        e.is_symlink = it->is_symlink(ec2);
        const bool dir_like = it->is_directory(ec2);
        e.is_dir = dir_like && !e.is_symlink;
        e.is_file = it->is_regular_file(ec2);
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) {
        return a.path.filename().native() < b.path.filename().native();
    });
    return out;
}

namespace {

bool walk(const fs::path& dir, const std::function<bool(const DirEntry&)>& visit, int depth, int max_depth) {
    for (const DirEntry& e : list_dir_sorted(dir)) {
        if (!visit(e)) return false;
        if (e.is_dir && depth < max_depth && !walk(e.path, visit, depth + 1, max_depth)) return false;
    }
    return true;
}

}  // namespace

void walk_tree(const fs::path& root, const std::function<bool(const DirEntry&)>& visit, int max_depth) {
    walk(root, visit, 0, max_depth);
}

Result<void> write_file_atomic(const fs::path& path, std::span<const std::byte> bytes) {
    std::error_code ec;
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::create_directories(parent, ec);
    if (ec) return fail(fmt::format("{}: cannot create folder: {}", parent.string(), ec.message()));

    static std::atomic<unsigned> counter{0};
    const fs::path tmp = parent / fmt::format(".{}.tmp{}-{}", path.filename().string(),
                                              static_cast<long>(::getpid()), counter.fetch_add(1));
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail(fmt::format("{}: {}", path.string(), std::strerror(errno)));
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::fsync(::fileno(f)) != 0) {
        // fsync can be unsupported on some file systems; the data is still written.
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        return fail(fmt::format("{}: {}", path.string(), std::strerror(err)));
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ec2;
        fs::remove(tmp, ec2);
        return fail(fmt::format("{}: {}", path.string(), ec.message()));
    }
    return {};
}

Result<void> write_file_atomic(const fs::path& path, std::string_view text) {
    return write_file_atomic(path, as_bytes(text));
}

std::optional<fs::path> find_child_ci(const fs::path& dir, std::string_view name) {
    for (const DirEntry& e : list_dir_sorted(dir))
        if (iequals_ascii(e.path.filename().native(), name)) return e.path;
    return std::nullopt;
}

}  // namespace corvane
