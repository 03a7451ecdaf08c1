#pragma once
// The game's own pictures, loaded once for every benchmark of the run.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "assets/catalogue.h"
#include "platform/png.h"

inline const render::Sprites& benchSprites() {
    static const render::Sprites sp = [] {
        auto loaded = assets::loadSprites(TOVRIN_SOURCE_DIR "/assets", platform::loadPicture);
        if (auto* err = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "%s\n", err->c_str());
            std::exit(1);
        }
        return std::get<render::Sprites>(std::move(loaded));
    }();
    return sp;
}
