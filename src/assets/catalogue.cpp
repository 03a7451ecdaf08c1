/*
 * Turns one scale's picture archive into a filled set of sprites, driven by a fixed table of
 * pictures. Catalogue asks loadSprites for a scale on first use; that reads and unpacks the
 * archive, indexes its entries by picture name, then walks the table, cutting each picture out of
 * its decoded sheet or mirroring one already loaded. Sizes are checked against the table times the
 * scale, and the first problem ends the load with a message. Catalogue keeps either the sprites or
 * that message for each scale.
 */
#include "assets/catalogue.h"

#include <array>
#include <cstring>
#include <map>

#include "assets/picture_pack.h"

namespace assets {

namespace {

// Row order matters to loadSprites: a row with a mirrorOf has to come after the row it names,
// because the mirror is made from the sprite already filled in. That is why the left cars precede
// the right ones, and mask-left.png precedes mask-right.png. Sizes are those of the 1x art.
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
    Picture{"car-right-00.png", 117, 40, false, render::ArtId::right, 0, "car-left-00.png"},
    Picture{"car-right-01.png", 117, 40, false, render::ArtId::right, 1, "car-left-01.png"},
    Picture{"car-right-02.png", 117, 40, false, render::ArtId::right, 2, "car-left-02.png"},
    Picture{"car-right-03.png", 117, 40, false, render::ArtId::right, 3, "car-left-03.png"},
    Picture{"car-right-04.png", 117, 40, false, render::ArtId::right, 4, "car-left-04.png"},
    Picture{"car-right-05.png", 117, 40, false, render::ArtId::right, 5, "car-left-05.png"},
    Picture{"car-right-06.png", 117, 40, false, render::ArtId::right, 6, "car-left-06.png"},
    Picture{"car-right-07.png", 117, 40, false, render::ArtId::right, 7, "car-left-07.png"},
    Picture{"car-right-08.png", 117, 40, false, render::ArtId::right, 8, "car-left-08.png"},
    Picture{"car-right-09.png", 117, 40, false, render::ArtId::right, 9, "car-left-09.png"},
    Picture{"car-right-10.png", 117, 40, false, render::ArtId::right, 10, "car-left-10.png"},
    Picture{"car-right-11.png", 117, 40, false, render::ArtId::right, 11, "car-left-11.png"},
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
    Picture{"mask-right.png", 117, 40, true, render::ArtId::mskright, 0, "mask-left.png"},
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

std::string sizeText(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

} // namespace

std::span<const Picture> pictures() {
    return kPictures;
}

// The table decides what is required: an archive entry that no row names is ignored, while a row
// without its picture fails the whole load. No partly filled set is ever returned.
std::variant<render::Sprites, std::string> loadSprites(const std::string& dir,
                                                       const FileReader& read, int k) {
    const std::string path = dir + "/" + packFile(k);
    const std::optional<std::vector<unsigned char>> bytes = read(path);
    if (!bytes) return "missing or unreadable picture archive " + path;
    const auto packed = unpack(*bytes);
    if (!packed) return "damaged picture archive " + path;
    // Where each picture lies: an entry may hold several pictures of one size side by side,
    // named together ("car-left-00.png+car-left-01.png+..."), which packs alike pictures tighter.
    struct Place {
        // Points into the archive's bytes, as the name keys of byName do, so `bytes` has to stay
        // alive until the last picture is cut out.
        std::span<const unsigned char> bytes;
        // The picture's place from the left, counting from 0, and how many pictures share the
        // entry.
        int index, count;
    };
    std::map<std::string_view, Place> byName;
    for (const PackedPicture& p : *packed) {
        std::vector<std::string_view> names;
        // Splits the entry's name at each plus sign: "a.png+b.png" gives "a.png" at index 0 and
        // "b.png" at index 1, both with count 2. A name without a plus gives one part, since
        // substr with npos takes all that is left, so count is never 0.
        for (std::string_view rest = p.name;;) {
            const std::size_t plus = rest.find('+');
            names.push_back(rest.substr(0, plus));
            if (plus == std::string_view::npos) break;
            rest.remove_prefix(plus + 1);
        }
        // emplace leaves an existing key alone, so if a name occurs twice in the archive the first
        // one counts.
        for (std::size_t i = 0; i < names.size(); ++i)
            byName.emplace(names[i],
                           Place{p.bytes, static_cast<int>(i), static_cast<int>(names.size())});
    }
    // Keyed by where the entry's bytes start, which pictures of one sheet have in common. Twelve
    // car views packed together thus cost one decode instead of twelve.
    std::map<const unsigned char*, render::Bitmap> sheets; // each decoded once
    render::Sprites sprites;
    for (const Picture& p : kPictures) {
        const std::string what = path + ": " + p.file;
        const int w = k * p.width, h = k * p.height;
        std::optional<render::Bitmap> bmp;
        // Compared as text, not as pointers. If no row has that file name, bmp stays empty and the
        // size check below reports the picture as missing.
        if (p.mirrorOf) {
            // Stored once: the other view is this one turned round, pixel for pixel.
            for (const Picture& q : kPictures)
                if (std::string_view(q.file) == p.mirrorOf)
                    bmp = mirrored(render::artPicture(sprites, q.art, q.car));
        } else {
            const auto it = byName.find(p.file);
            if (it == byName.end())
                return "picture archive " + path + " lacks " + p.file + " (expected " +
                       sizeText(w, h) + ")";
            const Place& at = it->second;
            auto sheet = sheets.find(at.bytes.data());
            if (sheet == sheets.end()) {
                std::optional<render::Bitmap> decoded = decodeWebp(at.bytes);
                if (!decoded) return what + " is not a picture (expected " + sizeText(w, h) + ")";
                sheet = sheets.emplace(at.bytes.data(), std::move(*decoded)).first;
            }
            const render::Bitmap& all = sheet->second;
            // Only a width that divides evenly can be cut into equal parts; otherwise the cuts
            // would run through the pictures.
            if (all.width() % at.count != 0)
                return what + " lies in a picture " + sizeText(all.width(), all.height()) +
                       " that does not part into " + std::to_string(at.count) + ", expected " +
                       sizeText(w, h) + " each";
            // At scale 2, twelve 117-wide cars side by side make a sheet 2808 wide, so partW is
            // 234. The picture at index 3 then starts 3 * 234 * 3 = 2106 bytes into each row, at
            // three bytes a pixel.
            const int partW = all.width() / at.count;
            bmp = render::Bitmap(partW, all.height());
            // Copied row by row, because a row of the sheet runs through all its pictures before
            // the next row begins.
            for (int y = 0; y < all.height(); ++y)
                std::memcpy(bmp->row(y),
                            all.row(y) + static_cast<std::size_t>(at.index) * partW * 3,
                            static_cast<std::size_t>(partW) * 3);
        }
        // Covers both ways of getting a picture, cut or mirrored. A car at scale 2 must come out
        // as exactly 234 x 80.
        if (!bmp || bmp->width() != w || bmp->height() != h)
            return what + " is " + (bmp ? sizeText(bmp->width(), bmp->height()) : "missing") +
                   ", expected " + sizeText(w, h);
        render::artPicture(sprites, p.art, p.car) = std::move(*bmp);
    }
    return sprites;
}

// Fills the slots of mirrored pictures and masks like any other, straight from the table, so
// neither the archive nor the row order plays a part.
render::Sprites pictureSizes() {
    render::Sprites sprites;
    for (const Picture& p : kPictures)
        render::artPicture(sprites, p.art, p.car) = render::Bitmap(p.width, p.height);
    return sprites;
}

// Reads nothing yet; a bad folder shows up only when a scale is first asked for.
Catalogue::Catalogue(std::string dir, FileReader read)
    : dir_(std::move(dir)), read_(std::move(read)) {}

const render::Sprites* Catalogue::sprites(int k) {
    // Has to come before the subtraction, as k - 1 is the index into both arrays.
    if (k < 1 || k > kArtScales) return nullptr;
    const size_t i = static_cast<size_t>(k - 1);
    // A failure is remembered too: once a scale has its message, later calls return null without
    // reading the archive again. This relies on loadSprites never giving an empty message.
    if (!sets_[i] && errors_[i].empty()) {
        auto loaded = loadSprites(dir_, read_, k);
        if (auto* sp = std::get_if<render::Sprites>(&loaded))
            sets_[i] = std::make_unique<render::Sprites>(std::move(*sp));
        else
            errors_[i] = std::get<std::string>(loaded);
    }
    // Each set has its own heap allocation and is never replaced, so the pointer stays good as
    // long as the Catalogue lives, whatever other scales are loaded later.
    return sets_[i].get();
}

// Nothing is cached here: each call reads and unpacks the archive afresh. The result owns its
// pixels, so it may outlast the archive bytes read here.
std::optional<RgbaPicture> Catalogue::windowIcon() const {
    const auto bytes = read_(dir_ + "/" + packFile(1));
    if (!bytes) return std::nullopt;
    const auto packed = unpack(*bytes);
    if (!packed) return std::nullopt;
    for (const PackedPicture& p : *packed)
        if (p.name == "window-icon.png") return decodeWebpRgba(p.bytes);
    return std::nullopt;
}

// Empty for a scale that loaded well, and also for one that has not been asked for yet, so call
// sprites(k) first.
std::string Catalogue::error(int k) const {
    if (k < 1 || k > kArtScales) return "no art at scale " + std::to_string(k);
    return errors_[static_cast<size_t>(k - 1)];
}

} // namespace assets
