#pragma once
// Services for tests and the headless driver: every sound and beep is logged, random draws can
// be queued, the history file lives in the working folder, and the clock stands at one time.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "services/random_source.h"
#include "services/services.h"

namespace services {

class RecordingServices : public Services {
  public:
    void play(Sound s) override { sounds.push_back(s); }
    void beep() override { ++beeps; }
    double random() override;
    std::string historyPath() override { return history; }
    // The history is the file at `history`, as on the desktop.
    int readHistory(std::array<std::string, 4>& lines) override;
    bool writeHistory(const std::array<std::int32_t, 4>& values) override;
    bool keepDamagedHistory() override;
    void setSoundLevel(SoundLevel level) override { levels.push_back(level); }
    std::string localTime() override { return clock; }
    // The draws after the queued ones come from a generator seeded with n.
    void seed(uint64_t n) { source_ = RandomSource(n); }
    // Without a seed the draws are the same on every run, so a test or script never deals from
    // the clock by accident.
    static constexpr uint64_t kDefaultSeed = 0;

    std::vector<Sound> sounds;
    int beeps = 0;
    std::deque<double> queued; // returned first, in order, by random()
    std::string history = "bal.tvn";
    std::vector<SoundLevel> levels;            // every level set, in order
    std::string clock = "2000-01-01 00:00:00"; // a fixed time keeps journals comparable

  private:
    RandomSource source_{kDefaultSeed};
};

} // namespace services
