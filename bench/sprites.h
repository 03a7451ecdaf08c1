#pragma once
// The game's own pictures, each scale loaded once for every benchmark of the run.

#include <cstdio>
#include <cstdlib>

#include "assets/catalogue.h"
#include "assets/png_file.h"

inline const render::Sprites& benchSprites(int k = 1) {
    static assets::Catalogue art(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    const render::Sprites* sp = art.sprites(k);
    if (!sp) {
        std::fprintf(stderr, "%s\n", art.error(k).c_str());
        std::exit(1);
    }
    return *sp;
}
