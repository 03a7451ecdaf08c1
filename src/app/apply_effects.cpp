#include "app/apply_effects.h"

#include <cstdio>
#include <type_traits>
#include <utility>

#include "app/day_watch.h"
#include "journal/journal.h"
#include "ledger/history.h"
#include "panels/daymenu.h"
#include "render/compose.h"
#include "storage/storage.h"

namespace app {

namespace {

render::Layer layerOf(model::Ground g) {
    return g == model::Ground::backdrop ? render::Layer::backdrop : render::Layer::scene;
}

render::View viewOf(model::View v) {
    switch (v) {
    case model::View::left:
        return render::View::left;
    case model::View::right:
        return render::View::right;
    case model::View::up:
        return render::View::up;
    case model::View::down:
        break;
    }
    return render::View::down;
}

// The history file as the rules asked it to be written, through the storage: a damaged file is
// set aside first, and where it cannot be, the business moves beside it and the file stays.
model::HistorySaved save(services::Services& files, const model::SaveHistory& e) {
    if (!e.replacesDamaged || files.keepDamagedHistory()) return {files.writeHistory(e.values), {}};
    std::string beside = files.moveHistoryBeside();
    if (beside.empty()) return {};
    return {files.writeHistory(e.values), std::move(beside)};
}

// The history's lines go to the rule that asked for them.
void answer(model::World& w, model::HistoryReader reader, const model::HistoryLines& read) {
    switch (reader) {
    case model::HistoryReader::newDay:
        panels::openNewDay(w, read);
        return;
    case model::HistoryReader::newBusiness:
        ledger::takeLocationsForNewBusiness(w, read);
        return;
    }
}

void carryOut(model::World& w, const model::Effect& effect) {
    render::Field& f = w.field;
    const render::Sprites& sp = w.sprites;
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, model::ComposeCar>) {
                render::composeCar(f, sp, e.car, layerOf(e.layer), e.x, e.y, viewOf(e.view));
            } else if constexpr (std::is_same_v<E, model::ComposeDeparture>) {
                render::composeDeparture(f, sp, e.car, e.x, e.y, e.scaleX, e.scaleY, e.shift);
            } else if constexpr (std::is_same_v<E, model::CommitCar>) {
                render::commitBox(f.cars[e.car]);
            } else if constexpr (std::is_same_v<E, model::ResizeCar>) {
                render::resizeBox(f.cars[e.car], e.width, e.height);
            } else if constexpr (std::is_same_v<E, model::DrawCustomers>) {
                render::drawCustomers(f, sp, e.poseSheet);
            } else if constexpr (std::is_same_v<E, model::ClearCustomer>) {
                render::clearCustomer(f, e.customer);
            } else if constexpr (std::is_same_v<E, model::PostFace>) {
                render::postFace(f, e.customer, e.car);
            } else if constexpr (std::is_same_v<E, model::SeatCustomer>) {
                render::seatCustomer(f, e.customer, e.car);
            } else if constexpr (std::is_same_v<E, model::DrawCarHint>) {
                render::drawCarHint(f, sp, e.customer, e.car);
            } else if constexpr (std::is_same_v<E, model::ComposePoliceman>) {
                render::composePoliceman(f, sp);
            } else if constexpr (std::is_same_v<E, model::ComposeBus>) {
                render::composeBus(f, sp,
                                   e.frame == model::BusFrame::a ? render::BusFrame::a
                                                                 : render::BusFrame::b);
            } else if constexpr (std::is_same_v<E, model::DrawStreetTraffic>) {
                const render::Rect dest{e.x, e.y, render::scaled(e.scaleX, render::kUpWidth),
                                        render::scaled(e.scaleY, render::kCarHeight)};
                render::drawStreetTraffic(f, sp, viewOf(e.view), e.car, dest);
            } else if constexpr (std::is_same_v<E, model::ResetScene>) {
                render::resetScene(f, sp);
            } else if constexpr (std::is_same_v<E, model::PlaySound>) {
                w.soundLog.push_back(e.sound);
                w.services.play(e.sound);
            } else if constexpr (std::is_same_v<E, model::Beep>) {
                ++w.beepCount;
                w.services.beep();
            } else if constexpr (std::is_same_v<E, model::ShowMessage>) {
                // The rule queued it already; the scene keeps the record of what was shown.
                w.messageLog.push_back(e.text);
            } else if constexpr (std::is_same_v<E, model::DayClosed>) {
                w.closedDays.push_back({e.how, e.state});
            } else if constexpr (std::is_same_v<E, model::SaveHistory>) {
                ledger::historySaved(w, save(w.services, e));
            } else if constexpr (std::is_same_v<E, model::ReadHistory>) {
                model::HistoryLines read;
                read.count = w.services.readHistory(read.lines);
                answer(w, e.reader, read);
            } else {
                static_assert(!sizeof(E), "every effect is carried out");
            }
        },
        effect);
}

} // namespace

