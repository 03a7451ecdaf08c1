#include "panels/rules.h"

namespace panels {

namespace {

std::string buildRulesText(bool page) {
    std::string text;
    for (const RulesLine& each : kRulesText) {
        const bool fullScreen = page && each.text.find("F11") != std::string_view::npos;
        const RulesLine& line = fullScreen ? kPageFullScreenLine : each;
        text.append(static_cast<size_t>(line.lead), ' ');
        text.append(model::withPrices(line.text));
        text.append(static_cast<size_t>(line.trail), ' ');
        text += "\r\n";
    }
    return text;
}

} // namespace

const std::string& rulesText() {
    static const std::string text = buildRulesText(false);
    return text;
}

const std::string& pageRulesText() {
    static const std::string text = buildRulesText(true);
    return text;
}

void openRules(model::Rules w) {
    // The customer's wait is not timed while the player reads; the rest of the day goes on.
    model::setTimer(w, model::TimerId::waitClock, false);
    // The rules screen is drawn over the play field and all its panels whenever it shows, so
    // showing it is what brings it to the front.
    model::showPanel(w, model::Panel::rules, true);
}

void exitRules(model::Rules w) {
    // Nobody's wait is timed before the line first advances, nor once the day has been left,
    // so the clock stays off then.
    if (w.state.currentCustomer > 0 && w.state.dayEnd == model::DayEnd::none)
        model::setTimer(w, model::TimerId::waitClock, true);
    model::showPanel(w, model::Panel::rules, false);
}

void dismissNotice(model::Rules w) {
    model::showPanel(w, model::Panel::notice, false);
}

} // namespace panels
