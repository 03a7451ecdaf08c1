#include "ledger/ledger.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ledger/history.h"

namespace ledger {

namespace {

using model::ControlId;
using model::Event;
using model::GameState;
using model::Money;
using services::Sound;

// One row per event: its sound, its pose flip run, the total it raises and that total's label.
// A bump is the one event whose total depends on the coverage left; see applyRow.
struct EventRow {
    Event event;
    std::optional<Sound> sound;
    int flips;
    Money GameState::*total;
    Money amount;
    ControlId label;
};

constexpr std::array<EventRow, 7> kEvents{{
    // The premium is already stored; it only enters the ending balance below.
    {Event::premium, std::nullopt, 0, nullptr, 0, ControlId::endingBalance},
    {Event::parking, std::nullopt, 0, &GameState::parkingIncome, 20, ControlId::parkingIncome},
    {Event::bump, Sound::bumphorn, 2, &GameState::collisionCost, 50,
     ControlId::uninsuredCollisions},
    {Event::ticket, Sound::siren, 0, &GameState::ticketCost, 15, ControlId::tickets},
    {Event::tooLong, Sound::toolong, 7, &GameState::complaintCost, 15, ControlId::complaints},
    {Event::annoyed, Sound::annoyance, 0, &GameState::complaintCost, 15, ControlId::complaints},
    {Event::busFare, Sound::cartaken, 0, &GameState::busFareCost, 10, ControlId::busFares},
}};

constexpr Money kCollisionCover = 3;
constexpr int64_t kLocationEarnings = 100000;
constexpr int64_t kLocationDays = 1825;
constexpr int64_t kClosureDebt = -50000;

void applyRow(model::World& w, const EventRow& row) {
    GameState& s = w.state;
    if (row.sound) model::play(w, *row.sound);
    if (row.flips > 0) {
        s.poseFlips = static_cast<int16_t>(row.flips);
        s.poseCount = 0;
        model::setTimer(w, model::TimerId::poses, true);
    }
    if (row.total == nullptr) return;
    // Insurance pays a collision in whole steps of 3 dollars; less than that pays nothing.
    if (row.event == Event::bump && s.coverage >= kCollisionCover) {
        s.coverage -= kCollisionCover;
        model::setText(w, ControlId::coverageLeft, number(s.coverage));
        return;
    }
    s.*row.total = saturate(int64_t{s.*row.total} + row.amount);
    model::setText(w, row.label, number(s.*row.total));
}

} // namespace

std::string number(int64_t v) {
    return std::to_string(v);
}

std::string money(int64_t v) {
    return "$" + std::to_string(v);
}

std::string grouped(int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return v < 0 ? "-" + digits : digits;
}

void showLedger(model::World& w) {
    const GameState& s = w.state;
    model::setText(w, ControlId::beginningBalance, money(s.beginningBalance));
    model::setText(w, ControlId::parkingIncome, number(s.parkingIncome));
    model::setText(w, ControlId::coverageLeft, number(s.coverage));
    model::setText(w, ControlId::uninsuredCollisions, number(s.collisionCost));
    model::setText(w, ControlId::tickets, number(s.ticketCost));
    model::setText(w, ControlId::complaints, number(s.complaintCost));
    model::setText(w, ControlId::busFares, number(s.busFareCost));
    model::setText(w, ControlId::endingBalance, money(s.endingBalance));
    model::setText(w, ControlId::businessDay, number(s.businessDay));
    model::setText(w, ControlId::locations, number(s.locations));
}

void book(model::World& w, Event event) {
    GameState& s = w.state;
    s.lastEvent = event;
    const auto row = std::find_if(kEvents.begin(), kEvents.end(),
                                  [&](const EventRow& r) { return r.event == event; });
    if (row != kEvents.end()) applyRow(w, *row);

    s.endingBalance = saturate(int64_t{s.beginningBalance} + s.parkingIncome - s.premium -
                               s.collisionCost - s.ticketCost - s.busFareCost - s.complaintCost);
    model::setText(w, ControlId::endingBalance, money(s.endingBalance));

    // Decided on the balance just booked, before an award replaces it.
    const bool closure = s.endingBalance < kClosureDebt;
    const bool award = s.endingBalance >= kLocationEarnings || s.businessDay >= kLocationDays;
    if (closure || award)
        model::noteDayClosed(w, closure ? model::DayClosing::bankrupt
                                        : model::DayClosing::newLocation);

    // A new location starts at $200, and that is the balance the history file stores from now
    // on; the label keeps showing the old location's balance until the next event.
    if (award) {
        const bool earned = s.endingBalance >= kLocationEarnings;
        s.newBusiness = true;
        s.locations = saturate(int64_t{s.locations} + 1);
        model::setText(w, ControlId::locations, number(s.locations));
        s.businessDay = 1;
        model::setText(w, ControlId::businessDay, "1");
        s.beginningBalance = model::kStartingBalance;
        s.endingBalance = model::kStartingBalance;
        s.coverage = 0;
        model::setText(w, ControlId::newLocationReason,
                       earned ? "You've Reached $" + grouped(kLocationEarnings) + " In Earnings"
                              : "You've Been In Business For 5 Years");
        model::showOnlyPanel(w, model::Panel::newLocation);
    }

    // Runs after the award whatever it did, so a closure wins when both thresholds hold.
    if (closure) {
        s.endingBalance = model::kStartingBalance;
        s.coverage = 0;
        s.businessDay = 0;
        saveHistory(w);
        model::showOnlyPanel(w, model::Panel::bankruptcy);
    }
}

} // namespace ledger
