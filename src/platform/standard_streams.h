#pragma once
// Standard input, output and error, which a shell may have closed (`tovrin 2>&-`).

namespace platform {

// Opens /dev/null on each of file descriptors 0, 1 and 2 that is closed, so that the next file
// the program opens (the X connection, the recording) cannot take one of their numbers and
// receive what is written to standard error. Call first, before anything is opened.
void openClosedStandardStreams();

} // namespace platform
