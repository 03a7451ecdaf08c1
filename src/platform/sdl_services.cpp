/*
 * Most services are passed straight to the members; the two here also keep the outcome of a write
 * and format the clock's time.
 */
#include "platform/sdl_services.h"

#include <ctime>

namespace platform {

SdlServices::SdlServices(const std::string& assetDir, const std::string& dataDir,
                         std::optional<uint64_t> seed)
    : audio_(assetDir), source_(seed), data_(dataDir) {}

// The flag follows the latest write alone: a failure sets it, and a later success clears it.
bool SdlServices::writeHistory(const std::array<std::int32_t, 4>& values) {
    historyUnsaved_ = !history_.write(values);
    return !historyUnsaved_;
}

std::string SdlServices::localTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Starts empty, so a time that cannot be converted comes back as an empty string.
    char text[32] = "";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace platform
