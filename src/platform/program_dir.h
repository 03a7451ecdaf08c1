#pragma once
// Where the running program lies, for finding the assets beside it.

#include <string>

namespace platform {

// The folder holding the program, ending in a slash; from `argv0` when the system cannot say.
std::string programDir(const char* argv0);

} // namespace platform
