#include "web/picture.h"

#include <cstring>
#include <map>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_IMPLEMENTATION
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wshadow"
#include <stb/stb_image.h>
#pragma clang diagnostic pop

namespace web {

namespace {

std::map<std::string, std::vector<unsigned char>>& files() {
    static std::map<std::string, std::vector<unsigned char>> kept;
    return kept;
}

} // namespace

void addFile(std::string path, std::vector<unsigned char> bytes) {
    files()[std::move(path)] = std::move(bytes);
}

std::optional<std::vector<unsigned char>> takeFile(const std::string& path) {
    const auto it = files().find(path);
    if (it == files().end()) return std::nullopt;
    std::vector<unsigned char> bytes = std::move(it->second);
    files().erase(it);
    return bytes;
}

std::optional<render::Bitmap> loadPicture(const std::string& path) {
    const auto it = files().find(path);
    if (it == files().end()) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load_from_memory(
        it->second.data(), static_cast<int>(it->second.size()), &w, &h, &channels, 3);
    files().erase(it);
    if (!px) return std::nullopt;
    render::Bitmap bmp(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(bmp.row(y), px + static_cast<size_t>(y) * static_cast<size_t>(w) * 3,
                    static_cast<size_t>(w) * 3);
    stbi_image_free(px);
    return bmp;
}

} // namespace web
