// The files a script may touch: plain names of its folder, never through a link, never a pipe
// or a device, and never removed unless the run made them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ledger/temp_history.h"
#include "script_input.h"
#include "work_folder.h"

namespace {

using script::Found;
using testing_support::readFile;
using testing_support::writeFile;

// Runs the test's body inside the folder, as a script runs in its own.
struct WorkFolderTest : ::testing::Test {
    testing_support::TempFolder folder;
    std::filesystem::path work = folder.dir / "work", outside = folder.dir / "outside";
    std::filesystem::path back = std::filesystem::current_path();
    void SetUp() override {
        std::filesystem::create_directories(work);
        writeFile(outside.string(), "the player's");
        writeFile((work / "there").string(), "there before");
        std::filesystem::create_symlink(outside, work / "link");
        std::filesystem::create_directory(work / "folder");
        ASSERT_EQ(::mkfifo((work / "pipe").c_str(), 0644), 0);
        std::filesystem::current_path(work);
    }
    void TearDown() override { std::filesystem::current_path(back); }
};

TEST_F(WorkFolderTest, OnlyARegularFileOfTheFolderIsRead) {
    script::WorkFolder f;
    ASSERT_TRUE(f.open());
    struct Case {
        const char* name;
        Found found;
        std::string bytes;
    };
    const Case cases[] = {
        {"there", Found::file, "there before"},
        {"missing", Found::nothing, ""},
        {"link", Found::notAFile, ""}, // a link is not followed out of the folder
        {"folder", Found::notAFile, ""},
        {"pipe", Found::notAFile, ""}, // refused at once, never waited on
    };
    for (const Case& c : cases) {
        const script::FileRead r = f.read(c.name, 1000);
        EXPECT_EQ(r.found, c.found) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
    }
    // A read stops at its limit and says the file held more.
    const script::FileRead cut = f.read("there", 5);
    EXPECT_EQ(cut.bytes, "there");
    EXPECT_FALSE(cut.whole);
    EXPECT_TRUE(f.read("there", 12).whole);
}

TEST_F(WorkFolderTest, AWriteReplacesALinkAndNeverFollowsIt) {
    script::WorkFolder f;
    EXPECT_TRUE(f.write("link", "written"));
    EXPECT_EQ(readFile(outside.string()), "the player's");
    EXPECT_FALSE(std::filesystem::is_symlink(work / "link"));
    EXPECT_EQ(readFile((work / "link").string()), "written");
    EXPECT_FALSE(f.write("folder", "x")); // a folder in its place is left alone
    EXPECT_TRUE(std::filesystem::is_directory(work / "folder"));
    // Nothing of the write is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(work))
        ++entries;
    EXPECT_EQ(entries, 4); // there, link, folder, pipe
}

TEST_F(WorkFolderTest, OnlyWhatTheRunMadeIsRemoved) {
    script::WorkFolder f;
    ASSERT_TRUE(f.write("made", "by the run"));
    EXPECT_FALSE(f.remove("made"));
    EXPECT_FALSE(std::filesystem::exists(work / "made"));
    EXPECT_FALSE(f.remove("never there")); // nothing to do
    for (const char* name : {"there", "link", "folder"}) {
        const script::Status refused = f.remove(name);
        ASSERT_TRUE(refused) << name;
        EXPECT_EQ(refused->code, 2);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(work / name))) << name;
    }
    // What the run puts in place of a history it could not read, it may take away again.
    EXPECT_FALSE(f.makeNotAFile("bal.tvn"));
    EXPECT_TRUE(std::filesystem::is_directory(work / "bal.tvn"));
    EXPECT_TRUE(f.makeNotAFile("bal.tvn")); // something is there already
    EXPECT_FALSE(f.remove("bal.tvn"));
    EXPECT_FALSE(std::filesystem::exists(work / "bal.tvn"));
    EXPECT_FALSE(f.makeUnreadable("bal.tvn"));
    struct stat st;
    ASSERT_EQ(::stat("bal.tvn", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
}

TEST(PictureFile, ASizeIsReadFromTheHeaderBeforeAnythingIsUnpacked) {
    // A 20-byte body can claim a picture of 2^31 - 1 pixels a side.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7f\xff\xff\xff\0\0\x01\xe0", 24);
    EXPECT_EQ(script::pngSize(png), (std::pair{INT32_MAX, 480}));
    png[16] = '\x80'; // past what a picture may be
    EXPECT_FALSE(script::pngSize(png));
    EXPECT_FALSE(script::pngSize("GIF89a and more bytes after it"));
    EXPECT_GT(script::pictureLimit(640, 480), size_t{640 * 480 * 3});
}

TEST(ScriptInput, LinesComeWholeAndWithinLimits) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
        script::ScriptInput::Got last;
    };
    const Case cases[] = {
        {"lines, CR LF and a last line without a break",
         "a\r\n\nb c\nlast",
         {"a", "", "b c", "last"},
         script::ScriptInput::Got::end},
        {"a line without end",
         "tick 1\n" + std::string(script::kMaxLineBytes + 10, 'x'),
         {"tick 1"},
         script::ScriptInput::Got::tooLong},
    };
    for (const Case& c : cases) {
        const std::string path =
            (std::filesystem::temp_directory_path() / "tovrin-script-input").string();
        writeFile(path, c.text);
        const int fd = ::open(path.c_str(), O_RDONLY);
        script::ScriptInput in(fd);
        std::vector<std::string> got;
        std::string line;
        script::ScriptInput::Got g;
        while ((g = in.next(line)) == script::ScriptInput::Got::line)
            got.push_back(line);
        ::close(fd);
        std::filesystem::remove(path);
        EXPECT_EQ(got, c.lines) << c.what;
        EXPECT_EQ(g, c.last) << c.what;
    }
}

} // namespace
