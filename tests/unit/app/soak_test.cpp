// A soak of seeded random play: a player who clicks, steers, delivers, leaves days, starts
// businesses, quits and comes back, over hundreds of business days, while every write of the
// history file is checked against what one business can have earned.
//
// Checked at every change of bal.tvn, with (B, C, D, L) the four values written and (b, d, l)
// the values the file held before:
//  1. One business, one balance. The file holds four CR LF lines of whole numbers. A location
//     or business starts at $200 on day 1 (a closed one is stored with $200 on day 0), and a
//     day earns at most 12 parkings of $20 (premiums are never negative), so B is at most
//     200 + 240 D; or, when the same location went on from the stored day (L = l and D >= d),
//     at most b + 240 (D - d).
//  2. A day is left once. D is 0, 1 (a new location or business), or no later than the last
//     day that was dealt: leaving a day again before the next one is dealt writes nothing.
//  3. Nothing happens behind a message box: while one is showing, the clock moves nothing in
//     the game state nor on the field.
//  4. Closing the window, at any moment, ends the program at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "app/game.h"
#include "app/layout.h"
#include "app/state_fields.h"
#include "ledger/history.h"
#include "ledger/temp_history.h"
#include "support/fixture.h"
#include "support/fonts.h"
#include "ui/entry.h"

namespace {

using app::Hit;
using app::Target;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

constexpr int kDayEarnings = 12 * 20;
constexpr int kNewBalance = 200;

// Where a car facing left or right can turn up into the road, by its row.
struct TurnUp {
    int top, leftMin, leftMax, rightMin, rightMax;
};
// clang-format off
constexpr TurnUp kTurnUp[] = {
    {285, 277, 327, 200, 251},
    {335, 269, 335, 190, 258},
    {385, 260, 343, 181, 270},
    {435, 254, 352, 175, 276},
};
// clang-format on

struct Stored {
    std::int64_t bal, cov, day, locs;
};

std::optional<Stored> parseHistory(const std::string& bytes) {
    std::array<std::int64_t, 4> v{};
    std::size_t pos = 0;
    for (std::int64_t& x : v) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) return std::nullopt;
        const auto n = ledger::parseWhole(bytes.substr(pos, end - pos));
        if (!n || std::to_string(*n) != bytes.substr(pos, end - pos)) return std::nullopt;
        x = *n;
        pos = end + 2;
    }
    if (pos != bytes.size()) return std::nullopt;
    return Stored{v[0], v[1], v[2], v[3]};
}

class Soak {
  public:
    Soak(unsigned seed, const std::string& history) : rng_(seed), history_(history) {
        services_.history = history;
    }

    // Plays until `days` days have been dealt, or until the first breach.
    void run(int days) {
        startProgram();
        while (dealt_ < days && !::testing::Test::HasFailure())
            act();
    }

  private:
    std::mt19937 rng_;
    std::string history_;
    render::Sprites sprites_ = testing_support::makeTestSprites();
    services::RecordingServices services_;
    ui::AtlasFonts glyphs_ = testing_support::gameFonts();
    std::optional<app::Game> game_;
    std::optional<Stored> stored_;
    std::string lastBytes_;
    std::int64_t lastDealtDay_ = 0;
    int dealt_ = 0;
    int actionsLeft_ = 0; // before the player leaves the day
    int runs_ = 0;
    std::deque<std::string> trail_; // the latest actions, for a failure's message

    model::World& w() { return game_->world(); }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    void note(const std::string& what) {
        trail_.push_back(what);
        if (trail_.size() > 60) trail_.pop_front();
    }
    std::string trail() const {
        std::string out;
        for (const std::string& t : trail_)
            out += "  " + t + "\n";
        return out;
    }

    // The game's random draws come from the soak's own generator, so a seed replays a soak.
    void topUpDraws() {
        while (services_.queued.size() < 64)
            services_.queued.push_back(std::uniform_real_distribution<double>(0, 1)(rng_));
    }

