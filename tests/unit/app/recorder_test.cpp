// A recorded session replayed by tovrin-script ends in the same state, which the recording's
// own last lines check.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/recorder.h"
#include "assets/catalogue.h"
#include "ledger/temp_history.h"
#include "platform/png.h"
#include "services/recording.h"
#include "support/fonts.h"

namespace {

using app::Hit;
using app::Target;
using model::ControlId;
using testing_support::readFile;
using testing_support::writeFile;

constexpr uint64_t kSeed = 20261213;

struct RecorderTest : ::testing::Test {
    testing_support::TempFolder folder;
    ui::AtlasFonts fonts = testing_support::gameFonts();
    services::RecordingServices services;
    std::ostringstream script;

    // Runs tovrin-script on `text` in a folder of its own; its exit status, and what it said.
    std::pair<int, std::string> replay(const std::string& text, const std::string& name) {
        const std::filesystem::path dir = folder.dir / name;
        std::filesystem::create_directories(dir);
        writeFile((dir / "session.tvs").string(), text);
        const std::string command =
            "cd '" + dir.string() + "' && '" TOVRIN_SCRIPT "' session.tvs >out.txt 2>&1";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile((dir / "out.txt").string())};
    }
};

TEST_F(RecorderTest, AReplayedSessionEndsInTheStateItRecorded) {
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", platform::loadPicture);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    const render::Sprites& sprites = std::get<render::Sprites>(loaded);
    // A business on its third day, which the replay must start from too.
    writeFile(folder.history(), "500\r\n10\r\n3\r\n1\r\n");
    services.history = folder.history();
    services.seed(kSeed);
    app::Game game(sprites, services, fonts);
    game.start();
    app::Recorder rec(game, &script);
    rec.begin(kSeed, folder.history());

    const auto centre = [&](Hit h) {
        const render::Rect r = *game.rectOf(h);
        return std::pair{r.x + r.w / 2, r.y + r.h / 2};
    };
    const auto control = [](ControlId id) { return Hit{Target::control, static_cast<int>(id)}; };
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i)
            rec.step();
    };
    const auto click = [&](Hit h) {
        const auto [x, y] = centre(h);
        rec.mouseMove(x, y);
        rec.mouseDown(x, y, 1);
        steps(2);
        rec.mouseUp(x, y, 1);
    };
    const auto hold = [&](ui::Key k, int n) {
        rec.key(k, false);
        for (int i = 0; i < n; ++i) {
            rec.step();
            if (i % 3 == 2) rec.key(k, false); // the keyboard's repeat
        }
        rec.keyUp(k);
    };

    steps(30);
    click(control(ControlId::noticeOk));
    click(control(ControlId::rulesHotSpot));
    rec.wheel(300, 200, -3);
    rec.key(ui::Key::pageDown, false);
    click(control(ControlId::exitRules));
    click(control(ControlId::newDay));
    rec.typeText("25\r\nignored");
    rec.key(ui::Key::home, true);
    rec.typeText("4");
    rec.key(ui::Key::enter, false);
    steps(64);
    click(*game.hitAt(132 + 58, 285 + 20)); // the car in the first row's left bay
    hold(ui::Key::right, 21);
    hold(ui::Key::up, 60);
    steps(120); // the customer gets in
    const auto [ux, uy] = centre(control(ControlId::upArrow));
    rec.mouseDown(ux, uy, 2);
    steps(90);
    rec.mouseUp(ux, uy, 2);
    steps(200);
    rec.closeWindow();
    steps(5);
    rec.end(folder.history());

    const std::string text = script.str();
    for (const char* line :
         {"seed 20261213\n", "writefile bal.tvn \"500\\r\\n10\\r\\n3\\r\\n1\\r\\n\"\n", "tick 30\n",
          "wheel 300 200 -3\n", "keydown Page_Down\n", "type 25\n", "keydown Shift+Home\n",
          "keyup Right\n", "pressat 437 110 right\n", "close\n", "expectfile bal.tvn \""})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text.substr(0, 2000);
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1, 12), "expectdump {");
    EXPECT_EQ(game.world().state.premium, 4); // Shift+Home selected the 25 that the 4 replaced

    const auto [status, said] = replay(text, "replay");
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");

    // The checks bite: a replay that misses one key press ends elsewhere.
    std::string cut = text;
    const size_t at = cut.find("keydown Shift+Home\n");
    ASSERT_NE(at, std::string::npos);
    cut.erase(at, std::string("keydown Shift+Home\n").size());
    const auto [cutStatus, cutSaid] = replay(cut, "cut");
    EXPECT_EQ(cutStatus, 1);
    EXPECT_NE(cutSaid.find("expected"), std::string::npos) << cutSaid;
}

// Pauses by P and by the window's lost focus are written down and replayed at their steps, and
// a player's own sound level is the replay's too.
TEST_F(RecorderTest, PausesAndTheSoundLevelReplay) {
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", platform::loadPicture);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    const render::Sprites& sprites = std::get<render::Sprites>(loaded);
    services.history = folder.history();
    services.seed(kSeed);
    app::Game game(sprites, services, fonts);
    game.start();
    game.setSoundLevel({60, true});
    app::Recorder rec(game, &script);
    rec.begin(kSeed, folder.history());
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i)
            rec.step();
    };
    const auto press = [&](ui::Key k) {
        rec.key(k, false);
        rec.keyUp(k);
    };
    // The notice, a new day, OK on the missing file's message.
    for (ui::Key k : {ui::Key::tab, ui::Key::enter, ui::Key::enter, ui::Key::enter})
        press(k);
    ASSERT_TRUE(game.world().panel(model::Panel::coverage).visible);
    rec.typeText("10");
    press(ui::Key::enter);
    ASSERT_TRUE(game.world().state.dealt);
    steps(300);
    press(ui::Key::pause);
    steps(200);
    press(ui::Key::pause);
    steps(100);
    rec.focusLost();
    steps(150);
    rec.mouseDown(320, 240, 1);
    rec.mouseUp(320, 240, 1);
    press(ui::Key::volumeUp);
    steps(100);
    rec.end(folder.history());
    EXPECT_EQ(game.world().timers.now(), 500u); // the 350 paused steps did not count
    EXPECT_EQ(game.world().sound, (services::SoundLevel{70, true}));

    const std::string text = script.str();
    for (const char* line :
         {"sound 60 muted\n", "keydown P\n", "keyup P\n", "focuslost\n", "keydown bracketright\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    const auto [status, said] = replay(text, "replay");
    EXPECT_EQ(status, 0) << said;

    // Without the lost focus the replay's clock runs on where the game's stood still.
    std::string cut = text;
    cut.erase(cut.find("focuslost\n"), std::string("focuslost\n").size());
    const auto [cutStatus, cutSaid] = replay(cut, "cut");
    EXPECT_EQ(cutStatus, 1);
    EXPECT_NE(cutSaid.find("the dump differs at step"), std::string::npos) << cutSaid;
}

} // namespace
