#include "journal/history_view.h"

namespace journal {

void openHistory(model::World& w) {
    w.historyDays = read(journalPath(w.services.historyPath()));
    w.historyShown = true;
}

void closeHistory(model::World& w) {
    w.historyShown = false;
    w.historyDays.clear();
}

} // namespace journal
