/*
 * Turns a picture into PNG bytes and writes them to a new file in the folder the caller names.
 * saveScreenshot encodes first, makes the folder next, then tries the names of that second in turn
 * until a file can be created. A failure comes back as text in the result, with `ok` left false.
 */
#include "platform/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "assets/png_file.h"

namespace platform {

namespace {

// Screenshots taken within one second, at most: past that the folder is taken to refuse.
constexpr int kMaxSameSecond = 100;

// One write may take fewer bytes than asked: of 10000 bytes, 4096 taken leaves 5904 to go on from
// there. An interrupted call is repeated, and the closing fsync makes a late disk error count as a
// failure too.
bool writeAll(int fd, const std::string& bytes) {
    const char* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

} // namespace

std::string picturesFolder(const char* xdgPicturesDir, const char* home) {
    // A relative or empty value counts as unset: it would depend on the current directory.
    const auto absolute = [](const char* s) { return s && s[0] == '/'; };
    if (absolute(xdgPicturesDir)) return xdgPicturesDir;
    if (absolute(home)) return (std::filesystem::path(home) / "Pictures").string();
    return {};
}

std::string screenshotName(const std::tm& when, int n) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &when);
    return std::string("tovrin-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
}

SavedShot saveScreenshot(const std::string& folder, const render::Bitmap& picture,
                         const std::tm& when) {
    SavedShot out;
    if (folder.empty()) {
        out.error = "neither XDG_PICTURES_DIR nor HOME names a folder";
        return out;
    }
    // Encoded before the folder is made, so a picture that cannot be encoded leaves no new folder
    // behind.
    const std::optional<std::string> png = assets::encodePng(picture);
    if (!png) {
        out.error = "there is no picture to save";
        return out;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        out.error = "cannot make " + folder + ": " + ec.message();
        return out;
    }
    for (int n = 1; n <= kMaxSameSecond; ++n) {
        const std::string path = (std::filesystem::path(folder) / screenshotName(when, n)).string();
        // O_EXCL: a name taken meanwhile, or a link planted there, is never written through.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name leads to the next one, from no suffix to "-2" and on up to "-100";
        // another error ends the search.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            out.error = "cannot write " + path + ": " + std::strerror(errno);
            return out;
        }
        const bool written = writeAll(fd, *png);
        // Read before close, which may set errno anew.
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(path.c_str()); // half a picture is no picture
            out.error = "cannot write " + path + ": " + std::strerror(written ? errno : writeError);
            return out;
        }
        out.ok = true;
        out.path = path;
        return out;
    }
    out.error = "every name for this second is taken in " + folder;
    return out;
}

} // namespace platform
