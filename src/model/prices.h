#pragma once
// Every amount of money the game charges, pays or tests, in one table. The ledger books from it
// and every text that names a price is built from it, so no text can quote another amount than
// the one charged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/money.h"

namespace model {

enum class Price {
    parking,       // earned for each car delivered
    collision,     // a collision that no coverage pays
    cover,         // the coverage one collision uses up
    ticket,        // a customer stopped in somebody else's car
    complaint,     // a customer kept waiting too long
    annoyance,     // a customer asked which car is his or hers
    busFare,       // a customer whose car was taken rides the bus
    penalty,       // a day left with customers still waiting
    start,         // the balance of a new business or location
    coverageLimit, // coverage held at any time, bar a new start
    award,         // earnings that award a new location
    closure,       // a debt beyond this closes the location
};

struct PriceRow {
    Price price;
    std::string_view name; // how a text names it: "${name}"
    Money dollars;
};

inline constexpr std::array<PriceRow, 12> kPrices{{
    {Price::parking, "parking", 20},
    {Price::collision, "collision", 50},
    {Price::cover, "cover", 3},
    {Price::ticket, "ticket", 15},
    {Price::complaint, "complaint", 15},
    {Price::annoyance, "annoyance", 15},
    {Price::busFare, "busfare", 10},
    {Price::penalty, "penalty", 20},
    {Price::start, "start", 200},
    {Price::coverageLimit, "coveragelimit", 100},
    {Price::award, "award", 100000},
    {Price::closure, "closure", 50000},
}};

constexpr Money price(Price p) {
    return kPrices[static_cast<std::size_t>(p)].dollars;
}

constexpr bool pricesInOrder() {
    for (std::size_t i = 0; i < kPrices.size(); ++i)
        if (static_cast<std::size_t>(kPrices[i].price) != i) return false;
    return true;
}
static_assert(pricesInOrder(), "kPrices lists the prices in the order of Price");

inline constexpr Money kStartingBalance = price(Price::start);
inline constexpr Money kCoverageLimit = price(Price::coverageLimit);
// Five years at one location also award a new one.
inline constexpr int32_t kAwardDays = 1825;

// Digits in groups of three, as the texts write a large amount: 100,000.
std::string grouped(int64_t v);
// "$" and the amount as the texts write a price: $15, $100,000.
std::string priceText(Price p);

// `text` with every "${name}" of the table replaced by priceText of that price; any other "$"
// stays as it is.
std::string withPrices(std::string_view text);

} // namespace model
