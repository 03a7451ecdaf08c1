// PNG files for tovrin-script built for WASI: decoded by the page's own reader (stb_image, in
// web/picture.cpp) and written by stb_image_write, where the desktop uses SDL_image.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wshadow"
#include <stb/stb_image_write.h>
#pragma clang diagnostic pop

#include "files/history_file.h"
#include "platform/png.h"
#include "web/picture.h"

namespace platform {

std::optional<render::Bitmap> loadPicture(const std::string& path) {
    const auto bytes = files::readRegularFile(path, SIZE_MAX);
    if (!bytes) return std::nullopt;
    // The page's loader reads only from its kept files, so the bytes are put there under the same
    // path, and decoding takes them out again.
    web::addFile(path, std::vector<unsigned char>(bytes->begin(), bytes->end()));
    return web::loadPicture(path);
}

bool savePng(const std::string& path, const render::Bitmap& bmp) {
    std::string out;
    // It captures nothing, so it can pass as the plain function pointer stb takes; the string
    // arrives through `to`, and each piece is added to its end.
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<std::size_t>(size));
    };
    // The last argument is the distance between rows in bytes, so the pixels must lie row after
    // row without padding: a width of 10 gives 30.
    const int ok = stbi_write_png_to_func(append, &out, bmp.width(), bmp.height(), 3, bmp.row(0),
                                          bmp.width() * 3);
    if (!ok) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The file is closed even after a short write, and a failed close makes the whole save fail.
    written = std::fclose(f) == 0 && written;
    return written;
}

} // namespace platform
