#include "services/recording.h"

#include <chrono>

namespace services {

RecordingServices::RecordingServices()
    : rng_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

double RecordingServices::random() {
    if (!queued.empty()) {
        const double r = queued.front();
        queued.pop_front();
        return r;
    }
    return clockDraw(rng_);
}

} // namespace services
