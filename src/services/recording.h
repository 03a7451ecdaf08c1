#pragma once
// Services for tests and the headless driver: every sound and beep is logged, random draws can
// be queued, the history file lives in the working folder (or wherever `history` names, or in
// a storage the test gives), and the clock stands at one time.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "files/history_file.h"
#include "services/random_source.h"
#include "services/services.h"
#include "storage/posix_storage.h"

namespace services {

class RecordingServices : public Services {
  public:
    void play(Sound s) override { sounds.push_back(s); }
    void beep() override { ++beeps; }
    double random() override;
    std::string historyPath() override;
    storage::Storage& storage() override;
    int readHistory(std::array<std::string, 4>& lines) override;
    bool writeHistory(const std::array<std::int32_t, 4>& values) override;
    bool keepDamagedHistory() override;
    std::string moveHistoryBeside() override;
    void setSoundLevel(SoundLevel level) override { levels.push_back(level); }
    std::string localTime() override { return clock; }
    // The draws after the queued ones come from a generator seeded with n.
    void seed(uint64_t n) { source_ = RandomSource(n); }
    // Without a seed the draws are the same on every run, so a test or script never deals from
    // the clock by accident.
    static constexpr uint64_t kDefaultSeed = 0;

    std::vector<Sound> sounds;
    int beeps = 0;
    std::deque<double> queued;       // returned first, in order, by random()
    std::string history = "bal.tvn"; // the history file, as on the desktop, unless keptFiles
    // When set, the files the game keeps are these instead, the history "bal.tvn" among them.
    storage::Storage* keptFiles = nullptr;
    std::vector<SoundLevel> levels;            // every level set, in order
    std::string clock = "2000-01-01 00:00:00"; // a fixed time keeps journals comparable

  private:
    // The history, in storage() under the last part of `history` or where it moved to.
    files::History& current();
    RandomSource source_{kDefaultSeed};
    std::optional<storage::PosixStorage> folder_; // the folder of `history`, made when asked
    std::string folderOf_;                        // which folder that is
    files::History history_{nullptr};
    bool moved_ = false; // the history moved beside: its name is its own from then on
};

} // namespace services
