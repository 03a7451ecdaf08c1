// tovrin-script and tovrin-replay as a player meets them: their command lines, the files a
// script may touch, and the faults of a hostile script, each refused with its line and status 2.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>

#include "ledger/temp_history.h"

namespace {

using testing_support::readFile;
using testing_support::writeFile;

struct Ran {
    int status;
    std::string out, err;
};

struct DriverTest : ::testing::Test {
    testing_support::TempFolder folder;

    // Runs `program` with `args` in a fresh folder `name` holding `script` as s.tvs.
    Ran run(const std::string& program, const std::string& args, const std::string& name,
            const std::string& script = "") {
        const std::filesystem::path dir = folder.dir / name;
        std::filesystem::create_directories(dir);
        writeFile((dir / "s.tvs").string(), script);
        const std::string command =
            "cd '" + dir.string() + "' && '" + program + "' " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile((dir / "out.txt").string()),
                readFile((dir / "err.txt").string())};
    }
};

// -h, --help and a wrong option, as tovrin answers them, under each program's own name.
TEST_F(DriverTest, TheCommandLineIsReadAsTovrinReadsItsOwn) {
    struct Case {
        const char* program;
        const char* name;
        const char* args;
        int status;
        std::string out, err; // the start of what is printed
    };
    const Case cases[] = {
        {TOVRIN_SCRIPT, "tovrin-script", "-h", 0, "Usage: tovrin-script [OPTION]... [FILE]\n", ""},
        {TOVRIN_SCRIPT, "tovrin-script", "--help", 0, "Usage: tovrin-script [OPTION]...", ""},
        {TOVRIN_REPLAY_PROGRAM, "tovrin-replay", "-h", 0,
         "Usage: tovrin-replay [OPTION]... [FILE]\n", ""},
        {TOVRIN_SCRIPT, "tovrin-script", "--bogus", 2, "",
         "tovrin-script: unrecognized option '--bogus'\n"
         "Try 'tovrin-script --help' for more information.\n"},
        {TOVRIN_REPLAY_PROGRAM, "tovrin-replay", "--each s.tvs", 2, "",
         "tovrin-replay: unrecognized option '--each'\n"
         "Try 'tovrin-replay --help' for more information.\n"},
        {TOVRIN_REPLAY_PROGRAM, "tovrin-replay", "--keep", 2, "",
         "tovrin-replay: option '--keep' requires an argument\n"},
        {TOVRIN_SCRIPT, "tovrin-script", "--scale=9", 2, "", "tovrin-script: invalid scale '9'"},
        {TOVRIN_SCRIPT, "tovrin-script", "s.tvs other.tvs", 2, "",
         "tovrin-script: unexpected argument 'other.tvs'\n"},
        {TOVRIN_REPLAY_PROGRAM, "tovrin-replay", "missing.tvs", 2, "",
         "tovrin-replay: cannot read missing.tvs\n"},
    };
    int k = 0;
    for (const Case& c : cases) {
        const Ran r = run(c.program, c.args, "case" + std::to_string(k++));
        EXPECT_EQ(r.status, c.status) << c.name << " " << c.args << ": " << r.err;
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << c.name << " " << c.args;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.name << " " << c.args;
        if (c.status == 2) {
            EXPECT_EQ(r.out, "") << c.name << " " << c.args;
        }
    }
}

