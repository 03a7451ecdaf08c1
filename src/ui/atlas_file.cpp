#include "ui/atlas_file.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace ui {

bool loadAtlasFiles(AtlasFonts& fonts, const std::string& assetDir, std::string* error) {
    const std::string dir = assetDir.empty() || assetDir.back() == '/' ? assetDir : assetDir + "/";
    for (int k = 1; k <= 4; ++k) {
        const std::string path = dir + "glyphs-" + std::to_string(k) + "x.atlas";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (k > 1) continue; // a larger scale then draws its text from the nearest size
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
    }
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
