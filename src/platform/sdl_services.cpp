#include "platform/sdl_services.h"

#include <chrono>

namespace platform {

SdlServices::SdlServices(const std::string& assetDir)
    : audio_(assetDir),
      rng_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

double SdlServices::random() {
    return services::clockDraw(rng_);
}

} // namespace platform
