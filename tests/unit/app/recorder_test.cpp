// A recorded session replayed by tovrin-script ends in the same state, which the recording's
// own last lines check.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>

#include "app/dump.h"
#include "app/recorder.h"
#include "assets/catalogue.h"
#include "assets/png_file.h"
#include "json_read.h"
#include "ledger/temp_history.h"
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
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    const render::Sprites& sprites = std::get<render::Sprites>(loaded);
    // A business on its third day, which the replay must start from too.
    writeFile(folder.history(), "500\r\n10\r\n3\r\n1\r\n");
    services.history = folder.history();
    services.seed(kSeed);
    app::Game game(sprites, services, fonts);
    game.start();
    app::Recorder rec(game, &script);
    rec.begin(kSeed);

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
    rec.end();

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
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    const render::Sprites& sprites = std::get<render::Sprites>(loaded);
    services.history = folder.history();
    services.seed(kSeed);
    app::Game game(sprites, services, fonts);
    game.start();
    game.setSoundLevel({60, true});
    app::Recorder rec(game, &script);
    rec.begin(kSeed);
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
    rec.end();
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

// The number, from 1, of the first line of `text` that starts with `start`.
size_t lineOf(const std::string& text, const std::string& start) {
    const size_t at = text.find("\n" + start);
    return at == std::string::npos ? 0 : std::count(text.begin(), text.begin() + at + 1, '\n') + 1;
}

// A recording names its form and checks the state's hash along the way, so a replay that goes
// astray is told at the checkpoint after it strays, not only at the end.
TEST_F(RecorderTest, ARecordingNamesItsFormAndChecksTheStateOnTheWay) {
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    const render::Sprites& sprites = std::get<render::Sprites>(loaded);
    services.history = folder.history();
    services.seed(kSeed);
    app::Game game(sprites, services, fonts);
    game.start();
    app::Recorder rec(game, &script);
    rec.begin(kSeed);
    const auto press = [&](ui::Key k) {
        rec.key(k, false);
        rec.keyUp(k);
    };
    for (ui::Key k : {ui::Key::tab, ui::Key::enter, ui::Key::enter, ui::Key::enter})
        press(k);
    rec.typeText("10");
    press(ui::Key::enter);
    ASSERT_TRUE(game.world().state.dealt);
    for (int i = 0; i < 640; ++i)
        rec.step();
    press(ui::Key::pause); // the clock stands still at a checkpoint: it is checked once
    for (int i = 0; i < 100; ++i)
        rec.step();
    press(ui::Key::pause);
    for (int i = 0; i < 660; ++i)
        rec.step();
    rec.end();
    ASSERT_EQ(game.world().timers.now(), 1300);
    ASSERT_FALSE(rec.writeFailed());

    const std::string text = script.str();
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first.substr(0, 17), "recording 3 game ") << first;
    EXPECT_GT(first.size(), 17u) << "the game's version";
    const std::string at640 = "expecthash 640 ", at1280 = "expecthash 1280 ";
    ASSERT_NE(text.find(at640), std::string::npos) << text;
    ASSERT_NE(text.find(at1280), std::string::npos) << text;
    EXPECT_EQ(text.find(at640, text.find(at640) + 1), std::string::npos) << "checked twice";
    const auto [status, said] = replay(text, "replay");
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");

    const auto replace = [&](std::string from, const std::string& what, const std::string& by) {
        const size_t at = from.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return at == std::string::npos ? from : from.replace(at, what.size(), by);
    };
    struct Case {
        const char* what;
        std::string script;
        int status;
        std::string said; // the start of what the replay says
    };
    std::string noChecks;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("recording ", 0) != 0 && line.rfind("expecthash ", 0) != 0)
            noChecks += line + "\n";
    const Case cases[] = {
        // Another premium, typed at the start: the state differs from then on.
        {"a replay that strays", replace(text, "type 10\n", "type 20\n"), 1,
         "line " + std::to_string(lineOf(text, at640)) +
             ": recording diverges at step 640: " + "the state's hash is "},
        {"a form newer than this program reads",
         replace(text, "recording 3 game ", "recording 4 game "), 2,
         "line 1: a recording of form 4 (tovrin "},
        // Form 2 wrote the same hashes: a recording of it replays as it always did.
        {"a recording of form 2", replace(text, "recording 3 game ", "recording 2 game "), 0, ""},
        {"a hash that is not one", replace(text, at1280, at1280 + "x"), 2,
         "line " + std::to_string(lineOf(text, at1280)) + ": expecthash takes a step and 16"},
        // One more step before the first checkpoint: the clocks no longer meet there.
        {"a replay whose clock is elsewhere", replace(text, "tick 640\n", "tick 641\n"), 1,
         "line " + std::to_string(lineOf(text, at640)) +
             ": recording diverges at step 640: the replay's clock is at step 641"},
        {"an older recording, without the form or the hashes", noChecks, 0, ""},
    };
    int k = 0;
    for (const Case& c : cases) {
        const auto [got, out] = replay(c.script, "case" + std::to_string(k++));
        EXPECT_EQ(got, c.status) << c.what << ": " << out;
        EXPECT_EQ(out.substr(0, c.said.size()), c.said) << c.what;
        EXPECT_EQ(out.find('\n'), c.said.empty() ? std::string::npos : out.size() - 1) << c.what;
    }
}

