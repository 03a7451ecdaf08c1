#include "platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace platform {

namespace {

// Enough channels for every sound of the game at once, so a new one never cuts another short.
constexpr int kChannels = services::kSoundsAtOnce;
// The beep has a channel of its own, kept from the other sounds: one beep at a time, so that
// beeps asked for faster than one lasts (a refused move pressed again and again) never pile up
// into a louder, clicking noise.
constexpr int kBeepChannel = 0;

static_assert(std::size(services::kSoundFiles) == static_cast<size_t>(services::Sound::count));

// Standard error goes nowhere while it lives. The sound libraries list every device they try
// and miss there, a screenful on a machine without sound; the game says it in one line.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// The sounds are played from their FLAC copies, the same samples in about half the room, as the
// page plays them: the package ships those alone.
std::string flacOf(const std::string& wav) {
    return wav.substr(0, wav.rfind('.')) + ".flac";
}

// A sound that cannot be loaded is told once, here, and stays silent whenever it is played.
Mix_Chunk* loadSound(const std::string& file) {
    const std::string path = flacOf(file);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        std::fprintf(stderr, "tovrin: the sound %s cannot be played: %s\n", path.c_str(),
                     Mix_GetError());
    return chunk;
}

} // namespace

SdlAudio::SdlAudio(const std::string& assetDir) {
    {
        const QuietStderr quiet;
        subsystemUp_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // Mixed at the sounds' own 22050 Hz mono (SDL converts the mix for the device), they are
        // kept at their own size, not converted to four or eight times that.
        mixerOpen_ =
            subsystemUp_ && Mix_OpenAudioDevice(22050, AUDIO_S16SYS, 1, 512, nullptr, 0) == 0;
    }
    if (!mixerOpen_) {
        std::fprintf(stderr, "tovrin: playing without sound: %s\n", SDL_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels + 1);
    Mix_ReserveChannels(kBeepChannel + 1);
    setLevel(level_);
    for (size_t i = 0; i < sounds_.size(); ++i)
        sounds_[i] = loadSound(assetDir + "/" + services::kSoundFiles[i]);
    beep_ = loadSound(assetDir + "/beep.wav");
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
    // A beep asked for while one still sounds is that beep: no second one starts.
    if (mixerOpen_ && beep_ && !Mix_Playing(kBeepChannel)) Mix_PlayChannel(kBeepChannel, beep_, 0);
}

void SdlAudio::setLevel(services::SoundLevel level) {
    level_ = level;
    if (!mixerOpen_) return;
    const int volume = level.muted ? 0 : level.volume * MIX_MAX_VOLUME / services::kMaxVolume;
    Mix_Volume(-1, volume);
}

void SdlAudio::start(Mix_Chunk* chunk) {
    // With every channel busy the sound is dropped rather than cutting another one off.
    if (mixerOpen_ && chunk) Mix_PlayChannel(-1, chunk, 0);
}

} // namespace platform
