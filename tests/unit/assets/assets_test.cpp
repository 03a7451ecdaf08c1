// Checks of the committed pictures and sounds, and of the catalogue that loads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "assets/catalogue.h"
#include "assets/picture_pack.h"
#include "assets/png_file.h"
#include "render/bitmap.h"
#include "services/services.h"

namespace {

namespace fs = std::filesystem;
using render::Bitmap;
using render::Rgb;

// The macro has to expand to a string literal, because "/assets" is joined to it as an adjacent
// literal when the code is compiled.
const std::string kAssets = TOVRIN_SOURCE_DIR "/assets";

// Loads the 1x sprites on the first call and hands the same set to each later caller. If loading
// fails, the failure lands in whichever test called first, and the tests after it get an empty set
// of sprites.
const render::Sprites& sprites() {
    static const render::Sprites loaded = [] {
        auto r = assets::loadSprites(kAssets, assets::readFile);
        if (auto* err = std::get_if<std::string>(&r)) {
            ADD_FAILURE() << *err;
            return render::Sprites{};
        }
        // Moved out of the variant, so the pictures are not copied on their way into the static.
        return std::get<render::Sprites>(std::move(r));
    }();
    return loaded;
}

// A position off the mask counts as not black. The outline check relies on this, as it probes
// neighbours one pixel past the edge; the bounds test must stay in front of at().
bool isBlack(const Bitmap& m, int x, int y) {
    return m.contains(x, y) && m.at(x, y) == render::kBlack;
}

// A pixel next to the mask's figure (diagonals count) that is not part of it: where the sprite
// draws its outline.
bool onOutline(const Bitmap& mask, int x, int y) {
    // The figure itself is ruled out first. The loop below may then visit the pixel itself (dx and
    // dy both 0), which is known not to be black by now.
    if (isBlack(mask, x, y)) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (isBlack(mask, x + dx, y + dy)) return true;
    return false;
}

// The sizes must be compared first: std::equal reads as many bytes from b as a has, at 3 bytes a
// pixel, and would run past the end of a smaller b.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + static_cast<size_t>(a.width()) * a.height() * 3,
                      b.data());
}

// Judges by the strongest channel, so a saturated colour is not dark: (60, 60, 60) passes, while
// (0, 0, 61) does not.
bool dark(Rgb c) {
    return std::max({c.r, c.g, c.b}) <= 60;
}

// A sprite, the mask it is drawn through and a name for failure messages. The pointers are
// borrowed from the static behind sprites(), so they stay good for the whole run.
struct Pair {
    std::string name;
    const Bitmap* sprite;
    const Bitmap* mask;
};

// Gives four pairs for each car and three for the single pictures. The cars of one view all point
// at the same mask, so a fault in a mask shows up under each car that uses it.
std::vector<Pair> spritesWithMasks() {
    const render::Sprites& s = sprites();
    std::vector<Pair> out;
    for (int i = 0; i < render::kCars; ++i) {
        const std::string n = std::to_string(i);
        out.push_back({"left " + n, &s.left[i], &s.mskleft});
        out.push_back({"right " + n, &s.right[i], &s.mskright});
        out.push_back({"up " + n, &s.up[i], &s.mskup});
        out.push_back({"down " + n, &s.down[i], &s.mskdown});
    }
    out.push_back({"pose1", &s.pose1, &s.mskpose1});
    out.push_back({"pose2", &s.pose2, &s.mskpose2});
    out.push_back({"main", &s.main, &s.mskmain});
    return out;
}

TEST(AssetCatalogue, LoadsEveryPictureIntoItsPlaceAtItsSize) {
    const render::Sprites& s = sprites();
    struct Want {
        const char* what;
        const Bitmap* bmp;
        int w, h;
    };
    // Sizes at 1x. The side views are 117 wide and the front and rear views 61, all 40 high, so a
    // side view loaded into a front or rear slot fails by its width.
    std::vector<Want> wants = {
        {"backdrop", &s.backdrop, 640, 480},    {"left mask", &s.mskleft, 117, 40},
        {"right mask", &s.mskright, 117, 40},   {"rear mask", &s.mskup, 61, 40},
        {"front mask", &s.mskdown, 61, 40},     {"pose 1", &s.pose1, 287, 247},
        {"pose 1 mask", &s.mskpose1, 287, 247}, {"pose 2", &s.pose2, 287, 247},
        {"pose 2 mask", &s.mskpose2, 287, 247}, {"main", &s.main, 221, 260},
        {"main mask", &s.mskmain, 221, 260},    {"icon", &s.icon, 32, 32},
    };
    for (int i = 0; i < render::kCars; ++i) {
        wants.push_back({"left view", &s.left[i], 117, 40});
        wants.push_back({"right view", &s.right[i], 117, 40});
        wants.push_back({"rear view", &s.up[i], 61, 40});
        wants.push_back({"front view", &s.down[i], 61, 40});
    }
    for (const Want& w : wants) {
        EXPECT_EQ(w.bmp->width(), w.w) << w.what;
        EXPECT_EQ(w.bmp->height(), w.h) << w.what;
    }
    // The masks are the two-colour pictures, the sprites are not: catches a swapped slot.
    EXPECT_EQ(s.mskpose1.at(0, 0), render::kWhite);
    // Two pictures of one size could trade slots without the size checks noticing; pose 1 and its
    // mask are both 287 x 247.
    EXPECT_FALSE(samePixels(s.pose1, s.mskpose1));
}

