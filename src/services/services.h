#pragma once
// Everything the game asks of the outside world besides fonts and pictures. The window's program
// (src/platform) and the page (src/web) each provide one; tests and the headless driver use the
// recording one (services/recording.h). The namespace names the boundary: this side needs none.

#include <array>
#include <cstdint>
#include <string>

namespace storage {
class Storage;
}

namespace services {

// How loud the game plays: a volume from 0 to 100, and whether the player muted it (which
// keeps the volume for when the sound comes back).
struct SoundLevel {
    int volume = 100;
    bool muted = false;
    friend bool operator==(SoundLevel, SoundLevel) = default;
};
inline constexpr int kMaxVolume = 100;
// How many sounds play at once; one more is dropped rather than cutting another short.
inline constexpr int kSoundsAtOnce = 8;

enum class Sound { bumphorn, siren, annoyance, toolong, cartaken, pleasewait, count };

// The WAV file behind each sound player, in the order of `Sound`.
inline constexpr const char* kSoundFiles[] = {"bumphornvoices.wav", "siren.wav",
                                              "annoyance.wav",      "toolong.wav",
                                              "cartaken.wav",       "pleasewait.wav"};

// What the rules ask of the outside world while they decide: random numbers, and nothing else.
// Files are the app's: the rules ask for them by effects (model/effect.h).
class Outside {
  public:
    virtual ~Outside() = default;
    // A uniform number in [0, 1), from a services::RandomSource.
    virtual double random() = 0;
};

// Everything the game asks of the outside world: the rules' part, and what the app does with
// their effects (sounds, beeps, the files it keeps, the time of day).
class Services : public Outside {
  public:
    // Reads up to four lines of the business history; returns how many (4 = success).
    virtual int readHistory(std::array<std::string, 4>& lines) = 0;
    // Replaces the history with the four values; false when it could not be written.
    virtual bool writeHistory(const std::array<std::int32_t, 4>& values) = 0;
    // Sets a damaged history aside (as bal.tvn.bad) before it is overwritten; true when nothing
    // would be lost.
    virtual bool keepDamagedHistory() = 0;
    // When a damaged history could not be set aside: the history is kept from now on under the
    // first free name beside it, which is returned ("bal-1.tvn"); empty when there is none.
    virtual std::string moveHistoryBeside() = 0;
    // Starts the sound once and returns at once; a missing sound is silence.
    virtual void play(Sound s) = 0;
    virtual void beep() = 0;
    // Where the business history lives: "bal.tvn" in the data folder, as the player would look
    // for it (for messages).
    virtual std::string historyPath() = 0;
    // The files the game keeps in the data folder: the history and, beside it, the journal.
    virtual storage::Storage& storage() = 0;
    // Every sound and beep from now on plays at this level.
    virtual void setSoundLevel(SoundLevel level) = 0;
    // The local date and time as "YYYY-MM-DD HH:MM:SS", for the journal of days.
    virtual std::string localTime() = 0;
};

} // namespace services
