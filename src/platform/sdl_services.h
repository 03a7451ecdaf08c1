#pragma once
// The services of the real program: sounds through SDL_mixer, a clock-seeded generator and
// the history file in the working folder.

#include <random>
#include <string>

#include "platform/sdl_audio.h"
#include "services/services.h"

namespace platform {

class SdlServices : public services::Services {
  public:
    explicit SdlServices(const std::string& assetDir);
    void play(services::Sound s) override { audio_.play(s); }
    void beep() override { audio_.beep(); }
    double random() override;
    std::string historyPath() override { return "bal.tvn"; }

  private:
    SdlAudio audio_;
    std::mt19937_64 rng_;
};

} // namespace platform
