// The game's own PNG reader and writer: a picture comes back exactly, and anything that is not a
// whole PNG picture is refused without harm.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/png_file.h"

namespace {

namespace fs = std::filesystem;

// Putting the process id in the folder name keeps test processes that run at the same time out of
// each other's files. TearDown removes the whole folder, so files from one test cannot leak into
// the next.
struct PngFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tovrin-png-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PngFile, APictureWrittenReadsBackPixelForPixel) {
    render::Bitmap bmp(5, 3);
    // The formula gives neighbouring columns, rows and channels different bytes, so a swap or
    // shift would show. The last byte is 200 + 14 + 180 = 394, which the cast wraps to 138.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c)
                bmp.row(y)[x * 3 + c] = static_cast<uint8_t>(x * 50 + y * 7 + c * 90);
    const std::string path = (dir / "p.png").string();
    ASSERT_TRUE(assets::savePng(path, bmp));
    const auto back = assets::loadPng(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 5);
    ASSERT_EQ(back->height(), 3);
    // Comparing row by row, 5 pixels of 3 bytes each, ignores how the rows are spaced in memory.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::vector<uint8_t>(back->row(y), back->row(y) + 15),
                  std::vector<uint8_t>(bmp.row(y), bmp.row(y) + 15));
}

TEST_F(PngFile, WhatIsNotAWholePictureIsRefused) {
    render::Bitmap bmp(4, 4);
    const std::string good = (dir / "good.png").string();
    ASSERT_TRUE(assets::savePng(good, bmp));
    std::ifstream in(good, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    // Without this check, begin() + 20 below could run past the end.
    ASSERT_GT(bytes.size(), 20u);

    // Twenty bytes hold the 8-byte PNG signature and the header chunk only as far as the width.
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 20);
    const std::vector<unsigned char> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(assets::decodePng(cut.data(), cut.size()));
    EXPECT_FALSE(assets::decodePng(text.data(), text.size()));
    EXPECT_FALSE(assets::decodePng(nullptr, 0));
    EXPECT_FALSE(assets::loadPng((dir / "missing.png").string()));
    EXPECT_FALSE(assets::loadPng(dir.string())); // a folder
    EXPECT_FALSE(assets::savePng((dir / "no" / "such" / "x.png").string(), bmp));
    EXPECT_FALSE(assets::savePng((dir / "empty.png").string(), render::Bitmap()));
}

} // namespace
