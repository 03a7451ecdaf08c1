#pragma once
// Services for tests and the headless driver: every sound and beep is logged, random draws can
// be queued, and the history file lives in the working folder.

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "services/services.h"

namespace services {

class RecordingServices : public Services {
  public:
    RecordingServices();
    void play(Sound s) override { sounds.push_back(s); }
    void beep() override { ++beeps; }
    double random() override;
    std::string historyPath() override { return history; }

    std::vector<Sound> sounds;
    int beeps = 0;
    std::deque<double> queued; // returned first, in order, by random()
    std::string history = "bal.tvn";

  private:
    std::mt19937_64 rng_;
};

} // namespace services
