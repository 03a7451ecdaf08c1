#include "platform/session.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace platform {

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
        s.record.open(options.recordFile, std::ios::binary | std::ios::trunc);
        if (!s.record)
            return "cannot write the recording " + options.recordFile + ": " + std::strerror(errno);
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
