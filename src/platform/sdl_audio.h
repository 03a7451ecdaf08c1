#pragma once
// The game's sound players on SDL_mixer: each sound starts once on a free channel and the call
// returns at once. Without an audio device, or without a file, the sound is silence.

#include <array>
#include <string>

#include "services/services.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio {
  public:
    explicit SdlAudio(const std::string& assetDir);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(services::Sound s);
    // The beep on its own channel: one asked for while the last still sounds starts none.
    void beep();
    // Every channel, those playing now included, plays at this level.
    void setLevel(services::SoundLevel level);

  private:
    void start(Mix_Chunk* chunk);

    bool subsystemUp_ = false;
    bool mixerOpen_ = false;
    std::array<Mix_Chunk*, static_cast<size_t>(services::Sound::count)> sounds_{};
    Mix_Chunk* beep_ = nullptr;
    services::SoundLevel level_;
};

} // namespace platform
