#pragma once
// The desktop's storage: the files of one folder, read and written by POSIX calls with every
// care the game's files need. Only regular files are read or written, and no open ever waits
// (a named pipe or a device in a file's place is told, never read); every read has a limit;
// every whole write goes to a temporary file beside its target, made exclusively, flushed and
// renamed over it, keeping the old file's permissions; an append is one write, flushed.
// tovrin-script built for WASI uses it too, over WASI's C library, which lacks permissions.

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "storage/storage.h"

namespace storage {

class PosixStorage : public Storage {
  public:
    // The files of `folder` (empty: the current folder). With `makeFolder`, a whole write
    // first makes the folder and those above it when they are missing.
    explicit PosixStorage(std::string folder, bool makeFolder = false);

    Read read(std::string_view name, std::size_t limit) override;
    Read readTail(std::string_view name, std::size_t limit) override;
    Status probe(std::string_view name) override;
    Status replace(std::string_view name, std::string_view bytes) override;
    Status appendLines(std::string_view name, std::string_view lines,
                       std::string_view header) override;
    Status setAside(std::string_view name, std::string_view asName) override;
    std::string where(std::string_view name) const override;

    // Removes the temporary files a write of ours left when the program was stopped part-way
    // (killed, the power cut): regular files named "NAME.tmpXXXXXX", where `ours(NAME)` and X
    // is one of the letters and digits a temporary name is made of, last changed before
    // `before`. Another running game's temporary files are younger than this one, and stay.
    // How many were removed.
    int sweepTemporaries(bool (*ours)(std::string_view name), std::time_t before);

  private:
    std::string path(std::string_view name) const;
    std::string folder_;
    bool makeFolder_;
};

} // namespace storage
