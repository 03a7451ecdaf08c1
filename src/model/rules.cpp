/*
 * Carries out the small steps the rules are built from. State is written through the references in
 * Rules, so passing Rules by value still changes the caller's Play. What must be drawn, heard or
 * noted outside goes through emit, which queues it for later.
 */
#include "model/rules.h"

#include <algorithm>
#include <cmath>

namespace model {

void showMessage(Rules w, std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty() || &line != lines.begin()) text += "\r\n";
        text += line;
    }
    // Once the game has ended nobody is there to press OK: the message is shown to the record
    // only.
    if (!w.play.ended) w.messages.push_back(text);
    emit(w, ShowMessage{std::move(text)});
}

void emit(Rules w, Effect e) {
    // The two lists grow together, so a stage belongs to the effect at the same index; a move or
    // resize this effect should show must be made before the call.
    w.effects.list.push_back(std::move(e));
    w.effects.stages.push_back(w.stage);
}

void requestQuit(Rules w) {
    w.play.quitRequested = true;
}

void setText(Rules w, ControlId id, std::string text) {
    w.control(id).text = std::move(text);
}

void showPanel(Rules w, Panel p, bool visible) {
    w.panel(p).visible = visible;
}

void setTimer(Rules w, TimerId t, bool on) {
    w.play.timers.setEnabled(t, on);
}

void setInterval(Rules w, TimerId t, int ms) {
    w.play.timers.setInterval(t, ms);
}

bool timerOn(const Play& w, TimerId t) {
    return w.timers.enabled(t);
}

void play(Rules w, services::Sound s) {
    emit(w, PlaySound{s});
}

void beep(Rules w) {
    emit(w, Beep{});
}

void resizeCar(Rules w, int car, int width, int height) {
    w.car(car).width = width;
    w.car(car).height = height;
    emit(w, ResizeCar{car, width, height});
}

void frameCar(Rules w, int car) {
    w.car(car).framed = true;
}

void unframeCars(Rules w) {
    for (Look& f : w.stage.cars)
        f.framed = false;
}

void noteDayClosed(Rules w, DayClosing how) {
    emit(w, DayClosed{how, w.state});
}

double drawRandom(Rules w) {
    return w.outside.random();
}

int drawCarIndex(Rules w) {
    // A draw of 0.99 gives 11.88, so car 11; the clamp keeps even a draw of 1 inside the array.
    return std::clamp(static_cast<int>(std::floor(kCars * drawRandom(w))), 0, kCars - 1);
}

void hideCyclePanels(Rules w) {
    for (Panel p : {Panel::coverage, Panel::dayMenu, Panel::newLocation, Panel::bankruptcy})
        showPanel(w, p, false);
}

void showOnlyPanel(Rules w, Panel shown) {
    // Hiding comes first, or it would hide the panel just shown.
    hideCyclePanels(w);
    showPanel(w, shown, true);
}

} // namespace model