// The manual page lists the options --help prints, and no other.
TEST_F(DriverTest, TheManualListsTheOptionsOfTheHelp) {
    // Every `-x` and `--word` that starts a word of the text.
    const auto options = [](const std::string& text) {
        std::set<std::string> found;
        const auto letter = [&](size_t at) {
            return at < text.size() && std::islower(static_cast<unsigned char>(text[at]));
        };
        for (size_t at = 0; at < text.size(); ++at) {
            if (text[at] != '-' ||
                (at > 0 &&
                 (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-')))
                continue;
            size_t end = at + 1 + (at + 1 < text.size() && text[at + 1] == '-');
            const size_t name = end;
            while (letter(end))
                ++end;
            if (end > name) found.insert(text.substr(at, end - at));
        }
        return found;
    };
    std::string manual = readFile(TOVRIN_SOURCE_DIR "/packaging/tovrin-replay.6");
    for (size_t at; (at = manual.find("\\-")) != std::string::npos;)
        manual.replace(at, 2, "-");
    const size_t from = manual.find(".SH OPTIONS");
    ASSERT_NE(from, std::string::npos);
    // The list ends where the manual says how a value may be given.
    const std::string listed = manual.substr(from, manual.find(".PP", from) - from);
    const std::string help = run(TOVRIN_REPLAY_PROGRAM, "--help", "help").out;
    const size_t first = help.find("\n\n");
    ASSERT_NE(first, std::string::npos) << help;
    const std::string given = help.substr(first, help.find("\nExit status") - first);
    EXPECT_EQ(options(listed), options(given));
    EXPECT_EQ(options(given),
              (std::set<std::string>{"--keep", "--screen", "--scale", "-h", "--help"}));
}

// A script names files of its folder only, by plain names; a line that names any other is
// refused with its number and status 2, and nothing outside is read, written or removed.
TEST_F(DriverTest, AScriptTouchesNoFileOutsideItsFolder) {
    const std::filesystem::path outside = folder.dir / "outside";
    writeFile(outside.string(), "the player's");
    struct Case {
        const char* line;
        std::string said;
    };
    const std::string out = outside.string();
    const Case cases[] = {
        {"shot /tmp/abs.png", "line 2: not a file of the working folder: /tmp/abs.png"},
        {"shot ../x.png", "line 2: not a file of the working folder: ../x.png"},
        {"shot sub/x.png", "line 2: not a file of the working folder: sub/x.png"},
        {"writefile ../outside \"x\"", "line 2: not a file of the working folder: ../outside"},
        {"writefile ../outside null", "line 2: not a file of the working folder: ../outside"},
        {"expectfile ../outside \"x\"", "line 2: not a file of the working folder: ../outside"},
        {"expectshot ../outside 0 0 1 1", "line 2: not a file of the working folder: ../outside"},
        {"savesettings ../outside", "line 2: not a file of the working folder: ../outside"},
        {"loadsettings ../outside", "line 2: not a file of the working folder: ../outside"},
        // A name of the folder that was there before the run is not the run's to remove.
        {"writefile s.tvs null", "line 2: s.tvs was there before this run"},
    };
    int k = 0;
    for (const Case& c : cases) {
        const Ran r = run(TOVRIN_SCRIPT, "s.tvs", "case" + std::to_string(k++),
                          std::string("# a script\n") + c.line + "\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err.substr(0, c.said.size()), c.said) << c.line << ": " << r.err;
    }
    EXPECT_EQ(readFile(out), "the player's");
}

// Links planted in the folder lead nowhere: a file is written in their place, a check reads
// them as nothing, and a mismatch never prints what lies outside.
TEST_F(DriverTest, APlantedLinkIsNeverFollowed) {
    const std::filesystem::path outside = folder.dir / "outside";
    writeFile(outside.string(), "the player's secret");
    const std::filesystem::path dir = folder.dir / "links";
    std::filesystem::create_directories(dir);
    for (const char* name : {"shot.png", "written", "checked", "settings.ini"})
        std::filesystem::create_symlink(outside, dir / name);
    const Ran r = run(TOVRIN_SCRIPT, "s.tvs", "links",
                      "shot shot.png\nwritefile written \"x\"\nsavesettings settings.ini\n"
                      "expectfile checked \"the player's secret\"\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "line 4: checked holds null, expected \"the player's secret\"\n");
    EXPECT_EQ(readFile(outside.string()), "the player's secret");
    EXPECT_EQ(readFile((dir / "written").string()), "x");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "shot.png"));
}

// The hostile round's faults: each a clear line and status 2, never a read past an array, an
// overflow, a file or a message without bound, or a clock run for ever.
TEST_F(DriverTest, HostileLinesAreRefusedWithTheirNumber) {
    const std::string huge(100'000, 'x');
    struct Case {
        const char* what;
        std::string script;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"a car picture past the last", "set trafpic 41\n", 2,
         "line 1: out of range for trafpic: 41 (0 to 11)"},
        {"a customer's car past the last", "set custcar 0,1,2,3,4,5,6,7,8,9,10,12\n", 2,
         "line 1: out of range for custcar: 12 (0 to 11)"},
        {"a box wider than any sum can hold", "box piccar(0) width=2147483647\nshot a.png\n", 2,
         "line 1: a box's width lies from -100000 to 100000: 2147483647"},
        // Counted as asked for: once the game has ended, the clock stands and costs nothing.
        {"a clock run past the whole run's budget", "close\ntick 60000000\ntick 60000000\n", 2,
         "line 3: the script would run the clock more than 100000000 steps in all"},
        {"a failed check with a huge expected value", "expect state.phase \"" + huge + "\"\n", 1,
         "line 1: state.phase is "},
        {"a picture that is a pipe", "expectshot pipe 0 0 1 1\n", 2, "line 1: cannot read pipe"},
        // Twenty-odd bytes that claim a picture of 2^31 - 1 pixels a side.
        {"a picture that claims a huge size",
         "writefile big.png \"\\u0089PNG\\r\\n\\u001a\\n\\u0000\\u0000\\u0000\\rIHDR"
         "\\u007f\\u00ff\\u00ff\\u00ff\\u007f\\u00ff\\u00ff\\u00ff\"\n"
         "expectshot big.png 0 0 1 1\n",
         2, "line 2: big.png was not taken at this screen size"},
    };
    int k = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(k++);
        std::filesystem::create_directories(folder.dir / name);
        ::mkfifo((folder.dir / name / "pipe").c_str(), 0644);
        const Ran r = run(TOVRIN_SCRIPT, "s.tvs", name, c.script);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.substr(0, c.said.size()), c.said) << c.what << ": " << r.err.substr(0, 400);
        EXPECT_LT(r.err.size(), 600u) << c.what;
    }
    // A script without end is stopped at its first line, not held in memory.
    const Ran zero = run(TOVRIN_SCRIPT, "/dev/zero", "zero");
    EXPECT_EQ(zero.status, 2);
    EXPECT_EQ(zero.err, "line 1: longer than 4194304 bytes\n");
}

