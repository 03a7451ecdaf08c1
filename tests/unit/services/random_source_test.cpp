#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "services/random_source.h"
#include "services/recording.h"

namespace {

// A recording replays only if a seed gives the same draws everywhere and for good: they are the
// standard 64-bit Mersenne Twister's numbers, whose 10000th from the default seed the C++
// standard fixes, each cut to its top 53 bits.
TEST(RandomSource, ASeedGivesTheStandardGeneratorsDraws) {
    services::RandomSource source(std::mt19937_64::default_seed);
    double d = 0;
    for (int i = 0; i < 10000; ++i) {
        d = source.draw();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(d, static_cast<double>(uint64_t{9981545732273789042u} >> 11) * 0x1.0p-53);
    EXPECT_TRUE(source.seeded());
}

TEST(RandomSource, TheSameSeedDrawsTheSameAndAnotherDiffers) {
    services::RandomSource a(23), b(23), c(24);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const double x = a.draw();
        EXPECT_EQ(x, b.draw());
        differs = differs || x != c.draw();
    }
    EXPECT_TRUE(differs);
    EXPECT_FALSE(services::RandomSource().seeded());
}

// A test or script that gives no seed deals the same cards on every run, never from the clock.
TEST(RecordingServices, WithoutASeedDrawTheSameOnEveryRun) {
    services::RecordingServices a, b;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(a.random(), b.random());
    services::RandomSource zero(services::RecordingServices::kDefaultSeed);
    EXPECT_EQ(services::RecordingServices().random(), zero.draw());
}

} // namespace
