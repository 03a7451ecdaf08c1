#include "platform/sdl_services.h"

#include <filesystem>

namespace platform {

SdlServices::SdlServices(const std::string& assetDir, const std::string& dataDir,
                         std::optional<uint64_t> seed)
    : audio_(assetDir), source_(seed),
      historyPath_((std::filesystem::path(dataDir) / "bal.tvn").string()) {}

} // namespace platform
