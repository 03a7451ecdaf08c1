/*
 * Checks the text of the rules screen and what opening and leaving that screen does to the clock.
 * The first tests cut panels::rulesText() into lines and compare blanks, line ends and total
 * length, since the layout depends on exact spacing. The later ones work on a started world,
 * switch its timers by hand and then call openRules and exitRules, with app::step to let time
 * pass. The last test covers the notice that lies over the day menu at the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dispatch.h"
#include "model/names.h"
#include "panels/rules.h"
#include "support/fixture.h"

namespace {

using model::ControlId;
using model::Panel;
using model::TimerId;

// Runs of blanks at the end of a line cannot be counted by eye in a literal, so the expected lines
// are put together with this.
std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// The text cut at its CR LF line ends; a bare CR or LF would stay inside a line.
std::vector<std::string> splitLines(const std::string& text) {
    // Text after the last CR LF is kept as a line of its own, even when empty: "A\r\nB\r\n" gives
    // "A", "B" and "".
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        // Steps over both characters of the line end, so the next search starts on the first
        // character of the following line.
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    return lines;
}

TEST(RulesText, HasFiftySixLinesEachEndingInCrLf) {
    const std::vector<std::string> lines = splitLines(panels::rulesText());
    // Must stop the test when it fails, as the checks below count on the last entry being the
    // empty rest.
    ASSERT_EQ(lines.size(), 57u); // 56 lines and nothing after the last CR LF
    EXPECT_EQ(lines.back(), "");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // A CR or LF without its partner is not a cut for splitLines and would turn up here inside
        // a line, as would a tab used in place of blanks.
        EXPECT_EQ(lines[i].find_first_of("\r\n\t"), std::string::npos) << "line " << i + 1;
    }
}

TEST(RulesText, LinesKeepTheirExactBlanks) {
    struct Case {
        // Counted from 1, as a reader of the text would; the lookup below takes 1 off.
        int line;
        std::string expected;
    };
    // A selection of lines, mostly those with blanks at either end or rows of quote marks; a slip
    // in a line not listed here is left to the test of the total length.
    const Case cases[] = {
        {1, "GOALS" + blanks(192)},
        {2, std::string(19, '\'') + blanks(192)},
        {6, ""},
        {8, std::string(37, '\'') + blanks(178)},
        {12, blanks(2) +
                 "- Quit For The Day - closes Tovrin.  A $20 penalty will be incurred if you "
                 "close before serving all customers." +
                 blanks(3)},
        {13, blanks(22)},
        {15, blanks(4) +
                 "allowable coverage is $100.  If your account balance is 0 or less, you  may not "
                 "purchase insurance." +
                 blanks(15)},
        {32, std::string(53, '\'') + blanks(55)},
        {39, blanks(5) +
                 "You can also play with the keyboard or a gamepad.  Hold the Left, Right or Up "
                 "arrow key as you would the mouse" +
                 blanks(1)},
        {43, blanks(5) +
                 "rules.  P (or Pause) pauses and goes on again, M turns the sound off and on, "
                 "[ and ] turn it down and up, H shows how" +
                 blanks(1)},
        {44, blanks(5) + "your business went, F11 (or Alt+Enter) switches between full screen and "
                         "a window, and F12 saves a screenshot."},
        {47, std::string(42, '\'') + blanks(14)},
        {50, blanks(3) +
                 "-Trying to move another car before you have completed the \"total delivery\" of "
                 "the upward bound car" +
                 blanks(3)},
        {53, blanks(4) +
                 "When the street traffic hits a car, a red and yellow outline shows the car (or "
                 "cars) it hit.  Drive it sideways out" +
                 blanks(1)},
        {54, blanks(4) + "of the road before the traffic goes on."},
        {55,
         blanks(3) + "-Trying to move upward, but front wheels are not on the road" + blanks(48)},
        {56,
         blanks(3) +
             "-Trying to move upward while a portion of another customer's car extends into the "
             "road"},
    };
    const std::vector<std::string> lines = splitLines(panels::rulesText());
    ASSERT_GE(lines.size(), 56u);
    for (const Case& c : cases) {
        EXPECT_EQ(lines[static_cast<size_t>(c.line - 1)], c.expected) << "line " << c.line;
    }
}

TEST(RulesText, TotalLengthMatchesTheRulesAsWritten) {
    // Every line's blanks, text and CR LF added up from the rules as written: one slip of a
    // blank or a character anywhere in the 56 lines changes it.
    EXPECT_EQ(panels::rulesText().size(), 6010u);
}

TEST(RulesText, StartUpPutsItIntoTheRulesView) {
    // No panel is opened here: starting the world is enough to fill the view, while the panel
    // itself stays hidden.
    auto t = testing_support::startedWorld();
    EXPECT_EQ(t->w().control(ControlId::rulesText).text, panels::rulesText());
    EXPECT_FALSE(t->w().panel(Panel::rules).visible);
}

TEST(RulesScreen, OpeningShowsItAndPausesOnlyTheWaitClock) {
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    // Every timer is switched on first, so that one stopped by mistake shows up. In a fresh world,
    // a timer that was off anyway would hide the error.
    for (int k = 0; k < timers::kTimers; ++k)
        model::setTimer(w, static_cast<TimerId>(k), true);

    panels::openRules(w);

    EXPECT_TRUE(w.panel(Panel::rules).visible);
    for (int k = 0; k < timers::kTimers; ++k) {
        const auto id = static_cast<TimerId>(k);
        EXPECT_EQ(model::timerOn(w, id), id != TimerId::waitClock) << timers::kTimerNames[k];
    }
}

TEST(RulesScreen, LeavingRestartsTheWaitClockOnceTheLineHasMoved) {
    struct Case {
        int currentCustomer;
        model::DayEnd dayEnd;
        bool clockOn;
    };
    // Nobody is timed before the first advance; after the last customer the clock still
    // comes back on, and the bus switches it off again. A day that has been left, or dropped
    // for a new business, times nobody.
    const Case cases[] = {{0, model::DayEnd::none, false}, {1, model::DayEnd::none, true},
                          {5, model::DayEnd::none, true},  {12, model::DayEnd::none, true},
                          {5, model::DayEnd::left, false}, {5, model::DayEnd::dropped, false}};
    // The clock is running before the screen opens in all cases but the first, yet the left and
    // dropped days must come back without it. So exitRules has to decide from currentCustomer and
    // dayEnd and cannot simply restore what it found.
    for (const Case& c : cases) {
        auto t = testing_support::startedWorld();
        model::World& w = t->w();
        w.state.currentCustomer = static_cast<int16_t>(c.currentCustomer);
        w.state.dayEnd = c.dayEnd;
        model::setTimer(w, TimerId::waitClock, c.currentCustomer > 0);

        panels::openRules(w);
        panels::exitRules(w);

        SCOPED_TRACE("current customer " + std::to_string(c.currentCustomer) + ", day end \"" +
                     std::string(model::nameOf(c.dayEnd)) + "\"");
        EXPECT_EQ(model::timerOn(w, TimerId::waitClock), c.clockOn);
        EXPECT_FALSE(w.panel(Panel::rules).visible);
    }
}

TEST(RulesScreen, WaitClockGoesOnFromWhereItStopped) {
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    w.state.currentCustomer = 3;
    w.state.customerAboard = true; // keeps a complaint out of the picture
    w.state.waitMinutes = 1;
    w.state.waitSeconds = 7;
    // The label is set to match the minutes and seconds in the state, since the test compares both
    // and the label is only rewritten when the clock ticks.
    model::setText(w, ControlId::waitClock, "1:07");
    model::setTimer(w, TimerId::waitClock, true);

    panels::openRules(w);
    // 64 steps make one second, so this is 320 steps. A clock that kept running would stand at
    // 1:12 afterwards.
    for (int i = 0; i < 64 * 5; ++i)
        app::step(w); // five seconds of reading
    EXPECT_EQ(w.state.waitMinutes, 1);
    EXPECT_EQ(w.state.waitSeconds, 7);
    EXPECT_EQ(w.control(ControlId::waitClock).text, "1:07");

    panels::exitRules(w);
    // One second's worth of steps moves 1:07 to 1:08, so the time spent reading is not added
    // later.
    for (int i = 0; i < 64; ++i)
        app::step(w); // one second after leaving
    EXPECT_EQ(w.state.waitMinutes, 1);
    EXPECT_EQ(w.state.waitSeconds, 8);
    EXPECT_EQ(w.control(ControlId::waitClock).text, "1:08");
}

TEST(RulesNotice, OkHidesOnlyTheNotice) {
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    // If the notice were hidden from the start, the test could pass without dismissNotice doing
    // anything.
    ASSERT_TRUE(w.panel(Panel::notice).visible);
    // The state of all panels before the call, so the loop below can demand that each of the
    // others is unchanged, whether it was shown or hidden.
    std::vector<bool> before;
    for (const model::PanelState& p : w.panelStates)
        before.push_back(p.visible);

    panels::dismissNotice(w);

    for (int k = 0; k < model::kPanels; ++k) {
        const bool expected = k == static_cast<int>(Panel::notice) ? false : before[k];
        EXPECT_EQ(w.panelStates[k].visible, expected) << model::kPanelRows[k].name;
    }
    EXPECT_TRUE(w.panel(Panel::dayMenu).visible); // the day menu is now in view
    EXPECT_TRUE(w.messages.empty());
}

} // namespace
