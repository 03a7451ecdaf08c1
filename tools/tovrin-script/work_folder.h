#pragma once
// The folder a script runs in, and the only files a script may touch: plain names in it (no
// `/` at all, so no absolute path and no `..`). Nothing is read or written through a link, only
// a regular file is ever read (a pipe or a device is refused, never waited on), every read stops
// at a limit, and a file is removed only when the run itself made it: a script cannot reach the
// player's files, whatever it says.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "script_line.h"

namespace script {

// What reading a file of the folder found.
enum class Found { file, nothing, notAFile, unreadable };

struct FileRead {
    Found found = Found::nothing;
    std::string bytes; // the first bytes of a file, at most the limit asked for
    bool whole = true; // false when the file holds more than the limit
};

class WorkFolder {
  public:
    // The current folder. What is in it now was not made by the run: it is never removed.
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Whether the folder could be opened: without it nothing is read or written.
    bool open() const { return fd_ >= 0; }

    // Up to `limit` bytes of the regular file `name`; a link in its place is not a file.
    FileRead read(const std::string& name, std::size_t limit) const;

    // `name` comes to hold `bytes`, whole or not at all: a new file is written beside it and
    // renamed over it, so a link in its place is replaced, never followed. False when it could
    // not be (a folder in its place, a full disk).
    bool write(const std::string& name, std::string_view bytes);

    // Removes `name`; nothing to do when nothing is there. A failure when the name was there
    // before the run began, or is a folder the run did not make.
    Status remove(const std::string& name);

    // Puts something that is not a regular file (an empty folder) or an unreadable file (mode
    // 0000, which only a process without root's rights cannot read) in place of `name`, where
    // nothing is: what a recorded session's history was.
    Status makeNotAFile(const std::string& name);
    Status makeUnreadable(const std::string& name);

  private:
    int fd_ = -1;
    std::set<std::string> before_; // the names in the folder when the run began
    std::set<std::string> madeFolders_;
};

// The size a picture file of a screen this large may have: a PNG of it is never larger.
std::size_t pictureLimit(int width, int height);

// The width and height a PNG's header gives, read before anything is decoded, so a small file
// that claims a huge picture is refused before it is unpacked; nothing when it is not a PNG.
std::optional<std::pair<int, int>> pngSize(std::string_view bytes);

} // namespace script
