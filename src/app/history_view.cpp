#include "app/history_view.h"

#include "storage/storage.h"

namespace app {

void openHistory(model::World& w) {
    journal::Reading r = journal::read(w.services.storage());
    w.historyDays = std::move(r.days);
    w.historyShown = true;
    // The view opens on the business now played, the last in the journal.
    const size_t businesses = journal::businessesOf(w.historyDays).size();
    w.historyPage = {businesses == 0 ? 0 : businesses - 1, w.historyPage.reading + 1};
    // The days read before the error still show; the player learns the rest is missing.
    if (r.incomplete)
        model::showMessage(w, {"Days.tsv Could Not Be Read To Its End.",
                               "Only The Days Read Before That Are Shown."});
}

void stepHistory(model::World& w, int step) {
    const size_t businesses = journal::businessesOf(w.historyDays).size();
    const size_t at = w.historyPage.business;
    if (step < 0 && at > 0) --w.historyPage.business;
    if (step > 0 && at + 1 < businesses) ++w.historyPage.business;
}

void closeHistory(model::World& w) {
    w.historyShown = false;
    w.historyDays.clear();
}

} // namespace app
