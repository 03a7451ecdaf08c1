#include "services/random_source.h"

#include <chrono>

namespace services {

namespace {

uint64_t clockNow() {
    return static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

RandomSource::RandomSource() : RandomSource(std::nullopt) {}

RandomSource::RandomSource(std::optional<uint64_t> seed)
    : rng_(seed ? *seed : clockNow()), seeded_(seed.has_value()) {}

double RandomSource::draw() {
    if (!seeded_) {
        // Reseeding from the clock mixes the time into the state rather than replacing it, so
        // two draws in the same clock tick still differ.
        rng_.seed(rng_() ^ clockNow());
        return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    }
    // The top 53 bits make a double in [0, 1) the same way on every platform, which the
    // standard distribution does not promise.
    return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

} // namespace services
