#include "ledger/ledger.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "ledger/history.h"

namespace ledger {

namespace {

using app::C;
using app::GameState;
using app::Long;
using platform::Sound;

// One row per event: its sound, its pose flip run, the total it raises and that total's label.
// "bump" is the one event whose total depends on the coverage left; see applyevent.
struct EventRow {
    std::string_view name;
    std::optional<Sound> sound;
    int flips;
    Long GameState::*total;
    Long amount;
    C label;
};

constexpr std::array<EventRow, 7> kEvents{{
    // The premium is already stored; it only enters the ending balance below.
    {"premium", std::nullopt, 0, nullptr, 0, C::lblendbal},
    {"parking", std::nullopt, 0, &GameState::parkincome, 20, C::lblparking},
    {"bump", Sound::bumphorn, 2, &GameState::collisioncost, 50, C::lbluninscollis},
    {"ticket", Sound::siren, 0, &GameState::ticketcost, 15, C::lbltickets},
    {"toolong", Sound::toolong, 7, &GameState::complaintcost, 15, C::lblcomplaints},
    {"annoyed", Sound::annoyance, 0, &GameState::complaintcost, 15, C::lblcomplaints},
    {"busfare", Sound::cartaken, 0, &GameState::busfarecost, 10, C::lblbusfare},
}};

constexpr Long kCollisionCover = 3;
constexpr int64_t kLocationEarnings = 100000;
constexpr int64_t kLocationDays = 1825;
constexpr int64_t kClosureDebt = -50000;

void showOnly(app::World& w, app::Panel shown) {
    using app::Panel;
    for (Panel p : {Panel::picholdcoverage, Panel::picholdstrtquit, Panel::picholdnewlocat,
                    Panel::picholdbankrupt})
        app::showPanel(w, p, p == shown);
}

void applyRow(app::World& w, const EventRow& row) {
    GameState& s = w.s;
    if (row.sound) app::play(w, *row.sound);
    if (row.flips > 0) {
        s.poselimit = static_cast<app::Integer>(row.flips);
        s.posecount = 0;
        app::setTimer(w, app::TimerId::tmrposes, true);
    }
    if (row.total == nullptr) return;
    // Insurance pays a collision in whole steps of 3 dollars; less than that pays nothing.
    if (row.name == "bump" && s.coverage >= kCollisionCover) {
        s.coverage -= kCollisionCover;
        app::setText(w, C::lblcoverage, number(s.coverage));
        return;
    }
    s.*row.total = saturate(int64_t{s.*row.total} + row.amount);
    app::setText(w, row.label, number(s.*row.total));
}

} // namespace

Long saturate(int64_t v) {
    return static_cast<Long>(
        std::clamp<int64_t>(v, std::numeric_limits<Long>::min(), std::numeric_limits<Long>::max()));
}

std::string number(int64_t v) {
    return std::to_string(v);
}

std::string money(int64_t v) {
    return "$" + std::to_string(v);
}

void showstats(app::World& w) {
    const GameState& s = w.s;
    app::setText(w, C::lblbeginbal, money(s.begbal));
    app::setText(w, C::lblparking, number(s.parkincome));
    app::setText(w, C::lblcoverage, number(s.coverage));
    app::setText(w, C::lbluninscollis, number(s.collisioncost));
    app::setText(w, C::lbltickets, number(s.ticketcost));
    app::setText(w, C::lblcomplaints, number(s.complaintcost));
    app::setText(w, C::lblbusfare, number(s.busfarecost));
    app::setText(w, C::lblendbal, money(s.endbal));
    app::setText(w, C::lblbusday, number(s.busday));
    app::setText(w, C::lbllocations, number(s.locations));
}

void applyevent(app::World& w) {
    GameState& s = w.s;
    const auto row = std::find_if(kEvents.begin(), kEvents.end(),
                                  [&](const EventRow& r) { return r.name == s.eventname; });
    if (row != kEvents.end()) applyRow(w, *row);

    s.endbal = saturate(int64_t{s.begbal} + s.parkincome - s.premium - s.collisioncost -
                        s.ticketcost - s.busfarecost - s.complaintcost);
    app::setText(w, C::lblendbal, money(s.endbal));

    // A new location keeps the old ending balance on show; only the counters and panels change.
    if (s.endbal >= kLocationEarnings || s.busday >= kLocationDays) {
        s.newbusiness = true;
        s.locations = saturate(int64_t{s.locations} + 1);
        app::setText(w, C::lbllocations, number(s.locations));
        s.busday = 1;
        app::setText(w, C::lblbusday, "1");
        s.begbal = 200;
        s.coverage = 0;
        app::setText(w, C::lbllocationwhy,
                     s.endbal >= kLocationEarnings ? "You've Reached $100,000 In Earnings"
                                                   : "You've Been In Business For 5 Years");
        showOnly(w, app::Panel::picholdnewlocat);
    }

    // Runs after the award whatever it did, so a closure wins when both thresholds hold.
    if (s.endbal < kClosureDebt) {
        s.endbal = 200;
        s.coverage = 0;
        s.busday = 0;
        writehistory(w);
        showOnly(w, app::Panel::picholdbankrupt);
    }
}

} // namespace ledger
