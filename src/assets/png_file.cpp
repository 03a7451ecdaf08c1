#include "assets/png_file.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

// Only the PNG reader and writer of stb are compiled in, from memory; the library's own asserts
// are left out so that a damaged file is refused, never fatal.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_IMPLEMENTATION
#define STBIW_ASSERT(x) ((void)0)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wduplicated-branches"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpragmas"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace assets {

std::optional<render::Bitmap> decodePng(const unsigned char* bytes, std::size_t size) {
    // stb takes the length as an int, so a larger size would be changed by the cast below.
    if (size > INT_MAX) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver three bytes per pixel whatever the file holds; channels
    // receives the file's own count and is not used.
    unsigned char* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 3);
    if (!px) return std::nullopt;
    render::Bitmap bmp(w, h);
    // stb's rows are packed without padding: at width 10, row 2 starts at byte 60. The offset is
    // computed in size_t so that a large picture does not overflow int.
    for (int y = 0; y < h; ++y)
        std::memcpy(bmp.row(y), px + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3,
                    static_cast<std::size_t>(w) * 3);
    stbi_image_free(px);
    return bmp;
}

std::optional<render::Bitmap> loadPng(const std::string& path) {
    // C files, not streams: reading a folder fails quietly instead of throwing.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    // A short read is not the end; only a count of 0 stops the loop, and that means either end of
    // file or an error.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // Tells those two apart, and must be asked before fclose ends the use of f.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    // An empty file arrives as zero bytes, which the decoder refuses.
    return decodePng(bytes.data(), bytes.size());
}

namespace {

// Written quickly rather than smallest: the game's flat colours pack well enough unfiltered at
// a middling level, in half the time of trying every filter on every row (a 4x shot's pixels
// are the same either way, and the file smaller).
const bool kQuickPng = [] {
    stbi_write_force_png_filter = 0;
    stbi_write_png_compression_level = 5;
    return true;
}();

} // namespace

std::optional<std::string> encodePng(const render::Bitmap& bmp) {
    if (bmp.width() == 0 || bmp.height() == 0) return std::nullopt; // PNG has no empty picture
    std::string bytes;
    // It captures nothing, so it converts to the plain function pointer stb expects; the string
    // travels through context instead.
    const auto write = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // Bytes from one row to the next, 351 for a width of 117. The writer steps through memory from
    // row 0 by this amount, so the bitmap's rows must be contiguous and unpadded.
    const int stride = bmp.width() * 3;
    if (stbi_write_png_to_func(write, &bytes, bmp.width(), bmp.height(), 3, bmp.row(0), stride) ==
        0)
        return std::nullopt;
    return bytes;
}

bool savePng(const std::string& path, const render::Bitmap& bmp) {
    // Encoding comes first, so a picture that cannot be encoded leaves an existing file untouched;
    // opening truncates it.
    const auto bytes = encodePng(bmp);
    if (!bytes) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Pushes out buffered bytes now, so that a failed write shows in the stream state returned
    // below.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace assets
