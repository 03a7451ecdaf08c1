#include "app/dump.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "app/state_fields.h"
#include "model/layout.h"
#include "model/names.h"

namespace app {

using model::ControlId;

namespace {

Json stateOf(const model::GameState& s) {
    Json state = Json::object();
    forEachField(s, [&](const char* name, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
            state.add(name, v);
        else if constexpr (std::is_same_v<T, bool>)
            state.add(name, v);
        else if constexpr (std::is_same_v<T, double>)
            state.add(name, v);
        else if constexpr (std::is_integral_v<T>)
            state.add(name, static_cast<long long>(v));
        else if constexpr (std::is_enum_v<T>)
            state.add(name, std::string(model::nameOf(v)));
        else {
            Json a = Json::array();
            for (auto x : v)
                a.push(static_cast<int>(x));
            state.add(name, a);
        }
    });
    return state;
}

Json carsOf(const model::World& w) {
    Json cars = Json::array();
    for (int i = 0; i < model::kCars; ++i) {
        const model::Look& b = w.car(i);
        Json o = Json::object();
        o.add("left", b.left);
        o.add("top", b.top);
        o.add("width", b.width);
        o.add("height", b.height);
        o.add("tag", std::string(model::nameOf(w.heading(i))));
        o.add("visible", b.visible);
        o.add("enabled", b.enabled);
        o.add("framed", b.framed);
        cars.push(o);
    }
    return cars;
}

Json customersOf(const model::World& w) {
    Json custs = Json::array();
    for (int i = 0; i < model::kCustomers; ++i) {
        const model::Look& b = w.customer(i);
        Json o = Json::object();
        o.add("left", b.left);
        o.add("top", b.top);
        o.add("tag", std::string(model::nameOf(w.ownCar(i))));
        o.add("visible", b.visible);
        o.add("enabled", b.enabled);
        custs.push(o);
    }
    return custs;
}

// The panels of the day's cycle, the rules screen and the coverage entry: shown or not.
Json visibilityOf(const model::World& w) {
    Json vis = Json::object();
    for (model::Panel p :
         {model::Panel::notice, model::Panel::bankruptcy, model::Panel::newLocation,
          model::Panel::coverage, model::Panel::dayMenu, model::Panel::rules})
        vis.add(model::kPanelRows[static_cast<int>(p)].name, w.panel(p).visible);
    vis.add("txtcoverage", w.control(ControlId::coverageEntry).visible);
    return vis;
}

// The caption of every label and the coverage entry's text.
Json textsOf(const model::World& w) {
    Json text = Json::object();
    for (int k = 0; k < model::kControls; ++k) {
        const auto id = static_cast<ControlId>(k);
        const model::ControlRow& row =
            *std::find_if(model::kControlRows.begin(), model::kControlRows.end(),
                          [&](const model::ControlRow& r) { return r.id == id; });
        if (row.kind == ui::Kind::label || id == ControlId::coverageEntry)
            text.add(row.name, w.control(id).text);
    }
    return text;
}

Json timersOf(const model::World& w) {
    Json tm = Json::object();
    for (int k = 0; k < timers::kTimers; ++k) {
        const auto id = static_cast<timers::TimerId>(k);
        Json o = Json::object();
        o.add("enabled", w.timers.enabled(id));
        o.add("interval", w.timers.interval(id));
        tm.add(timers::kTimerNames[k], o);
    }
    return tm;
}

Json arrowsOf(const model::World& w) {
    Json arrows = Json::array();
    for (ControlId id : {ControlId::sidewaysArrow, ControlId::upArrow}) {
        Json o = Json::object();
        o.add("enabled", w.control(id).enabled);
        arrows.push(o);
    }
    return arrows;
}

// What reached the player beyond the field: sounds, beeps and message boxes.
void addOutside(Json& j, const model::World& w) {
    Json& sounds = j.add("sounds", Json::array());
    for (services::Sound s : w.soundLog)
        sounds.push(services::kSoundFiles[static_cast<int>(s)]);
    j.add("beeps", w.beepCount);
    Json& msgs = j.add("messages", Json::array());
    for (const std::string& m : w.messageLog)
        msgs.push(m);
    j.add("pending", static_cast<int>(w.messages.size()));
    j.add("ended", w.ended);
}

// Around the rules: the pause, the history view and the days it read, the sound level.
void addAroundRules(Json& j, const model::World& w) {
    j.add("paused", w.paused);
    Json& history = j.add("history", Json::object());
    history.add("shown", w.historyShown);
    history.add("days", static_cast<int>(w.historyDays.size()));
    Json& sound = j.add("sound", Json::object());
    sound.add("volume", w.sound.volume);
    sound.add("muted", w.sound.muted);
}

} // namespace

Json dump(const model::World& w) {
    Json j = Json::object();
    const long long steps = static_cast<long long>(w.timers.now());
    j.add("step", steps);
    j.add("ms", static_cast<double>(steps) * timers::kStepMs);
    j.add("state", stateOf(w.state));
    j.add("piccar", carsOf(w));
    j.add("piccust", customersOf(w));
    const model::Look& bus = w.stage.bus;
    Json& busJson = j.add("picbus", Json::object());
    busJson.add("left", bus.left);
    busJson.add("top", bus.top);
    busJson.add("visible", bus.visible);
    j.add("picpolice", Json::object()).add("visible", w.stage.policeman.visible);
    j.add("visible", visibilityOf(w));
    j.add("text", textsOf(w));
    j.add("timers", timersOf(w));
    j.add("imgdirect", arrowsOf(w));
    addOutside(j, w);
    addAroundRules(j, w);
    return j;
}

} // namespace app
