// Gamepads through SDL: a pad plugged in after the game started is opened, its buttons and
// left stick reach the game as the keys of the one mapping, and one pulled out lets go of what
// it held. SDL's virtual joystick stands for the pad.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/key_names.h"
#include "platform/sdl_pad.h"

namespace {

class SdlPads : public testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        pads_ = std::make_unique<platform::Pads>();
    }
    void TearDown() override {
        pads_.reset();
        SDL_Quit();
    }

    // Plugs in a virtual pad with every standard button and axis; its device index.
    int plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }
    // The events SDL has now, each given to the pads; the keys they gave, by name.
    std::vector<std::string> pump() {
        std::vector<std::string> keys;
        const platform::Pads::Keys sink{
            [&](ui::Key k, bool shift) { keys.push_back("down " + app::keyName(k, shift)); },
            [&](ui::Key k) { keys.push_back("up " + app::keyName(k, false)); }};
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            pads_->handle(ev, sink);
        return keys;
    }
    SDL_Joystick* joystick(int index) { return SDL_JoystickFromInstanceID(instance(index)); }
    int instance(int index) { return SDL_JoystickGetDeviceInstanceID(index); }

    std::unique_ptr<platform::Pads> pads_;
};

using Keys = std::vector<std::string>;

TEST_F(SdlPads, APadPluggedInMidGamePlaysByTheMapping) {
    EXPECT_TRUE(pump().empty());
    const int index = plugIn();
    ASSERT_GE(index, 0) << SDL_GetError();
    EXPECT_TRUE(pump().empty());
    ASSERT_EQ(pads_->open(), 1);
    SDL_Joystick* j = joystick(index);
    ASSERT_NE(j, nullptr);

    const auto press = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(j, b, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickUpdate();
    };
    press(SDL_CONTROLLER_BUTTON_A, true);
    press(SDL_CONTROLLER_BUTTON_A, false);
    press(SDL_CONTROLLER_BUTTON_B, true);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    press(SDL_CONTROLLER_BUTTON_START, true);
    press(SDL_CONTROLLER_BUTTON_X, true); // no use in the game
    EXPECT_EQ(pump(), (Keys{"down Return", "up Return", "down Escape", "down Shift+Tab", "down Tab",
                            "down P"}));

    // The left stick leans right, then up; the D-pad's Left is held when the pad goes.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_JoystickUpdate();
    EXPECT_EQ(pump(), (Keys{"down Right"}));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    SDL_JoystickUpdate();
    EXPECT_EQ(pump(), (Keys{"up Right", "down Up"}));
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(pump(), (Keys{"down Left"}));

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    const Keys gone = pump();
    EXPECT_EQ(pads_->open(), 0);
    // Every button still down goes up, the stick's arrow too.
    for (const char* up : {"up Escape", "up Tab", "up P", "up Left", "up Up"})
        EXPECT_NE(std::find(gone.begin(), gone.end(), up), gone.end()) << up;
}

} // namespace
