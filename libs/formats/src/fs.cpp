#include "corvane/formats/fs.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "corvane/formats/log.hpp"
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

namespace {

constexpr std::string_view kTempInfix = ".tmp";
// Fresh temporary names tried when a cleaner removed ours before we locked it.
constexpr int kTempAttempts = 8;

// True for ".<target>.tmp<digits>-<digits>", the name of one of our own
// temporary files for `target`; nothing else ever matches.
bool is_temp_name_of(std::string_view name, std::string_view target) {
    if (!name.starts_with('.')) return false;
    name.remove_prefix(1);
    if (!name.starts_with(target)) return false;
    name.remove_prefix(target.size());
    if (!name.starts_with(kTempInfix)) return false;
    name.remove_prefix(kTempInfix.size());
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return false;
    return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash), is_digit) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1, name.end(), is_digit);
}

// Removes the temporary files of `target` in `folder` that a writer left
// behind when it died. A live writer holds an exclusive lock on its file
// until the rename, and the lock ends with the writer's process, so a file
// whose lock can be taken is stale.
void remove_stale_temps(const fs::path& folder, std::string_view target) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!is_temp_name_of(name, target)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// Creates and locks a fresh temporary file for `target` in `folder`.
Result<std::pair<int, fs::path>> create_locked_temp(const fs::path& folder, const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        const fs::path tmp = folder / fmt::format(".{}{}{}-{}", target.filename().string(), kTempInfix,
                                                  static_cast<long>(::getpid()), counter.fetch_add(1));
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(fmt::format("{}: {}", target.string(), std::strerror(errno)));
        }
        struct stat st {};
        // Another writer's cleaner may have taken it between open and lock.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return std::pair{fd, tmp};
        ::close(fd);
    }
    return fail(fmt::format("{}: cannot create a temporary file", target.string()));
}

// 0, or the errno of the first failed write.
int write_all(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

// fsync, where "not supported here" counts as done.
int sync_fd(int fd) {
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP) return 0;
    return errno;
}

// Links followed to find where a write lands, at most (the system's own
// bound on a chain of links).
constexpr int kMaxLinkHops = 40;

// The file that a write to `link_or_file` replaces: itself, or for a
// symbolic link the end of its chain of links (each relative one read from
// its own folder; the end need not exist yet).
Result<fs::path> write_target(const fs::path& link_or_file) {
    fs::path at = link_or_file;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) return fail(fmt::format("{}: {}", at.string(), ec.message()));
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return fail(fmt::format("{}: {}", link_or_file.string(), std::strerror(ELOOP)));
}

}  // namespace

Result<void> write_file_atomic(const fs::path& link_or_file, std::span<const std::byte> bytes) {
    // A link stays a link: its target is what gets replaced.
    const auto target = write_target(link_or_file);
    if (!target) return tl::unexpected(target.error());
    const fs::path& path = *target;
    std::error_code ec;
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    fs::create_directories(parent, ec);
    if (ec) return fail(fmt::format("{}: cannot create folder: {}", parent.string(), ec.message()));

    // Sweep: temporary files of this target left by writers that died.
    remove_stale_temps(parent, path.filename().string());

    // Write and sync: the data is on disk before the rename can make it the file.
    auto temp = create_locked_temp(parent, path);
    if (!temp) return tl::unexpected(temp.error());
    const auto [fd, tmp] = *temp;
    int err = write_all(fd, bytes);
    if (err == 0) err = sync_fd(fd);
    if (err != 0) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(fmt::format("{}: {}", path.string(), std::strerror(err)));
    }

    // Rename while still holding the lock, so no cleaner takes the file.
    fs::rename(tmp, path, ec);
    if (ec) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(fmt::format("{}: {}", path.string(), ec.message()));
    }
    ::close(fd);

    // Make the rename itself durable. The file is in place either way, so a
    // folder that cannot be synced does not fail the save.
    if (const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        sync_fd(dir);
        ::close(dir);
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

std::optional<fs::path> absolute_normal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return std::nullopt;
    abs = abs.lexically_normal();
    if (!abs.has_filename() && abs.has_relative_path()) abs = abs.parent_path();
    return abs;
}

namespace {

// Whether `p` is `folder` or lies below it, element by element.
bool within(const fs::path& folder, const fs::path& p) {
    auto f = folder.begin();
    auto q = p.begin();
    for (; f != folder.end(); ++f, ++q)
        if (q == p.end() || *f != *q) return false;
    return true;
}

// `p` (absolute) with every link in its existing part followed; none when
// that part cannot be read.
std::optional<fs::path> resolved(const fs::path& p) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(p, ec);
    if (ec) return std::nullopt;
    if (!real.has_filename() && real.has_relative_path()) real = real.parent_path();
    return real;
}

}  // namespace

std::optional<fs::path> confine_asset_path(const fs::path& root, const fs::path& base, const fs::path& name) {
    // A NUL ends the name early for the system while the check below sees
    // all of it: refuse it rather than judge two different paths.
    if (name.has_root_name() || name.has_root_directory() || name.native().find('\0') != std::string::npos)
        return std::nullopt;
    const fs::path joined = (base / name).lexically_normal();
    const auto abs_root = absolute_normal(root);
    const auto abs_joined = absolute_normal(joined);
    if (!abs_root || !abs_joined || !within(*abs_root, *abs_joined)) return std::nullopt;
    // Then as the system will open it: a link on the way (the file itself or
    // a folder above it) that leads out of the root is refused too.
    const auto real_root = resolved(*abs_root);
    const auto real_joined = resolved(*abs_joined);
    if (!real_root || !real_joined || !within(*real_root, *real_joined)) return std::nullopt;
    return joined;
}

std::optional<fs::path> find_asset_file(const fs::path& root, const fs::path& base, const fs::path& name) {
    // A NUL would make the system look at another path than the one named.
    if (name.native().find('\0') != std::string::npos) return std::nullopt;
    const fs::path named = (base / name).lexically_normal();
    if (!is_file_to_read(named)) return std::nullopt;
    auto confined = confine_asset_path(root, base, name);
    if (!confined) warn_about_file(fmt::format("{}: outside the installation folder", named.string()));
    return confined;
}

}  // namespace corvane