// A session played while the history file was not a file the game could read (a folder, a
// pipe, nothing at all) replays to the same end: the recording says what the game found, and
// the replay, in a folder of its own, finds the same. Without that line it would part from the
// session, its own save landing where the session's could not.
TEST_F(RecorderTest, ASessionWithoutAReadableHistoryReplays) {
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    const render::Sprites& sprites = std::get<render::Sprites>(loaded);
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* line; // what the recording says of it, after `writefile bal.tvn null`
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "history notregular\n"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "history notregular\n"},
        {"nothing", [](const std::string&) {}, nullptr},
    };
    int k = 0;
    for (const Case& c : cases) {
        const std::filesystem::path dir = folder.dir / ("played" + std::to_string(k++));
        std::filesystem::create_directories(dir);
        const std::string history = (dir / "bal.tvn").string();
        c.make(history);
        services::RecordingServices played;
        played.history = history;
        played.seed(kSeed);
        app::Game game(sprites, played, fonts);
        game.start();
        std::ostringstream recorded;
        app::Recorder rec(game, &recorded);
        rec.begin(kSeed);
        // A new day, its messages seen, a premium, and the window closed in the middle of it:
        // the history is read and written.
        for (ui::Key key :
             {ui::Key::tab, ui::Key::enter, ui::Key::enter, ui::Key::enter, ui::Key::enter}) {
            rec.key(key, false);
            rec.keyUp(key);
        }
        rec.typeText("10");
        rec.key(ui::Key::enter, false);
        for (int i = 0; i < 100; ++i)
            rec.step();
        rec.closeWindow();
        rec.end();
        const std::string text = recorded.str();
        ASSERT_NE(text.find("writefile bal.tvn null\n"), std::string::npos) << c.what;
        const std::string said = c.line ? c.line : "history ";
        EXPECT_EQ(text.find(said) != std::string::npos, c.line != nullptr) << c.what;

        const std::filesystem::path replayed = folder.dir / ("replayed" + std::to_string(k));
        std::filesystem::create_directories(replayed);
        writeFile((replayed / "session.tvs").string(), text);
        const std::string command = "cd '" + replayed.string() +
                                    "' && '" TOVRIN_REPLAY_PROGRAM "' session.tvs >out.txt 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0)
            << c.what << ": " << readFile((replayed / "out.txt").string());
        if (!c.line) continue;
        // The line is what makes it replay.
        std::string without = text;
        without.erase(without.find(c.line), std::string(c.line).size());
        writeFile((replayed / "without.tvs").string(), without);
        const std::string again = "cd '" + replayed.string() +
                                  "' && '" TOVRIN_REPLAY_PROGRAM "' without.tvs >out.txt 2>&1";
        const int cut = std::system(again.c_str());
        EXPECT_EQ(WIFEXITED(cut) ? WEXITSTATUS(cut) : -1, 1) << c.what;
    }
}

// What a recording hashes is fixed by its form: keys the dump gains later, at its top or
// inside an object it hashes, leave the hash of an older form as it was.
TEST_F(RecorderTest, AHashIgnoresWhatTheDumpGainsLater) {
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    app::Game game(std::get<render::Sprites>(loaded), services, fonts);
    game.start();
    const app::Json now = app::dump(game.world());
    app::Json later = now;
    later.add("gained", 1);
    auto& members = std::get<app::Json::Object>(later.v);
    for (auto& [key, value] : members)
        if (key == "state" || key == "picbus") value.add("gained", true);
    for (auto& [key, value] : members)
        if (key == "piccar") std::get<app::Json::Array>(value.v)[3].add("gained", 0);
    for (int form : {1, 2, 3}) {
        EXPECT_EQ(app::hashedPart(later, form).str(), app::hashedPart(now, form).str()) << form;
        EXPECT_EQ(app::find(app::hashedPart(later, form), "step")->str(), "0");
    }
    // A hashed value that changes changes the hash.
    app::Json moved = now;
    for (auto& [key, value] : std::get<app::Json::Object>(moved.v))
        if (key == "picbus") value = app::Json(5);
    EXPECT_NE(app::hashedPart(moved, 2).str(), app::hashedPart(now, 2).str());
}

// A disk that fills up while the session is recorded: the recorder tells, and the game plays on.
TEST_F(RecorderTest, AWriteThatFailsIsTold) {
    // Takes `room` bytes, then refuses every write, as a full disk does.
    struct FullDisk : std::streambuf {
        size_t room = 200;
        int_type overflow(int_type ch) override {
            if (room == 0) return traits_type::eof();
            --room;
            return traits_type::not_eof(ch);
        }
    } disk;
    std::ostream out(&disk);
    auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    ASSERT_TRUE(std::holds_alternative<render::Sprites>(loaded));
    services.history = folder.history();
    app::Game game(std::get<render::Sprites>(loaded), services, fonts);
    game.start();
    app::Recorder rec(game, &out);
    rec.begin(kSeed);
    EXPECT_FALSE(rec.writeFailed()); // the opening lines fit
    for (int i = 0; i < 50; ++i) {
        rec.key(ui::Key::tab, false);
        rec.keyUp(ui::Key::tab);
        rec.step();
    }
    EXPECT_TRUE(rec.writeFailed());
    EXPECT_EQ(game.world().timers.now(), 50); // the game went on all the same
}

} // namespace
