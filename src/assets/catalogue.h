#pragma once
// Every picture the game draws from, where to find them and how they are loaded.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "assets/picture_pack.h"
#include "render/drawing.h"
#include "render/sprites.h"

namespace assets {

struct Picture {
    const char* file; // inside the asset folder
    int width;
    int height;
    bool mask;         // pure black figure on pure white
    render::ArtId art; // the picture of render::Sprites it fills
    int car;           // 0..11 for the car views, 0 otherwise
    // The picture whose left-to-right mirror image this one is, stored only once; or null.
    const char* mirrorOf = nullptr;
};

// The whole catalogue, one row per file.
std::span<const Picture> pictures();

// The folder that holds the running program, ending in a slash.
std::string programDir(const char* argv0);
// Where the asset folder may lie, in the order searched: beside the program, then where it is
// installed (share/tovrin/assets beside the program's folder).
std::vector<std::string> assetDirCandidates(const std::string& exeDir);
// The first of those holding the pictures (the 1x archive), else nothing.
std::optional<std::string> findAssetDir(const std::string& exeDir);

// Reads a whole file, or nothing when it is missing or unreadable: assets::readFile on disk, the
// fetched files in the page.
using FileReader =
    std::function<std::optional<std::vector<unsigned char>>(const std::string& path)>;

// The whole file at `path`, or nothing when it is missing, not a regular file, unreadable or
// larger than the largest archive the game reads.
std::optional<std::vector<unsigned char>> readFile(const std::string& path);

// The art comes at 1x to 4x, each scale's pictures k times the 1x size in one archive of the
// asset folder (packFile(k)).
inline constexpr int kArtScales = render::kScales;

// Blank pictures of the catalogue's 1x sizes. The rules ask the art only how large each picture
// is, so a screen drawn at another scale needs no 1x pixels.
render::Sprites pictureSizes();

// Loads every picture of the catalogue at scale k from the archive of `dir`, read with `read`.
// On a missing or damaged archive, or a picture missing, unreadable or wrongly sized, the result
// is a message naming the file and the size it should have.
std::variant<render::Sprites, std::string> loadSprites(const std::string& dir,
                                                       const FileReader& read, int k = 1);

// The art at every scale, each loaded the first time it is asked for and kept from then on.
class Catalogue {
  public:
    Catalogue(std::string dir, FileReader read);
    // The sprites at scale k (1 to kArtScales), or null when that scale cannot be loaded; error(k)
    // then tells why.
    const render::Sprites* sprites(int k);
    std::string error(int k) const;
    // The window's icon, transparent round the car, from the 1x archive; nothing when the
    // archive lacks it or it cannot be read.
    std::optional<RgbaPicture> windowIcon() const;

  private:
    std::string dir_;
    FileReader read_;
    std::array<std::unique_ptr<render::Sprites>, kArtScales> sets_;
    std::array<std::string, kArtScales> errors_;
};

} // namespace assets
