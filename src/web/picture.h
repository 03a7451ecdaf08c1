#pragma once
// The files the page fetched, kept by path until the program takes them, and the pictures among
// them decoded inside the WebAssembly by the game's own PNG reader, so every pixel is the file's
// own (the browser's decoder may colour-manage them).

#include <optional>
#include <string>
#include <vector>

#include "render/bitmap.h"

namespace web {

// Keeps the bytes of a file fetched by the page under its path ("assets/2x/backdrop.png").
void addFile(std::string path, std::vector<unsigned char> bytes);
// The bytes kept under `path`, handed over (the next call finds none), or nothing.
std::optional<std::vector<unsigned char>> takeFile(const std::string& path);
// The picture of a kept PNG file as 24-bit RGB, or nothing when it is not kept or not a picture;
// its bytes are let go once decoded.
std::optional<render::Bitmap> loadPicture(const std::string& path);

} // namespace web
