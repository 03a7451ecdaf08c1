// The settings file: every line it can use read, every other told once and left at its
// default, written whole and read back, where the XDG rules put it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/temp_history.h"
#include "settings/settings.h"
#include "storage/memory_storage.h"

namespace {

using settings::Settings;

// A sample shared by the parse, format and file tests. Its numbers also stand as literal text in
// the first two, so a change here must be made there as well.
Settings someSettings() {
    Settings s;
    s.sound = {35, true};
    s.fullScreen = false;
    s.windowWidth = 1280;
    s.windowHeight = 960;
    return s;
}

TEST(SettingsParse, ReadsEveryKeyAroundBlanksCommentsAndLineEnds) {
    // The last line has no line break, so the reader must also take what is left at the end of the
    // text. The volume line ends in CR LF: a CR kept in the value would make 35 no whole number
    // and raise a complaint.
    const settings::Reading r = settings::parse("# kept by the game\r\n"
                                                "\n"
                                                "volume = 35\r\n"
                                                "  muted=true\n"
                                                "; an old-style comment\n"
                                                "full_screen=false\n"
                                                "window_width=1280\n"
                                                "window_height=960");
    EXPECT_TRUE(r.complaints.empty());
    EXPECT_EQ(r.settings, someSettings());
}

TEST(SettingsParse, TellsEachLineItCannotUseAndKeepsTheDefaultThere) {
    struct Case {
        const char* line;
        const char* complaint;
    };
    // Key names are matched by case, so Volume is unknown. A line with nothing before its equals
    // sign has an empty name, which is a different complaint from a line with no equals sign at
    // all.
    const Case cases[] = {
        {"volume=101", "volume is a whole number from 0 to 100"},
        {"volume=-1", "volume is a whole number from 0 to 100"},
        {"volume=5.5", "volume is a whole number from 0 to 100"},
        {"volume=", "volume is a whole number from 0 to 100"},
        {"muted=yes", "muted is true or false"},
        {"full_screen=1", "full_screen is true or false"},
        {"window_width=0", "window_width is a whole number of pixels from 1 to 16384"},
        {"window_height=99999", "window_height is a whole number of pixels from 1 to 16384"},
        {"Volume=50", "no such setting 'Volume'"},
        {"sound", "not a key=value line"},
        {"=5", "no such setting ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const settings::Reading r = settings::parse(std::string("volume=40\n") + c.line + "\n");
        // Asserted rather than expected, because the next line indexes the first complaint.
        ASSERT_EQ(r.complaints.size(), 1u);
        EXPECT_EQ(r.complaints[0], std::string("settings.ini line 2 ignored: ") + c.complaint);
        // A refused line changes nothing, even for a key already read: after volume=40, the line
        // volume=101 leaves 40, neither cut to 100 nor put back to the default.
        Settings expected;
        expected.sound.volume = 40; // the good line before it still counts
        EXPECT_EQ(r.settings, expected);
    }
}

TEST(SettingsFormat, ReadsBackWhatItWrites) {
    Settings defaults;
    // Only the window size is changed here, so the round trip also covers a mix of defaults and
    // chosen values.
    Settings windowOnly;
    windowOnly.windowWidth = 700;
    windowOnly.windowHeight = 500;
    for (const Settings& s : {defaults, someSettings(), windowOnly}) {
        const settings::Reading r = settings::parse(settings::format(s));
        EXPECT_TRUE(r.complaints.empty());
        EXPECT_EQ(r.settings, s);
    }
    // The exact text is checked besides the round trip: a key renamed in both the writer and the
    // reader would pass the loop above, yet files already on disk would no longer be understood.
    EXPECT_EQ(settings::format(someSettings()),
              "# Tovrin's settings, kept by the game as they change.\nvolume=35\nmuted=true\n"
              "full_screen=false\nwindow_width=1280\nwindow_height=960\n");
}

// The first folder counts only if it is an absolute path; when it is null, empty or relative,
// .config under the home folder is used. If the home folder is not absolute either, the path comes
// back empty, which load and save take as having no place for the file.
TEST(SettingsPath, FollowsTheXdgRules) {
    EXPECT_EQ(settings::settingsPath("/xdg/config", "/home/p"), "/xdg/config/tovrin/settings.ini");
    EXPECT_EQ(settings::settingsPath(nullptr, "/home/p"), "/home/p/.config/tovrin/settings.ini");
    EXPECT_EQ(settings::settingsPath("", "/home/p"), "/home/p/.config/tovrin/settings.ini");
    EXPECT_EQ(settings::settingsPath("relative", "/home/p"), "/home/p/.config/tovrin/settings.ini");
    EXPECT_EQ(settings::settingsPath(nullptr, nullptr), "");
    EXPECT_EQ(settings::settingsPath("relative", "also/relative"), "");
}

TEST(SettingsFile, SurvivesARestartAndMakesItsFolder) {
    testing_support::TempFolder tmp;
    const std::string path = (tmp.dir / "config" / "tovrin" / "settings.ini").string();
    // Neither the file nor its folders exist yet. That is an ordinary first start, so the defaults
    // come back without a complaint.
    const settings::Reading none = settings::load(path);
    EXPECT_TRUE(none.complaints.empty());
    EXPECT_EQ(none.settings, Settings{});

    // Has to create both missing folders, config and tovrin, before it can write.
    ASSERT_TRUE(settings::save(path, someSettings()));
    const settings::Reading back = settings::load(path);
    EXPECT_TRUE(back.complaints.empty());
    EXPECT_EQ(back.settings, someSettings());
    // Written in one rename: nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.dir / "config" / "tovrin"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(SettingsFile, SomethingElseInItsPlaceIsToldAndNotFatal) {
    testing_support::TempFolder tmp;
    const std::string path = (tmp.dir / "settings.ini").string();
    // Makes a folder under the very name the settings file should have.
    std::filesystem::create_directories(path);
    const settings::Reading r = settings::load(path);
    ASSERT_EQ(r.complaints.size(), 1u);
    EXPECT_NE(r.complaints[0].find("is not a file"), std::string::npos);
    EXPECT_EQ(r.settings, Settings{});
    // Saving must fail rather than replace the folder, and an empty path fails in the same way.
    EXPECT_FALSE(settings::save(path, someSettings()));
    EXPECT_FALSE(settings::save("", someSettings()));
}

TEST(SettingsFile, WhatTheStorageFindsIsToldAndNeverFatal) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // storage as their argument.
        void (*setUp)(storage::MemoryStorage&);
        const char* complaint; // nothing: read without a word
    };
    const Case cases[] = {
        {"missing", [](storage::MemoryStorage&) {}, nullptr},
        {"not a file", [](storage::MemoryStorage& m) { m.notRegular.insert("settings.ini"); },
         "settings.ini is not a file: the settings are not read"},
        {"unreadable",
         [](storage::MemoryStorage& m) {
             // The file does hold a volume, so getting the defaults back shows that none of it was
             // used.
             m.files["settings.ini"] = "volume=5\n";
             // Indexing alone inserts the entry, and that is what marks the name as unreadable.
             m.unreadable["settings.ini"];
         },
         "settings.ini could not be read: the settings are not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with an empty storage, so marks set for one case do not reach the next.
        storage::MemoryStorage kept;
        c.setUp(kept);
        const settings::Reading r = settings::load(kept);
        EXPECT_EQ(r.settings, Settings{});
        EXPECT_EQ(r.complaints,
                  c.complaint ? std::vector<std::string>{c.complaint} : std::vector<std::string>{});
    }
    storage::MemoryStorage kept;
    ASSERT_TRUE(settings::save(kept, someSettings()));
    EXPECT_EQ(settings::load(kept).settings, someSettings());
    // From here saving fails, and the settings stored before must still load unchanged: a failed
    // save does not cost the player the old ones.
    kept.unwritable = true;
    EXPECT_FALSE(settings::save(kept, Settings{}));
    EXPECT_EQ(settings::load(kept).settings, someSettings());
}

} // namespace