// expectdump compares the keys it names: a dump that has gained keys since a recording was
// made still matches it, while a key it names and the dump lacks, or an array of another
// length, does not.
TEST_F(DriverTest, ExpectDumpComparesTheKeysItNames) {
    struct Case {
        const char* expectation;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"{\"step\":0,\"state\":{},\"paused\":false}", 0, ""},
        {"{\"state\":{\"gone\":1}}", 1,
         "line 1: the dump differs at state.gone: nothing, expected 1"},
        {"{\"imgdirect\":[{\"enabled\":false}]}", 1,
         "line 1: the dump differs at imgdirect.1: {\"enabled\":"},
        {"{\"step\":1}", 1, "line 1: the dump differs at step: 0, expected 1"},
    };
    int k = 0;
    for (const Case& c : cases) {
        const Ran r = run(TOVRIN_SCRIPT, "s.tvs", "case" + std::to_string(k++),
                          std::string("expectdump ") + c.expectation + "\n");
        EXPECT_EQ(r.status, c.status) << c.expectation << ": " << r.err;
        EXPECT_EQ(r.err.substr(0, c.said.size()), c.said) << c.expectation << ": " << r.err;
    }
}

// tovrin-replay runs in a folder of its own: what the script writes lands there, and is gone
// afterwards unless --keep names the folder.
TEST_F(DriverTest, AReplayWritesInAFolderOfItsOwn) {
    const std::string script = "writefile bal.tvn \"1\\r\\n2\\r\\n3\\r\\n4\\r\\n\"\nshot a.png\n"
                               "expectfile bal.tvn \"1\\r\\n2\\r\\n3\\r\\n4\\r\\n\"\n";
    const Ran gone = run(TOVRIN_REPLAY_PROGRAM, "s.tvs", "gone", script);
    EXPECT_EQ(gone.status, 0) << gone.err;
    for (const char* name : {"bal.tvn", "a.png"})
        EXPECT_FALSE(std::filesystem::exists(folder.dir / "gone" / name)) << name;

    const Ran kept = run(TOVRIN_REPLAY_PROGRAM, "--keep kept s.tvs", "keep", script);
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(readFile((folder.dir / "keep" / "kept" / "bal.tvn").string()),
              "1\r\n2\r\n3\r\n4\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.dir / "keep" / "bal.tvn"));
    // A folder that holds something is not a place to replay in.
    const Ran full = run(TOVRIN_REPLAY_PROGRAM, "--keep kept s.tvs", "keep", script);
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "tovrin-replay: --keep takes a new or empty folder: kept\n");
}

} // namespace
