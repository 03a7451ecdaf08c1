#pragma once
// Money: whole dollars. Sums are taken in 64 bits and saturate at the 32-bit limits, so no
// ledger total can wrap round.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace model {

using Money = int32_t;

constexpr Money saturate(int64_t v) {
    return static_cast<Money>(std::clamp<int64_t>(v, std::numeric_limits<Money>::min(),
                                                  std::numeric_limits<Money>::max()));
}

} // namespace model
