#pragma once
// The services of the page: sounds queued for the page's Web Audio, the random draws from a seed
// or the clock, the business history in the browser's localStorage under one key, and the local
// time from the browser.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/random_source.h"
#include "services/services.h"

namespace web {

// Where the page keeps the history: the four lines of bal.tvn under one key, and a damaged value
// under the same key plus ".bad", as the desktop keeps bal.tvn.bad beside the file.
inline constexpr const char* kHistoryKey = "tovrin/bal.tvn";
inline constexpr const char* kDamagedHistoryKey = "tovrin/bal.tvn.bad";

// A sound the page is to start: a services::Sound, or kBeep.
inline constexpr int kBeep = static_cast<int>(services::Sound::count);

class WebServices : public services::Services {
  public:
    explicit WebServices(std::optional<uint64_t> seed) : source_(seed) {}
    void play(services::Sound s) override { queued_.push_back(static_cast<int>(s)); }
    void beep() override { queued_.push_back(kBeep); }
    double random() override { return source_.draw(); }
    std::string historyPath() override { return "bal.tvn"; }
    void setSoundLevel(services::SoundLevel level) override { level_ = level; }
    std::string localTime() override;

    // The history in storage, with the file's rules: the stored text read as the file's bytes,
    // the four values written as CR LF lines, and a stored value copied to the ".bad" key before
    // a damaged history is replaced (true when nothing is lost).
    int readHistory(std::array<std::string, 4>& lines) override;
    bool writeHistory(const std::array<std::int32_t, 4>& values) override;
    bool keepDamagedHistory() override;

    // The sounds started since the page last took them, oldest first.
    std::vector<int>& queued() { return queued_; }
    // The volume every sound plays at now, 0 to 100.
    int volume() const { return level_.muted ? 0 : level_.volume; }

  private:
    services::RandomSource source_;
    services::SoundLevel level_;
    std::vector<int> queued_;
};

// The value stored under `key`, or nothing when there is none; storing gives false when the
// browser refused (storage full or switched off).
std::optional<std::string> storedValue(const std::string& key);
bool store(const std::string& key, const std::string& value);

} // namespace web