// A journal that cannot take the line is told once on standard error, and the game goes on.
void addToJournal(model::World& w, journal::DayEntry day) {
    day.when = w.services.localTime();
    storage::Storage& files = w.services.storage();
    if (!journal::append(files, day) && !w.dayWatch.failed) {
        std::fprintf(stderr, "tovrin: the day could not be added to %s\n",
                     files.where(journal::kJournalName).c_str());
        w.dayWatch.failed = true;
    }
}

namespace {

// The figure's box stands where the figure stood: the compose operations cut the backdrop
// under a box at its place, and a frame takes a car's drawable area.
void place(render::Box& b, const model::Look& f) {
    b.left = f.left;
    b.top = f.top;
    b.framed = f.framed;
}

void placeAll(render::Field& field, const model::Stage& stage) {
    for (int i = 0; i < model::kCars; ++i)
        place(field.cars[i], stage.cars[i]);
    for (int i = 0; i < model::kCustomers; ++i)
        place(field.customers[i], stage.customers[i]);
    place(field.bus, stage.bus);
    place(field.policeman, stage.policeman);
}

void show(render::Box& b, const model::Look& f) {
    place(b, f);
    b.visible = f.visible;
    b.enabled = f.enabled;
    if (b.width != f.width || b.height != f.height) render::resizeBox(b, f.width, f.height);
}

} // namespace

void applyEffects(model::World& w) {
    // The answer to a file the rules asked for may give new effects: they come after the rest
    // of the list, in the order given.
    while (!w.effects.list.empty()) {
        const model::Effects batch = std::exchange(w.effects, {});
        for (size_t k = 0; k < batch.list.size(); ++k) {
            placeAll(w.field, batch.stages[k]);
            carryOut(w, batch.list[k]);
        }
    }
    // After the handler's history writes, as a day's line follows its business on disk.
    keepClosedDays(w);
    // A quit the rules asked for ends the game once no message waits for its OK.
    if (w.quitRequested && w.messages.empty()) w.ended = true;
}

void keepClosedDays(model::World& w) {
    if (w.dayWatch.held) return;
    for (const model::ClosedDay& day : w.closedDays)
        if (auto entry = app::dayClosed(w.dayWatch, day.how, day.state))
            addToJournal(w, std::move(*entry));
    w.closedDays.clear();
}

void showPlay(model::World& w) {
    applyEffects(w);
    const model::Stage& stage = w.stage;
    for (int i = 0; i < model::kCars; ++i)
        show(w.field.cars[i], stage.cars[i]);
    for (int i = 0; i < model::kCustomers; ++i)
        show(w.field.customers[i], stage.customers[i]);
    show(w.field.bus, stage.bus);
    show(w.field.policeman, stage.policeman);
    for (int p = 0; p < model::kPanels; ++p)
        w.panels[p].visible = w.panelStates[p].visible;
    for (int k = 0; k < model::kControls; ++k) {
        ui::Control& c = w.controls[k];
        const model::ControlState& state = w.controlStates[k];
        if (c.text != state.text) c.text = state.text;
        c.visible = state.visible;
        c.enabled = state.enabled;
    }
}

} // namespace app
