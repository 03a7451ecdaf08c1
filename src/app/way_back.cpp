#include "app/way_back.h"

#include <array>

#include "timers/scheduler.h"

namespace app {

using model::ControlId;
using model::Panel;

namespace {

constexpr Panel kCyclePanels[] = {Panel::notice, Panel::bankruptcy, Panel::newLocation,
                                  Panel::coverage, Panel::dayMenu};

bool isControl(Hit hit, ControlId id) {
    return hit.target == Target::control && hit.index == static_cast<int>(id);
}

// Of the day's panels, `p` alone shows (none at all for no `p`).
bool showsOnly(const model::World& w, std::optional<Panel> p) {
    for (Panel q : kCyclePanels)
        if (w.panel(q).visible != (q == p)) return false;
    return true;
}

bool over(const model::World& w) {
    return w.ended || w.quitRequested;
}

// Whether Start A New Day, clicked now, changes nothing for good: it charges nothing, and the
// history file it may write again gets the values it holds. Before the first day and after a day
// already left it writes nothing; after the bus it writes what the bus wrote.
bool newDayTakesNothing(const model::World& w) {
    const model::GameState& s = w.state;
    if (!s.dealt || s.dayEnd == model::DayEnd::left) return true;
    const bool busGone = s.phase == model::Phase::bus && !model::timerOn(w, model::TimerId::phase);
    return s.dayEnd == model::DayEnd::none && busGone;
}

struct Shown {
    bool visible = false, enabled = false;
};
Shown shownOf(const model::Look& b) {
    return {b.visible, b.enabled};
}
void show(model::Look& b, Shown s) {
    b.visible = s.visible;
    b.enabled = s.enabled;
}

// What the player and the rules may change of a control while its panel shows.
struct ControlKept {
    std::string text;
    bool visible = false, enabled = false;
    int caret = 0, anchor = 0;
};

} // namespace

// Everything a click on the day menu may set, as it stood before the click. Those clicks draw
// nothing, so the boxes' pictures need no keeping.
struct WayBack::Kept {
    Hit hit;
    bool steering = false; // an arrow was held
    model::GameState state;
    std::array<model::Heading, model::kCars> headings{};
    std::array<model::CarPlace, model::kCustomers> ownCars{};
    std::array<Shown, model::kCars> cars;
    std::array<Shown, model::kCustomers> customers;
    Shown bus, policeman;
    std::array<bool, model::kPanels> panels{};
    std::array<ControlKept, model::kControls> controls;
    timers::Scheduler timers;
    size_t closedDays = 0;
    size_t messagesShown = 0;
    bool undoable = false;
    std::optional<MenuOpened> menu; // the day menu's own way back, offered when it was clicked

    Kept(const model::World& w, Hit h, bool held, bool canUndo, std::optional<MenuOpened> menuBack)
        : hit(h), steering(held), state(w.state), headings(w.headings), ownCars(w.ownCars),
          timers(w.timers), closedDays(w.closedDays.size()), messagesShown(w.messageLog.size()),
          undoable(canUndo), menu(std::move(menuBack)) {
        for (int i = 0; i < model::kCars; ++i)
            cars[i] = shownOf(w.car(i));
        for (int i = 0; i < model::kCustomers; ++i)
            customers[i] = shownOf(w.customer(i));
        bus = shownOf(w.stage.bus);
        policeman = shownOf(w.stage.policeman);
        for (int p = 0; p < model::kPanels; ++p)
            panels[p] = w.panelStates[p].visible;
        for (int k = 0; k < model::kControls; ++k) {
            const model::ControlState& c = w.controlStates[k];
            const ui::Control& widget = w.controls[k];
            controls[k] = {c.text, c.visible, c.enabled, widget.caret, widget.anchor};
        }
    }

