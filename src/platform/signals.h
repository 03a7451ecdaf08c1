#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the game the way
// closing its window does, saving the business. A handler may do next to nothing safely, so it
// only notes the signal; the main loop asks between two steps and leaves.

namespace platform {

// Installs the handlers; call before SDL starts, and tell SDL to install none of its own.
void catchQuitSignals();
// Whether one of those signals has come.
bool quitSignalled();

} // namespace platform