// A file that cannot be opened gives an empty vector, not an error: the stream's buffer is at its
// end from the start.
std::vector<char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pictures an archive file holds, by name.
std::map<std::string, std::string> archived(const fs::path& path) {
    const std::vector<char> b = fileBytes(path);
    // The span only looks into b. Names and bytes are copied into the map's own strings below,
    // before b goes away.
    const auto entries =
        assets::unpack(std::span(reinterpret_cast<const unsigned char*>(b.data()), b.size()));
    std::map<std::string, std::string> out;
    // An archive that does not unpack gives an empty map. Callers see it as an archive holding no
    // pictures, so a test that needs the contents has to check for that.
    if (!entries) return out;
    for (const assets::PackedPicture& e : *entries)
        out[std::string(e.name)] =
            std::string(reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size());
    return out;
}

// The stream is a temporary, closed at the end of the statement. The bytes are therefore on file
// before a caller cuts the archive short, removes it or loads it. The map hands the pictures over
// in name order.
void writeArchive(const fs::path& path, const std::map<std::string, std::string>& pictures) {
    std::ofstream(path, std::ios::binary) << assets::pack({pictures.begin(), pictures.end()});
}

// The name of the archive entry that holds `file` (an entry may hold several, "a.png+b.png").
std::string entryWith(const std::map<std::string, std::string>& archive, const std::string& file) {
    // The plus signs put round both strings make only whole names match. For "a.png+b.png" the
    // search runs in "+a.png+b.png+", where "+b.png+" is found, but "+png+" is not.
    for (const auto& entry : archive)
        if (("+" + entry.first + "+").find("+" + file + "+") != std::string::npos)
            return entry.first;
    // No entry holds the file. Callers that go on to damage the entry check for this first.
    return "";
}

TEST(AssetCatalogue, EachArchiveHoldsEachPictureNotMadeByMirroringOnce) {
    std::set<std::string> listed;
    // A mirrored picture is taken out again as soon as it is seen, because the archives do not
    // store it. What stays in the set is what each archive has to hold.
    for (const assets::Picture& p : assets::pictures()) {
        EXPECT_TRUE(listed.insert(p.file).second) << "listed twice: " << p.file;
        if (p.mirrorOf) listed.erase(p.file);
    }
    for (int k = 1; k <= assets::kArtScales; ++k) {
        // A multiset, so that a picture stored twice in one archive makes the comparison with the
        // catalogue's names fail instead of vanishing.
        std::multiset<std::string> held;
        for (const auto& entry : archived(fs::path(kAssets) / assets::packFile(k)))
            for (std::string rest = entry.first + "+"; !rest.empty();) {
                // Cuts the entry's name at each plus sign. "a.png+b.png" starts as "a.png+b.png+",
                // gives a.png and leaves "b.png+", then gives b.png and leaves nothing. The plus
                // added at the end lets the last name be cut like the others and ends the loop.
                held.insert(rest.substr(0, rest.find('+')));
                rest.erase(0, rest.find('+') + 1);
            }
        // The 1x archive also holds the window's icon, no picture of the catalogue.
        EXPECT_EQ(held.erase("window-icon.png"), k == 1 ? 1u : 0u) << assets::packFile(k);
        EXPECT_EQ(held, std::multiset<std::string>(listed.begin(), listed.end()))
            << assets::packFile(k);
    }
    std::set<std::string> loose;
    for (const auto& e : fs::recursive_directory_iterator(kAssets))
        if (e.path().extension() == ".png" && e.path().parent_path().filename() != "icons")
            loose.insert(e.path().string());
    // The message is built only when the check fails, so begin() is dereferenced only when the set
    // has an entry.
    EXPECT_TRUE(loose.empty()) << "a picture outside the archives: " << *loose.begin();
}

