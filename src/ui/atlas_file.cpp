#include "ui/atlas_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "render/bitmap.h"

namespace ui {

namespace {

// Loads one atlas file; false with `error` set when it is missing or malformed.
bool loadAtlasFile(AtlasFonts& fonts, const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "missing glyph atlas " + path;
        return false;
    }
    // Read whole at once: a byte at a time costs more than the inflating.
    std::vector<uint8_t> bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    std::string why;
    if (!fonts.load(bytes, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return true;
}

} // namespace

bool loadAtlasFiles(AtlasFonts& fonts, const std::string& assetDir, std::string* error) {
    const std::string dir = assetDir.empty() || assetDir.back() == '/' ? assetDir : assetDir + "/";
    const auto path = [&](int k) { return dir + "glyphs-" + std::to_string(k) + "x.atlas"; };
    if (!loadAtlasFile(fonts, path(1), error)) return false;
    // The larger scales are read when the game is first drawn at them. A missing file's scale
    // draws its text from the nearest size; a damaged one is told as well.
    for (int k = 2; k <= render::kScales; ++k)
        fonts.addLater([file = path(k)](AtlasFonts& f) {
            std::string why;
            if (std::ifstream(file) && !loadAtlasFile(f, file, &why))
                std::fprintf(stderr, "%s (its text is drawn from the nearest size)\n", why.c_str());
        });
    if (const char* log = std::getenv("TOVRIN_FONT_LOG"); log && *log) {
        const std::string file = log;
        fonts.onFirstUse = [file](const FontKey& f, bool found) {
            std::ofstream(file, std::ios::app)
                << f.family << '|' << f.pixels << '|' << f.bold << '|' << f.italic
                << (found ? "" : "|missing") << '\n';
        };
    }
    return true;
}

} // namespace ui
