/*
 * Finds a scale's glyph atlas among the fetched files and loads it into the fonts.
 */
#include "web/web_fonts.h"

#include "web/picture.h"

namespace web {

std::string atlasPath(int k) {
    return "assets/glyphs-" + std::to_string(k) + "x.atlas";
}

bool addAtlas(ui::AtlasFonts& fonts, int k, std::string* error) {
    const std::string path = atlasPath(k);
    // The bytes leave the store here, so even after a failed load the page must add them again.
    const auto bytes = takeFile(path);
    if (!bytes) {
        if (error) *error = "missing glyph atlas " + path;
        return false;
    }
    std::string why;
    if (!fonts.load(*bytes, &why)) {
        if (error) *error = path + ": " + why;
        return false;
    }
    return true;
}

} // namespace web