// CRC-32 worked out bit by bit, lowest bit first, without a table. The term 0u - (c & 1u) is all
// ones when the lowest bit is set and 0 otherwise, so the polynomial is mixed in without a branch.
// With n = 0 the loop does not run and the result is ~0xffffffff, which is 0.
uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int b = 0; b < 8; ++b)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Every picture of every scale, decoded from its archive (or mirrored from its twin), has the
// pixels the art was made with: assets/pictures.sums holds their CRC-32s, written by tools/art
// from the rendered pictures themselves.
TEST(AssetArchives, DecodeToThePixelsTheArtWasMadeWith) {
    std::map<std::string, std::string> want;
    std::ifstream sums(kAssets + "/pictures.sums");
    for (std::string scale, file, size, crc; sums >> scale >> file >> size >> crc;)
        want[scale + "/" + file] = size + " " + crc;
    // Each line of the sums file becomes one key such as "2x/backdrop.png", with the size and the
    // checksum as its value. A missing file leaves the map empty and stops the test here, and so
    // does a file with too few or too many pictures.
    ASSERT_EQ(want.size(), assets::pictures().size() * assets::kArtScales);
    for (int k = 1; k <= assets::kArtScales; ++k) {
        auto r = assets::loadSprites(kAssets, assets::readFile, k);
        // The error text is fetched only on failure, when the variant does hold a string; fetched
        // at any other time, std::get would throw.
        ASSERT_TRUE(std::holds_alternative<render::Sprites>(r)) << std::get<std::string>(r);
        render::Sprites& s = std::get<render::Sprites>(r);
        for (const assets::Picture& p : assets::pictures()) {
            const Bitmap& b = render::artPicture(s, p.art, p.car);
            // Written in the form of the map's values, "640x480" and eight hex digits, so size and
            // pixels are compared in one go. Two ints of up to 11 characters, the separators, the
            // digits and the closing zero come to 33 bytes at most.
            char got[64];
            std::snprintf(got, sizeof got, "%dx%d %08x", b.width(), b.height(),
                          crc32(b.data(), static_cast<size_t>(b.width()) * b.height() * 3));
            // A picture the sums file does not name reads as an empty string here, which no result
            // equals, so it fails under its own name.
            EXPECT_EQ(got, want[std::to_string(k) + "x/" + p.file]) << k << "x/" << p.file;
        }
    }
}

TEST(AssetMasks, ArePureBlackAndWhite) {
    const render::Sprites& s = sprites();
    const std::pair<const char*, const Bitmap*> masks[] = {
        {"left", &s.mskleft},   {"right", &s.mskright}, {"up", &s.mskup},    {"down", &s.mskdown},
        {"pose1", &s.mskpose1}, {"pose2", &s.mskpose2}, {"main", &s.mskmain}};
    for (const auto& [name, m] : masks) {
        int black = 0;
        for (int y = 0; y < m->height(); ++y)
            for (int x = 0; x < m->width(); ++x) {
                const Rgb c = m->at(x, y);
                ASSERT_TRUE(c == render::kBlack || c == render::kWhite)
                    << name << " at " << x << "," << y;
                black += c == render::kBlack;
            }
        // An all-white mask would pass the colour check above, so more than a tenth of the pixels
        // must be black: over 244 of the 2440 in a 61 x 40 mask.
        EXPECT_GT(black, m->width() * m->height() / 10) << name << " has hardly any figure";
    }
}

TEST(AssetSprites, AreWhiteOutsideTheFigureExceptADarkOutline) {
    for (const Pair& p : spritesWithMasks()) {
        const Bitmap& s = *p.sprite;
        const Bitmap& m = *p.mask;
        ASSERT_EQ(s.width(), m.width()) << p.name;
        // Counted over the whole sprite and checked once after the loops, so a bad sprite gives
        // one message with a total instead of one for each pixel.
        int stray = 0, light = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                // Inside the figure any colour is allowed, white included; only the outline and
                // the ground around it are judged here.
                if (isBlack(m, x, y)) continue;
                if (onOutline(m, x, y))
                    light += !dark(s.at(x, y));
                else
                    stray += s.at(x, y) != render::kWhite;
            }
        EXPECT_EQ(stray, 0) << p.name << ": coloured pixels away from the figure";
        EXPECT_EQ(light, 0) << p.name << ": outline pixels that are not dark";
    }
}

TEST(AssetSprites, CarsOfOneViewShareTheMasksSilhouette) {
    const render::Sprites& s = sprites();
    const std::pair<const std::array<Bitmap, render::kCars>*, const Bitmap*> views[] = {
        {&s.left, &s.mskleft}, {&s.right, &s.mskright}, {&s.up, &s.mskup}, {&s.down, &s.mskdown}};
    for (const auto& [cars, mask] : views) {
        for (int i = 0; i < render::kCars; ++i) {
            const Bitmap& car = (*cars)[i];
            for (int y = 0; y < car.height(); ++y)
                for (int x = 0; x < car.width(); ++x) {
                    const bool figure = isBlack(*mask, x, y) || onOutline(*mask, x, y);
                    // The comparison works both ways: a coloured pixel off the silhouette fails,
                    // and so does a pure white one inside it or on its outline. A car's own white
                    // parts therefore need a shade that is not quite render::kWhite.
                    ASSERT_EQ(car.at(x, y) != render::kWhite, figure)
                        << "car " << i << " at " << x << "," << y;
                }
        }
        // Twelve different colours: no two cars of a view are the same picture.
        for (int i = 0; i < render::kCars; ++i)
            for (int j = i + 1; j < render::kCars; ++j)
                EXPECT_FALSE(samePixels((*cars)[i], (*cars)[j])) << "cars " << i << " and " << j;
    }
}

