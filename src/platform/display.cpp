/*
 * Starts SDL's video on the display the environment names and reports failure as a single line of
 * text. openDisplay sets the driver chosen by driverFor before SDL_Init, since SDL reads the hint
 * while it starts, and afterwards asks isHeadlessDriver whether SDL settled for a driver that
 * shows nothing. fitWindow is plain arithmetic and needs no SDL.
 */
#include "platform/display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "render/bitmap.h"

namespace platform {

bool isHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string driverFor(const DisplayEnv& env) {
    if (env.videoDriver.empty() && !env.x11.empty() && env.wayland.empty()) return "x11";
    return {};
}

// The lower limit comes last, so it wins over a small screen: 2000 x 400 kept with 1920 x 1080
// usable gives 1920 x 480, and a usable 600 x 400 still gives 640 x 480.
Size fitWindow(Size kept, Size usable, Size fallback) {
    if (kept.w <= 0 || kept.h <= 0) return fallback;
    Size out = kept;
    if (usable.w > 0 && usable.h > 0) {
        out.w = std::min(out.w, usable.w);
        out.h = std::min(out.h, usable.h);
    }
    // Smaller would cut the field's edges off, RULES and QUIT among them.
    out.w = std::max(out.w, render::kFieldW);
    out.h = std::max(out.h, render::kFieldH);
    return out;
}

std::optional<std::string> openDisplay(const DisplayEnv& env) {
    if (env.videoDriver.empty() && env.x11.empty() && env.wayland.empty())
        return "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // The display as the player named it, for the message.
    const std::string named = !env.videoDriver.empty()
                                  ? "a window with SDL_VIDEODRIVER=" + env.videoDriver
                              : !env.wayland.empty() ? "display " + env.wayland
                                                     : "display " + env.x11;
    const std::string driver = driverFor(env);
    // Above an SDL_VIDEODRIVER set to nothing, which SDL would read as "try them all".
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string reason = SDL_GetError();
        // The reason is copied into a string first, because SDL_GetError hands out SDL's own
        // buffer.
        SDL_Quit();
        if (driver == "x11") reason += " (no X server answers there, or it refused this user)";
        return "cannot open " + named + ": " + reason;
    }
    // SDL_Init can succeed on a driver that draws nowhere. That is a failure only when the player
    // did not choose the driver: SDL_VIDEODRIVER=dummy is let through.
    if (env.videoDriver.empty() && isHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return "cannot open " + named + ": no video driver reaches it";
    }
    return std::nullopt;
}

} // namespace platform
