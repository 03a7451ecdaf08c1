#pragma once
// The way back from the day menu's choices, around the rules. The day menu opened in play (by
// QUIT or Escape) closes again and the day goes on behind it as before. The coverage panel
// opened by Start A New Business, or by Start A New Day when no day was under way, goes back to
// the day menu as it stood before the click, with every value the click set put back. Only a
// click that charged nothing and changed nothing on disk can be taken back; with no way back
// used, every rule runs as it always does.

#include <memory>
#include <optional>
#include <string>

#include "app/dispatch.h"
#include "app/world.h"

namespace app {

class WayBack {
  public:
    // Around each click the player makes: before it, what the click may change is kept; after
    // it, a way back is offered when the click left one. `steering`: an arrow (by the mouse
    // or a key) is held.
    void beforeClick(const model::World& w, Hit hit, bool steering);
    void afterClick(model::World& w);
    // Goes back from the panel in front, as Escape or its back control does: false when that
    // panel offers no way back. An arrow held at the click and let go of since is let go of in
    // the day taken back, as the rules would have had it.
    bool goBack(model::World& w, model::Panel front, bool steering);
    // After every input and step: a way back lasts while its panel stands as the click left
    // it, and its back control shows just as long.
    void settle(model::World& w);
    // While a new business can still be taken back, the day it dropped is not over for the
    // journal of days.
    bool holdsClosedDays() const { return coverage_ != nullptr; }
    // Also while a click of the day menu is being judged: the days it closes wait until the
    // way back knows whether it offers one.
    bool mayHoldClosedDays() const { return coverage_ != nullptr || pending_ != nullptr; }

  private:
    struct Kept;
    struct MenuOpened {
        std::string title; // the day menu's title before QUIT set it
        std::string shown; // and the title QUIT set
    };

    // What a click kept is never changed afterwards, so a copy of the game may share it.
    std::optional<MenuOpened> menu_;       // the day menu opened in play
    std::shared_ptr<const Kept> coverage_; // the coverage panel opened by a click undone
    std::shared_ptr<const Kept> pending_;  // between beforeClick and afterClick
    std::optional<MenuOpened> pendingMenu_;
};

// Whether a click on `hit` goes back rather than to the rules: the back controls.
bool isBackControl(Hit hit);

} // namespace app
