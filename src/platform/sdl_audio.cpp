#include "platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <iterator>

namespace platform {

namespace {

// Enough channels for every sound of the game at once, so a new one never cuts another short.
constexpr int kChannels = 8;

static_assert(std::size(services::kSoundFiles) == static_cast<size_t>(services::Sound::count));

} // namespace

SdlAudio::SdlAudio(const std::string& assetDir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    subsystemUp_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    mixerOpen_ = true;
    Mix_AllocateChannels(kChannels);
    for (size_t i = 0; i < sounds_.size(); ++i)
        sounds_[i] = Mix_LoadWAV((assetDir + "/" + services::kSoundFiles[i]).c_str());
    beep_ = Mix_LoadWAV((assetDir + "/beep.wav").c_str());
}

SdlAudio::~SdlAudio() {
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : sounds_)
            if (c) Mix_FreeChunk(c);
        if (beep_) Mix_FreeChunk(beep_);
        Mix_CloseAudio();
    }
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::play(services::Sound s) {
    const auto i = static_cast<size_t>(s);
    if (i < sounds_.size()) start(sounds_[i]);
}

void SdlAudio::beep() {
    start(beep_);
}

void SdlAudio::start(Mix_Chunk* chunk) {
    // With every channel busy the sound is dropped rather than cutting another one off.
    if (mixerOpen_ && chunk) Mix_PlayChannel(-1, chunk, 0);
}

} // namespace platform
