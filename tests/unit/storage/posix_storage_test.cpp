#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/history_file.h"
#include "ledger/temp_history.h"
#include "storage/posix_storage.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

const std::array<std::int32_t, 4> kValues{99980, 0, 1, 2};
const std::string kValuesText = "99980\r\n0\r\n1\r\n2\r\n";
const std::string kOld = "100000\r\n0\r\n5\r\n1\r\n";

// The desktop's files: what the POSIX storage does with links, pipes, permissions and failures,
// shown on the business history.
class HistoryFile : public ::testing::Test {
  protected:
    TempFolder tmp;
    storage::PosixStorage posix{tmp.dir.string()};
    files::History business{&posix};
    bool write(const std::string& name, const std::array<std::int32_t, 4>& values) {
        return posix.replace(name, files::historyText(values)) == storage::Status::ok;
    }
    int readLines(const std::string& name, std::array<std::string, 4>& lines) {
        return files::readHistoryLines(posix, name, lines);
    }
    std::string at(const std::string& name) const { return (tmp.dir / name).string(); }
    std::string history() const { return tmp.history(); }

    static bool isLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }
    static unsigned modeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    }
    // Every name in the folder and its subfolders, so a stray temporary file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(tmp.dir))
            out.push_back(e.path().lexically_relative(tmp.dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void makeFifo(const std::string& path) const { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }
};

// A pipe must never be waited on: should a read block, the alarm ends the test run with a
// failure instead of hanging it.
class NoHang {
  public:
    NoHang() { ::alarm(10); }
    ~NoHang() { ::alarm(0); }
};

TEST_F(HistoryFile, ReadsOnlyRegularFilesAndNeverWaits) {
    makeFifo(history());
    std::array<std::string, 4> lines;
    {
        NoHang guard;
        EXPECT_EQ(readLines("bal.tvn", lines), 0);
        storage::PosixStorage root("/");
        EXPECT_EQ(files::readHistoryLines(root, "dev/zero", lines), 0);
        EXPECT_EQ(files::readHistoryLines(root, tmp.dir.string().substr(1), lines), 0);
    }
    // Through a link the file it points to is read.
    writeFile(at("real.tvn"), kOld);
    fs::create_symlink("real.tvn", at("link.tvn"));
    ASSERT_EQ(readLines("link.tvn", lines), 4);
    EXPECT_EQ(lines[0], "100000");
    EXPECT_EQ(lines[2], "5");
}

TEST_F(HistoryFile, NeverReplacesAnythingButARegularFile) {
    makeFifo(history());
    fs::create_directory(at("folder.tvn"));
    fs::create_symlink("/dev/null", at("device.tvn"));
    for (const std::string name : {"bal.tvn", "folder.tvn", "device.tvn"}) {
        SCOPED_TRACE(name);
        NoHang guard;
        EXPECT_FALSE(write(name, kValues));
    }
    EXPECT_TRUE(fs::is_fifo(history()));
    EXPECT_TRUE(fs::is_directory(at("folder.tvn")));
    EXPECT_TRUE(isLink(at("device.tvn")));
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn", "device.tvn", "folder.tvn"}));
}

TEST_F(HistoryFile, ASymlinkedFileIsWrittenThroughAndStaysALink) {
    fs::create_directory(at("saves"));
    writeFile(at("saves/business.tvn"), kOld);
    ::chmod(at("saves/business.tvn").c_str(), 0640);
    fs::create_symlink("saves/business.tvn", history());
    ASSERT_TRUE(write("bal.tvn", kValues));
    EXPECT_TRUE(isLink(history()));
    EXPECT_EQ(fs::read_symlink(history()), "saves/business.tvn");
    EXPECT_EQ(readFile(at("saves/business.tvn")), kValuesText);
    EXPECT_EQ(modeOf(at("saves/business.tvn")), 0640u);
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn", "saves", "saves/business.tvn"}));
}

TEST_F(HistoryFile, ALinkToAFileNotYetThereMakesThatFile) {
    fs::create_symlink("chain.tvn", history());
    fs::create_symlink("new.tvn", at("chain.tvn"));
    ASSERT_TRUE(write("bal.tvn", kValues));
    EXPECT_TRUE(isLink(history()));
    EXPECT_TRUE(isLink(at("chain.tvn")));
    EXPECT_EQ(readFile(at("new.tvn")), kValuesText);
}

TEST_F(HistoryFile, ALoopOfLinksIsNotWritten) {
    fs::create_symlink("other.tvn", history());
    fs::create_symlink("bal.tvn", at("other.tvn"));
    EXPECT_FALSE(write("bal.tvn", kValues));
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn", "other.tvn"}));
}

TEST_F(HistoryFile, APlantedTemporaryLinkIsNeitherFollowedNorUsed) {
    writeFile(history(), kOld);
    writeFile(at("victim"), "precious");
    fs::create_symlink("victim", history() + ".tmp");
    ASSERT_TRUE(write("bal.tvn", kValues));
    EXPECT_EQ(readFile(history()), kValuesText);
    EXPECT_FALSE(isLink(history()));
    EXPECT_EQ(readFile(at("victim")), "precious");
    EXPECT_TRUE(isLink(history() + ".tmp"));
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn", "bal.tvn.tmp", "victim"}));
}

TEST_F(HistoryFile, KeepsThePermissionsOrMakesANewFileAsTheUmaskSays) {
    writeFile(history(), kOld);
    ::chmod(history().c_str(), 0604);
    ASSERT_TRUE(write("bal.tvn", kValues));
    EXPECT_EQ(modeOf(history()), 0604u);

    const mode_t mask = ::umask(027);
    ASSERT_TRUE(write("fresh.tvn", kValues));
    ::umask(mask);
    EXPECT_EQ(modeOf(at("fresh.tvn")), 0640u);
}

TEST_F(HistoryFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    writeFile(history(), kOld);
    // A file size limit below the new content makes the write itself fail, as a full disk
    // would; the signal the limit raises is ignored so that the write just reports it.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = 8;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = write("bal.tvn", kValues);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(history()), kOld);
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn"}));
}

TEST_F(HistoryFile, KeepDamagedRenamesTheFileOverAnOlderCopy) {
    const std::string damaged = "\xEF\xBB\xBF"
                                "garbage\r\n0\r\n5\r\n";
    writeFile(history(), damaged);
    ::chmod(history().c_str(), 0600);
    writeFile(history() + ".bad", "an older copy");
    ASSERT_TRUE(business.keepDamaged());
    EXPECT_EQ(files::damagedName("bal.tvn"), "bal.tvn.bad");
    EXPECT_EQ(readFile(history() + ".bad"), damaged);
    EXPECT_EQ(modeOf(history() + ".bad"), 0600u);
    // Moved, not copied: the name is free for the new business.
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn.bad"}));
    ASSERT_TRUE(business.write(kValues));
    EXPECT_EQ(readFile(history()), kValuesText);
}

TEST_F(HistoryFile, KeepDamagedWithNothingToKeep) {
    // No file: nothing to keep, and nothing made.
    EXPECT_TRUE(business.keepDamaged());
    EXPECT_TRUE(names().empty());
    // A pipe or a folder is never replaced by the writer, so there is nothing to keep either.
    makeFifo(history());
    {
        NoHang guard;
        EXPECT_TRUE(business.keepDamaged());
    }
    EXPECT_TRUE(fs::is_fifo(history()));
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn"}));
}

TEST_F(HistoryFile, KeepDamagedThroughLinks) {
    // bal.tvn points elsewhere: the link itself is set aside, and what it points to is not
    // touched. A planted bal.tvn.bad link is replaced, and its file is not touched either.
    fs::create_directory(at("saves"));
    writeFile(at("saves/business.tvn"), "damaged\r\n");
    fs::create_symlink("saves/business.tvn", history());
    writeFile(at("victim"), "precious");
    fs::create_symlink("victim", history() + ".bad");
    ASSERT_TRUE(business.keepDamaged());
    EXPECT_TRUE(isLink(history() + ".bad"));
    EXPECT_EQ(readFile(history() + ".bad"), "damaged\r\n");
    EXPECT_EQ(readFile(at("victim")), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(history())));
    EXPECT_EQ(readFile(at("saves/business.tvn")), "damaged\r\n");
}

