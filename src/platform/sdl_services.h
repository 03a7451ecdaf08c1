#pragma once
// The services of the real program: sounds through SDL_mixer, the random draws from a seed or
// the clock, and the history file in the data folder.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "files/history_file.h"
#include "platform/sdl_audio.h"
#include "services/random_source.h"
#include "services/services.h"
#include "storage/posix_storage.h"

namespace platform {

class SdlServices : public services::Services {
  public:
    // An empty data folder is the current one.
    SdlServices(const std::string& assetDir, const std::string& dataDir,
                std::optional<uint64_t> seed);
    void play(services::Sound s) override { audio_.play(s); }
    void beep() override { audio_.beep(); }
    double random() override { return source_.draw(); }
    std::string historyPath() override { return data_.where(history_.name); }
    storage::Storage& storage() override { return data_; }
    int readHistory(std::array<std::string, 4>& lines) override { return history_.read(lines); }
    bool writeHistory(const std::array<std::int32_t, 4>& values) override;
    bool keepDamagedHistory() override { return history_.keepDamaged(); }
    std::string moveHistoryBeside() override { return history_.moveBeside(); }
    void setSoundLevel(services::SoundLevel level) override { audio_.setLevel(level); }
    std::string localTime() override;
    // Whether the business's last write failed, so that what was played is not on the disk.
    bool historyUnsaved() const { return historyUnsaved_; }

  private:
    SdlAudio audio_;
    services::RandomSource source_;
    storage::PosixStorage data_;
    files::History history_{&data_};
    bool historyUnsaved_ = false;
};

} // namespace platform
