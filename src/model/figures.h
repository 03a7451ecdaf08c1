#pragma once
// The eight figures of the statistics panel, in its order: one table that the panel, the
// ledger, the journal of days and the history view all read, so none can disagree about a
// figure's title, the state field it shows, its label or how it is written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/ids.h"
#include "model/state.h"

namespace model {

enum class Figure {
    beginningBalance,
    coverage,
    parkingIncome,
    collisions,
    tickets,
    busFares,
    complaints,
    endingBalance,
};

struct FigureRow {
    Figure figure;
    std::string_view title; // the row's title on the panel
    int blanksAfter;        // in the panel's one caption: they push the next title onto its row
    Money GameState::*field;
    ControlId label;
    bool balance; // written with "$" before it ("$-35"); the others are plain numbers
};

inline constexpr std::array<FigureRow, 8> kFigures{{
    {Figure::beginningBalance, "Beginning Balance", 5, &GameState::beginningBalance,
     ControlId::beginningBalance, true},
    {Figure::coverage, "Insurance Coverage", 1, &GameState::coverage, ControlId::coverageLeft,
     false},
    {Figure::parkingIncome, "Parking Income", 10, &GameState::parkingIncome,
     ControlId::parkingIncome, false},
    {Figure::collisions, "Collisions - Uninsured", 1, &GameState::collisionCost,
     ControlId::uninsuredCollisions, false},
    {Figure::tickets, "Tickets - No Registration", 3, &GameState::ticketCost, ControlId::tickets,
     false},
    {Figure::busFares, "Customer Bus Fares", 11, &GameState::busFareCost, ControlId::busFares,
     false},
    {Figure::complaints, "Customer Complaints", 8, &GameState::complaintCost, ControlId::complaints,
     false},
    {Figure::endingBalance, "Ending Balance", 0, &GameState::endingBalance,
     ControlId::endingBalance, true},
}};

constexpr const FigureRow& figureRow(Figure f) {
    return kFigures[static_cast<std::size_t>(f)];
}

constexpr bool figuresInOrder() {
    for (std::size_t i = 0; i < kFigures.size(); ++i)
        if (static_cast<std::size_t>(kFigures[i].figure) != i) return false;
    return true;
}
static_assert(figuresInOrder(), "kFigures lists the figures in the order of Figure");

// A figure as the panel writes it: plain digits with a leading minus, and "$" before a balance
// and before its minus sign ("$-35").
inline std::string figureText(Figure f, int64_t value) {
    return (figureRow(f).balance ? "$" : "") + std::to_string(value);
}

} // namespace model
