#include "platform/session.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <streambuf>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Writes to a file descriptor it owns, through a buffer that flush() empties.
class FileBuffer : public std::streambuf {
  public:
    explicit FileBuffer(int fd) : fd_(fd) { setp(buf_.data(), buf_.data() + buf_.size()); }
    int error() const { return error_; }
    ~FileBuffer() override {
        sync();
        ::close(fd_);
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
        const char* at = pbase();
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
        return 0;
    }

  private:
    int fd_;
    int error_ = 0; // the errno of the write that failed
    std::array<char, 4096> buf_{};
};

class FileStream : public RecordingFile {
  public:
    explicit FileStream(int fd) : RecordingFile(nullptr), buffer_(fd) { rdbuf(&buffer_); }
    std::string fault() const override {
        return buffer_.error() ? std::strerror(buffer_.error()) : "";
    }

  private:
    FileBuffer buffer_;
};

// Opens the recording, a regular file or a new one, emptied. The open never waits (a named pipe
// would hold a plain open until something reads it), and the type is checked on what was opened.
std::variant<std::unique_ptr<RecordingFile>, std::string> openRecording(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    const std::string notRegular = "cannot write the recording " + path + ": not a regular file";
    if (fd < 0) {
        const int error = errno;
        // A pipe nothing reads refuses a writer that will not wait: that is the pipe, not an error.
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notRegular;
        return "cannot write the recording " + path + ": " + std::strerror(error);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular;
    }
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return "cannot write the recording " + path + ": " + std::strerror(error);
    }
    return std::make_unique<FileStream>(fd);
}

} // namespace

std::variant<Session, std::string> prepareSession(const Options& options) {
    Session s;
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