TEST(AssetSprites, PoseFiguresStayInsideTheirCells) {
    // Neighbouring cells share a pixel column or row; a figure that reached it would bleed into
    // the next customer's box. Its head must lie in the 48 x 40 patch that becomes the face.
    const render::Sprites& s = sprites();
    for (const Bitmap* sheet : {&s.mskpose1, &s.mskpose2})
        for (int i = 0; i < 12; ++i) {
            // The sheet has six cells in each of two rows. Cells start 48 pixels apart across and
            // 123 down but are read 49 wide and 124 high, which takes in the shared line. Customer
            // 7 is in column 1 of row 1 and starts at (48, 123). The last column starts at 240 and
            // is cut at the sheet's width of 287.
            const int x0 = 48 * (i % 6), y0 = 123 * (i / 6);
            // The top starts far below any real row, so a cell without a figure fails the head
            // check instead of passing with nothing seen.
            int top = 1000, inHead = 0;
            for (int y = y0; y < std::min(y0 + 124, sheet->height()); ++y)
                for (int x = x0; x < std::min(x0 + 49, sheet->width()); ++x) {
                    if (!isBlack(*sheet, x, y)) continue;
                    // Measured from the cell's corner, the figure may use columns 1 to 46 and rows
                    // 1 to 121.
                    EXPECT_TRUE(x > x0 && x < x0 + 47 && y > y0 && y < y0 + 122)
                        << "customer " << i << " at " << x << "," << y;
                    top = std::min(top, y - y0);
                    inHead += y - y0 < 40;
                }
            EXPECT_LT(top, 20) << "customer " << i << "'s head is too low for the face patch";
            EXPECT_GT(inHead, 300) << "customer " << i << " shows little in the face patch";
        }
}

TEST(AssetSprites, MainSheetHoldsPolicemanAndBothBusFrames) {
    const Bitmap& m = sprites().mskmain;
    // Counts the mask's black pixels in a rectangle given as x, y, width and height. Parts of it
    // off the sheet add nothing, as isBlack says no there.
    auto figureIn = [&](render::Rect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += isBlack(m, x, y);
        return n;
    };
    EXPECT_GT(figureIn({1, 0, 46, 123}), 1500) << "policeman";
    // Each bus frame covers 127 x 65 = 8255 pixels, so more than 6000 means that the figure fills
    // nearly three quarters of it. A frame shifted well away from its place would fall short.
    EXPECT_GT(figureIn({89, 1, 127, 65}), 6000) << "bus frame A";
    EXPECT_GT(figureIn({94, 195, 127, 65}), 6000) << "bus frame B";
    // Nothing of the bus lies outside the two frames but the shadow line under frame A.
    EXPECT_EQ(figureIn({48, 70, 173, 124}), 0);
    EXPECT_GT(figureIn({87, 68, 134, 2}), 100) << "shadow line";
}

// The game draws at k times the play field from assets/kx/, whose pictures must be exact k-times
// layouts of the 1x ones.
constexpr int kScales[] = {2, 3, 4};

// The pictures of scale k by file name, as the game loads them.
const std::map<std::string, Bitmap>& picturesAt(int k) {
    // All the larger scales are loaded on the first call and kept. A scale that fails to load is
    // reported once and left out of the map, while the others stay usable.
    static const std::map<int, std::map<std::string, Bitmap>> loaded = [] {
        std::map<int, std::map<std::string, Bitmap>> all;
        for (int scale : kScales) {
            auto r = assets::loadSprites(kAssets, assets::readFile, scale);
            if (auto* err = std::get_if<std::string>(&r)) {
                ADD_FAILURE() << *err;
                continue;
            }
            // Not const, because the pictures are moved out of the set; the set itself is dropped
            // at the end of the round.
            auto& s = std::get<render::Sprites>(r);
            for (const assets::Picture& p : assets::pictures())
                all[scale].emplace(p.file, std::move(render::artPicture(s, p.art, p.car)));
        }
        return all;
    }();
    // Static, since the function returns a reference that has to outlive the call. A scale that
    // did not load comes back as this empty map, so callers look a name up before using at().
    static const std::map<std::string, Bitmap> none;
    const auto it = loaded.find(k);
    return it == loaded.end() ? none : it->second;
}

