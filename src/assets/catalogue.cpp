#include "assets/catalogue.h"

#include <array>
#include <filesystem>

namespace assets {

namespace {

constexpr std::array kPictures{
    // clang-format off
    Picture{"backdrop.png", 640, 480, false, Slot::backdrop, 0},
    Picture{"car-left-00.png", 117, 40, false, Slot::left, 0},
    Picture{"car-left-01.png", 117, 40, false, Slot::left, 1},
    Picture{"car-left-02.png", 117, 40, false, Slot::left, 2},
    Picture{"car-left-03.png", 117, 40, false, Slot::left, 3},
    Picture{"car-left-04.png", 117, 40, false, Slot::left, 4},
    Picture{"car-left-05.png", 117, 40, false, Slot::left, 5},
    Picture{"car-left-06.png", 117, 40, false, Slot::left, 6},
    Picture{"car-left-07.png", 117, 40, false, Slot::left, 7},
    Picture{"car-left-08.png", 117, 40, false, Slot::left, 8},
    Picture{"car-left-09.png", 117, 40, false, Slot::left, 9},
    Picture{"car-left-10.png", 117, 40, false, Slot::left, 10},
    Picture{"car-left-11.png", 117, 40, false, Slot::left, 11},
    Picture{"car-right-00.png", 117, 40, false, Slot::right, 0},
    Picture{"car-right-01.png", 117, 40, false, Slot::right, 1},
    Picture{"car-right-02.png", 117, 40, false, Slot::right, 2},
    Picture{"car-right-03.png", 117, 40, false, Slot::right, 3},
    Picture{"car-right-04.png", 117, 40, false, Slot::right, 4},
    Picture{"car-right-05.png", 117, 40, false, Slot::right, 5},
    Picture{"car-right-06.png", 117, 40, false, Slot::right, 6},
    Picture{"car-right-07.png", 117, 40, false, Slot::right, 7},
    Picture{"car-right-08.png", 117, 40, false, Slot::right, 8},
    Picture{"car-right-09.png", 117, 40, false, Slot::right, 9},
    Picture{"car-right-10.png", 117, 40, false, Slot::right, 10},
    Picture{"car-right-11.png", 117, 40, false, Slot::right, 11},
    Picture{"car-up-00.png", 61, 40, false, Slot::up, 0},
    Picture{"car-up-01.png", 61, 40, false, Slot::up, 1},
    Picture{"car-up-02.png", 61, 40, false, Slot::up, 2},
    Picture{"car-up-03.png", 61, 40, false, Slot::up, 3},
    Picture{"car-up-04.png", 61, 40, false, Slot::up, 4},
    Picture{"car-up-05.png", 61, 40, false, Slot::up, 5},
    Picture{"car-up-06.png", 61, 40, false, Slot::up, 6},
    Picture{"car-up-07.png", 61, 40, false, Slot::up, 7},
    Picture{"car-up-08.png", 61, 40, false, Slot::up, 8},
    Picture{"car-up-09.png", 61, 40, false, Slot::up, 9},
    Picture{"car-up-10.png", 61, 40, false, Slot::up, 10},
    Picture{"car-up-11.png", 61, 40, false, Slot::up, 11},
    Picture{"car-down-00.png", 61, 40, false, Slot::down, 0},
    Picture{"car-down-01.png", 61, 40, false, Slot::down, 1},
    Picture{"car-down-02.png", 61, 40, false, Slot::down, 2},
    Picture{"car-down-03.png", 61, 40, false, Slot::down, 3},
    Picture{"car-down-04.png", 61, 40, false, Slot::down, 4},
    Picture{"car-down-05.png", 61, 40, false, Slot::down, 5},
    Picture{"car-down-06.png", 61, 40, false, Slot::down, 6},
    Picture{"car-down-07.png", 61, 40, false, Slot::down, 7},
    Picture{"car-down-08.png", 61, 40, false, Slot::down, 8},
    Picture{"car-down-09.png", 61, 40, false, Slot::down, 9},
    Picture{"car-down-10.png", 61, 40, false, Slot::down, 10},
    Picture{"car-down-11.png", 61, 40, false, Slot::down, 11},
    Picture{"mask-left.png", 117, 40, true, Slot::mskleft, 0},
    Picture{"mask-right.png", 117, 40, true, Slot::mskright, 0},
    Picture{"mask-up.png", 61, 40, true, Slot::mskup, 0},
    Picture{"mask-down.png", 61, 40, true, Slot::mskdown, 0},
    Picture{"pose1.png", 287, 247, false, Slot::pose1, 0},
    Picture{"pose1-mask.png", 287, 247, true, Slot::mskpose1, 0},
    Picture{"pose2.png", 287, 247, false, Slot::pose2, 0},
    Picture{"pose2-mask.png", 287, 247, true, Slot::mskpose2, 0},
    Picture{"main.png", 221, 260, false, Slot::main, 0},
    Picture{"main-mask.png", 221, 260, true, Slot::mskmain, 0},
    Picture{"icon.png", 32, 32, false, Slot::icon, 0},
    // clang-format on
};

render::Bitmap& slotOf(render::Sprites& s, const Picture& p) {
    switch (p.slot) {
    case Slot::backdrop:
        return s.backdrop;
    case Slot::left:
        return s.left.at(p.car);
    case Slot::right:
        return s.right.at(p.car);
    case Slot::up:
        return s.up.at(p.car);
    case Slot::down:
        return s.down.at(p.car);
    case Slot::mskleft:
        return s.mskleft;
    case Slot::mskright:
        return s.mskright;
    case Slot::mskup:
        return s.mskup;
    case Slot::mskdown:
        return s.mskdown;
    case Slot::pose1:
        return s.pose1;
    case Slot::mskpose1:
        return s.mskpose1;
    case Slot::pose2:
        return s.pose2;
    case Slot::mskpose2:
        return s.mskpose2;
    case Slot::main:
        return s.main;
    case Slot::mskmain:
        return s.mskmain;
    case Slot::icon:
        return s.icon;
    }
    return s.backdrop; // unreachable: every slot is listed above
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

} // namespace

std::span<const Picture> pictures() {
    return kPictures;
}

std::vector<std::string> assetDirCandidates(const std::string& exeDir) {
    std::vector<std::string> out;
    for (const char* rel : {"assets", "../share/tovrin/assets"})
        out.push_back((std::filesystem::path(exeDir) / rel).lexically_normal().string());
    return out;
}

std::optional<std::string> findAssetDir(const std::string& exeDir) {
    std::error_code ec;
    for (const std::string& dir : assetDirCandidates(exeDir))
        if (std::filesystem::is_regular_file(std::filesystem::path(dir) / "backdrop.png", ec))
            return dir;
    return std::nullopt;
}

std::variant<render::Sprites, std::string> loadSprites(const std::string& dir,
                                                       const PictureLoader& load, int k) {
    render::Sprites sprites;
    const std::string folder = k == 1 ? dir : dir + "/" + std::to_string(k) + "x";
    for (const Picture& p : kPictures) {
        const std::string path = folder + "/" + p.file;
        const int w = k * p.width, h = k * p.height;
        std::optional<render::Bitmap> bmp = load(path);
        if (!bmp)
            return "missing or unreadable picture " + path + " (expected " + sizeText(w, h) + ")";
        if (bmp->width() != w || bmp->height() != h)
            return "picture " + path + " is " + sizeText(bmp->width(), bmp->height()) +
                   ", expected " + sizeText(w, h);
        slotOf(sprites, p) = std::move(*bmp);
    }
    return sprites;
}

Catalogue::Catalogue(std::string dir, PictureLoader load)
    : dir_(std::move(dir)), load_(std::move(load)) {}

const render::Sprites* Catalogue::sprites(int k) {
    if (k < 1 || k > kArtScales) return nullptr;
    const size_t i = static_cast<size_t>(k - 1);
    if (!sets_[i] && errors_[i].empty()) {
        auto loaded = loadSprites(dir_, load_, k);
        if (auto* sp = std::get_if<render::Sprites>(&loaded))
            sets_[i] = std::make_unique<render::Sprites>(std::move(*sp));
        else
            errors_[i] = std::get<std::string>(loaded);
    }
    return sets_[i].get();
}

std::string Catalogue::error(int k) const {
    if (k < 1 || k > kArtScales) return "no art at scale " + std::to_string(k);
    return errors_[static_cast<size_t>(k - 1)];
}

} // namespace assets
