#pragma once
// The services of the real program: sounds through SDL_mixer, the random draws from a seed or
// the clock, and the history file in the data folder.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sdl_audio.h"
#include "services/random_source.h"
#include "services/services.h"

namespace platform {

class SdlServices : public services::Services {
  public:
    // An empty data folder is the current one.
    SdlServices(const std::string& assetDir, const std::string& dataDir,
                std::optional<uint64_t> seed);
    void play(services::Sound s) override { audio_.play(s); }
    void beep() override { audio_.beep(); }
    double random() override { return source_.draw(); }
    std::string historyPath() override { return historyPath_; }
    int readHistory(std::array<std::string, 4>& lines) override;
    bool writeHistory(const std::array<std::int32_t, 4>& values) override;
    bool keepDamagedHistory() override;
    void setSoundLevel(services::SoundLevel level) override { audio_.setLevel(level); }
    std::string localTime() override;

  private:
    SdlAudio audio_;
    services::RandomSource source_;
    std::string historyPath_;
};

} // namespace platform