TEST_F(HistoryFile, ADamagedFileThatCannotBeSetAsideIsHeld) {
    writeFile(history(), kOld);
    fs::create_directory(history() + ".bad"); // a folder is not replaced by the rename
    EXPECT_FALSE(business.keepDamaged());
    EXPECT_FALSE(business.write(kValues));
    EXPECT_EQ(readFile(history()), kOld);
    EXPECT_EQ(names(), (std::vector<std::string>{"bal.tvn", "bal.tvn.bad"}));
}

TEST_F(HistoryFile, OnlyOurOldTemporaryFilesAreSwept) {
    const auto ours = [](std::string_view name) { return name == "bal.tvn"; };
    // Every file is older than the game's start but one, changed later, as another running
    // game's would be. The times are set, not taken from the clock, whose seconds a file's
    // time may already have passed.
    const std::time_t start = 1'500'000'000;
    for (const char* name : {"bal.tvn.tmpA1b2C3", "bal.tvn.tmpZZZZZZ", "bal.tvn.tmp",
                             "bal.tvn.tmpAB", "other.tmpA1b2C3", "bal.tvn.tmpA1b2C!", "bal.tvn"}) {
        writeFile(at(name), "x");
        const std::time_t t =
            std::string_view(name) == "bal.tvn.tmpZZZZZZ" ? start + 60 : start - 60;
        struct timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, at(name).c_str(), times, 0), 0) << name;
    }
    fs::create_directory(at("bal.tvn.tmpFOLDER"));
    fs::create_symlink("victim", at("bal.tvn.tmpLINKED"));
    EXPECT_EQ(posix.sweepTemporaries(ours, start), 1);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"bal.tvn", "bal.tvn.tmp", "bal.tvn.tmpA1b2C!",
                                        "bal.tvn.tmpAB", "bal.tvn.tmpFOLDER", "bal.tvn.tmpLINKED",
                                        "bal.tvn.tmpZZZZZZ", "other.tmpA1b2C3"}));
}

} // namespace
