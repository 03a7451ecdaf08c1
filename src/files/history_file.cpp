#include "files/history_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

constexpr int kMaxLinkHops = 40; // the kernel's own limit for a chain of links
constexpr std::size_t kCopyChunk = 64 * 1024;

// A file descriptor that is closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closing can report a write that failed late, so its result counts.
    bool close() { return !valid() || ::close(std::exchange(fd_, -1)) == 0; }

  private:
    int fd_;
};

// Opens `path` for reading only if it is a regular file. The open never waits (a named pipe
// or a device would block it without O_NONBLOCK), and the type is checked on what was opened,
// so nothing can be swapped in between the check and the read.
Fd openRegular(const std::string& path, struct stat& st) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.valid() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.close();
    return fd;
}

// Up to `limit` bytes, taken a chunk at a time so a large limit costs only what the file holds;
// nothing on a read error.
std::optional<std::string> readUpTo(int fd, std::size_t limit) {
    std::string buf;
    std::size_t got = 0;
    while (got < limit) {
        buf.resize(got + std::min(kCopyChunk, limit - got));
        const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    buf.resize(got);
    return buf;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool copyAll(int from, int to) {
    std::string buf(kCopyChunk, '\0');
    for (;;) {
        const ssize_t n = ::read(from, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(to, std::string_view(buf.data(), static_cast<std::size_t>(n)))) return false;
    }
}

// Follows `path` through symbolic links to the name of the file they lead to, which need not
// exist yet; nothing for a chain of links that does not end.
std::optional<std::string> followLinks(std::string path) {
    namespace fs = std::filesystem;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = target.is_absolute() ? target.string()
                                    : (fs::path(path).parent_path() / target).string();
    }
    return std::nullopt;
}

// Permissions for a file that is made new: those the user's umask leaves, as any program's
// new file gets. Reading the umask means setting it, so it is set straight back; files are
// only made on the game's one thread.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Makes the rename itself last through a crash; a folder that cannot be synced still holds
// the new file.
void syncFolder(const std::string& file) {
    const std::filesystem::path dir = std::filesystem::path(file).parent_path();
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// Replaces `target` (never following a link there: a link is itself replaced) by a new file of
// mode `mode` that `fill` writes. The new file is made beside it under a fresh name, opened
// exclusively, so nothing planted there is written through; on disk before the rename, so a
// crash leaves the old file or the whole new one; removed again on any failure.
template <typename Fill> bool replaceFile(const std::string& target, mode_t mode, Fill&& fill) {
    std::string temp = target + ".tmpXXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (!fd.valid()) return false;
    bool ok = fill(fd.get()) && ::fchmod(fd.get(), mode) == 0 && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(target);
    return true;
}

} // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit) {
    struct stat st;
    const Fd fd = openRegular(path, st);
    if (!fd.valid()) return std::nullopt;
    return readUpTo(fd.get(), limit);
}

bool replaceFileText(const std::string& path, std::string_view text) {
    const auto target = followLinks(path);
    if (!target) return false;
    mode_t mode = 0;
    struct stat st;
    if (::lstat(target->c_str(), &st) == 0) {
        // A folder, a pipe or a device in its place is left alone.
        if (!S_ISREG(st.st_mode)) return false;
        mode = st.st_mode & 0777;
    } else if (errno == ENOENT) {
        mode = newFileMode();
    } else {
        return false;
    }
    return replaceFile(*target, mode, [&](int fd) { return writeAll(fd, text); });
}

std::string damagedPath(const std::string& path) {
    return path + ".bad";
}

bool keepDamaged(const std::string& path) {
    struct stat st;
    const Fd from = openRegular(path, st);
    if (!from.valid()) {
        // Nothing to keep unless a regular file is there and just could not be opened.
        struct stat any;
        return ::stat(path.c_str(), &any) != 0 || !S_ISREG(any.st_mode);
    }
    return replaceFile(damagedPath(path), st.st_mode & 0777,
                       [&](int fd) { return copyAll(from.get(), fd); });
}

} // namespace files
