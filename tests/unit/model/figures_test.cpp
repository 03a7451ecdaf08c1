#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/day_watch.h"
#include "journal/journal.h"
#include "model/figures.h"

namespace {

// The journal's columns carry the panel's titles, in its order.
TEST(Figures, JournalColumnsAreThePanelsTitles) {
    std::string expected = "when\tlocation\tday\t";
    for (const model::FigureRow& row : model::kFigures) {
        for (char c : row.title)
            expected += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        expected += '\t';
    }
    expected += "ended";
    EXPECT_EQ(journal::kHeader, expected);
}

// A day's eight figures reach the journal each in its own place, however the table maps them.
TEST(Figures, EachFigureOfTheDayReachesItsJournalColumn) {
    model::GameState s;
    s.beginningBalance = 1;
    s.coverage = 2;
    s.parkingIncome = 3;
    s.collisionCost = 4;
    s.ticketCost = 5;
    s.busFareCost = 6;
    s.complaintCost = 7;
    s.endingBalance = 8;
    app::DayWatch watch{true};
    const auto entry = app::dayClosed(watch, model::DayClosing::left, s);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->figures, (journal::DayFigures{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(journal::formatLine(*entry), "\t0\t0\t1\t2\t3\t4\t5\t6\t7\t8\tquit");
}

} // namespace