    int controlIndex(const char* name) const {
        for (int k = 0; k < model::kControls; ++k)
            if (game_->world().controls[k].name == name) return k;
        ADD_FAILURE() << "no control " << name;
        return 0;
    }
    bool panelShown(const char* name) {
        for (int k = 0; k < model::kPanels; ++k)
            if (std::string(model::kPanelRows[k].name) == name) return w().panels[k].visible;
        ADD_FAILURE() << "no panel " << name;
        return false;
    }

    void clickAt(Hit hit, const std::string& what) {
        note("click " + what);
        topUpDraws();
        const render::Rect r = *game_->rectOf(hit);
        game_->mouseDown(r.x + r.w / 2, r.y + r.h / 2, 1);
        game_->mouseUp(r.x + r.w / 2, r.y + r.h / 2, 1);
        checkFile();
    }
    void click(const char* name) { clickAt({Target::control, controlIndex(name)}, name); }

    void press(const char* arrow, int button) {
        const render::Rect r = *game_->rectOf({Target::control, controlIndex(arrow)});
        game_->mouseDown(r.x + r.w / 2, r.y + r.h / 2, button);
    }
    void release(const char* arrow, int button) {
        const render::Rect r = *game_->rectOf({Target::control, controlIndex(arrow)});
        game_->mouseUp(r.x + r.w / 2, r.y + r.h / 2, button);
        checkFile();
    }

    // Everything the clock can move: the state record and the boxes of the field.
    std::string fingerprint() {
        std::ostringstream out;
        app::forEachField(w().state, [&](const char* name, const auto& v) {
            using T = std::decay_t<decltype(v)>;
            out << name << '=';
            if constexpr (std::is_same_v<T, std::string>)
                out << v;
            else if constexpr (std::is_enum_v<T>)
                out << static_cast<int>(v);
            else if constexpr (std::is_arithmetic_v<T>)
                out << +v;
            else
                for (const auto& x : v)
                    out << +x << ',';
            out << ';';
        });
        for (const model::Look* b : {&w().stage.bus, &w().stage.policeman})
            out << b->left << ',' << b->top << ',' << b->visible << ';';
        for (const auto& b : w().field.cars)
            out << b.left << ',' << b.top << ',' << b.visible << ',' << b.framed << ';';
        for (const auto& b : w().field.customers)
            out << b.left << ',' << b.top << ',' << b.visible << ';';
        return out.str();
    }

    void tick(int n) {
        const bool boxShowing = !w().messages.empty();
        const std::string before = boxShowing ? fingerprint() : std::string();
        for (int k = 0; k < n && !game_->ended(); ++k) {
            topUpDraws();
            game_->step();
        }
        if (boxShowing) {
            EXPECT_EQ(fingerprint(), before) << n << " steps behind the message box \""
                                             << w().messages.front() << "\" changed the game\n"
                                             << trail();
        }
        checkFile();
    }

    void checkFile() {
        const std::string bytes = std::filesystem::exists(history_) ? readFile(history_) : "";
        if (bytes == lastBytes_) return;
        const std::string before = std::exchange(lastBytes_, bytes);
        const auto now = parseHistory(bytes);
        ASSERT_TRUE(now) << "bal.tvn is not four numbers: " << ::testing::PrintToString(bytes)
                         << "\n"
                         << trail();
        std::int64_t most = kNewBalance + kDayEarnings * now->day;
        if (stored_ && now->locs == stored_->locs && now->day >= stored_->day)
            most = std::max(most, stored_->bal + kDayEarnings * (now->day - stored_->day));
        EXPECT_LE(now->bal, most) << "bal.tvn holds " << ::testing::PrintToString(bytes)
                                  << " after " << ::testing::PrintToString(before)
                                  << ": more money than its location can have earned\n"
                                  << trail();
        EXPECT_TRUE(now->day <= 1 || now->day <= lastDealtDay_)
            << "bal.tvn holds day " << now->day << " but the last day dealt was " << lastDealtDay_
            << "\n"
            << trail();
        stored_ = now;
    }

