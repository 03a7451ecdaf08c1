#include "ledger/ledger.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ledger/history.h"
#include "model/figures.h"

namespace ledger {

namespace {

using model::ControlId;
using model::Event;
using model::Figure;
using model::GameState;
using model::Money;
using model::Price;
using services::Sound;

// What an event adds to which figure of the statistics panel.
struct Charge {
    Figure figure;
    Price price;
};

// One row per event: its sound, its pose flip run and its charge. A bump is the one event
// whose charge depends on the coverage left; see applyRow.
struct EventRow {
    Event event;
    std::optional<Sound> sound;
    int flips;
    std::optional<Charge> charge;
};

constexpr std::array<EventRow, 7> kEvents{{
    // The premium is already stored; it only enters the ending balance below.
    {Event::premium, std::nullopt, 0, std::nullopt},
    {Event::parking, std::nullopt, 0, Charge{Figure::parkingIncome, Price::parking}},
    {Event::bump, Sound::bumphorn, 2, Charge{Figure::collisions, Price::collision}},
    {Event::ticket, Sound::siren, 0, Charge{Figure::tickets, Price::ticket}},
    {Event::tooLong, Sound::toolong, 7, Charge{Figure::complaints, Price::complaint}},
    {Event::annoyed, Sound::annoyance, 0, Charge{Figure::complaints, Price::annoyance}},
    {Event::busFare, Sound::cartaken, 0, Charge{Figure::busFares, Price::busFare}},
}};

constexpr Money kCollisionCover = model::price(Price::cover);
constexpr int64_t kLocationEarnings = model::price(Price::award);
constexpr int64_t kLocationDays = model::kAwardDays;
constexpr int64_t kClosureDebt = -int64_t{model::price(Price::closure)};

// Shows a figure of the statistics panel as the state holds it.
void showFigure(model::Rules w, Figure f) {
    const model::FigureRow& row = model::figureRow(f);
    model::setText(w, row.label, model::figureText(f, w.state.*row.field));
}

void applyRow(model::Rules w, const EventRow& row) {
    GameState& s = w.state;
    if (row.sound) model::play(w, *row.sound);
    if (row.flips > 0) {
        s.poseFlips = static_cast<int16_t>(row.flips);
        s.poseCount = 0;
        model::setTimer(w, model::TimerId::poses, true);
    }
    if (!row.charge) return;
    // Insurance pays a collision in whole steps of its cover; less than that pays nothing.
    if (row.event == Event::bump && s.coverage >= kCollisionCover) {
        s.coverage -= kCollisionCover;
        showFigure(w, Figure::coverage);
        return;
    }
    Money& total = s.*model::figureRow(row.charge->figure).field;
    total = saturate(int64_t{total} + model::price(row.charge->price));
    showFigure(w, row.charge->figure);
}

} // namespace

std::string number(int64_t v) {
    return std::to_string(v);
}

std::string money(int64_t v) {
    return "$" + std::to_string(v);
}

void showLedger(model::Rules w) {
    const GameState& s = w.state;
    for (const model::FigureRow& row : model::kFigures)
        showFigure(w, row.figure);
    model::setText(w, ControlId::businessDay, number(s.businessDay));
    model::setText(w, ControlId::locations, number(s.locations));
}

namespace {

// A new location starts afresh, as its panel tells: $200, and every total of the day at zero, so
// the rest of the day is charged to the new location alone and the history file stores its
// balance from now on. A closure in the same booking leaves the old location's day showing, debt
// and all.
void awardNewLocation(model::Rules w, bool closure) {
    GameState& s = w.state;
    const bool earned = s.endingBalance >= kLocationEarnings;
    s.newBusiness = true;
    s.locations = saturate(int64_t{s.locations} + 1);
    model::setText(w, ControlId::locations, number(s.locations));
    s.businessDay = 1;
    model::setText(w, ControlId::businessDay, "1");
    s.beginningBalance = model::kStartingBalance;
    s.endingBalance = model::kStartingBalance;
    s.coverage = 0;
    if (!closure) {
        s.premium = 0;
        for (const model::FigureRow& figure : model::kFigures)
            if (!figure.balance) s.*figure.field = 0;
        showLedger(w);
    }
    model::setText(w, ControlId::newLocationReason,
                   earned ? model::withPrices("You've Reached ${award} In Earnings")
                          : "You've Been In Business For 5 Years");
    model::showOnlyPanel(w, model::Panel::newLocation);
}

void closeForDebt(model::Rules w) {
    GameState& s = w.state;
    s.endingBalance = model::kStartingBalance;
    s.coverage = 0;
    s.businessDay = 0;
    saveHistory(w);
    model::showOnlyPanel(w, model::Panel::bankruptcy);
}

} // namespace

void book(model::Rules w, Event event) {
    GameState& s = w.state;
    s.lastEvent = event;
    const auto row = std::find_if(kEvents.begin(), kEvents.end(),
                                  [&](const EventRow& r) { return r.event == event; });
    if (row != kEvents.end()) applyRow(w, *row);

    s.endingBalance = saturate(int64_t{s.beginningBalance} + s.parkingIncome - s.premium -
                               s.collisionCost - s.ticketCost - s.busFareCost - s.complaintCost);
    showFigure(w, Figure::endingBalance);

    // Decided on the balance just booked, before an award replaces it.
    const bool closure = s.endingBalance < kClosureDebt;
    const bool award = s.endingBalance >= kLocationEarnings || s.businessDay >= kLocationDays;
    if (closure || award)
        model::noteDayClosed(w, closure ? model::DayClosing::bankrupt
                                        : model::DayClosing::newLocation);
    if (award) awardNewLocation(w, closure);
    // After the award whatever it did, so a closure wins when both thresholds hold.
    if (closure) closeForDebt(w);
}

} // namespace ledger
