#include "platform/session.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <streambuf>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

// The file systems whose files are the kernel's windows on itself, never a recording.
constexpr long kProcMagic = 0x9fa0;        // PROC_SUPER_MAGIC
constexpr long kSysfsMagic = 0x62656572;   // SYSFS_MAGIC
constexpr long kDebugfsMagic = 0x64626720; // DEBUGFS_MAGIC

// The first bytes looked at to tell a recording: its first line is short.
constexpr std::size_t kHeadBytes = 256;
// A recording's first line before recordings named their form.
constexpr std::string_view kOldFirstLine =
    "# A session of tovrin, recorded with --record: tovrin-script replays it.";

bool isKernelFile(const std::string& path) {
    struct statfs fs;
    if (::statfs(path.c_str(), &fs) != 0) return false;
    const auto type = static_cast<long>(fs.f_type);
    return type == kProcMagic || type == kSysfsMagic || type == kDebugfsMagic;
}

// Whether `head` begins with a recording's first line: "recording N game V", or the older one.
bool startsLikeRecording(std::string_view head) {
    const std::string_view line = head.substr(0, head.find('\n'));
    if (line == kOldFirstLine) return true;
    constexpr std::string_view kWord = "recording ";
    if (!line.starts_with(kWord)) return false;
    std::string_view rest = line.substr(kWord.size());
    const std::size_t digits = rest.find_first_not_of("0123456789");
    return digits != 0 && digits != std::string_view::npos &&
           rest.substr(digits).starts_with(" game ");
}

// Writes to a temporary file beside the recording, which it renames over the recording at the
// first write: until the session has something to say, an older recording stays whole, and
// from then on the new one is there. A session that never wrote leaves nothing behind.
class FileBuffer : public std::streambuf {
  public:
    FileBuffer(int fd, std::string temp, std::string target)
        : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {
        setp(buf_.data(), buf_.data() + buf_.size());
    }
    int error() const { return error_; }
    ~FileBuffer() override {
        sync();
        ::close(fd_);
        if (!renamed_) ::unlink(temp_.c_str());
    }
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

  protected:
    int_type overflow(int_type ch) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override {
        if (error_) return -1;
        const char* at = pbase();
        const bool any = at < pptr();
        while (at < pptr()) {
            const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : ENOSPC;
                return -1;
            }
            at += n;
        }
        setp(buf_.data(), buf_.data() + buf_.size());
        if (any && !renamed_) {
            if (::fsync(fd_) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
                error_ = errno;
                return -1;
            }
            renamed_ = true;
        }
        return 0;
    }

  private:
    int fd_;
    std::string temp_, target_;
    bool renamed_ = false;
    int error_ = 0; // the errno of the write that failed
    std::array<char, 4096> buf_{};
};

class FileStream : public RecordingFile {
  public:
    FileStream(int fd, std::string temp, std::string target)
        : RecordingFile(nullptr), buffer_(fd, std::move(temp), std::move(target)) {
        rdbuf(&buffer_);
    }
    std::string fault() const override {
        return buffer_.error() ? std::strerror(buffer_.error()) : "";
    }

  private:
    FileBuffer buffer_;
};

// The file a recording is written to: `path` itself, or the file a link there points to.
std::string recordingTarget(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Makes the temporary file beside the recording's file.
std::variant<std::unique_ptr<RecordingFile>, std::string> openRecording(const std::string& path) {
    const std::string target = recordingTarget(path);
    std::string temp = target + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return "cannot write the recording " + path + ": " + std::strerror(errno);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // A recording is made as any new file is: with the permissions the umask leaves.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return std::make_unique<FileStream>(fd, std::move(temp), target);
}

} // namespace

std::optional<std::string> refuseRecording(const std::string& path) {
    const std::string cannot = "cannot write the recording " + path + ": ";
    struct stat st;
    // The game's own files are never a recording's, even before they exist.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    for (std::string_view kept : {"bal.tvn", "bal.tvn.bad", "days.tsv", "settings.ini"})
        if (name == kept) return cannot + "the game keeps its own file under that name";
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt; // a new file
        return cannot + std::strerror(errno);
    }
    if (isKernelFile(path)) return cannot + "not a regular file";
    // The type is checked on what was opened, and the open never waits (a named pipe would).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return cannot + "not a regular file";
        return cannot + std::strerror(errno);
    }
    std::string head(kHeadBytes, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do
            got = ::read(fd, head.data(), head.size());
        while (got < 0 && errno == EINTR);
    } else {
        ::close(fd);
        return cannot + "not a regular file";
    }
    const int readError = errno;
    ::close(fd);
    if (got < 0) return cannot + std::strerror(readError);
    head.resize(static_cast<std::size_t>(got));
    // An empty file holds nothing to lose; anything else must be a recording already.
    if (head.empty() || startsLikeRecording(head)) return std::nullopt;
    return path + " is not a recording: it is left as it is";
}

std::variant<Session, std::string> prepareSession(const Options& options) {
    Session s;
    // A file that is not a recording is refused before anything is made.
    if (!options.recordFile.empty())
        if (auto refused = refuseRecording(options.recordFile)) return std::move(*refused);
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (!ec && !std::filesystem::is_directory(options.dataDir, ec))
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) return "cannot make the data folder " + options.dataDir + ": " + ec.message();
    }
    s.seed = options.seed;
    if (!options.recordFile.empty()) {
        auto opened = openRecording(options.recordFile);
        if (auto* err = std::get_if<std::string>(&opened)) return std::move(*err);
        s.record = std::move(std::get<std::unique_ptr<RecordingFile>>(opened));
        // Without a seed the draws come from the clock, which no replay can repeat: any seed
        // will do, as long as the recording names it.
        if (!s.seed) {
            std::random_device device;
            s.seed = (uint64_t{device()} << 32) | device();
        }
    }
    return s;
}

} // namespace platform
