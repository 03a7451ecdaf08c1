// F12's screenshot: saved where the player's pictures go, in a folder made when missing, under
// a name of the date and time, never over a file already there, and readable as the picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/png_file.h"
#include "ledger/temp_history.h"
#include "platform/screenshot.h"

namespace {

std::tm someTime() {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 3;
    t.tm_sec = 9;
    return t;
}

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ScreenshotFolder, FollowsXdgPicturesDirThenHome) {
    EXPECT_EQ(platform::picturesFolder("/p/pics", "/home/p"), "/p/pics");
    EXPECT_EQ(platform::picturesFolder(nullptr, "/home/p"), "/home/p/Pictures");
    EXPECT_EQ(platform::picturesFolder("relative", "/home/p"), "/home/p/Pictures");
    EXPECT_EQ(platform::picturesFolder(nullptr, nullptr), "");
}

TEST(Screenshot, SavesThePictureUnderTheTimeAndNeverOverAnotherFile) {
    testing_support::TempFolder tmp;
    const std::filesystem::path folder = tmp.dir / "made" / "Pictures";
    render::Bitmap picture(1280, 960);
    picture.fillRect({10, 20, 30, 40}, {200, 100, 50});

    const platform::SavedShot first =
        platform::saveScreenshot(folder.string(), picture, someTime());
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.path, (folder / "tovrin-2027-01-05-14-03-09.png").string());
    const auto back = assets::loadPng(first.path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 1280);
    EXPECT_EQ(back->height(), 960);
    EXPECT_EQ(back->row(25)[15 * 3], 200);

    // The same second again finds the name taken; a file the player keeps under the next name,
    // and a link there, are left as they are.
    std::ofstream(folder / "tovrin-2027-01-05-14-03-09-2.png") << "the player's own";
    std::filesystem::create_symlink(tmp.dir / "elsewhere",
                                    folder / "tovrin-2027-01-05-14-03-09-3.png");
    const platform::SavedShot next = platform::saveScreenshot(folder.string(), picture, someTime());
    ASSERT_TRUE(next.ok) << next.error;
    EXPECT_EQ(next.path, (folder / "tovrin-2027-01-05-14-03-09-4.png").string());
    EXPECT_EQ(bytesOf(folder / "tovrin-2027-01-05-14-03-09-2.png"), "the player's own");
    EXPECT_FALSE(std::filesystem::exists(tmp.dir / "elsewhere"));
}

TEST(Screenshot, AFolderThatCannotBeMadeIsTold) {
    testing_support::TempFolder tmp;
    std::ofstream(tmp.dir / "file") << "x";
    const platform::SavedShot s = platform::saveScreenshot((tmp.dir / "file" / "Pictures").string(),
                                                           render::Bitmap(4, 4), someTime());
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error.find("cannot make"), std::string::npos) << s.error;
    EXPECT_FALSE(platform::saveScreenshot("", render::Bitmap(4, 4), someTime()).ok);
}

} // namespace
