#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/game.h"
#include "app/json.h"
#include "app/recorder.h"
#include "files/history_file.h"
#include "ledger/temp_history.h"
#include "platform/session.h"
#include "storage/posix_storage.h"
#include "support/fixture.h"
#include "support/fonts.h"

namespace {

namespace fs = std::filesystem;
using platform::Options;
using platform::prepareSession;
using platform::Session;
using testing_support::readFile;
using testing_support::writeFile;

// Nothing here may wait on a pipe: should an open or a read block, the alarm ends the test run
// with a failure instead of hanging it.
class NoHang {
  public:
    NoHang() { ::alarm(10); }
    ~NoHang() { ::alarm(0); }
};

TEST(Session, TheDataFolderIsMadeAndARecordingGetsASeed) {
    testing_support::TempFolder folder;
    Options o;
    o.dataDir = (folder.dir / "a" / "b").string();
    o.recordFile = (folder.dir / "session.tvs").string();
    auto s = prepareSession(o);
    ASSERT_TRUE(std::holds_alternative<Session>(s)) << std::get<std::string>(s);
    EXPECT_TRUE(std::filesystem::is_directory(folder.dir / "a" / "b"));
    EXPECT_TRUE(std::get<Session>(s).record);
    EXPECT_TRUE(std::get<Session>(s).seed); // without --seed, one the recording can name

    // The seed given stays; without a recording there is none to choose.
    o.seed = 42;
    EXPECT_EQ(std::get<Session>(prepareSession(o)).seed, 42u);
    Options plain;
    EXPECT_FALSE(std::get<Session>(prepareSession(plain)).seed);
}

TEST(Session, WhatCannotBeMadeIsToldInOneLine) {
    testing_support::TempFolder folder;
    testing_support::writeFile((folder.dir / "file").string(), "x");
    struct Case {
        Options options;
        const char* starts;
    };
    Options fileInTheWay, folderInTheWay, noFolder;
    fileInTheWay.dataDir = (folder.dir / "file").string();
    folderInTheWay.dataDir = (folder.dir / "file" / "below").string();
    noFolder.recordFile = (folder.dir / "missing" / "session.tvs").string();
    const Case cases[] = {
        {fileInTheWay, "cannot make the data folder "},
        {folderInTheWay, "cannot make the data folder "},
        {noFolder, "cannot write the recording "},
    };
    for (const Case& c : cases) {
        const auto s = prepareSession(c.options);
        ASSERT_TRUE(std::holds_alternative<std::string>(s)) << c.starts;
        const std::string& message = std::get<std::string>(s);
        EXPECT_EQ(message.rfind(c.starts, 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// The recording is checked before anything is opened or made: only a new file, an empty one or
// an older recording may be written, and a pipe or a device is refused at once, never waited on.
TEST(Session, ARecordingReplacesOnlyARecordingOrNothing) {
    testing_support::TempFolder folder;
    const fs::path at = folder.dir / "session.tvs";
    const std::string oldRecording = "recording 2 game 1.0\nseed 3\n";
    int reader = -1;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* refused; // the end of the line that refuses it; nothing when it is taken
        fs::path path = {};  // the file named, when not `at`
    };
    const std::string notRegular = ": not a regular file";
    const Case cases[] = {
        {"a new file", [] {}, nullptr},
        {"an empty file", [&] { writeFile(at.string(), ""); }, nullptr},
        {"an older recording", [&] { writeFile(at.string(), oldRecording); }, nullptr},
        {"a recording of the first form",
         [&] {
             writeFile(at.string(), "# A session of tovrin, recorded with --record: "
                                    "tovrin-script replays it.\nseed 1\n");
         },
         nullptr},
        {"a link to a recording",
         [&] {
             writeFile((folder.dir / "real.tvs").string(), oldRecording);
             fs::create_symlink("real.tvs", at);
         },
         nullptr},
        {"a business", [&] { writeFile(at.string(), "500\r\n10\r\n3\r\n1\r\n"); },
         " is not a recording: it is left as it is"},
        {"a line that only looks like one", [&] { writeFile(at.string(), "recording x\n"); },
         " is not a recording: it is left as it is"},
        {"the game's own file, even missing", [] {},
         ": the game keeps its own file under that name", folder.dir / "bal.tvn"},
        {"a pipe nothing reads", [&] { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         ": not a regular file"},
        {"a pipe something reads",
         [&] {
             ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
             reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(reader, 0);
         },
         ": not a regular file"},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", at); },
         ": not a regular file"},
        {"a folder", [&] { fs::create_directory(at); }, ": not a regular file"},
        {"the kernel's window on memory", [] {}, ": not a regular file", "/proc/self/mem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.dir);
        fs::create_directories(folder.dir);
        c.make();
        const fs::path named = c.path.empty() ? at : c.path;
        const fs::file_type before = fs::symlink_status(named).type();
        const std::string bytesBefore = fs::is_regular_file(named) ? readFile(named) : "";
        Options o;
        o.recordFile = named.string();
        o.dataDir = (folder.dir / "data").string();
        auto s = [&] {
            NoHang guard;
            return prepareSession(o);
        }();
        if (reader >= 0) ::close(reader), reader = -1;
        if (c.refused) {
            ASSERT_TRUE(std::holds_alternative<std::string>(s));
            const std::string& message = std::get<std::string>(s);
            EXPECT_TRUE(message.ends_with(c.refused)) << message;
            EXPECT_NE(message.find(named.string()), std::string::npos) << message;
            EXPECT_EQ(fs::symlink_status(named).type(), before);
            if (before == fs::file_type::regular) {
                EXPECT_EQ(readFile(named), bytesBefore);
            }
            // Refused before anything was made.
            EXPECT_FALSE(fs::exists(folder.dir / "data"));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Session>(s)) << std::get<std::string>(s);
        {
            std::ostream& out = *std::get<Session>(s).record;
            // Until the session writes, an older recording is there whole.
            if (before != fs::file_type::not_found) {
                EXPECT_EQ(readFile(at.string()), bytesBefore);
            }
            out << "recording 2 game 1.0\n";
            out.flush();
            EXPECT_TRUE(out.good());
            EXPECT_EQ(readFile(at.string()), "recording 2 game 1.0\n");
            out << "seed 1\n";
            out.flush();
            EXPECT_EQ(readFile(at.string()), "recording 2 game 1.0\nseed 1\n");
        }
        // A link stays a link, to the new recording.
        EXPECT_EQ(fs::symlink_status(at).type(),
                  before == fs::file_type::not_found ? fs::file_type::regular : before);
        s = Session{}; // closes the recording
        // No temporary file is left behind.
        for (const auto& entry : fs::directory_iterator(folder.dir))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
    }
}

TEST(Session, ARecordingNeverWrittenLeavesTheOldOneWhole) {
    testing_support::TempFolder folder;
    const fs::path at = folder.dir / "session.tvs";
    writeFile(at.string(), "recording 2 game 1.0\nseed 3\n");
    Options o;
    o.recordFile = at.string();
    {
        auto s = prepareSession(o);
        ASSERT_TRUE(std::holds_alternative<Session>(s));
        // The game could not start (no display): nothing was written.
    }
    EXPECT_EQ(readFile(at.string()), "recording 2 game 1.0\nseed 3\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.dir), fs::directory_iterator()), 1);
}

// The recording's copy of the history file, at its start and its end: taken as the game reads
// the file, so whatever is in its place the session starts and ends.
TEST(Session, TheRecordingCopiesTheHistoryFileAsTheGameReadsIt) {
    testing_support::TempFolder folder;
    const std::string history = folder.history();
    std::string big;
    while (big.size() < 1000000)
        big += "1234567\r\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::optional<std::string> recorded; // nothing: recorded as no file (null)
    };
    const Case cases[] = {
        {"a huge file: its first bytes, as many as the game reads",
         [&] { writeFile(history, big); }, big.substr(0, files::kHistoryBytes)},
        {"a plain history", [&] { writeFile(history, "500\r\n10\r\n3\r\n1\r\n"); },
         "500\r\n10\r\n3\r\n1\r\n"},
        {"no file", [] {}, std::nullopt},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(history.c_str(), 0644), 0); }, std::nullopt},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", history); },
         std::nullopt},
        {"a folder", [&] { fs::create_directory(history); }, std::nullopt},
    };
    auto world = testing_support::startedWorld();
    ui::AtlasFonts fonts = testing_support::gameFonts();
    services::RecordingServices services;
    services.history = history;
    app::Game game(world->sprites, services, fonts);
    game.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.dir);
        fs::create_directories(folder.dir);
        c.make();
        std::ostringstream script;
        app::Recorder rec(game, &script);
        {
            NoHang guard;
            rec.begin(7);
            rec.end();
        }
        // The value of the line that starts with `command`.
        // (the recorder writes it as the dump's JSON writes a string, or null).
        const auto value = [&](const std::string& command) -> std::optional<std::string> {
            const std::string text = script.str();
            const size_t at = text.find("\n" + command + " bal.tvn ");
            if (at == std::string::npos) return std::nullopt;
            const size_t from = at + command.size() + 10;
            return text.substr(from, text.find('\n', from) - from);
        };
        const std::string want = (c.recorded ? app::Json(*c.recorded) : app::Json()).str();
        for (const char* command : {"writefile", "expectfile"}) {
            const auto got = value(command);
            ASSERT_TRUE(got) << command << " in " << script.str().substr(0, 300);
            EXPECT_EQ(*got, want) << command;
        }
        if (!c.recorded) continue;
        // A replay given those bytes reads the same lines as the game read from the file.
        const std::string copy = (folder.dir / "copy.tvn").string();
        writeFile(copy, *c.recorded);
        std::array<std::string, 4> original, replayed;
        storage::PosixStorage inFolder(folder.dir.string());
        const int count = files::readHistoryLines(inFolder, "bal.tvn", original);
        EXPECT_EQ(files::readHistoryLines(inFolder, "copy.tvn", replayed), count);
        EXPECT_EQ(replayed, original);
    }
}

} // namespace
