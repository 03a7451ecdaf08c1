#pragma once
// Where the game's random draws come from: a generator seeded with a number, which gives the
// same draws on every run and platform, so that the same play gives the same game; or, without
// a seed, one reseeded from the clock before every draw.

#include <cstdint>
#include <optional>
#include <random>

namespace services {

class RandomSource {
  public:
    RandomSource(); // from the clock
    explicit RandomSource(std::optional<uint64_t> seed);
    // A uniform number in [0, 1).
    double draw();
    bool seeded() const { return seeded_; }

  private:
    std::mt19937_64 rng_;
    bool seeded_ = false;
};

} // namespace services
