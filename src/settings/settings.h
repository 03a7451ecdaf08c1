#pragma once
// The player's settings kept between runs: the sound level, and the window's size and whether
// it filled the screen. A small key=value file, settings.ini in $XDG_CONFIG_HOME/tovrin (or
// ~/.config/tovrin), apart from the business files; a line it cannot use is ignored with one
// complaint, never fatal.

#include <string>
#include <string_view>
#include <vector>

#include "services/services.h"
#include "storage/storage.h"

namespace settings {

struct Settings {
    services::SoundLevel sound;
    bool fullScreen = true;
    int windowWidth = 0, windowHeight = 0; // the window's last size; 0 when not known
    friend bool operator==(const Settings&, const Settings&) = default;
};

// What was read, and one line for each of the first few lines that were ignored, then one
// that counts the rest (without the program's name).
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

// The settings file's name in its folder.
inline constexpr std::string_view kSettingsName = "settings.ini";

// The settings in `files`; a missing file gives the defaults without a complaint.
Reading load(storage::Storage& files);
// Writes them whole to `files`. False when they could not be.
bool save(storage::Storage& files, const Settings& s);

// What loading says when there is nowhere to keep the settings (an empty path).
inline constexpr std::string_view kNotKept =
    "neither XDG_CONFIG_HOME nor HOME names a folder: the settings are not kept";

// The same for the file at `path`, whose folder a save makes first; an empty path gives the
// defaults and kNotKept.
Reading load(const std::string& path);
bool save(const std::string& path, const Settings& s);

} // namespace settings
