#pragma once
// The services of the page: sounds queued for the page's Web Audio, the random draws from a seed
// or the clock, the business history in the page's storage (tovrin/bal.tvn, with the desktop's
// rules: files::History), and the local time from the browser.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/history_file.h"
#include "services/random_source.h"
#include "services/services.h"
#include "storage/storage.h"

namespace web {

// A sound the page is to start: a services::Sound, or kBeep.
inline constexpr int kBeep = static_cast<int>(services::Sound::count);

class WebServices : public services::Services {
  public:
    // The files are those of `files` (the page's storage), which must outlive the services.
    WebServices(std::optional<uint64_t> seed, storage::Storage& files)
        : source_(seed), history_{&files} {}
    void play(services::Sound s) override { queued_.push_back(static_cast<int>(s)); }
    void beep() override { queued_.push_back(kBeep); }
    double random() override { return source_.draw(); }
    std::string historyPath() override { return history_.files->where(history_.name); }
    storage::Storage& storage() override { return *history_.files; }
    void setSoundLevel(services::SoundLevel level) override { level_ = level; }
    std::string localTime() override;

    int readHistory(std::array<std::string, 4>& lines) override { return history_.read(lines); }
    bool writeHistory(const std::array<std::int32_t, 4>& values) override {
        return history_.write(values);
    }
    bool keepDamagedHistory() override { return history_.keepDamaged(); }
    std::string moveHistoryBeside() override { return history_.moveBeside(); }

    // The sounds started since the page last took them, oldest first.
    std::vector<int>& queued() { return queued_; }
    // The volume every sound plays at now, 0 to 100.
    int volume() const { return level_.muted ? 0 : level_.volume; }

  private:
    services::RandomSource source_;
    services::SoundLevel level_;
    std::vector<int> queued_;
    files::History history_;
};

} // namespace web
