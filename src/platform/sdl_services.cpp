#include "platform/sdl_services.h"

#include <ctime>
#include <filesystem>

namespace platform {

SdlServices::SdlServices(const std::string& assetDir, const std::string& dataDir,
                         std::optional<uint64_t> seed)
    : audio_(assetDir), source_(seed),
      historyPath_((std::filesystem::path(dataDir) / "bal.tvn").string()) {}

std::string SdlServices::localTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace platform
