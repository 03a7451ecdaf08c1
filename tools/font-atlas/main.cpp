// Makes the game's glyph atlas from the font files, one file per scale under the assets folder.
//   font-atlas ASSETS_DIR FONTS_USED           writes ASSETS_DIR/glyphs-Kx.atlas, K = 1 to 4
//   font-atlas --check ASSETS_DIR FONTS_USED   exits 1 when a committed file differs from a new one
// The files are stored packed (a deflated head and the glyphs as WebP pictures, made by cwebp);
// the check compares what they unpack to, so it holds whichever zlib and cwebp packed them.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atlas_build.h"

int main(int argc, char** argv) {
    const bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: font-atlas [--check] ASSETS_DIR FONTS_USED\n");
        return 2;
    }
    const std::string assets = argv[check ? 2 : 1];
    std::string error;
    const std::vector<ui::FontKey> base = fontatlas::gameFonts(argv[check ? 3 : 2], &error);
    if (base.empty()) {
        std::fprintf(stderr, "font-atlas: %s\n", error.c_str());
        return 1;
    }
    // A font the system cannot find would be drawn in another, so it is an error here.
    fontatlas::SdlFonts renderer([&](const std::string& m) { error = m; });
    int differ = 0;
    for (int k = 1; k <= fontatlas::kScales; ++k) {
        const std::vector<uint8_t> atlas =
            fontatlas::buildAtlas(renderer, fontatlas::fontsAtScale(base, k), &error);
        if (atlas.empty() || !error.empty()) {
            std::fprintf(stderr, "font-atlas: %s\n", error.c_str());
            return 1;
        }
        const std::string path = assets + "/" + fontatlas::atlasPath(k);
        if (check) {
            std::ifstream in(path, std::ios::binary);
            const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in),
                                                 std::istreambuf_iterator<char>()};
            if (fontatlas::unpackAtlas(committed) != atlas) {
                std::printf("%s: differs from the fonts (run tools/font-atlas/build)\n",
                            path.c_str());
                ++differ;
            }
            continue;
        }
        const std::vector<uint8_t> packed = fontatlas::packAtlas(atlas, &error);
        if (packed.empty()) {
            std::fprintf(stderr, "font-atlas: %s: %s (writing needs cwebp, Debian's webp)\n",
                         path.c_str(), error.c_str());
            return 1;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.data()),
                  static_cast<std::streamsize>(packed.size()));
        if (packed.empty() || !out.flush()) {
            std::fprintf(stderr, "font-atlas: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes (%zu inflated)\n", path.c_str(), packed.size(), atlas.size());
    }
    if (check && !differ) std::printf("the glyph atlas is what the fonts give\n");
    return differ ? 1 : 0;
}
