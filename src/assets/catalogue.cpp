/*
 * Turns one table of picture files into filled sprite sets. loadSprites walks the table for one
 * scale, checks each picture's size and moves it into its slot, giving up at the first failure;
 * pictureSizes walks the same table without touching a file. Catalogue sits on top and remembers,
 * for each scale, either the loaded set or the error message, so each scale is tried at most once.
 */
#include "assets/catalogue.h"

#include <array>

namespace assets {

namespace {

// Sizes are those at 1x; loading multiplies them by the scale. The array's length is deduced, so a
// new row needs no count changed, but its art and car must name a slot no other row fills, or the
// later picture replaces the earlier. The four direction masks have one row each with car 0, not
// one per car. Row order is load order and so decides which bad file is reported first.
constexpr std::array kPictures{
    // clang-format off
    Picture{"backdrop.png", 640, 480, false, render::ArtId::backdrop, 0},
    Picture{"car-left-00.png", 117, 40, false, render::ArtId::left, 0},
    Picture{"car-left-01.png", 117, 40, false, render::ArtId::left, 1},
    Picture{"car-left-02.png", 117, 40, false, render::ArtId::left, 2},
    Picture{"car-left-03.png", 117, 40, false, render::ArtId::left, 3},
    Picture{"car-left-04.png", 117, 40, false, render::ArtId::left, 4},
    Picture{"car-left-05.png", 117, 40, false, render::ArtId::left, 5},
    Picture{"car-left-06.png", 117, 40, false, render::ArtId::left, 6},
    Picture{"car-left-07.png", 117, 40, false, render::ArtId::left, 7},
    Picture{"car-left-08.png", 117, 40, false, render::ArtId::left, 8},
    Picture{"car-left-09.png", 117, 40, false, render::ArtId::left, 9},
    Picture{"car-left-10.png", 117, 40, false, render::ArtId::left, 10},
    Picture{"car-left-11.png", 117, 40, false, render::ArtId::left, 11},
    Picture{"car-right-00.png", 117, 40, false, render::ArtId::right, 0},
    Picture{"car-right-01.png", 117, 40, false, render::ArtId::right, 1},
    Picture{"car-right-02.png", 117, 40, false, render::ArtId::right, 2},
    Picture{"car-right-03.png", 117, 40, false, render::ArtId::right, 3},
    Picture{"car-right-04.png", 117, 40, false, render::ArtId::right, 4},
    Picture{"car-right-05.png", 117, 40, false, render::ArtId::right, 5},
    Picture{"car-right-06.png", 117, 40, false, render::ArtId::right, 6},
    Picture{"car-right-07.png", 117, 40, false, render::ArtId::right, 7},
    Picture{"car-right-08.png", 117, 40, false, render::ArtId::right, 8},
    Picture{"car-right-09.png", 117, 40, false, render::ArtId::right, 9},
    Picture{"car-right-10.png", 117, 40, false, render::ArtId::right, 10},
    Picture{"car-right-11.png", 117, 40, false, render::ArtId::right, 11},
    Picture{"car-up-00.png", 61, 40, false, render::ArtId::up, 0},
    Picture{"car-up-01.png", 61, 40, false, render::ArtId::up, 1},
    Picture{"car-up-02.png", 61, 40, false, render::ArtId::up, 2},
    Picture{"car-up-03.png", 61, 40, false, render::ArtId::up, 3},
    Picture{"car-up-04.png", 61, 40, false, render::ArtId::up, 4},
    Picture{"car-up-05.png", 61, 40, false, render::ArtId::up, 5},
    Picture{"car-up-06.png", 61, 40, false, render::ArtId::up, 6},
    Picture{"car-up-07.png", 61, 40, false, render::ArtId::up, 7},
    Picture{"car-up-08.png", 61, 40, false, render::ArtId::up, 8},
    Picture{"car-up-09.png", 61, 40, false, render::ArtId::up, 9},
    Picture{"car-up-10.png", 61, 40, false, render::ArtId::up, 10},
    Picture{"car-up-11.png", 61, 40, false, render::ArtId::up, 11},
    Picture{"car-down-00.png", 61, 40, false, render::ArtId::down, 0},
    Picture{"car-down-01.png", 61, 40, false, render::ArtId::down, 1},
    Picture{"car-down-02.png", 61, 40, false, render::ArtId::down, 2},
    Picture{"car-down-03.png", 61, 40, false, render::ArtId::down, 3},
    Picture{"car-down-04.png", 61, 40, false, render::ArtId::down, 4},
    Picture{"car-down-05.png", 61, 40, false, render::ArtId::down, 5},
    Picture{"car-down-06.png", 61, 40, false, render::ArtId::down, 6},
    Picture{"car-down-07.png", 61, 40, false, render::ArtId::down, 7},
    Picture{"car-down-08.png", 61, 40, false, render::ArtId::down, 8},
    Picture{"car-down-09.png", 61, 40, false, render::ArtId::down, 9},
    Picture{"car-down-10.png", 61, 40, false, render::ArtId::down, 10},
    Picture{"car-down-11.png", 61, 40, false, render::ArtId::down, 11},
    Picture{"mask-left.png", 117, 40, true, render::ArtId::mskleft, 0},
    Picture{"mask-right.png", 117, 40, true, render::ArtId::mskright, 0},
    Picture{"mask-up.png", 61, 40, true, render::ArtId::mskup, 0},
    Picture{"mask-down.png", 61, 40, true, render::ArtId::mskdown, 0},
    Picture{"pose1.png", 287, 247, false, render::ArtId::pose1, 0},
    Picture{"pose1-mask.png", 287, 247, true, render::ArtId::mskpose1, 0},
    Picture{"pose2.png", 287, 247, false, render::ArtId::pose2, 0},
    Picture{"pose2-mask.png", 287, 247, true, render::ArtId::mskpose2, 0},
    Picture{"main.png", 221, 260, false, render::ArtId::main, 0},
    Picture{"main-mask.png", 221, 260, true, render::ArtId::mskmain, 0},
    Picture{"icon.png", 32, 32, false, render::ArtId::icon, 0},
    // clang-format on
};

// Used for both the expected and the actual size, so the two read alike in a message.
std::string sizeText(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

} // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const Picture> pictures() {
    return kPictures;
}

// k is taken as given; Catalogue::sprites checks the range before calling. With dir "art" and k 2,
// a missing folder is reported through the first row: "missing or unreadable picture
// art/2x/backdrop.png (expected 1280 x 960)".
std::variant<render::Sprites, std::string> loadSprites(const std::string& dir,
                                                       const PictureLoader& load, int k) {
    // Filled slot by slot; an early return discards it, so a caller never receives a partly loaded
    // set.
    render::Sprites sprites;
    // Scale 1 reads from dir itself, scale 3 from dir/3x.
    const std::string folder = k == 1 ? dir : dir + "/" + std::to_string(k) + "x";
    for (const Picture& p : kPictures) {
        const std::string path = folder + "/" + p.file;
        // A 117 x 40 car must measure 351 x 120 at scale 3.
        const int w = k * p.width, h = k * p.height;
        std::optional<render::Bitmap> bmp = load(path);
        if (!bmp)
            return "missing or unreadable picture " + path + " (expected " + sizeText(w, h) + ")";
        // An exact match is required, since nothing here resizes a picture.
        if (bmp->width() != w || bmp->height() != h)
            return "picture " + path + " is " + sizeText(bmp->width(), bmp->height()) +
                   ", expected " + sizeText(w, h);
        // artPicture gives the slot to fill; moving hands over the pixels without copying them.
        render::artPicture(sprites, p.art, p.car) = std::move(*bmp);
    }
    return sprites;
}

// Reads no file and so cannot fail. Only width and height in these bitmaps carry meaning: an up
// view, for instance, measures 61 x 40.
render::Sprites pictureSizes() {
    render::Sprites sprites;
    for (const Picture& p : kPictures)
        render::artPicture(sprites, p.art, p.car) = render::Bitmap(p.width, p.height);
    return sprites;
}

// Loads nothing yet. The loader is kept for later calls, so whatever it refers to must live as
// long as the catalogue.
Catalogue::Catalogue(std::string dir, PictureLoader load)
    : dir_(std::move(dir)), load_(std::move(load)) {}

// A slot is untried (no set, no error), loaded (a set) or failed (an error). The returned pointer
// stays owned by the catalogue and valid while it lives, because a filled slot is never replaced.
const render::Sprites* Catalogue::sprites(int k) {
    if (k < 1 || k > kArtScales) return nullptr;
    // Scale 1 uses slot 0.
    const size_t i = static_cast<size_t>(k - 1);
    // Testing the error too keeps a failed scale from being read again on every call; files added
    // later are not noticed by this catalogue. It relies on failure messages never being empty.
    if (!sets_[i] && errors_[i].empty()) {
        auto loaded = loadSprites(dir_, load_, k);
        if (auto* sp = std::get_if<render::Sprites>(&loaded))
            sets_[i] = std::make_unique<render::Sprites>(std::move(*sp));
        else
            errors_[i] = std::get<std::string>(loaded);
    }
    // Null here means the load failed, now or on an earlier call.
    return sets_[i].get();
}

// Empty for a scale that loaded and also for one not yet asked for, so call sprites(k) first. A
// scale out of range has no slot and gets its message directly: error(0) is "no art at scale 0".
std::string Catalogue::error(int k) const {
    if (k < 1 || k > kArtScales) return "no art at scale " + std::to_string(k);
    return errors_[static_cast<size_t>(k - 1)];
}

} // namespace assets
