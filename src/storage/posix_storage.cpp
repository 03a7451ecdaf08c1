#include "storage/posix_storage.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

namespace {

constexpr int kMaxLinkHops = 40; // the kernel's own limit for a chain of links
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempLetters = 6; // mkstemp's XXXXXX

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

// What is at `path`, through links, told apart for a file that could not be opened.
Status whatIsAt(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? Status::missing : Status::unreadable;
    return S_ISREG(st.st_mode) ? Status::unreadable : Status::notRegular;
}

// Opens `path` for reading only if it is a regular file. The open never waits (a named pipe
// or a device would block it without O_NONBLOCK), and the type is checked on what was opened,
// so nothing can be swapped in between the check and the read.
Status openRegular(const std::string& path, Fd& fd, struct stat& st) {
    fd = Fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return whatIsAt(path);
    if (::fstat(fd.get(), &st) != 0) return Status::unreadable;
    if (!S_ISREG(st.st_mode)) return Status::notRegular;
    return Status::ok;
}

// Reads from `offset` (or on from where the file stands when negative) until `limit` bytes or
// the end; a read error keeps what came before it.
Read readFrom(int fd, off_t offset, std::size_t limit) {
    Read r{Status::ok, {}};
    std::size_t got = 0;
    while (got < limit) {
        r.bytes.resize(got + std::min(kChunk, limit - got));
        const ssize_t n = offset < 0 ? ::read(fd, r.bytes.data() + got, r.bytes.size() - got)
                                     : ::pread(fd, r.bytes.data() + got, r.bytes.size() - got,
                                               offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = Status::unreadable;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    return r;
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

std::string folderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

// Follows `path` through symbolic links to the name of the file they lead to, which need not
// exist yet; nothing for a chain of links that does not end.
std::optional<std::string> followLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' || path.find('/') == std::string::npos
                   ? target
                   : folderOf(path) + "/" + target;
    }
    return std::nullopt;
}

#ifdef __wasi__
// WASI has no mkstemp and no permissions: a fresh name is tried until one is free.
int makeTemp(std::string& name) {
    static unsigned counter = 0;
    constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t stem = name.size() - kTempLetters;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned n = ++counter * 2654435761u;
        for (std::size_t i = 0; i < kTempLetters; ++i, n /= kLetters.size())
            name[stem + i] = kLetters[n % kLetters.size()];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
bool setMode(int, mode_t) {
    return true;
}
mode_t newFileMode() {
    return 0644;
}
#else
int makeTemp(std::string& name) {
    return ::mkstemp(name.data());
}
bool setMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode) == 0;
}
// Permissions for a file that is made new: those the user's umask leaves, as any program's
// new file gets. Reading the umask means setting it, so it is set straight back; files are
// only made on the game's one thread.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
#endif

// Makes a rename itself last through a crash; a folder that cannot be synced still holds the
// new name.
void syncFolder(const std::string& file) {
    Fd fd(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// Each folder on the way to `file`, as `mkdir -p` makes them.
void makeFoldersOf(const std::string& file) {
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), 0777);
}

bool isTempLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

PosixStorage::PosixStorage(std::string folder, bool makeFolder)
    : folder_(std::move(folder)), makeFolder_(makeFolder) {}

std::string PosixStorage::path(std::string_view name) const {
    if (folder_.empty()) return std::string(name);
    return folder_ + (folder_.ends_with('/') ? "" : "/") + std::string(name);
}

std::string PosixStorage::where(std::string_view name) const {
    return path(name);
}

Read PosixStorage::read(std::string_view name, std::size_t limit) {
    Fd fd;
    struct stat st;
    if (const Status s = openRegular(path(name), fd, st); s != Status::ok) return {s, {}};
    Read r = readFrom(fd.get(), -1, limit);
    if (r.status == Status::ok && r.bytes.size() == limit) {
        // One byte more tells a file that is exactly the limit from one that is longer.
        char more = 0;
        ssize_t n;
        do
            n = ::read(fd.get(), &more, 1);
        while (n < 0 && errno == EINTR);
        if (n > 0) r.status = Status::tooBig;
    }
    return r;
}

Read PosixStorage::readTail(std::string_view name, std::size_t limit) {
    Fd fd;
    struct stat st;
    if (const Status s = openRegular(path(name), fd, st); s != Status::ok) return {s, {}};
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size <= limit) return readFrom(fd.get(), -1, limit);
    Read r = readFrom(fd.get(), static_cast<off_t>(size - limit), limit);
    if (r.status == Status::ok) r.status = Status::tooBig;
    return r;
}