// The pixels within k of the mask's figure, diagonals counting (a square around each figure
// pixel): the figure and the outline ring that a k-times sprite paints around it.
std::vector<uint8_t> figureAndRing(const Bitmap& mask, int k) {
    const int w = mask.width(), h = mask.height();
    // The square is spread in two passes, first along the rows and then down the columns. With k =
    // 2, a lone black pixel at (10, 10) marks columns 8 to 12 of row 10, and the second pass takes
    // those to rows 8 to 12, 25 pixels in all. The limits on dx and dy cut the square at the
    // picture's edges.
    std::vector<uint8_t> across(static_cast<size_t>(w) * h), out(across.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask.at(x, y) == render::kBlack)
                for (int dx = std::max(0, x - k); dx <= std::min(w - 1, x + k); ++dx)
                    across[static_cast<size_t>(y) * w + dx] = 1;
    // Reads one array and writes the other. If the marks went back into the array being read, rows
    // marked a moment ago would spread again and the ring would grow down the whole picture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (across[static_cast<size_t>(y) * w + x])
                for (int dy = std::max(0, y - k); dy <= std::min(h - 1, y + k); ++dy)
                    out[static_cast<size_t>(dy) * w + x] = 1;
    return out;
}

TEST(AssetScales, EachScaleHoldsTheCatalogueAtKTimesItsSize) {
    for (int k : kScales)
        for (const assets::Picture& p : assets::pictures()) {
            // Stops the test before at(), which would throw for a picture that did not load.
            ASSERT_TRUE(picturesAt(k).count(p.file)) << k << "x/" << p.file;
            EXPECT_EQ(picturesAt(k).at(p.file).width(), k * p.width) << k << "x/" << p.file;
            EXPECT_EQ(picturesAt(k).at(p.file).height(), k * p.height) << k << "x/" << p.file;
        }
}

TEST(AssetScales, SpritesAreWhiteBeyondAKPixelOutlineOfTheirPureMask) {
    // One rule holds every sprite to its mask: it is non-white exactly on the figure and the ring
    // k pixels around it, and that ring is dark. The twelve cars of a view share one mask, so this
    // also holds them to one silhouette.
    for (int k : kScales) {
        const auto& pics = picturesAt(k);
        std::vector<std::pair<std::string, std::string>> pairs = {{"pose1.png", "pose1-mask.png"},
                                                                  {"pose2.png", "pose2-mask.png"},
                                                                  {"main.png", "main-mask.png"}};
        for (const char* view : {"left", "right", "up", "down"})
            for (int i = 0; i < render::kCars; ++i) {
                char name[32];
                // Builds the catalogue's file names, with the car number padded to two digits as
                // in "car-up-03.png".
                std::snprintf(name, sizeof name, "car-%s-%02d.png", view, i);
                pairs.push_back({name, std::string("mask-") + view + ".png"});
            }
        std::map<std::string, std::vector<uint8_t>> nearOf; // by mask, each checked once
        for (const auto& [spriteFile, maskFile] : pairs) {
            const std::string what = std::to_string(k) + "x/" + spriteFile;
            ASSERT_TRUE(pics.count(spriteFile) && pics.count(maskFile)) << what;
            const Bitmap& s = pics.at(spriteFile);
            const Bitmap& m = pics.at(maskFile);
            if (!nearOf.count(maskFile)) {
                int black = 0;
                for (int y = 0; y < m.height(); ++y)
                    for (int x = 0; x < m.width(); ++x) {
                        const Rgb c = m.at(x, y);
                        ASSERT_TRUE(c == render::kBlack || c == render::kWhite)
                            << k << "x/" << maskFile << " at " << x << "," << y;
                        black += c == render::kBlack;
                    }
                EXPECT_GT(black, m.width() * m.height() / 10)
                    << maskFile << " has hardly any figure";
                // The ring is k pixels wide because one outline pixel of the 1x art covers k
                // pixels at this scale.
                nearOf[maskFile] = figureAndRing(m, k);
            }
            const std::vector<uint8_t>& near = nearOf[maskFile];
            int wrong = 0, light = 0;
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x) {
                    // The ring is laid out in rows of the mask's width and read here by the
                    // sprite's, so the two pictures must have the same size.
                    const bool covered = near[static_cast<size_t>(y) * s.width() + x];
                    // Counts both kinds of mismatch: a coloured pixel outside the silhouette and a
                    // white one within it.
                    wrong += (s.at(x, y) != render::kWhite) != covered;
                    // The ring is what is covered but not black in the mask. Pixels of the figure
                    // itself may be as light as they like, short of white.
                    light += covered && m.at(x, y) != render::kBlack && !dark(s.at(x, y));
                }
            EXPECT_EQ(wrong, 0) << what
                                << ": pixels off the figure and its outline, or white in them";
            EXPECT_EQ(light, 0) << what << ": outline pixels that are not dark";
        }
    }
}