TEST(SettingsParse, AFileOfJunkIsToldInAFewLinesThatATerminalShowsSafely) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> complaints;
        // Rows that leave this out expect 100, so it must stay equal to the default volume in
        // Settings.
        int volume = 100; // a good line among the junk still counts
    };
    std::string manyLines;
    for (int i = 0; i < 500; ++i)
        manyLines += "junk\n";
    const Case cases[] = {
        {"five hundred lines of junk",
         manyLines,
         {"settings.ini line 1 ignored: not a key=value line",
          "settings.ini line 2 ignored: not a key=value line",
          "settings.ini line 3 ignored: not a key=value line",
          "settings.ini line 4 ignored: not a key=value line",
          "settings.ini line 5 ignored: not a key=value line",
          "settings.ini: 495 more lines ignored"}},
        {"one past the few",
         "a=1\nb=2\nvolume=7\nc=3\nd=4\ne=5\nf=6\n",
         {"settings.ini line 1 ignored: no such setting 'a'",
          "settings.ini line 2 ignored: no such setting 'b'",
          "settings.ini line 4 ignored: no such setting 'c'",
          "settings.ini line 5 ignored: no such setting 'd'",
          "settings.ini line 6 ignored: no such setting 'e'", "settings.ini: 1 more line ignored"},
         7},
        {"a terminal's escape and a NUL in a name",
         std::string("\x1b]2;owned\x07=1\nvol\0ume=5\n", 22),
         {"settings.ini line 1 ignored: no such setting '\\x1b]2;owned\\x07'",
          "settings.ini line 2 ignored: no such setting 'vol\\x00ume'"}},
        {"a backslash and a byte past ASCII",
         "a\\x41\xff=1\n",
         {"settings.ini line 1 ignored: no such setting 'a\\x5cx41\\xff'"}},
        {"a name too long to show whole",
         std::string(300, 'k') + "=1\n",
         {"settings.ini line 1 ignored: no such setting '" + std::string(40, 'k') + "...'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const settings::Reading r = settings::parse(c.text);
        EXPECT_EQ(r.complaints, c.complaints);
        Settings expected;
        expected.sound.volume = c.volume;
        EXPECT_EQ(r.settings, expected);
    }
}

// An empty path is what settingsPath gives when it finds no usable folder. The player gets the
// defaults and one notice that settings are not kept, not an error about a file.
TEST(SettingsFile, NowhereToKeepThemIsToldOnce) {
    const settings::Reading r = settings::load(std::string());
    EXPECT_EQ(r.complaints, std::vector<std::string>{std::string(settings::kNotKept)});
    EXPECT_EQ(r.settings, Settings{});
}
