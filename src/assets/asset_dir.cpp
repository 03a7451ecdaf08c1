// Where the asset folder lies on disk, for the desktop programs; the page fetches its pictures
// by URL instead and builds without this file (WASI's C++ library has no <filesystem>).

#include <filesystem>

#include "assets/catalogue.h"

namespace assets {

std::vector<std::string> assetDirCandidates(const std::string& exeDir) {
    std::vector<std::string> out;
    for (const char* rel : {"assets", "../share/tovrin/assets"})
        out.push_back((std::filesystem::path(exeDir) / rel).lexically_normal().string());
    return out;
}

std::optional<std::string> findAssetDir(const std::string& exeDir) {
    std::error_code ec;
    for (const std::string& dir : assetDirCandidates(exeDir))
        if (std::filesystem::is_regular_file(std::filesystem::path(dir) / "backdrop.png", ec))
            return dir;
    return std::nullopt;
}

} // namespace assets