TEST(AssetIcons, ComeInEveryDesktopSize) {
    std::set<std::string> wanted, onDisk;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string file = "tovrin-" + std::to_string(size) + ".png";
        wanted.insert(file);
        const std::optional<Bitmap> icon = assets::loadPng(kAssets + "/icons/" + file);
        ASSERT_TRUE(icon.has_value()) << file;
        EXPECT_EQ(icon->width(), size) << file;
        EXPECT_EQ(icon->height(), size) << file;
    }
    for (const auto& e : fs::directory_iterator(kAssets + "/icons"))
        onDisk.insert(e.path().filename().string());
    // Comparing whole sets catches a stray file in the folder as well as a missing size.
    EXPECT_EQ(wanted, onDisk);
}

// The window's icon is the desktop's 64-pixel icon, its alpha kept: clear in the corners, where the
// game's own icon picture has its black square, and solid on the car.
TEST(AssetIcons, TheWindowsIconIsTheDesktopsWithItsAlpha) {
    assets::Catalogue art(kAssets, assets::readFile);
    const std::optional<assets::RgbaPicture> icon = art.windowIcon();
    ASSERT_TRUE(icon.has_value());
    const std::optional<Bitmap> desktop = assets::loadPng(kAssets + "/icons/tovrin-64.png");
    ASSERT_TRUE(desktop.has_value());
    ASSERT_EQ(icon->width, desktop->width());
    ASSERT_EQ(icon->height, desktop->height());
    // Points at the four bytes of one pixel, red, green, blue and alpha, stored row by row. At a
    // width of 64, pixel (0, 1) starts at byte 256.
    const auto at = [&](int x, int y) {
        return &icon->rgba[(static_cast<size_t>(y) * icon->width + x) * 4];
    };
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(at(x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(at(32, 32)[3], 255);
    int clear = 0, solid = 0;
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            const unsigned char* p = at(x, y);
            (p[3] == 0 ? clear : solid) += 1;
            // A fully clear pixel shows no colour, so what its colour bytes hold is not compared.
            if (p[3] == 0) continue;
            EXPECT_TRUE((render::Rgb{p[0], p[1], p[2]}) == desktop->at(x, y)) << x << "," << y;
        }
    EXPECT_GT(clear, 64 * 4) << "no clear ground round the car";
    // Out of 64 x 64 pixels, more than 256 must be clear and more than 1024 at least partly solid.
    // An icon that is all clear or all solid passes the colour comparison but fails one of these.
    EXPECT_GT(solid, 64 * 16) << "no car";

    // An archive without it gives no icon: the window keeps the picture's.
    const fs::path dir = fs::temp_directory_path() / "tovrin-no-window-icon";
    // Clears what a run that stopped halfway may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto bytes = assets::readFile(kAssets + "/" + assets::packFile(1));
    ASSERT_TRUE(bytes.has_value());
    std::vector<std::pair<std::string, std::string>> kept;
    const auto packed = assets::unpack(*bytes);
    ASSERT_TRUE(packed.has_value());
    for (const assets::PackedPicture& p : *packed)
        if (p.name != "window-icon.png")
            kept.emplace_back(std::string(p.name), std::string(p.bytes.begin(), p.bytes.end()));
    std::ofstream(dir / assets::packFile(1), std::ios::binary) << assets::pack(kept);
    // The missing icon is no error for the archive as a whole: a catalogue over the same folder
    // still loads its 1x sprites.
    EXPECT_FALSE(assets::Catalogue(dir.string(), assets::readFile).windowIcon().has_value());
    EXPECT_TRUE(assets::Catalogue(dir.string(), assets::readFile).sprites(1) != nullptr);
    fs::remove_all(dir);
}

// Gives each test a folder of its own with a copy of the 1x archive, which it can damage without
// touching the committed one. The test's name is part of the folder's name, so tests of this
// fixture do not get in each other's way.
class AssetLoadErrors : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("tovrin-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(fs::path(kAssets) / assets::packFile(1), dir_ / assets::packFile(1));
    }
    // Runs after a failed ASSERT too, so the folder goes away either way.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(AssetLoadErrors, NameTheFileAndItsExpectedSize) {
    const fs::path archive = dir_ / assets::packFile(1);
    const std::map<std::string, std::string> good = archived(archive);
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* damage;
        const char* file; // the picture damaged, if one
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"missing picture", "pose1.png", {"lacks pose1.png", "287 x 247"}},
        {"wrong size", "icon.png", {"icon.png is 640 x 480", "32 x 32"}},
        {"not a picture", "mask-left.png", {"mask-left.png is not a picture", "117 x 40"}},
        // The twelve rear views side by side, replaced by a picture that does not part in twelve.
        {"wrong size", "car-up-03.png", {"car-up-00.png lies in a picture 640 x 480", "61 x 40"}},
        {"cut short", nullptr, {"damaged picture archive"}},
        {"missing archive", nullptr, {"missing or unreadable picture archive"}},
    };
    for (const Case& c : cases) {
        const std::string damage = c.damage;
        // Starts again from the good pictures in each case, so that one damage does not carry over
        // into the next.
        std::map<std::string, std::string> pictures = good;
        const std::string entry = c.file ? entryWith(good, c.file) : "";
        // Without an entry to damage, the case would go on with a sound archive and show nothing
        // about the message.
        ASSERT_TRUE(!c.file || !entry.empty()) << c.file;
        if (damage == "missing picture") pictures.erase(entry);
        if (damage == "wrong size") pictures[entry] = good.at("backdrop.png");
        if (damage == "not a picture") pictures[entry] = "this is not a WebP picture";
        // The archive is written before the last two kinds of damage, as those act on the file
        // itself and not on the pictures in it.
        writeArchive(archive, pictures);
        if (damage == "cut short") fs::resize_file(archive, fs::file_size(archive) - 1);
        if (damage == "missing archive") fs::remove(archive);

        auto r = assets::loadSprites(dir_.string(), assets::readFile);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << damage;
        const std::string& msg = std::get<std::string>(r);
        EXPECT_NE(msg.find(archive.string()), std::string::npos) << msg;
        for (const char* words : c.said)
            EXPECT_NE(msg.find(words), std::string::npos) << damage << ": " << msg;
    }
    // The counterpart to the cases: undamaged pictures put through the same writer load, so the
    // errors above came from the damage and not from the repacking.
    writeArchive(archive, good);
    EXPECT_TRUE(std::holds_alternative<render::Sprites>(
        assets::loadSprites(dir_.string(), assets::readFile)));
}

