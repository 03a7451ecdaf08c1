// The files the game keeps, on each back end: one table of what a folder may hold, played
// through a day, showing that nothing the player had is lost; and the storage's own answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "files/history_file.h"
#include "ledger/history.h"
#include "ledger/temp_history.h"
#include "storage/memory_storage.h"
#include "storage/posix_storage.h"
#include "support/fixture.h"

namespace {

using storage::Status;
using testing_support::TempFolder;

// A folder of the game's files on one back end, and what a test puts there.
struct Folder {
    virtual ~Folder() = default;
    virtual storage::Storage& files() = 0;
    virtual void put(const std::string& name, const std::string& bytes) = 0;
    virtual void putFolder(const std::string& name) = 0;
    virtual void makeUnreadable(const std::string& name) = 0;
    virtual void makeUnwritable() = 0;
    // The bytes of the regular file `name`; nothing when there is none.
    virtual std::optional<std::string> bytes(const std::string& name) = 0;
};

struct MemoryFolder : Folder {
    storage::MemoryStorage memory;
    storage::Storage& files() override { return memory; }
    void put(const std::string& name, const std::string& b) override { memory.files[name] = b; }
    void putFolder(const std::string& name) override { memory.notRegular.insert(name); }
    void makeUnreadable(const std::string& name) override { memory.unreadable[name]; }
    void makeUnwritable() override { memory.unwritable = true; }
    std::optional<std::string> bytes(const std::string& name) override {
        const auto f = memory.files.find(name);
        if (f == memory.files.end() || memory.notRegular.contains(name)) return std::nullopt;
        return f->second;
    }
};

// A real folder. Run by root, whom no permission stops, the storage works as another user,
// who owns the folder, so that a mode takes effect.
struct PosixFolder : Folder {
    static constexpr uid_t kNobody = 65534;
    TempFolder tmp;
    storage::PosixStorage posix{tmp.dir.string()};
    bool root = ::geteuid() == 0;

