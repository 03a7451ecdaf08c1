#include "platform/sdl_services.h"

#include <ctime>
#include <filesystem>

#include "files/history_file.h"

namespace platform {

SdlServices::SdlServices(const std::string& assetDir, const std::string& dataDir,
                         std::optional<uint64_t> seed)
    : audio_(assetDir), source_(seed),
      historyPath_((std::filesystem::path(dataDir) / "bal.tvn").string()) {}

int SdlServices::readHistory(std::array<std::string, 4>& lines) {
    return files::readHistoryLines(historyPath_, lines);
}

bool SdlServices::writeHistory(const std::array<std::int32_t, 4>& values) {
    return files::writeHistoryValues(historyPath_, values);
}

bool SdlServices::keepDamagedHistory() {
    return files::keepDamaged(historyPath_);
}

std::string SdlServices::localTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace platform
