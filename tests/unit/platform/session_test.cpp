#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "ledger/temp_history.h"
#include "platform/session.h"

namespace {

using platform::Options;
using platform::prepareSession;
using platform::Session;

TEST(Session, TheDataFolderIsMadeAndARecordingGetsASeed) {
    testing_support::TempFolder folder;
    Options o;
    o.dataDir = (folder.dir / "a" / "b").string();
    o.recordFile = (folder.dir / "session.tvs").string();
    auto s = prepareSession(o);
    ASSERT_TRUE(std::holds_alternative<Session>(s)) << std::get<std::string>(s);
    EXPECT_TRUE(std::filesystem::is_directory(folder.dir / "a" / "b"));
    EXPECT_TRUE(std::get<Session>(s).record.is_open());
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

} // namespace