Status PosixStorage::probe(std::string_view name) {
    struct stat st;
    if (::stat(path(name).c_str(), &st) != 0)
        return errno == ENOENT ? Status::missing : Status::unreadable;
    return S_ISREG(st.st_mode) ? Status::ok : Status::notRegular;
}

Status PosixStorage::replace(std::string_view name, std::string_view bytes) {
    const std::string link = path(name);
    if (makeFolder_) makeFoldersOf(link);
    const auto target = followLinks(link);
    if (!target) return Status::failed;
    mode_t mode = 0;
    struct stat st;
    if (::lstat(target->c_str(), &st) == 0) {
        // A folder, a pipe or a device in its place is left alone.
        if (!S_ISREG(st.st_mode)) return Status::notRegular;
        mode = st.st_mode & 0777;
    } else if (errno == ENOENT) {
        mode = newFileMode();
    } else {
        return Status::failed;
    }
    // The new file is made beside the target under a fresh name, opened exclusively, so nothing
    // planted there is written through; on the disk before the rename, so a crash leaves the
    // old file or the whole new one; removed again on any failure.
    std::string temp = *target + std::string(kTempMark) + std::string(kTempLetters, 'X');
    Fd fd(makeTemp(temp));
    if (!fd.valid()) return Status::failed;
    bool ok = writeAll(fd.get(), bytes) && setMode(fd.get(), mode) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    ok = ok && ::rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return Status::failed;
    }
    syncFolder(*target);
    return Status::ok;
}

Status PosixStorage::appendLines(std::string_view name, std::string_view lines,
                                 std::string_view header) {
    const std::string file = path(name);
    // Never waits on a pipe, and writes through no terminal.
    Fd fd(::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0666));
    if (!fd.valid()) {
        const Status there = whatIsAt(file);
        return there == Status::notRegular ? Status::notRegular : Status::failed;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return Status::failed;
    if (!S_ISREG(st.st_mode)) return Status::notRegular;
    std::string text;
    char last = '\n';
    if (st.st_size == 0)
        text = header;
    else if (::pread(fd.get(), &last, 1, st.st_size - 1) != 1)
        return Status::failed;
    else if (last != '\n')
        text = "\n"; // a line left unfinished by a crash stays a line of its own
    text += lines;
    const bool ok = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    return fd.close() && ok ? Status::ok : Status::failed;
}

Status PosixStorage::setAside(std::string_view name, std::string_view asName) {
    const std::string from = path(name), to = path(asName);
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return errno == ENOENT ? Status::missing : Status::failed;
    // Only a file (or a link) is replaced by the rename; a folder, a pipe or a device under the
    // new name is somebody's and stays.
    if (::lstat(to.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return Status::failed;
    if (::rename(from.c_str(), to.c_str()) != 0) return Status::failed;
    syncFolder(to);
    return Status::ok;
}

int PosixStorage::sweepTemporaries(bool (*ours)(std::string_view name), std::time_t before) {
    const std::string folder = folder_.empty() ? "." : folder_;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view file = entry->d_name;
        const std::size_t mark =
            file.size() - std::min(file.size(), kTempMark.size() + kTempLetters);
        if (file.size() <= kTempMark.size() + kTempLetters ||
            file.substr(mark, kTempMark.size()) != kTempMark)
            continue;
        const std::string_view letters = file.substr(mark + kTempMark.size());
        if (!std::all_of(letters.begin(), letters.end(), isTempLetter) ||
            !ours(file.substr(0, mark)))
            continue;
        const std::string at = path(file);
        struct stat st;
        if (::lstat(at.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < before &&
            ::unlink(at.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace storage
