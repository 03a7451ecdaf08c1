#pragma once
// Every picture the game draws from, where to find them and how they are loaded.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "render/sprites.h"

namespace assets {

// Which field of render::Sprites a picture fills; `car` picks the car for the four views.
enum class Slot {
    backdrop,
    left,
    right,
    up,
    down,
    mskleft,
    mskright,
    mskup,
    mskdown,
    pose1,
    mskpose1,
    pose2,
    mskpose2,
    main,
    mskmain,
    icon,
};

struct Picture {
    const char* file; // inside the asset folder
    int width;
    int height;
    bool mask; // pure black figure on pure white
    Slot slot;
    int car; // 0..11 for the car views, 0 otherwise
};

// The whole catalogue, one row per file.
std::span<const Picture> pictures();

// Where the asset folder may lie, in the order searched: beside the program, then where it is
// installed (share/tovrin/assets beside the program's folder).
std::vector<std::string> assetDirCandidates(const std::string& exeDir);
// The first of those holding the pictures, else nothing.
std::optional<std::string> findAssetDir(const std::string& exeDir);

// Reads one picture file as 24-bit RGB, or nothing when it is missing or unreadable; the
// platform's PNG reader.
using PictureLoader = std::function<std::optional<render::Bitmap>(const std::string& path)>;

// Loads every picture of the catalogue from `dir` with `load`. On a missing, unreadable or wrongly
// sized file the result is a message naming the file and the size it should have.
std::variant<render::Sprites, std::string> loadSprites(const std::string& dir,
                                                       const PictureLoader& load);

} // namespace assets