// Each scale loads the first time it is asked for, in one read of its archive, and is kept; a
// scale whose pictures are not k times the 1x size is refused by name, and leaves the others
// usable.
TEST_F(AssetLoadErrors, TheCatalogueLoadsEachScaleWhenFirstAskedAndChecksItsSizes) {
    for (int k : {2, 3})
        fs::copy_file(fs::path(kAssets) / assets::packFile(k), dir_ / assets::packFile(k));
    // The 3x archive with the 1x rear views in it.
    std::map<std::string, std::string> three = archived(dir_ / assets::packFile(3));
    const auto one = archived(dir_ / assets::packFile(1));
    // The entry's name is looked up in each archive separately, so the swap does not depend on
    // both archives naming it alike.
    three[entryWith(three, "car-up-03.png")] = one.at(entryWith(one, "car-up-03.png"));
    writeArchive(dir_ / assets::packFile(3), three);

    std::vector<std::string> read;
    // The reader notes each path it is asked for, which lets the test see when an archive is read
    // and how often.
    assets::Catalogue art(dir_.string(), [&](const std::string& path) {
        read.push_back(path);
        return assets::readFile(path);
    });
    EXPECT_TRUE(read.empty());
    const render::Sprites* two = art.sprites(2);
    ASSERT_NE(two, nullptr) << art.error(2);
    EXPECT_EQ(two->backdrop.width(), 1280);
    EXPECT_EQ(two->up[3].height(), 80);
    EXPECT_EQ(read, std::vector<std::string>{(dir_ / assets::packFile(2)).string()});
    EXPECT_EQ(art.sprites(2), two); // kept, not loaded again
    EXPECT_EQ(read.size(), 1u);

    EXPECT_EQ(art.sprites(3), nullptr);
    EXPECT_NE(art.error(3).find((dir_ / assets::packFile(3)).string() + ": car-up-00.png"),
              std::string::npos)
        << art.error(3);
    // The size wanted is three times the 1x rear view of 61 x 40. The picture put in its place is
    // still at 1x size.
    EXPECT_NE(art.error(3).find("183 x 120"), std::string::npos) << art.error(3);
    EXPECT_EQ(art.sprites(4), nullptr); // no 4x archive at all
    EXPECT_EQ(art.sprites(5), nullptr);
    // Asked for after the failures of the other scales, to show that they do not stop this one.
    ASSERT_NE(art.sprites(1), nullptr);
    EXPECT_EQ(art.sprites(1)->backdrop.width(), 640);
}

TEST_F(AssetLoadErrors, ReadFileTakesOnlyARegularFile) {
    EXPECT_TRUE(assets::readFile((dir_ / assets::packFile(1)).string()).has_value());
    EXPECT_FALSE(assets::readFile(dir_.string()).has_value()) << "a folder";
    EXPECT_FALSE(assets::readFile((dir_ / "none").string()).has_value()) << "a missing file";
    // This device never comes to an end, so a reader that accepted it would go on reading. Where
    // there is no such device, the path is just another missing file.
    EXPECT_FALSE(assets::readFile("/dev/zero").has_value()) << "a device";
}

