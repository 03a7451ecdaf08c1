#include "support/fonts.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/atlas_file.h"

namespace testing_support {

ui::AtlasFonts gameFonts() {
    static const ui::AtlasFonts atlas = [] {
        ui::AtlasFonts fonts;
        std::string error;
        if (!ui::loadAtlasFiles(fonts, TOVRIN_SOURCE_DIR "/assets", &error)) {
            // Every text test would fail on its own; one clear line says why.
            std::fprintf(stderr, "tests: %s\n", error.c_str());
            std::abort();
        }
        fonts.readLater(); // once here, not again in each copy
        return fonts;
    }();
    return atlas;
}

} // namespace testing_support
