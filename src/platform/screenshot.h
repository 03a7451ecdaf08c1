#pragma once
// F12's screenshot: the field as it shows on the screen, at the scale it is drawn at, saved as
// a PNG file named by the date and time in the player's pictures folder.

#include <ctime>
#include <string>

#include "render/bitmap.h"

namespace platform {

// $XDG_PICTURES_DIR when it names an absolute folder, else ~/Pictures; empty when neither
// variable gives one. Null pointers stand for unset variables.
std::string picturesFolder(const char* xdgPicturesDir, const char* home);

// "tovrin-2027-01-05-14-03-59.png" for that local time; the n-th of the same second (n > 1)
// ends in "-n" before ".png".
std::string screenshotName(const std::tm& when, int n = 1);

// Where the picture went, or why it could not be saved.
struct SavedShot {
    bool ok = false;
    std::string path;  // when ok
    std::string error; // when not: the reason, without the program's name
};
// Saves `picture` as a PNG file in `folder`, which is made when missing, under the first name
// of `when` that no file has yet: a file already there is never written over.
SavedShot saveScreenshot(const std::string& folder, const render::Bitmap& picture,
                         const std::tm& when);

} // namespace platform
