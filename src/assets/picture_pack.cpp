/*
 * Reads and writes the picture archive and decodes the WebP pictures inside it. readFile brings an
 * archive into memory, unpack checks its structure and hands out views into those bytes, and the
 * decoders turn one view into pixels of their own. pack is the inverse of unpack, and both must
 * keep to the same layout. Bad input gives an empty result instead of a partial one.
 */
#include "assets/picture_pack.h"

#include "assets/catalogue.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include <webp/decode.h>

namespace assets {

namespace {

constexpr char kMagic[8] = {'T', 'V', 'P', 'I', 'C', 'S', '1', '\0'};
// Far above the 4x archive (about 3 MB), far below what a damaged size could ask for.
constexpr std::size_t kMaxFile = 64u << 20;
// The largest picture side the game has (the 4x backdrop is 2560 wide), with room to spare.
constexpr int kMaxSide = 8192;

// Goes from the highest byte down, so the first byte ends up lowest: the bytes 2C 01 give 0x012C,
// or 300. The caller checks beforehand that n bytes are there.
uint32_t readLe(std::span<const unsigned char> b, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

void writeLe(std::string& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

} // namespace

std::string packFile(int k) {
    return "pictures-" + std::to_string(k) + "x.pack";
}

std::optional<std::vector<PackedPicture>> unpack(std::span<const unsigned char> bytes) {
    // The size is tested first so that neither the comparison nor the read of the count goes past
    // the end.
    if (bytes.size() < sizeof kMagic + 2 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::size_t at = sizeof kMagic;
    const uint32_t count = readLe(bytes, at, 2);
    at += 2;
    // All heads come before the first picture's bytes, so names and sizes are gathered here and
    // matched to their bytes in a second pass.
    std::vector<std::pair<std::string_view, uint32_t>> heads;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 1 > bytes.size()) return std::nullopt;
        const std::size_t len = bytes[at++];
        // Covers the name and the four size bytes after it in one test.
        if (at + len + 4 > bytes.size()) return std::nullopt;
        heads.emplace_back(std::string_view(reinterpret_cast<const char*>(bytes.data() + at), len),
                           readLe(bytes, at + len, 4));
        at += len + 4;
    }
    std::vector<PackedPicture> out;
    for (const auto& [name, size] : heads) {
        // `at` never exceeds the size here, so the subtraction cannot wrap, whereas adding a large
        // `size` to `at` could where size_t has 32 bits.
        if (size > bytes.size() - at) return std::nullopt;
        out.push_back({name, bytes.subspan(at, size)});
        at += size;
    }
    // Bytes left over mean the sizes do not add up to the file, so it is refused.
    if (at != bytes.size()) return std::nullopt;
    return out;
}

std::string pack(const std::vector<std::pair<std::string, std::string>>& pictures) {
    std::string out(kMagic, sizeof kMagic);
    writeLe(out, static_cast<uint32_t>(pictures.size()), 2);
    for (const auto& [name, bytes] : pictures) {
        out.push_back(static_cast<char>(name.size()));
        out += name;
        writeLe(out, static_cast<uint32_t>(bytes.size()), 4);
    }
    // Same order as the heads above, since unpack finds each picture only by adding up the sizes
    // before it.
    for (const auto& entry : pictures)
        out += entry.second;
    return out;
}

std::optional<render::Bitmap> decodeWebp(std::span<const unsigned char> bytes) {
    int w = 0, h = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) return std::nullopt;
    // Checked from the header alone, before a bitmap of that size is allocated.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    render::Bitmap bmp(w, h);
    const int stride = w * 3;
    const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
    if (!WebPDecodeRGBInto(bytes.data(), bytes.size(), bmp.row(0), size, stride))
        return std::nullopt;
    return bmp;
}

std::optional<RgbaPicture> decodeWebpRgba(std::span<const unsigned char> bytes) {
    RgbaPicture pic;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &pic.width, &pic.height)) return std::nullopt;
    if (pic.width <= 0 || pic.height <= 0 || pic.width > kMaxSide || pic.height > kMaxSide)
        return std::nullopt;
    const int stride = pic.width * 4;
    pic.rgba.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(pic.height));
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), pic.rgba.data(), pic.rgba.size(), stride))
        return std::nullopt;
    return pic;
}

render::Bitmap mirrored(const render::Bitmap& bmp) {
    render::Bitmap out(bmp.width(), bmp.height());
    // The last column is width - 1, so in a 117-wide picture column 0 goes to 116 and column 58
    // stays in the middle.
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            out.set(bmp.width() - 1 - x, y, bmp.at(x, y));
    return out;
}

std::optional<std::vector<unsigned char>> readFile(const std::string& path) {
    // C files, not streams: reading a folder fails quietly instead of throwing.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > kMaxFile) {
        std::fclose(f);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // The size is checked again while reading, as the file may have grown since fstat.
        if (bytes.size() > kMaxFile) break;
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, and
    // has to be asked before the file is closed.
    const bool failed = std::ferror(f) != 0 || bytes.size() > kMaxFile;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

} // namespace assets
