#include "journal/history_view.h"

#include "storage/storage.h"

namespace journal {

void openHistory(model::World& w) {
    Reading r = read(w.services.storage());
    w.historyDays = std::move(r.days);
    w.historyShown = true;
    // The days read before the error still show; the player learns the rest is missing.
    if (r.incomplete)
        model::showMessage(w, {"Days.tsv Could Not Be Read To Its End.",
                               "Only The Days Read Before That Are Shown."});
}

void closeHistory(model::World& w) {
    w.historyShown = false;
    w.historyDays.clear();
}

} // namespace journal
