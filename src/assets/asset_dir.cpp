// Where the asset folder lies on disk, for the desktop programs; the page fetches its pictures
// by URL instead and builds without this file (WASI's C++ library has no <filesystem>).

#include <filesystem>

#include "assets/catalogue.h"
#include "assets/picture_pack.h"

namespace assets {

std::string programDir(const char* argv0) {
    // The running program's own file, wherever it was started from; the path it was started by
    // when the system does not tell.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path parent =
        ec ? std::filesystem::path(argv0 ? argv0 : "").parent_path() : self.parent_path();
    return (parent.empty() ? std::string(".") : parent.string()) + "/";
}

std::vector<std::string> assetDirCandidates(const std::string& exeDir) {
    std::vector<std::string> out;
    for (const char* rel : {"assets", "../share/tovrin/assets"})
        out.push_back((std::filesystem::path(exeDir) / rel).lexically_normal().string());
    return out;
}

std::optional<std::string> findAssetDir(const std::string& exeDir) {
    std::error_code ec;
    for (const std::string& dir : assetDirCandidates(exeDir))
        if (std::filesystem::is_regular_file(std::filesystem::path(dir) / packFile(1), ec))
            return dir;
    return std::nullopt;
}

} // namespace assets