TEST_F(AssetLoadErrors, FindAssetDirPrefersTheFolderBesideTheProgram) {
    const fs::path bin = dir_ / "prefix" / "bin";
    const fs::path installed = dir_ / "prefix" / "share" / "tovrin" / "assets";
    fs::create_directories(bin / "assets");
    fs::create_directories(installed);
    const fs::path archive = dir_ / assets::packFile(1);

    // Both folders exist by now but hold no archive, and an empty folder does not count. The
    // archives are then added one at a time, the installed one first, so the last check has both
    // to choose from.
    EXPECT_EQ(assets::findAssetDir(bin.string()), std::nullopt);

    fs::copy_file(archive, installed / assets::packFile(1));
    EXPECT_EQ(assets::findAssetDir(bin.string() + "/"), installed.lexically_normal().string())
        << "an assets folder without the 1x pictures is passed over";

    fs::copy_file(archive, bin / "assets" / assets::packFile(1));
    EXPECT_EQ(assets::findAssetDir(bin.string()), (bin / "assets").string());
}

// The fields of a WAV file that the sound player depends on.
struct Wav {
    // The defaults mean "not found": a file with a wrong header keeps riff false, and one without
    // a format chunk keeps its zeros, which the test then refuses.
    bool riff = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads n bytes, at most 4, lowest byte first; the caller makes sure they lie within b. The bytes
// 22 56 (hex) give 0x5622, which is 22050. The cast to uint8_t keeps a char of 0x80 or more from
// being widened as a negative number.
uint32_t le(const std::vector<char>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

Wav readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" ||
        std::string(b.data() + 8, 4) != "WAVE")
        return w;
    w.riff = true;
    // Walks the chunks, each an 8-byte header of name and length followed by its body. Chunks of
    // other names are stepped over.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.data() + at, 4);
        const size_t len = le(b, at + 4, 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than the file has ends the walk; what was read before it
        // is kept.
        if (body + len > b.size()) break;
        if (id == "fmt " && len >= 16) {
            w.format = static_cast<int>(le(b, body, 2));
            w.channels = static_cast<int>(le(b, body + 2, 2));
            w.rate = static_cast<int>(le(b, body + 4, 4));
            w.bits = static_cast<int>(le(b, body + 14, 2));
        } else if (id == "data" && w.bits == 16) {
            // Samples are taken only once a format chunk has said 16 bits, so that chunk has to
            // come before the data. An odd byte at the end is ignored.
            for (size_t i = 0; i + 1 < len; i += 2)
                w.samples.push_back(static_cast<int16_t>(le(b, body + i, 2)));
        }
        // Chunks start at even offsets, so a body of odd length is followed by a padding byte: a
        // length of 5 moves on by 6.
        at = body + len + (len & 1);
    }
    return w;
}

TEST(AssetSounds, AreShortSixteenBitPcmAtOneLoudness) {
    std::vector<std::string> files(std::begin(services::kSoundFiles),
                                   std::end(services::kSoundFiles));
    files.push_back("beep.wav");
    std::vector<double> levels;
    for (const std::string& f : files) {
        const Wav w = readWav(kAssets + "/" + f);
        ASSERT_TRUE(w.riff) << f << " is not a RIFF WAVE file";
        EXPECT_EQ(w.format, 1) << f << " is not PCM";
        EXPECT_EQ(w.bits, 16) << f;
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << f << " at " << w.rate << " Hz";
        ASSERT_GT(w.channels, 0) << f;
        // The samples of all channels lie in one row, so they are divided by the channels as well
        // as by the rate: 88200 samples in stereo at 44100 Hz last 1 second. A file without
        // samples comes out at 0 and fails the next check.
        const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
        EXPECT_GT(seconds, 0.1) << f;
        EXPECT_LT(seconds, 3.0) << f;
        // Summed as double: one square can reach 32768 x 32768 = 1073741824, and two of those
        // already overflow a 32-bit int.
        double sum = 0;
        for (int16_t s : w.samples)
            sum += static_cast<double>(s) * s;
        // The root mean square against full scale, in decibels. Samples all at 16384 are half of
        // full scale and give about -6 dB; quieter sounds are further below 0.
        levels.push_back(20 * std::log10(std::sqrt(sum / w.samples.size()) / 32768.0));
    }
    const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    // Compares the extremes, so no two sounds may differ by 3 dB or more. The floor below is
    // needed as well, since sounds that are all equally faint would pass this check.
    EXPECT_LT(*hi - *lo, 3.0) << "loudest " << *hi << " dB, quietest " << *lo << " dB";
    EXPECT_GT(*lo, -30.0) << "sounds too quiet to hear over the game";
}

} // namespace
