#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "ledger/temp_history.h"
#include "model/figures.h"
#include "model/prices.h"
#include "panels/coverage.h"
#include "panels/daymenu.h"
#include "panels/rules.h"
#include "platform/command_line.h"
#include "support/fixture.h"
#include "support/price_scan.h"

namespace {

using model::ControlId;
using model::Price;
using testing_support::quotedPrices;

// A text the game shows and the prices it quotes, in order.
struct Shown {
    std::string name;
    std::string text;
    std::vector<Price> prices;
};

// A rule as the game runs it: its effects, the history file's read among them, carried out.
void run(model::World& w, void (*rule)(model::Rules)) {
    rule(w);
    testing_support::shown(w);
}

// Every text the game shows that could name money: the rules, every caption, and the messages
// and captions the rules set on the way. Texts that quote the player's own balance ("Available
// Funds: $200", the statistics panel) show figures, not prices, and are left out.
std::vector<Shown> shownTexts() {
    std::vector<Shown> out;
    const std::vector<Price> rules{Price::closure,       Price::award,     Price::penalty,
                                   Price::coverageLimit, Price::annoyance, Price::busFare,
                                   Price::complaint};
    out.push_back({"rules text", panels::rulesText(), rules});

    testing_support::TempFolder tmp;
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    t->services.history = tmp.history();
    for (const model::ControlRow& row : model::kControlRows) {
        bool figure = false;
        for (const model::FigureRow& f : model::kFigures)
            figure = figure || f.label == row.id;
        if (figure) continue;
        std::vector<Price> prices;
        if (row.id == ControlId::coverageInstructions)
            prices = {Price::cover, Price::collision, Price::coverageLimit};
        if (row.id == ControlId::newLocationText) prices = {Price::start};
        if (row.id == ControlId::rulesText) prices = rules;
        out.push_back({row.name, w.control(row.id).text, prices});
    }

    // A day left with customers waiting: the penalty message.
    run(w, panels::startNewDay);
    run(w, panels::buyCoverage);
    run(w, panels::startNewDay);
    out.push_back(
        {"penalty message", testing_support::shown(w).messageLog.back(), {Price::penalty}});
    // Coverage beyond the limit, and the purchase form of a business that holds the limit.
    w.state.coverage = 60;
    w.state.beginningBalance = 80;
    w.control(ControlId::coverageEntry).text = "50";
    run(w, panels::buyCoverage);
    out.push_back(
        {"too much coverage", testing_support::shown(w).messageLog.back(), {Price::coverageLimit}});
    testing_support::writeFile(tmp.history(), "500\r\n100\r\n3\r\n1\r\n");
    run(w, panels::startNewDay);
    out.push_back({"full coverage form",
                   w.control(ControlId::coverageInstructions).text,
                   {Price::coverageLimit}});
    // A new business's purchase, which has no limit to name.
    run(w, panels::startNewBusiness);
    out.push_back({"new business form",
                   w.control(ControlId::coverageInstructions).text,
                   {Price::cover, Price::collision}});
    // The reason for a new location earned by money.
    w.state.beginningBalance = model::price(Price::award);
    w.state.premium = 0;
    ledger::book(w, model::Event::noAdjustment);
    out.push_back({"award reason", w.control(ControlId::newLocationReason).text, {Price::award}});
    out.push_back({"--help", platform::usageText(), {}});
    return out;
}

// Changing a price in any text, or quoting one the table does not hold, fails here: each text
// must quote exactly the table's amounts for the prices it names.
TEST(PricesInTexts, EveryTextQuotesTheTablesPrices) {
    for (const Shown& shown : shownTexts()) {
        std::vector<int64_t> expected;
        for (Price p : shown.prices)
            expected.push_back(model::price(p));
        EXPECT_EQ(quotedPrices(shown.text), expected) << shown.name << ": " << shown.text;
    }
}

} // namespace
