#pragma once
// The files the page fetched (each scale's picture archive, the glyph atlases), kept by path
// until the program takes them; the pictures are then decoded inside the WebAssembly by the
// game's own reader, so every pixel is the file's own.

#include <optional>
#include <string>
#include <vector>

namespace web {

// Keeps the bytes of a file fetched by the page under its path ("assets/pictures-2x.pack").
void addFile(std::string path, std::vector<unsigned char> bytes);
// The bytes kept under `path`, handed over (the next call finds none), or nothing.
std::optional<std::vector<unsigned char>> takeFile(const std::string& path);

} // namespace web
