/*
 * Feeds presses, moves and releases to a Router and compares the events it returns with the
 * expected ones. The caller passes the current target list on every call, while the router
 * remembers between calls which control holds the pointer. A press therefore decides who receives
 * the moves and the release that follow, and the targets at release time decide whether there is
 * also a click.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/router.h"

namespace {

using Type = ui::RoutedEvent::Type;
using ui::RoutedEvent;
using ui::Target;

// A over B (overlapping at 5..9), a disabled D lying over an enabled E.
const std::vector<Target> kTargets{
    {1, {0, 0, 10, 10}, true},   // A
    {2, {5, 5, 10, 10}, true},   // B
    {3, {20, 0, 10, 10}, false}, // D
    {4, {20, 0, 20, 10}, true},  // E
};

// x and y share the targets' coordinate space, and an empty expect means that no event may come
// out. Expected events list type, control id, button, then the position relative to the control's
// corner: a press at 12, 12 on B, whose corner is 5, 5, gives 7, 7.
struct Step {
    enum Op { press, release, move } op;
    int x, y, button;
    std::vector<RoutedEvent> expect;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

TEST(UiRouter, PressCapturesReleaseFollowsAndClickNeedsTheSameControl) {
    // Targets are listed topmost first, so A wins over B at 6, 6. Positions may turn negative
    // during a capture: B held with the pointer at 1, 2 reports 1 - 5 = -4 and 2 - 5 = -3.
    const Case cases[] = {
        {"left press and release on one control clicks it",
         {{Step::press, 3, 4, 1, {{Type::mouseDown, 1, 1, 3, 4}}},
          {Step::release, 4, 4, 1, {{Type::mouseUp, 1, 1, 4, 4}, {Type::click, 1, 1, 4, 4}}}}},
        {"release elsewhere still reaches the pressed control, without a click",
         {{Step::press, 3, 4, 1, {{Type::mouseDown, 1, 1, 3, 4}}},
          {Step::release, 50, 50, 1, {{Type::mouseUp, 1, 1, 50, 50}}}}},
        {"release over the part of B that A covers is not on B",
         {{Step::press, 12, 12, 1, {{Type::mouseDown, 2, 1, 7, 7}}},
          {Step::release, 6, 6, 1, {{Type::mouseUp, 2, 1, 1, 1}}}}},
        {"the topmost of two overlapping controls takes the press",
         {{Step::press, 6, 6, 1, {{Type::mouseDown, 1, 1, 6, 6}}}}},
        {"a disabled control swallows the press and nothing below gets it",
         {{Step::press, 25, 5, 1, {}}, {Step::move, 35, 5, 0, {}}, {Step::release, 35, 5, 1, {}}}},
        {"the enabled control beside the disabled one works",
         {{Step::press, 35, 5, 1, {{Type::mouseDown, 4, 1, 15, 5}}},
          {Step::release, 36, 5, 1, {{Type::mouseUp, 4, 1, 16, 5}, {Type::click, 4, 1, 16, 5}}}}},
        {"the right button gives down and up but no click",
         {{Step::press, 3, 3, 2, {{Type::mouseDown, 1, 2, 3, 3}}},
          {Step::release, 3, 3, 2, {{Type::mouseUp, 1, 2, 3, 3}}}}},
        {"a second button while one is held is ignored, release too",
         {{Step::press, 3, 3, 1, {{Type::mouseDown, 1, 1, 3, 3}}},
          {Step::press, 12, 12, 2, {}},
          {Step::release, 12, 12, 2, {}},
          {Step::release, 3, 3, 1, {{Type::mouseUp, 1, 1, 3, 3}, {Type::click, 1, 1, 3, 3}}}}},
        {"a press on nothing gives nothing, nor its release over a control",
         {{Step::press, 60, 60, 1, {}}, {Step::release, 3, 3, 1, {}}}},
        {"moves go to the captured control only while held",
         {{Step::move, 3, 3, 0, {}},
          {Step::press, 12, 12, 4, {{Type::mouseDown, 2, 4, 7, 7}}},
          {Step::move, 1, 2, 0, {{Type::move, 2, 0, -4, -3}}},
          {Step::release, 1, 2, 4, {{Type::mouseUp, 2, 4, -4, -3}}},
          {Step::move, 1, 2, 0, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new router for each case, since some end with the button still held and that capture
        // would swallow the next case's press.
        ui::Router r;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            std::vector<RoutedEvent> got;
            switch (s.op) {
            case Step::press:
                got = r.press(kTargets, s.x, s.y, s.button);
                break;
            case Step::release:
                got = r.release(kTargets, s.x, s.y, s.button);
                break;
            case Step::move:
                // Moves carry no button, so their events report 0 even while one is held.
                got = r.move(kTargets, s.x, s.y);
                break;
            }
            EXPECT_EQ(got, s.expect) << "step " << i;
        }
    }
}

TEST(UiRouter, CaptureFollowsAControlThatMovesWhileHeld) {
    ui::Router r;
    std::vector<Target> targets{{7, {100, 100, 40, 20}, true}};
    ASSERT_EQ(r.press(targets, 110, 105, 1).size(), 1u);
    EXPECT_EQ(r.captured(), 7);
    // The release must use the new rect: 110 - 90 = 20 across and 105 - 100 = 5 down. The pointer
    // is still over the control, so the click follows.
    targets[0].rect.x = 90; // the car drove on under the pointer
    const auto up = r.release(targets, 110, 105, 1);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], (RoutedEvent{Type::mouseUp, 7, 1, 20, 5}));
    EXPECT_EQ(up[1].type, Type::click);
    // The release has ended the capture, even though the control moved meanwhile.
    EXPECT_FALSE(r.captured());
}

TEST(UiRouter, ControlDisabledWhileHeldGetsItsReleaseButNoClick) {
    ui::Router r;
    std::vector<Target> targets{{5, {0, 0, 10, 10}, true}};
    r.press(targets, 5, 5, 1);
    // The pointer stays inside the control, so being disabled is the only reason for the missing
    // click. The mouseUp still arrives, which lets the control end its pressed state.
    targets[0].enabled = false;
    const auto up = r.release(targets, 5, 5, 1);
    EXPECT_EQ(up, (std::vector<RoutedEvent>{{Type::mouseUp, 5, 1, 5, 5}}));
}

} // namespace
