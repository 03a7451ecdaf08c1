/*
 * SDL is asked for the program's folder first, and the path in argv0 serves when it has no answer.
 */
#include "platform/program_dir.h"

#include <SDL.h>

#include <filesystem>

namespace platform {

std::string programDir(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        SDL_free(base);
        return dir;
    }
    // "bin/tovrin" gives "bin/"; a bare "tovrin", or no argv0, gives "./".
    const std::filesystem::path parent = std::filesystem::path(argv0 ? argv0 : "").parent_path();
    return (parent.empty() ? std::string(".") : parent.string()) + "/";
}

} // namespace platform