    // A player's business from an earlier life: sometimes near a threshold.
    void seedFile() {
        Stored s{uniform(-300, 3000), uniform(0, 100), uniform(0, 60), uniform(1, 4)};
        const int pick = uniform(0, 99);
        if (pick < 35)
            s.bal = uniform(99820, 100040);
        else if (pick < 70)
            s.day = uniform(1822, 1826);
        else if (pick < 85)
            s.bal = uniform(-50100, -49900);
        const std::string bytes = std::to_string(s.bal) + "\r\n" + std::to_string(s.cov) + "\r\n" +
                                  std::to_string(s.day) + "\r\n" + std::to_string(s.locs) + "\r\n";
        writeFile(history_, bytes);
        lastBytes_ = bytes;
        stored_ = s;
        note("new program on a file of " + ::testing::PrintToString(bytes));
    }

    void startProgram() {
        ++runs_;
        if (runs_ > 1) seedFile();
        note("start the program");
        game_.reset();
        game_.emplace(sprites_, services_, glyphs_);
        topUpDraws();
        game_->start();
        click("cmdbestviewed");
    }

    void act() {
        topUpDraws();
        if (game_->ended()) {
            startProgram();
            return;
        }
        if (chance(0.01)) {
            note("close the window");
            game_->closeWindow();
            EXPECT_TRUE(game_->ended()) << trail();
            checkFile();
            return;
        }
        if (!w().messages.empty()) {
            if (chance(0.3)) {
                const int n = uniform(1, 1200);
                note("tick " + std::to_string(n) + " behind a message box");
                tick(n);
            } else {
                note("ok");
                topUpDraws();
                game_->pressMessageOk();
                checkFile();
            }
            return;
        }
        if (panelShown("picholdbankrupt")) {
            chance(0.8) ? click("cmdbankruptok") : click("imgquitgame");
            return;
        }
        if (panelShown("picholdnewlocat")) {
            chance(0.8) ? click("cmdlocationok") : click("imgquitgame");
            return;
        }
        if (panelShown("picholdcoverage")) {
            buyCoverage();
            return;
        }
        if (panelShown("picholdstrtquit")) {
            const int pick = uniform(0, 99);
            if (pick < 60)
                click("cmdnewday");
            else if (pick < 75)
                click("cmdnewbus");
            else
                click("cmdquitday");
            return;
        }
        play();
    }

    void buyCoverage() {
        if (chance(0.15)) {
            click("imgquitgame");
            return;
        }
        ui::Control& entry = w().controls[controlIndex("txtcoverage")];
        if (entry.visible) {
            const int pick = uniform(0, 9);
            const std::string amount = pick == 0   ? "lots"
                                       : pick == 1 ? std::to_string(uniform(101, 300))
                                                   : std::to_string(uniform(0, 40));
            ui::entrySetText(entry, amount);
            note("coverage " + amount);
        }
        click("cmdcoverageok");
        if (!panelShown("picholdcoverage") && w().messages.empty()) {
            ++dealt_;
            lastDealtDay_ = w().state.businessDay;
            actionsLeft_ = chance(0.3) ? 150 : uniform(0, 20);
            note("day " + std::to_string(w().state.businessDay) + " dealt (" +
                 std::to_string(dealt_) + " so far)");
        }
    }

    bool interrupted() { return game_->ended() || !w().messages.empty() || anyPanel(); }
    bool anyPanel() {
        return panelShown("picholdstrtquit") || panelShown("picholdcoverage") ||
               panelShown("picholdnewlocat") || panelShown("picholdbankrupt");
    }

    // Holds an arrow on car `c` for up to `steps` steps, until `done` says so, play is
    // interrupted or the car has stood still for a few steps (refused, blocked, held by the
    // policeman or stopped for the traffic).
    template <typename Done>
    void hold(int c, const char* arrow, int button, int steps, Done&& done) {
        const render::Box& car = w().field.cars[c];
        press(arrow, button);
        int still = 0;
        for (int k = 0; k < steps && still < 6 && !done() && !interrupted(); ++k) {
            const int left = car.left, top = car.top;
            topUpDraws();
            game_->step();
            still = car.left == left && car.top == top ? still + 1 : 0;
        }
        if (!game_->ended()) release(arrow, button);
    }

