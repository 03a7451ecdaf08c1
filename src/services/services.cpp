#include "services/services.h"

#include <chrono>

namespace services {

double clockDraw(std::mt19937_64& rng) {
    // Reseeding from the clock mixes the time into the state rather than replacing it, so two
    // draws in the same clock tick still differ.
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    rng.seed(rng() ^ static_cast<uint64_t>(now));
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng);
}

} // namespace services
