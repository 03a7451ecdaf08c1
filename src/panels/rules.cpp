#include "panels/rules.h"

namespace panels {

namespace {

std::string buildRulesText() {
    std::string text;
    for (const RulesLine& line : kRulesText) {
        text.append(static_cast<size_t>(line.lead), ' ');
        text.append(line.text);
        text.append(static_cast<size_t>(line.trail), ' ');
        text += "\r\n";
    }
    return text;
}

} // namespace

const std::string& rulesText() {
    static const std::string text = buildRulesText();
    return text;
}

void imgrules_Click(app::World& w) {
    // The customer's wait is not timed while the player reads; the rest of the day goes on.
    app::setTimer(w, app::TimerId::tmrduration, false);
    // The rules screen is drawn over the play field and all its panels whenever it shows, so
    // showing it is what brings it to the front.
    app::showPanel(w, app::Panel::picrules, true);
}

void cmdexitrules_Click(app::World& w) {
    // Before the line first advances nobody's wait is timed, so the clock stays off.
    if (w.s.curcust > 0) app::setTimer(w, app::TimerId::tmrduration, true);
    app::showPanel(w, app::Panel::picrules, false);
}

void cmdbestviewed_Click(app::World& w) {
    app::showPanel(w, app::Panel::picbestviewed, false);
}

} // namespace panels
