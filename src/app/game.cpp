/*
 * Turns mouse, keyboard, wheel and clock input into calls on the rules. Mouse input is matched
 * against a list of targets, topmost first, and comes back from the router as events, which update
 * the widgets and then reach the rules; a key goes to the message box, the rules text, the
 * coverage entry or the field's arrows, in that order. Mouse and keys share one steerer, so only
 * one of them drives at a time, and an arrow let go while the clock is held is kept for later.
 * Handlers finish with settle, which brings widgets and focus up to date.
 */
#include "app/game.h"

#include <algorithm>
#include <utility>

#include "app/apply_effects.h"
#include "app/keyboard_focus.h"
#include "app/screen.h"
#include "app/startup.h"
#include "lot/steering.h"
#include "panels/daymenu.h"
#include "ui/message.h"
#include "ui/textview.h"

namespace app {

using model::ControlId;
using model::Layer;
using model::Panel;

namespace {

// Both special ids are negative because encode numbers the hits from 0 up, so they can't collide
// with a control or a box.
constexpr int kMessageOk = -2; // router id of the message box's OK button
constexpr int kSwallow = -3;   // a surface that takes the mouse and does nothing

// The classic scroll bar's timing on the step clock: a held arrow or trough scrolls once on the
// press, again after 13 steps (203 ms), then every 3 steps (47 ms) until released.
constexpr int kRepeatDelaySteps = 13;
constexpr int kRepeatEverySteps = 3;

bool repeats(ui::Drag d) {
    return d == ui::Drag::lineUp || d == ui::Drag::lineDown || d == ui::Drag::pageUp ||
           d == ui::Drag::pageDown;
}

// The two arrows on the field, which the mouse and the arrow keys steer with.
bool isArrow(Hit hit) {
    return hit.target == Target::control &&
           (hit.index == static_cast<int>(ControlId::sidewaysArrow) ||
            hit.index == static_cast<int>(ControlId::upArrow));
}

// What an arrow key does: which arrow it holds, with which mouse button.
struct KeyArrow {
    // Left and right hold the same arrow but have separate slots, so letting one go doesn't mark
    // the other as up.
    int slot; // in Game::arrowKeyDown_
    ControlId arrow;
    int button;
};
std::optional<KeyArrow> keyArrow(ui::Key k) {
    switch (k) {
    case ui::Key::left:
        return KeyArrow{0, ControlId::sidewaysArrow, lot::kLeftButton};
    case ui::Key::right:
        return KeyArrow{1, ControlId::sidewaysArrow, lot::kRightButton};
    case ui::Key::up:
        return KeyArrow{2, ControlId::upArrow, lot::kLeftButton};
    default:
        return std::nullopt;
    }
}

} // namespace

Game::Game(const render::Sprites& sprites, services::Services& services, ui::Fonts& fonts)
    : world_(sprites, services), fonts_(fonts) {}

void Game::start() {
    startUp(world_);
    settle();
}

// A control on a panel is placed relative to the panel's inside, one without a panel (panel < 0)
// directly on the field. For a panel at left 100 and a control at x 8, the result is 108, plus
// kFrameWidth if the panel is framed.
render::Rect Game::controlRect(ControlId id) const {
    const ui::Control& c = world_.widget(id);
    if (c.panel < 0) return c.rect;
    const render::Box& p = world_.panels[c.panel];
    const int inset = p.framed ? render::kFrameWidth : 0;
    return {p.left + inset + c.rect.x, p.top + inset + c.rect.y, c.rect.w, c.rect.h};
}

std::optional<render::Rect> Game::rectOf(Hit hit) const {
    if (hit.target == Target::control) return controlRect(static_cast<ControlId>(hit.index));
    if (const auto box = boxRefOf(hit)) return model::boxOf(world_, *box).outer();
    return std::nullopt;
}

// Everything the mouse can land on, topmost first.
std::vector<Game::Candidate> Game::candidates() const {
    // Children go in before the panel or field that carries them, so they win where they overlap
    // it. Hidden ones are dropped, but disabled ones stay in the list and still cover what lies
    // beneath.
    std::vector<Candidate> out;
    const auto addChildren = [&](int panel) {
        model::forEachControlInStackingOrder(
            world_, panel, model::Order::topFirst, [&](ControlId id, const ui::Control& c) {
                if (!c.visible) return;
                out.push_back(
                    {{Target::control, static_cast<int>(id)}, controlRect(id), c.enabled});
            });
    };
    // The rules screen covers the whole field: nothing under it takes the mouse.
    bool covered = false;
    model::forEachInStackingOrder(world_, model::Order::topFirst, [&](const model::StackedBox& s) {
        if (covered || !s.box.visible) return;
        if (s.ref.layer == Layer::panel) addChildren(s.ref.index);
        if (s.ref.layer == Layer::field) addChildren(-1); // the hot spots on its surface
        out.push_back({hitOf(s.ref), s.box.outer(), s.box.enabled});
        // Set only after the rules panel and its controls have been added, so they stay reachable
        // while everything lower is skipped.
        covered = s.ref == model::BoxRef{Layer::panel, static_cast<int>(Panel::rules)};
    });
    return out;
}

// Unlike targets, this takes no account of a waiting message box, and it reports disabled hits
// too.
std::optional<Hit> Game::hitAt(int x, int y) const {
    for (const Candidate& c : candidates()) {
        const render::Rect r = c.rect;
        if (render::contains(r, x, y)) return c.hit;
    }
    return std::nullopt;
}

std::vector<ui::Target> Game::targets() const {
    std::vector<ui::Target> out;
    if (!world_.messages.empty()) {
        // A message box is modal: only its OK button takes the mouse.
        out.push_back({kMessageOk, ui::messageOkRect(world_.messages.front(), fonts_), true});
        // Listed after the OK button, so it catches only what misses the button and keeps it from
        // reaching the field below.
        out.push_back({kSwallow, {0, 0, render::kFieldW, render::kFieldH}, true});
        return out;
    }
    for (const Candidate& c : candidates())
        out.push_back({encode(c.hit), c.rect, c.enabled});
    return out;
}

void Game::mouseDown(int x, int y, int button) {
    if (world_.ended) return;
    // A press taken around the rules never reaches the router. The same check comes first on
    // release.
    if (mouseAroundRules(x, y, button, true)) return settle();
    route(router_.press(targets(), x, y, button));
    settle();
}

void Game::mouseUp(int x, int y, int button) {
    if (world_.ended) return;
    if (mouseAroundRules(x, y, button, false)) return settle();
    route(router_.release(targets(), x, y, button));
    settle();
}

void Game::mouseMove(int x, int y) {
    if (world_.ended || world_.paused || world_.historyShown) return;
    route(router_.move(targets(), x, y));
    settle();
}

void Game::route(const std::vector<ui::RoutedEvent>& events) {
    for (const ui::RoutedEvent& ev : events) {
        // Checked for each event, as an earlier one in the same batch may have ended the game.
        if (world_.ended) return;
        if (ev.id == kSwallow) continue;
        if (ev.id == kMessageOk) {
            // True only after a press on OK; any other event on the button, a move included,
            // clears it.
            messageOkPressed_ = ev.type == ui::RoutedEvent::Type::mouseDown;
            if (ev.type == ui::RoutedEvent::Type::click) pressMessageOk();
            continue;
        }
        const std::optional<Hit> decoded = decode(ev.id);
        if (!decoded) continue;
        const Hit hit = *decoded;
        ui::Control* c = hit.target == Target::control ? &world_.controls[hit.index] : nullptr;
        switch (ev.type) {
        case ui::RoutedEvent::Type::mouseDown:
            if (isArrow(hit)) {
                // A release still held over is delivered first, so the rules see the old press end
                // before the new one begins.
                applyHeldRelease();
                mouseOnArrow_ = true;
                // While a key steers, the mouse press is noted in mouseOnArrow_ but not passed on,
                // so the rules never get two presses at once.
                if (steerer_ != Steerer::none) break;
                steerer_ = Steerer::mouse;
            }
            if (c && c->kind == ui::Kind::button && ev.button == 1) c->pressed = true;
            if (c && c->kind == ui::Kind::entry && ev.button == 1)
                ui::entryMouseDown(*c, ev.x, fonts_);
            if (c && c->kind == ui::Kind::textview && ev.button == 1) {
                ui::textviewMouseDown(*c, ev.x, ev.y, fonts_);
                // Counting restarts with the press, so the long first delay applies to each new
                // hold.
                heldSteps_ = 0;
            }
            onMouseDown(world_, hit, ev.button);
            break;
        case ui::RoutedEvent::Type::mouseUp:
            if (isArrow(hit)) {
                mouseOnArrow_ = false;
                // If a key is steering, letting the mouse go must not stop the car, so this
                // release is dropped.
                if (steerer_ != Steerer::mouse) break;
                steerer_ = Steerer::none;
            }
            if (c && c->kind == ui::Kind::button) c->pressed = false;
            if (c && c->kind == ui::Kind::entry) ui::entryMouseUp(*c);
            if (c && c->kind == ui::Kind::textview) ui::textviewMouseUp(*c);
            if (isArrow(hit))
                releaseArrow(hit, ev.button);
            else
                onMouseUp(world_, hit, ev.button);
            break;
        case ui::RoutedEvent::Type::move:
            if (c && c->kind == ui::Kind::entry) ui::entryMouseMove(*c, ev.x, fonts_);
            if (c && c->kind == ui::Kind::textview) ui::textviewMouseMove(*c, ev.x, ev.y, fonts_);
            break;
        case ui::RoutedEvent::Type::click:
            click(hit);
            break;
        }
    }
}

void Game::wheel(int x, int y, int notches) {
    if (world_.ended || model::clockHeld(world_)) return;
    ui::Control& view = world_.widget(ControlId::rulesText);
    if (world_.panel(Panel::rules).visible) {
        (void)x;
        (void)y;
        // The pointer's position plays no part: the wheel scrolls the rules text from anywhere
        // while its panel shows.
        ui::textviewWheel(view, notches, fonts_);
    }
    settle();
}

// Focus is worked out afresh on each call instead of being stored. The entry has it when it is
// visible and enabled on the front panel; a keyFocus_ on another control of that panel takes it
// away, while one left on a different panel is ignored.
const ui::Control* Game::focusedEntry() const {
    const model::ControlState& entry = world_.control(ControlId::coverageEntry);
    if (!entry.visible || !entry.enabled || !world_.panel(Panel::coverage).visible ||
        panelInFront(world_) != Panel::coverage)
        return nullptr;
    // Tab may have moved the focus to another control of the panel.
    const bool tabbedAway = keyFocus_ && *keyFocus_ != ControlId::coverageEntry &&
                            world_.widget(*keyFocus_).panel == static_cast<int>(Panel::coverage);
    return tabbedAway ? nullptr : &world_.widget(ControlId::coverageEntry);
}

ui::Control* Game::focusedEntry() {
    // The const version decides; the cast only restores the write access that a non-const Game
    // already has.
    return const_cast<ui::Control*>(std::as_const(*this).focusedEntry());
}

void Game::settle() {
    showPlay(world_);
    // The entry gains the focus when its panel shows (or it shows on its panel): its text is
    // selected then, so typing replaces it.
    ui::Control* entry = focusedEntry();
    // Selects only on the change from unfocused to focused. settle also runs on every step, so
    // without entryHadFocus_ the text would be selected again while the player types. For the text
    // 250 the selection runs from 0 to 3.
    if (entry && !entryHadFocus_) {
        entry->anchor = 0;
        entry->caret = static_cast<int>(entry->text.size());
    }
    entryHadFocus_ = entry != nullptr;
    if (world_.panel(Panel::rules).visible)
        ui::textviewClamp(world_.widget(ControlId::rulesText), fonts_);
    settleAroundRules();
    // What the ways back set around the rules shows too.
    showPlay(world_);
}

// Typing changes the widget's text; this copies it to the control's state. key calls it before
// clicking OK, so the state already holds the new text when the rules run.
void Game::entryEdited() {
    world_.control(ControlId::coverageEntry).text = world_.widget(ControlId::coverageEntry).text;
}

void Game::repeatHeldScroll() {
    ui::Control& view = world_.widget(ControlId::rulesText);
    // Losing the drag, the panel or the front place to a message box zeroes the count, so a hold
    // that goes on afterwards waits the full delay again.
    if (!repeats(view.drag) || !world_.panel(Panel::rules).visible || !world_.messages.empty()) {
        heldSteps_ = 0;
        return;
    }
    ++heldSteps_;
    // With 13 and 3 this scrolls at counts 13, 16, 19 and so on; the scroll on the press itself
    // isn't made here.
    if (heldSteps_ >= kRepeatDelaySteps &&
        (heldSteps_ - kRepeatDelaySteps) % kRepeatEverySteps == 0)
        ui::textviewRepeat(view, fonts_);
}

void Game::key(ui::Key k, bool shift) {
    if (world_.ended) return;
    if (keyAroundRules(k, shift)) return settle();
    const std::optional<KeyArrow> arrow = keyArrow(k);
    // Read before the slot is set, to tell a first press from the keyboard's own repeat. The slot
    // is set even when a box or panel takes the key, so an arrow key held since then doesn't start
    // steering once the box is gone; it must be let go and pressed again.
    const bool repeat = arrow && arrowKeyDown_[arrow->slot];
    if (arrow) arrowKeyDown_[arrow->slot] = true;
    if (!world_.messages.empty()) {
        if (k == ui::Key::enter || k == ui::Key::space || k == ui::Key::escape) pressMessageOk();
    } else if (world_.panel(Panel::rules).visible) {
        ui::Control& view = world_.widget(ControlId::rulesText);
        if (k == ui::Key::copy)
            copied_ = ui::textviewSelection(view);
        else
            ui::textviewKey(view, k, shift, fonts_);
    } else if (ui::Control* entry = focusedEntry()) {
        const bool enter = ui::entryKey(*entry, k, shift);
        entryEdited();
        if (enter) onClick(world_, {Target::control, static_cast<int>(ControlId::coverageOk)});
    } else if (k == ui::Key::enter && world_.panel(Panel::coverage).visible) {
        // With the entry hidden, Enter still presses the panel's OK.
        onClick(world_, {Target::control, static_cast<int>(ControlId::coverageOk)});
    } else if (arrow && !repeat) {
        pressArrowKey(k);
    }
    settle();
}

// A visible panel blocks the arrow key if it covers the arrow's centre, as it would block a mouse
// press there. An arrow at x 10, y 20, 30 wide and 40 high is tested at (25, 40).
bool Game::arrowOpen(ControlId id) const {
    const model::ControlState& c = world_.control(id);
    if (!c.visible || !c.enabled) return false;
    const render::Rect r = controlRect(id);
    for (int p = 0; p < model::kPanels; ++p)
        if (world_.panelStates[p].visible &&
            render::contains(world_.panels[p].outer(), r.x + r.w / 2, r.y + r.h / 2))
            return false;
    return true;
}

void Game::pressArrowKey(ui::Key k) {
    // Dereferenced unchecked: callers must pass a key that keyArrow knows, as key does.
    const KeyArrow arrow = *keyArrow(k);
    if (steerer_ != Steerer::none || mouseOnArrow_ || !arrowOpen(arrow.arrow)) return;
    applyHeldRelease();
    steerer_ = Steerer::key;
    steeringKey_ = k;
    onMouseDown(world_, {Target::control, static_cast<int>(arrow.arrow)}, arrow.button);
}

void Game::keyUp(ui::Key k) {
    if (world_.ended) return;
    keyUpAroundRules(k);
    const std::optional<KeyArrow> arrow = keyArrow(k);
    if (!arrow) return;
    arrowKeyDown_[arrow->slot] = false;
    // Only the key that started the steering ends it. With left held, pressing and releasing right
    // changes nothing; if left goes first, the car is released and right, still down, doesn't take
    // over.
    if (steerer_ == Steerer::key && steeringKey_ == k) {
        steerer_ = Steerer::none;
        releaseArrow({Target::control, static_cast<int>(arrow->arrow)}, arrow->button);
    }
    settle();
}

void Game::releaseArrow(Hit arrow, int button) {
    // The car stops, or a collision is charged, in the game as it goes on, not behind a box or
    // the pause.
    if (model::clockHeld(world_)) {
        // One release is enough to remember, since a new press on an arrow delivers a waiting one
        // first if the clock runs.
        heldRelease_ = std::pair{arrow, button};
        return;
    }
    onMouseUp(world_, arrow, button);
}

void Game::applyHeldRelease() {
    if (!heldRelease_ || model::clockHeld(world_) || world_.ended) return;
    const auto [arrow, button] = *heldRelease_;
    // Emptied before the rules are called, so the same release can't be delivered twice; the
    // values were copied out above.
    heldRelease_.reset();
    onMouseUp(world_, arrow, button);
}

void Game::typeText(const std::string& text) {
    if (world_.ended || model::clockHeld(world_)) return;
    if (ui::Control* entry = focusedEntry()) {
        ui::entryTypeAmount(*entry, text);
        entryEdited();
    }
    settle();
}

// Takes away one box per press, oldest first. A requested quit takes effect only when the last box
// has gone, so the player gets to see them all. Returns false if no box was waiting.
bool Game::pressMessageOk() {
    if (world_.messages.empty()) return false;
    world_.messages.pop_front();
    messageOkPressed_ = false;
    if (world_.messages.empty() && world_.quitRequested) world_.ended = true;
    settle();
    return true;
}

void Game::closeWindow() {
    if (world_.ended) return;
    // Must be set before the quit: the day's ending is chosen when the day closes, and with this
    // flag a day that is left is entered as windowClosed rather than quit.
    world_.dayWatch.closing = true;
    panels::quitAtOnce(world_);
    settle();
}

void Game::step() {
    // A release held over behind a box comes between steps: before a new one, or right after
    // the step that a box cut short has gone on to its end.
    if (!world_.timers.midStep()) applyHeldRelease();
    app::step(world_);
    if (!world_.timers.midStep()) applyHeldRelease();
    // The scroll repeat counts these steps itself rather than using a timer, so it needs its own
    // check to stand still with the clock.
    if (!model::clockHeld(world_)) repeatHeldScroll();
    soundCue_.step();
    settle();
}

std::optional<std::string> Game::takeCopied() {
    auto out = std::move(copied_);
    // Moving from an optional leaves it holding a value, so without the reset the next call would
    // report a copy that never happened.
    copied_.reset();
    return out;
}

void Game::render(render::Bitmap& frame) const {
    render(frame, 1, world_.sprites);
}

void Game::render(render::Bitmap& frame, int k, const render::Sprites& art) const {
    // The Screen lives for this one call and reads the game as const, so drawing leaves the game's
    // state as it was.
    Screen screen;
    screen.draw(*this, k, art);
    frame = screen.frame();
}

} // namespace app