    void play() {
        // The day is left once the actions the player meant to spend on it are spent; a day
        // meant to be played to the end has plenty of them.
        if (actionsLeft_ <= 0) {
            click("imgquitgame");
            return;
        }
        --actionsLeft_;
        const int pick = uniform(0, 99);
        if (pick < 4) {
            const int c = uniform(0, 11);
            clickAt({Target::customer, c}, "customer " + std::to_string(c));
        } else if (pick < 6) {
            click("imgrules");
            tick(uniform(1, 200));
            click("cmdexitrules");
        } else if (pick < 12) {
            const int n = uniform(1, 300);
            note("tick " + std::to_string(n));
            tick(n);
        } else {
            deliver();
        }
    }

    const TurnUp* rowOf(const render::Box& car) const {
        for (const TurnUp& r : kTurnUp)
            if (r.top == car.top) return &r;
        return nullptr;
    }

    // Drives car c sideways until `done`; false when play was interrupted.
    template <typename Done> bool sideways(int c, int button, const char* what, Done&& done) {
        clickAt({Target::car, c}, "car " + std::to_string(c));
        if (interrupted()) return false;
        note(std::string("drive car ") + what);
        hold(c, "imgdirect0", button, 150, done);
        return !interrupted();
    }

    // A car standing sideways where it reaches into the road, or in front of a car of the
    // inner bays, is driven to the right-hand side of the road.
    bool clearTheWay(int target) {
        const render::Box& t = w().field.cars[target];
        for (int j = 0; j < render::kCars; ++j) {
            const render::Box& other = w().field.cars[j];
            if (j == target || !other.visible || other.width <= 63) continue;
            const bool inRoad = other.left > 149 && other.left < 377;
            const bool inFront = other.top == t.top && t.left < other.left && other.left < 360;
            if (!inRoad && !inFront) continue;
            if (!sideways(j, 2, "out of the way", [&] { return other.left >= 380; })) return false;
        }
        return true;
    }

    // Drives a car (mostly the front customer's own) to the road, up to the customer and off
    // the lot, giving up whenever something gets in the way.
    void deliver() {
        const model::GameState& s = w().state;
        if (s.currentCustomer < 0 || s.currentCustomer > 11) {
            tick(uniform(1, 300));
            return;
        }
        // A car already turned up the road is driven on first.
        int c = s.selectedCar;
        if (!w().field.cars[c].visible || w().field.cars[c].width > 63) {
            c = s.ownedCar[s.currentCustomer];
            if (chance(0.15)) c = uniform(0, 11);
        }
        const render::Box& car = w().field.cars[c];
        if (!car.visible) {
            tick(uniform(1, 100));
            return;
        }
        if (car.width > 63) {
            if (!clearTheWay(c)) return;
            if (const TurnUp* row = rowOf(car)) {
                // Sideways to the middle of the row's window for the way it is driven.
                const int right = (row->rightMin + row->rightMax) / 2;
                const int left = (row->leftMin + row->leftMax) / 2;
                if (car.left < row->rightMin &&
                    !sideways(c, 2, "right", [&] { return car.left >= right; }))
                    return;
                if (car.left > row->leftMax &&
                    !sideways(c, 1, "left", [&] { return car.left <= left; }))
                    return;
            }
        }
        clickAt({Target::car, c}, "car " + std::to_string(c));
        for (int attempt = 0; attempt < 5 && car.visible && !interrupted(); ++attempt) {
            note("drive car up");
            const int top = car.top;
            hold(c, "imgdirect1", 1, uniform(20, 100), [&] { return !car.visible; });
            if (interrupted()) return;
            // A stop at the customer, at the policeman or for the traffic: wait a little.
            tick(car.top == top ? uniform(1, 40) : uniform(4, 150));
        }
    }
};

// Seeded random play, fifty days a seed, each seed in an empty folder of its own; the seeds
// run as tests of their own, so they can run side by side.
class HistorySoak : public ::testing::TestWithParam<unsigned> {};

TEST_P(HistorySoak, TheFileNeverHoldsAMixedBusiness) {
    TempFolder tmp;
    Soak soak(GetParam(), tmp.history());
    soak.run(50);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HistorySoak, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