    PosixFolder() {
        if (root) {
            EXPECT_EQ(::chown(tmp.dir.c_str(), kNobody, kNobody), 0);
            EXPECT_EQ(::seteuid(kNobody), 0);
        }
    }
    ~PosixFolder() override {
        if (root) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        ::chmod(tmp.dir.c_str(), 0700); // for the folder to be removed
    }
    std::string at(const std::string& name) const { return (tmp.dir / name).string(); }
    storage::Storage& files() override { return posix; }
    void put(const std::string& name, const std::string& b) override {
        testing_support::writeFile(at(name), b);
    }
    void putFolder(const std::string& name) override {
        std::filesystem::create_directory(at(name));
    }
    void makeUnreadable(const std::string& name) override { ::chmod(at(name).c_str(), 0); }
    void makeUnwritable() override { ::chmod(tmp.dir.c_str(), 0500); }
    std::optional<std::string> bytes(const std::string& name) override {
        struct stat st;
        if (::stat(at(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        // A file made unreadable is still looked at, as its owner could after chmod.
        if (root) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        std::string b = testing_support::readFile(at(name));
        if (root) {
            EXPECT_EQ(::seteuid(kNobody), 0);
        }
        return b;
    }
};

struct Backend {
    const char* name;
    std::function<std::unique_ptr<Folder>()> make;
};

const Backend kBackends[] = {
    {"memory", [] { return std::make_unique<MemoryFolder>(); }},
    {"posix", [] { return std::make_unique<PosixFolder>(); }},
};

const std::string kNewBusiness = "200\r\n0\r\n1\r\n1\r\n";
const std::string kDayEnded = "355\r\n0\r\n1\r\n1\r\n"; // what the day's end writes
const std::string kGood = "700\r\n20\r\n5\r\n2\r\n";
const std::string kDamaged = "garbage\r\n0\r\n";
const std::string kHuge(files::kHistoryBytes + 100, '7');

const char* const kNotSaved = "The Business History File Could Not Be Saved.";
const char* const kNewOne =
    "Business History File Could Not Be Found.\r\nProceeding As A New Business";

struct FlowCase {
    const char* name;
    std::function<void(Folder&)> setUp;
    // After a day started and ended: what each name holds (nothing: no regular file there).
    std::optional<std::string> history, damaged, beside;
    std::vector<std::string> messages;
};

const FlowCase kFlow[] = {
    {"missing", [](Folder&) {}, kDayEnded, std::nullopt, std::nullopt, {kNewOne}},
    {"good", [](Folder& f) { f.put("bal.tvn", kGood); }, kDayEnded, std::nullopt, std::nullopt, {}},
    {"damaged",
     [](Folder& f) { f.put("bal.tvn", kDamaged); },
     kDayEnded,
     kDamaged,
     std::nullopt,
     {kNewOne}},
    {"over the limit",
     [](Folder& f) { f.put("bal.tvn", kHuge); },
     kDayEnded,
     kHuge,
     std::nullopt,
     {kNewOne}},
    {"unreadable",
     [](Folder& f) {
         f.put("bal.tvn", kGood);
         f.makeUnreadable("bal.tvn");
     },
     kDayEnded,
     kGood,
     std::nullopt,
     {kNewOne}},
    // A folder in its place is nobody's business and stays; nothing can be written there.
    {"not a regular file",
     [](Folder& f) { f.putFolder("bal.tvn"); },
     std::nullopt,
     std::nullopt,
     std::nullopt,
     {kNewOne, kNotSaved, kNotSaved}},
    // The damaged file cannot be set aside: it stays, and the business goes beside it.
    {"cannot be set aside",
     [](Folder& f) {
         f.put("bal.tvn", kDamaged);
         f.putFolder("bal.tvn.bad");
     },
     kDamaged,
     std::nullopt,
     kDayEnded,
     {kNewOne, "The Old Business History File Was Left As It Was.\r\nThis Business Is Kept In "
               "bal-1.tvn."}},
    {"unwritable folder, good history",
     [](Folder& f) {
         f.put("bal.tvn", kGood);
         f.makeUnwritable();
     },
     kGood,
     std::nullopt,
     std::nullopt,
     {kNotSaved}},
    {"unwritable folder, damaged history",
     [](Folder& f) {
         f.put("bal.tvn", kDamaged);
         f.makeUnwritable();
     },
     kDamaged,
     std::nullopt,
     std::nullopt,
     {kNewOne, kNotSaved, kNotSaved}},
};

TEST(StorageFlow, NothingThePlayerHadIsLost) {
    for (const Backend& backend : kBackends) {
        for (const FlowCase& c : kFlow) {
            SCOPED_TRACE(std::string(backend.name) + ": " + c.name);
            const std::unique_ptr<Folder> folder = backend.make();
            c.setUp(*folder);
            auto t = testing_support::startedWorld();
            t->services.keptFiles = &folder->files();
            t->w().messages.clear();
            // A day starts from the history and ends by writing it.
            testing_support::readHistory(t->w(), model::HistoryReader::newDay);
            t->s().endingBalance = 355;
            t->s().businessDay = 1;
            t->s().locations = 1;
            t->s().coverage = 0;
            testing_support::saveHistory(t->w());
            EXPECT_EQ(folder->bytes("bal.tvn"), c.history);
            EXPECT_EQ(folder->bytes("bal.tvn.bad"), c.damaged);
            EXPECT_EQ(folder->bytes("bal-1.tvn"), c.beside);
            EXPECT_EQ(std::vector<std::string>(t->w().messages.begin(), t->w().messages.end()),
                      c.messages);
        }
    }
}

TEST(StorageFlow, ABusinessMovedBesideStaysThereAndTheNextFreeNameIsTaken) {
    for (const Backend& backend : kBackends) {
        SCOPED_TRACE(backend.name);
        const std::unique_ptr<Folder> folder = backend.make();
        folder->put("bal.tvn", kDamaged);
        folder->putFolder("bal.tvn.bad");
        folder->put("bal-1.tvn", kGood); // an earlier run's business beside it
        files::History h{&folder->files()};
        EXPECT_FALSE(h.keepDamaged());
        EXPECT_FALSE(h.write({1, 2, 3, 4})); // held: never over the damaged file
        EXPECT_EQ(h.moveBeside(), "bal-2.tvn");
        EXPECT_TRUE(h.write({1, 2, 3, 4}));
        EXPECT_EQ(folder->bytes("bal.tvn"), kDamaged);
        EXPECT_EQ(folder->bytes("bal-1.tvn"), kGood);
        EXPECT_EQ(folder->bytes("bal-2.tvn"), "1\r\n2\r\n3\r\n4\r\n");
    }
}

// The storage's own answers, the same on each back end.
TEST(Storage, TellsWhatItFoundAndChangesNothingOnAFailure) {
    for (const Backend& backend : kBackends) {
        SCOPED_TRACE(backend.name);
        const std::unique_ptr<Folder> folder = backend.make();
        storage::Storage& s = folder->files();
        folder->put("ten", "0123456789");
        folder->putFolder("dir");

        struct ReadCase {
            const char* name;
            std::size_t limit;
            Status status;
            std::string head, tail;
        };
        const ReadCase reads[] = {
            {"ten", 10, Status::ok, "0123456789", "0123456789"},
            {"ten", 64, Status::ok, "0123456789", "0123456789"},
            {"ten", 4, Status::tooBig, "0123", "6789"},
            {"none", 4, Status::missing, "", ""},
            {"dir", 4, Status::notRegular, "", ""},
        };
        for (const ReadCase& r : reads) {
            SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.limit));
            const storage::Read head = s.read(r.name, r.limit);
            EXPECT_EQ(head.status, r.status);
            EXPECT_EQ(head.bytes, r.head);
            const storage::Read tail = s.readTail(r.name, r.limit);
            EXPECT_EQ(tail.status, r.status);
            EXPECT_EQ(tail.bytes, r.tail);
        }
        EXPECT_EQ(s.probe("ten"), Status::ok);
        EXPECT_EQ(s.probe("none"), Status::missing);
        EXPECT_EQ(s.probe("dir"), Status::notRegular);

        // Writes: a folder in the way is told apart, and stays.
        EXPECT_EQ(s.replace("dir", "x"), Status::notRegular);
        EXPECT_EQ(s.appendLines("dir", "x\n", ""), Status::notRegular);
        EXPECT_EQ(s.setAside("ten", "dir"), Status::failed);
        EXPECT_EQ(s.setAside("none", "other"), Status::missing);
        EXPECT_EQ(folder->bytes("ten"), "0123456789");

        // Appends: the header once, an unfinished last line ended first.
        EXPECT_EQ(s.appendLines("log", "a\n", "head\n"), Status::ok);
        EXPECT_EQ(s.appendLines("log", "b\n", "head\n"), Status::ok);
        folder->put("cut", "whole\nhal");
        EXPECT_EQ(s.appendLines("cut", "next\n", "head\n"), Status::ok);
        EXPECT_EQ(folder->bytes("log"), "head\na\nb\n");
        EXPECT_EQ(folder->bytes("cut"), "whole\nhal\nnext\n");

        // Set aside: renamed whole over an older copy.
        folder->put("ten.bad", "older");
        EXPECT_EQ(s.setAside("ten", "ten.bad"), Status::ok);
        EXPECT_EQ(folder->bytes("ten"), std::nullopt);
        EXPECT_EQ(folder->bytes("ten.bad"), "0123456789");

        // An unwritable folder: every write fails and leaves each file as it was.
        EXPECT_EQ(s.replace("ten.bad", "new"), Status::ok);
        folder->makeUnwritable();
        EXPECT_EQ(s.replace("ten.bad", "newer"), Status::failed);
        EXPECT_EQ(s.replace("fresh", "x"), Status::failed);
        EXPECT_EQ(s.setAside("ten.bad", "ten"), Status::failed);
        EXPECT_EQ(folder->bytes("ten.bad"), "new");
        EXPECT_EQ(folder->bytes("fresh"), std::nullopt);
    }
}

} // namespace