    // Puts it all back. The clock goes on from now, and every timer is as far from firing as
    // it was at the click, so a day stopped by the click goes on as if the panel had never
    // shown. What was shown and played meanwhile stays in the logs.
    void restore(model::World& w) const {
        w.state = state;
        w.headings = headings;
        w.ownCars = ownCars;
        for (int i = 0; i < model::kCars; ++i)
            show(w.car(i), cars[i]);
        for (int i = 0; i < model::kCustomers; ++i)
            show(w.customer(i), customers[i]);
        show(w.stage.bus, bus);
        show(w.stage.policeman, policeman);
        for (int p = 0; p < model::kPanels; ++p)
            w.panelStates[p].visible = panels[p];
        for (int k = 0; k < model::kControls; ++k) {
            const ControlKept& kept = controls[k];
            w.controlStates[k] = {kept.text, kept.visible, kept.enabled};
            // The entry's text and caret are the player's, kept by the widget as typed.
            ui::Control& widget = w.controls[k];
            widget.text = kept.text;
            widget.caret = kept.caret;
            widget.anchor = kept.anchor;
        }
        w.timers.resume(timers);
        if (w.closedDays.size() > closedDays) w.closedDays.resize(closedDays);
    }
};

void WayBack::beforeClick(const model::World& w, Hit hit, bool steering) {
    pending_.reset();
    pendingMenu_.reset();
    if (over(w)) return;
    if (isControl(hit, ControlId::quitHotSpot)) {
        // Only a menu opened over the day in play has a day to go back to.
        if (w.state.dealt && showsOnly(w, std::nullopt))
            pendingMenu_ = MenuOpened{w.control(ControlId::dayMenuTitle).text, {}};
        return;
    }
    const bool newDay = isControl(hit, ControlId::newDay);
    if (!newDay && !isControl(hit, ControlId::newBusiness)) return;
    if (!showsOnly(w, Panel::dayMenu)) return;
    // A new business charges and writes nothing; a new day only when no day is under way.
    pending_ =
        std::make_shared<const Kept>(w, hit, steering, !newDay || newDayTakesNothing(w), menu_);
}

void WayBack::afterClick(model::World& w) {
    if (pendingMenu_ && showsOnly(w, Panel::dayMenu)) {
        pendingMenu_->shown = w.control(ControlId::dayMenuTitle).text;
        menu_ = std::move(pendingMenu_);
    }
    pendingMenu_.reset();
    if (!pending_) return;
    std::shared_ptr<const Kept> kept = std::move(pending_);
    // A new day that told the player something (the history could not be read or saved) has
    // written or failed to write: that is not taken back.
    const bool told = w.messageLog.size() != kept->messagesShown;
    const bool quiet = isControl(kept->hit, ControlId::newBusiness) || !told;
    if (kept->undoable && quiet && !over(w) && showsOnly(w, Panel::coverage)) {
        coverage_ = std::move(kept);
        menu_.reset();
    }
}

bool WayBack::goBack(model::World& w, Panel front, bool steering) {
    if (front == Panel::dayMenu && menu_) {
        model::showPanel(w, Panel::dayMenu, false);
        model::setText(w, ControlId::dayMenuTitle, menu_->title);
        menu_.reset();
        return true;
    }
    if (front == Panel::coverage && coverage_) {
        coverage_->restore(w);
        if (coverage_->steering && !steering)
            onMouseUp(w, {Target::control, static_cast<int>(ControlId::sidewaysArrow)}, 1);
        menu_ = coverage_->menu;
        coverage_.reset();
        return true;
    }
    return false;
}

void WayBack::settle(model::World& w) {
    // A rule that changed the panel (the end of the day's title, a new location, a closure) or
    // a click that moved on ends the way back: what it would restore no longer stands.
    if (menu_ && (over(w) || !showsOnly(w, Panel::dayMenu) ||
                  w.control(ControlId::dayMenuTitle).text != menu_->shown))
        menu_.reset();
    if (coverage_ && (over(w) || !showsOnly(w, Panel::coverage))) coverage_.reset();
    w.control(ControlId::backToDay).visible = menu_.has_value();
    w.control(ControlId::backToMenu).visible = coverage_ != nullptr;
}

bool isBackControl(Hit hit) {
    return isControl(hit, ControlId::backToDay) || isControl(hit, ControlId::backToMenu);
}

} // namespace app
