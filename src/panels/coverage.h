#pragma once
// Buying insurance coverage, and the new-location panel.

#include <string_view>

#include "app/world.h"

namespace panels {

// The coverage panel's instructions: the full text, and the one for a new business or location,
// which may buy more than the usual limit and so leaves out its last sentence.
inline constexpr std::string_view kEnterCoverageText =
    "Enter the amount of Insurance Coverage you would like to purchase.  $3 covers one (1) "
    "collision.  Enter 0 if you do not wish to purchase any insurance.   If you fail to purchase "
    "insurance or run out of insurance, each collision will cost you $50.  Coverage cannot exceed "
    "$100 at any given time.";
inline constexpr std::string_view kEnterNewCoverageText =
    "Enter the amount of Insurance Coverage you would like to purchase.  $3 covers one (1) "
    "collision.  Enter 0 if you do not wish to purchase any insurance.   If you fail to purchase "
    "insurance or run out of insurance, each collision will cost you $50.";

// The four panels of the cycle (coverage, day menu, new location, bankruptcy): all hidden, or
// `shown` alone showing.
void hideCyclePanels(app::World& w);
void showCyclePanel(app::World& w, app::Panel shown);

void cmdlocationok_Click(app::World& w);
void cmdcoverageok_Click(app::World& w);

} // namespace panels
