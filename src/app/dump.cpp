#include "app/dump.h"

#include <string>
#include <type_traits>

#include "app/state_fields.h"
#include "model/names.h"

namespace app {

using model::ControlId;

Json dump(const model::World& w) {
    Json j = Json::object();
    const long long steps = static_cast<long long>(w.timers.now());
    j.add("step", steps);
    j.add("ms", static_cast<double>(steps) * timers::kStepMs);
    Json& state = j.add("state", Json::object());
    forEachField(w.state, [&](const char* name, const auto& v) {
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
    Json& cars = j.add("piccar", Json::array());
    for (int i = 0; i < model::kCars; ++i) {
        const render::Box& b = w.car(i);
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
    Json& custs = j.add("piccust", Json::array());
    for (int i = 0; i < model::kCustomers; ++i) {
        const render::Box& b = w.customer(i);
        Json o = Json::object();
        o.add("left", b.left);
        o.add("top", b.top);
        o.add("tag", std::string(model::nameOf(w.ownCar(i))));
        o.add("visible", b.visible);
        o.add("enabled", b.enabled);
        custs.push(o);
    }
    Json& bus = j.add("picbus", Json::object());
    bus.add("left", w.field.bus.left);
    bus.add("top", w.field.bus.top);
    bus.add("visible", w.field.bus.visible);
    j.add("picpolice", Json::object()).add("visible", w.field.policeman.visible);
    Json& vis = j.add("visible", Json::object());
    for (model::Panel p :
         {model::Panel::notice, model::Panel::bankruptcy, model::Panel::newLocation,
          model::Panel::coverage, model::Panel::dayMenu, model::Panel::rules})
        vis.add(model::kPanelRows[static_cast<int>(p)].name, w.panel(p).visible);
    vis.add("txtcoverage", w.control(ControlId::coverageEntry).visible);
    Json& text = j.add("text", Json::object());
    for (const ui::Control& c : w.controls)
        if (c.kind == ui::Kind::label || c.name == "txtcoverage") text.add(c.name, c.text);
    Json& tm = j.add("timers", Json::object());
    for (int k = 0; k < timers::kTimers; ++k) {
        const auto id = static_cast<timers::TimerId>(k);
        Json o = Json::object();
        o.add("enabled", w.timers.enabled(id));
        o.add("interval", w.timers.interval(id));
        tm.add(timers::kTimerNames[k], o);
    }
    Json& arrows = j.add("imgdirect", Json::array());
    for (ControlId id : {ControlId::sidewaysArrow, ControlId::upArrow}) {
        Json o = Json::object();
        o.add("enabled", w.control(id).enabled);
        arrows.push(o);
    }
    Json& sounds = j.add("sounds", Json::array());
    for (services::Sound s : w.soundLog)
        sounds.push(services::kSoundFiles[static_cast<int>(s)]);
    j.add("beeps", w.beepCount);
    Json& msgs = j.add("messages", Json::array());
    for (const std::string& m : w.messageLog)
        msgs.push(m);
    j.add("pending", static_cast<int>(w.messages.size()));
    j.add("ended", w.ended);
    // Around the rules: the pause, the history view and the days it read, the sound level.
    j.add("paused", w.paused);
    Json& history = j.add("history", Json::object());
    history.add("shown", w.historyShown);
    history.add("days", static_cast<int>(w.historyDays.size()));
    Json& sound = j.add("sound", Json::object());
    sound.add("volume", w.sound.volume);
    sound.add("muted", w.sound.muted);
    return j;
}

} // namespace app
