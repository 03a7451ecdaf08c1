// The game's input around its rules: the pause, the sound level, the history view, Tab through
// the cars and the buttons of a panel, Enter and Space on the focused button, and the journal
// of the days. None of it changes a rule; the choices it makes are the events a click makes.

#include <algorithm>

#include "app/apply_effects.h"
#include "app/day_watch.h"
#include "app/game.h"
#include "app/history_view.h"
#include "app/keyboard_focus.h"

namespace app {

using model::ControlId;
using model::Panel;

namespace {

constexpr int kVolumeStep = 10;

bool isSoundKey(ui::Key k) {
    return k == ui::Key::mute || k == ui::Key::volumeDown || k == ui::Key::volumeUp;
}

// The keys that press the OK of a box, and so also go on from the pause or close the history.
bool isBoxKey(ui::Key k) {
    return k == ui::Key::enter || k == ui::Key::space || k == ui::Key::escape;
}

uint32_t toggleBit(ui::Key k) {
    switch (k) {
    case ui::Key::pause:
    case ui::Key::mute:
    case ui::Key::history:
    case ui::Key::rules:
        return uint32_t{1} << static_cast<int>(k);
    default:
        return 0;
    }
}

} // namespace

void Game::setSoundLevel(services::SoundLevel level) {
    level.volume = std::clamp(level.volume, 0, services::kMaxVolume);
    model::setSoundLevel(world_, level);
}

void Game::changeSound(ui::Key k) {
    services::SoundLevel level = world_.sound;
    if (k == ui::Key::mute) level.muted = !level.muted;
    if (k == ui::Key::volumeDown) level.volume -= kVolumeStep;
    if (k == ui::Key::volumeUp) level.volume += kVolumeStep;
    setSoundLevel(level);
    soundCue_.show();
}

bool Game::canPause() const {
    // A day that a new business dropped stands still already, even while it can be taken back.
    return !world_.ended && !model::clockHeld(world_) && world_.dayWatch.running &&
           !wayBack_.holdsClosedDays();
}

void Game::focusLost() {
    if (canPause()) world_.paused = true;
    settle();
}

bool Game::keyAroundRules(ui::Key k, bool shift) {
    // A held key that switches something on and off does it once, however long it repeats.
    if (const uint32_t bit = toggleBit(k)) {
        const bool repeat = (togglesDown_ & bit) != 0;
        togglesDown_ |= bit;
        if (repeat) return true;
    }
    // The game's letters and brackets are its own even while the coverage entry takes typing,
    // which takes only what an amount is written with.
    if (isSoundKey(k)) {
        changeSound(k);
        return true;
    }
    if (!world_.messages.empty()) return false; // the box in front takes Enter, Space and Escape
    if (world_.paused) {
        if (k == ui::Key::pause || isBoxKey(k)) world_.paused = false;
        return true; // nothing else moves while paused
    }
    if (world_.historyShown) {
        if (k == ui::Key::history || isBoxKey(k)) app::closeHistory(world_);
        // Page Up and Page Down step through the businesses of the journal.
        if (k == ui::Key::pageUp || k == ui::Key::pageDown)
            app::stepHistory(world_, k == ui::Key::pageUp ? -1 : 1);
        return true;
    }
    const std::optional<Panel> front = panelInFront(world_);
    switch (k) {
    case ui::Key::pause:
        if (canPause()) world_.paused = true;
        return true;
    case ui::Key::history:
        app::openHistory(world_);
        return true;
    case ui::Key::rules:
        if (front != Panel::rules)
            onClick(world_, {Target::control, static_cast<int>(ControlId::rulesHotSpot)});
        return true;
    case ui::Key::tab:
        if (front)
            tabPanel(shift);
        else
            tabCars(shift);
        return true;
    case ui::Key::enter:
    case ui::Key::space:
        return pressFocusedButton();
    case ui::Key::escape:
        // Escape leaves the rules, in play opens the day menu as QUIT does, and goes back from
        // a panel that has a way back.
        if (front == Panel::rules)
            onClick(world_, {Target::control, static_cast<int>(ControlId::exitRules)});
        else if (!front)
            click({Target::control, static_cast<int>(ControlId::quitHotSpot)});
        else
            return wayBack_.goBack(world_, *front, steerer_ != Steerer::none);
        return true;
    default:
        return false;
    }
}

void Game::keyUpAroundRules(ui::Key k) {
    togglesDown_ &= ~toggleBit(k);
}

bool Game::mouseAroundRules(int x, int y, int button, bool down) {
    if (!world_.paused && !world_.historyShown) return false;
    if (down) {
        overlayPressed_ = true;
        return true;
    }
    if (!overlayPressed_) {
        // A button held since before the pause goes up where it was pressed, so an arrow lets
        // its car stop; but nothing is clicked behind the pause.
        std::vector<ui::RoutedEvent> events = router_.release(targets(), x, y, button);
        std::erase_if(events, [](const ui::RoutedEvent& e) {
            return e.type == ui::RoutedEvent::Type::click;
        });
        route(events);
        return true;
    }
    overlayPressed_ = false;
    if (world_.paused)
        world_.paused = false;
    else
        app::closeHistory(world_);
    return true;
}

void Game::tabCars(bool back) {
    if (const std::optional<int> car = nextCar(world_, world_.state.selectedCar, back))
        onClick(world_, {Target::car, *car});
}

void Game::tabPanel(bool back) {
    const std::optional<Panel> front = panelInFront(world_);
    if (!front) return;
    const std::vector<ControlId> stops = tabStops(world_, *front);
    if (stops.empty()) return;
    const auto at = keyFocus_ ? std::find(stops.begin(), stops.end(), *keyFocus_) : stops.end();
    if (at == stops.end())
        keyFocus_ = back ? stops.back() : stops.front();
    else
        keyFocus_ = stops[cycle(static_cast<size_t>(at - stops.begin()), stops.size(), back)];
}

bool Game::pressFocusedButton() {
    if (!keyFocus_ || world_.widget(*keyFocus_).kind != ui::Kind::button) return false;
    click({Target::control, static_cast<int>(*keyFocus_)});
    return true;
}

void Game::click(Hit hit) {
    if (isBackControl(hit)) {
        wayBack_.goBack(world_, static_cast<Panel>(world_.controls[hit.index].panel),
                        steerer_ != Steerer::none);
        return;
    }
    wayBack_.beforeClick(world_, hit, steerer_ != Steerer::none);
    world_.dayWatch.held = wayBack_.mayHoldClosedDays();
    onClick(world_, hit);
    // The way back judges the click by what it showed and closed, so its effects are carried
    // out first.
    showPlay(world_);
    wayBack_.afterClick(world_);
    world_.dayWatch.held = wayBack_.holdsClosedDays();
}

const ui::Control* Game::focus() const {
    if (const ui::Control* entry = focusedEntry()) return entry;
    if (keyFocus_) return &world_.widget(*keyFocus_);
    return nullptr;
}

bool Game::showsFocus(const ui::Control& c) const {
    if (&c == focus()) return true;
    // Enter in the entry presses the panel's OK, so the OK carries the ring meanwhile.
    return &c == &world_.widget(ControlId::coverageOk) && focusedEntry() != nullptr;
}

void Game::settleAroundRules() {
    wayBack_.settle(world_);
    // The focus stays on a stop of the panel in front: a panel that closes takes it along, and
    // the next panel gives it to its first stop, the button Enter presses (or the entry whose
    // Enter presses its OK).
    const std::optional<Panel> front = panelInFront(world_);
    const std::vector<ControlId> stops =
        front ? tabStops(world_, *front) : std::vector<ControlId>{};
    if (keyFocus_ && std::find(stops.begin(), stops.end(), *keyFocus_) == stops.end())
        keyFocus_.reset();
    if (!keyFocus_ && !stops.empty()) keyFocus_ = stops.front();

    // The day a new business dropped is told to the journal once there is no going back.
    world_.dayWatch.held = wayBack_.holdsClosedDays();
    keepClosedDays(world_);
    if (world_.dayWatch.held) return;
    app::watchDay(world_.dayWatch, world_);
}

} // namespace app
