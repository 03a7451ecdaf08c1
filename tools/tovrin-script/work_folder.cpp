#include "work_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace script {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Opens `name` in the folder for reading without following a link and without waiting (a pipe
// with no writer, a device); only a regular file is kept open.
int openRegular(int dir, const std::string& name, Found& found) {
    // Anything but a regular file is refused before it is opened: opening a device can do
    // something of its own. What is opened is checked again, in case it was swapped between.
    struct stat first;
    if (::fstatat(dir, name.c_str(), &first, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(first.st_mode)) {
        found = Found::notAFile;
        return -1;
    }
    const int fd =
        ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A link is refused with ELOOP: it is not a file of the folder.
        found = errno == ENOENT                                       ? Found::nothing
                : errno == ELOOP || errno == ENXIO || errno == EISDIR ? Found::notAFile
                                                                      : Found::unreadable;
        return -1;
    }
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        found = known ? Found::notAFile : Found::unreadable;
        ::close(fd);
        return -1;
    }
    found = Found::file;
    return fd;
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

bool isFolder(int dir, const std::string& name) {
    struct stat st;
    return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool exists(int dir, const std::string& name) {
    struct stat st;
    return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

WorkFolder::WorkFolder() {
    fd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // Read through a descriptor of its own: closing the listing must not close the folder.
    const int listing = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    if (DIR* d = ::fdopendir(listing)) {
        while (const dirent* e = ::readdir(d))
            before_.insert(e->d_name);
        ::closedir(d);
    } else {
        ::close(listing);
    }
}

WorkFolder::~WorkFolder() {
    if (fd_ >= 0) ::close(fd_);
}

FileRead WorkFolder::read(const std::string& name, std::size_t limit) const {
    FileRead r;
    const int fd = openRegular(fd_, name, r.found);
    if (fd < 0) return r;
    std::size_t got = 0;
    for (;;) {
        // One byte past the limit tells whether the file holds more.
        const std::size_t want = std::min(kChunk, limit + 1 - got);
        r.bytes.resize(got + want);
        const ssize_t n = ::read(fd, r.bytes.data() + got, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.found = Found::unreadable;
            break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > limit) break;
    }
    ::close(fd);
    r.whole = got <= limit;
    r.bytes.resize(std::min(got, limit));
    if (r.found != Found::file) r.bytes.clear();
    return r;
}

bool WorkFolder::write(const std::string& name, std::string_view bytes) {
    if (fd_ < 0 || isFolder(fd_, name)) return false;
    // A hidden name of our own beside it, made afresh (O_EXCL), so nothing is written through
    // a link or over a file that happens to bear it.
    std::string temp;
    int fd = -1;
    for (int k = 0; k < 100 && fd < 0; ++k) {
        temp = "." + name + ".tmp" + std::to_string(k);
        fd =
            ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::renameat(fd_, temp.c_str(), fd_, name.c_str()) == 0;
    if (!ok) ::unlinkat(fd_, temp.c_str(), 0);
    return ok;
}

Status WorkFolder::remove(const std::string& name) {
    if (fd_ < 0 || !exists(fd_, name)) return std::nullopt;
    if (before_.count(name))
        return malformed(name + " was there before this run: only a file the run made is removed");
    const bool folder = isFolder(fd_, name);
    if (folder && !madeFolders_.count(name))
        return malformed(name + " is a folder this run did not make");
    if (::unlinkat(fd_, name.c_str(), folder ? AT_REMOVEDIR : 0) != 0)
        return malformed("cannot remove " + name);
    madeFolders_.erase(name);
    return std::nullopt;
}

Status WorkFolder::makeNotAFile(const std::string& name) {
    if (fd_ < 0 || exists(fd_, name)) return malformed(name + " is already there");
    if (::mkdirat(fd_, name.c_str(), 0755) != 0) return malformed("cannot make " + name);
    madeFolders_.insert(name);
    return std::nullopt;
}

Status WorkFolder::makeUnreadable(const std::string& name) {
#ifdef __wasi__
    // WASI has no permissions to take away.
    return malformed("no unreadable file can be made here: " + name);
#else
    if (fd_ < 0 || exists(fd_, name)) return malformed(name + " is already there");
    const int fd =
        ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return malformed("cannot make " + name);
    // The mode asked for at the making is cut by the umask; this one is not.
    const bool ok = ::fchmod(fd, 0) == 0;
    ::close(fd);
    if (!ok) return malformed("cannot make " + name + " unreadable");
    return std::nullopt;
#endif
}

std::size_t pictureLimit(int width, int height) {
    // Three bytes a pixel and a filter byte a row, stored uncompressed at worst, with room for
    // the blocks' and the chunks' own bytes.
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    const auto h = static_cast<std::size_t>(std::max(height, 0));
    const std::size_t raw = (w * 3 + 1) * h;
    return raw + raw / 64 + 64 * 1024;
}

std::optional<std::pair<int, int>> pngSize(std::string_view bytes) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then the IHDR chunk: its length, its name, the width and the height.
    if (bytes.size() < 24 ||
        !std::equal(std::begin(kSignature), std::end(kSignature),
                    reinterpret_cast<const unsigned char*>(bytes.data())) ||
        bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const auto word = [&](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k)
            v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
        return v;
    };
    const uint32_t w = word(16), h = word(20);
    if (w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

} // namespace script
