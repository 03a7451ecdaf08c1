/*
 * Builds a JSON picture of the world without changing it. The dump starts with what can be read
 * from the Play alone, then adds the logs and message boxes, then the pause, history and sound
 * around them. Small helpers each return a finished object or array for one key. Many keys come
 * from the model's and the fields' tables, so renaming a row there changes the output.
 */
#include "app/dump.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/layout.h"
#include "app/state_fields.h"
#include "model/names.h"

namespace app {

using model::ControlId;

namespace {

// forEachField hands over each field with its name, and the field's type picks its JSON form at
// compile time. A new field of a type already handled needs no change here.
Json stateOf(const model::GameState& s) {
    Json state = Json::object();
    forEachField(s, [&](const char* name, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The order of the tests matters: bool also counts as an integral type, so it has to be
        // caught before is_integral_v or true would be written as 1.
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
            // Whatever is left must be something a range-for can walk. Its elements are cast to
            // int, so enums or flags in it come out as numbers, unlike a single enum, which is
            // written by name.
            Json a = Json::array();
            for (auto x : v)
                a.push(static_cast<int>(x));
            state.add(name, a);
        }
    });
    return state;
}

// A figure's fields as the table names them; `tag` is what its tag says.
Json lookOf(const model::Look& look, std::span<const LookField> table, std::string_view tag) {
    // A table row points at a number or a flag of the Look; a row with neither pointer set stands
    // for the tag, which the caller supplies as text.
    Json o = Json::object();
    for (const LookField& f : table) {
        if (f.number)
            o.add(f.name, look.*f.number);
        else if (f.flag)
            o.add(f.name, look.*f.flag);
        else
            o.add(f.name, std::string(tag));
    }
    return o;
}

Json carsOf(const model::Play& p) {
    Json cars = Json::array();
    for (int i = 0; i < model::kCars; ++i)
        cars.push(lookOf(p.car(i), fields::kCarFields, model::nameOf(p.heading(i))));
    return cars;
}

Json customersOf(const model::Play& p) {
    Json custs = Json::array();
    for (int i = 0; i < model::kCustomers; ++i)
        custs.push(lookOf(p.customer(i), fields::kCustomerFields, model::nameOf(p.ownCar(i))));
    return custs;
}

// The panels of the day's cycle, the rules screen, the coverage entry and the ways back: shown
// or not.
Json visibilityOf(const model::Play& w) {
    Json vis = Json::object();
    for (model::Panel p : fields::kShownPanels)
        vis.add(model::kPanelRows[static_cast<int>(p)].name, w.panel(p).visible);
    vis.add("txtcoverage", w.control(ControlId::coverageEntry).visible);
    for (ControlId back : {ControlId::backToDay, ControlId::backToMenu}) {
        // The row is searched by id, so the order of kControlRows doesn't matter here, but each id
        // looked up must have a row because the result is dereferenced straight away.
        const model::ControlRow& row =
            *std::find_if(model::kControlRows.begin(), model::kControlRows.end(),
                          [&](const model::ControlRow& r) { return r.id == back; });
        vis.add(row.name, w.control(back).visible);
    }
    return vis;
}

// The caption of every label and the coverage entry's text.
Json textsOf(const model::Play& w) {
    Json text = Json::object();
    for (int k = 0; k < model::kControls; ++k) {
        const auto id = static_cast<ControlId>(k);
        const model::ControlRow& row =
            *std::find_if(model::kControlRows.begin(), model::kControlRows.end(),
                          [&](const model::ControlRow& r) { return r.id == id; });
        // Other kinds of control are left out even if they carry text.
        if (row.kind == ui::Kind::label || id == ControlId::coverageEntry)
            text.add(row.name, w.control(id).text);
    }
    return text;
}

Json timersOf(const model::Play& w) {
    Json tm = Json::object();
    for (int k = 0; k < timers::kTimers; ++k) {
        // The loop number serves both as the TimerId and as the index into kTimerNames, so the two
        // must keep the same order.
        const auto id = static_cast<timers::TimerId>(k);
        Json o = Json::object();
        o.add("enabled", w.timers.enabled(id));
        o.add("interval", w.timers.interval(id));
        tm.add(timers::kTimerNames[k], o);
    }
    return tm;
}

Json arrowsOf(const model::Play& w) {
    Json arrows = Json::array();
    for (ControlId id : fields::kArrows) {
        Json o = Json::object();
        o.add("enabled", w.control(id).enabled);
        arrows.push(o);
    }
    return arrows;
}

// What reached the player beyond the field: sounds, beeps and message boxes.
void addOutside(Json& j, const model::World& w) {
    // The reference returned by add is filled before the next key goes into j; no reference is
    // used across a later add to the same object.
    Json& sounds = j.add("sounds", Json::array());
    for (services::Sound s : w.soundLog)
        sounds.push(services::kSoundFiles[static_cast<int>(s)]);
    j.add("beeps", w.beepCount);
    Json& msgs = j.add("messages", Json::array());
    for (const std::string& m : w.messageLog)
        msgs.push(m);
    // messages lists the log, while pending counts the boxes still waiting for their OK, so the
    // two can differ.
    j.add("pending", static_cast<int>(w.messages.size()));
    j.add("ended", w.ended);
}

// Around the rules: the pause, the history view and the days it read, the sound level.
void addAroundRules(Json& j, const model::World& w) {
    j.add("paused", w.paused);
    Json& history = j.add("history", Json::object());
    history.add("shown", w.historyShown);
    history.add("days", static_cast<int>(w.historyDays.size()));
    // The business the view charts, by its number in the journal, and how many were read.
    const std::vector<journal::Business> businesses = journal::businessesOf(w.historyDays);
    const size_t shown = w.historyPage.business;
    Json& chart = j.add("chart", Json::object());
    // The page's business is an index into the list, not the number shown. With no days read the
    // list is empty, 0 < 0 fails and the number written is 0.
    chart.add("business", shown < businesses.size() ? businesses[shown].number : 0);
    chart.add("businesses", static_cast<int>(businesses.size()));
    Json& sound = j.add("sound", Json::object());
    sound.add("volume", w.sound.volume);
    sound.add("muted", w.sound.muted);
}

// Everything the rules decide, read from the Play alone.
void addPlay(Json& j, const model::Play& w) {
    const long long steps = static_cast<long long>(w.timers.now());
    j.add("step", steps);
    // The product is taken in double, so a long run can't overflow an integer here.
    j.add("ms", static_cast<double>(steps) * timers::kStepMs);
    j.add("state", stateOf(w.state));
    j.add("piccar", carsOf(w));
    j.add("piccust", customersOf(w));
    j.add("picbus", lookOf(w.stage.bus, fields::kBusFields, ""));
    j.add("picpolice", lookOf(w.stage.policeman, fields::kPolicemanFields, ""));
    j.add("visible", visibilityOf(w));
    j.add("text", textsOf(w));
    j.add("timers", timersOf(w));
    j.add("imgdirect", arrowsOf(w));
}

} // namespace

Json dump(const model::World& w) {
    Json j = Json::object();
    // Passing play() rather than the world keeps the pause, logs and history out of reach of
    // addPlay.
    addPlay(j, w.play());
    addOutside(j, w);
    addAroundRules(j, w);
    return j;
}

} // namespace app
