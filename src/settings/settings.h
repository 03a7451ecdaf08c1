#pragma once
// The player's settings kept between runs: the sound level, and the window's size and whether
// it filled the screen. A small key=value file, settings.ini in $XDG_CONFIG_HOME/tovrin (or
// ~/.config/tovrin), apart from the business files; a line it cannot use is ignored with one
// complaint, never fatal.

#include <string>
#include <string_view>
#include <vector>

#include "services/services.h"

namespace settings {

struct Settings {
    services::SoundLevel sound;
    bool fullScreen = true;
    int windowWidth = 0, windowHeight = 0; // the window's last size; 0 when not known
    friend bool operator==(const Settings&, const Settings&) = default;
};

// What was read, and one line for each line that was ignored (without the program's name).
struct Reading {
    Settings settings;
    std::vector<std::string> complaints;
};

// Reads the text of a settings file; every line it cannot use is left at its default.
Reading parse(std::string_view text);
std::string format(const Settings& s);

// settings.ini in $XDG_CONFIG_HOME/tovrin, or in ~/.config/tovrin when that is not an absolute
// folder; empty when neither variable gives one. Null pointers stand for unset variables.
std::string settingsPath(const char* xdgConfigHome, const char* home);

// The settings in the file at `path`; a missing file gives the defaults without a complaint.
Reading load(const std::string& path);
// Writes them to `path` in one rename, making its folder first. False when it could not.
bool save(const std::string& path, const Settings& s);

} // namespace settings
