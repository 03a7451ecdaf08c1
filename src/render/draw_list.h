#pragma once
// What a box or layer holds, kept as the draws that made it rather than as pixels: the art comes
// at 1x to 4x, and a draw's rectangles simply scale with it, so the same draws give the picture
// at any scale. Leftovers that no game state describes (the patch of grass a car was composed
// over, a face posted on a car) stay exact whatever the scale does in between. Only the types
// live here; render/drawing.h holds what is done with them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/bitmap.h"

namespace render {

// A picture of the art.
enum class ArtId : uint8_t {
    backdrop,
    left,
    right,
    up,
    down,
    mskleft,
    mskright,
    mskup,
    mskdown,
    pose1,
    mskpose1,
    pose2,
    mskpose2,
    main,
    mskmain,
    icon,
};

struct Command;

// What a box or layer held at one moment. The draws are shared and never changed once taken, so
// keeping a snapshot costs a pointer.
struct Snapshot {
    int w = 0, h = 0;
    Rgb back = kWhite;
    std::shared_ptr<const std::vector<Command>> commands; // null: only the back colour
    bool empty() const { return w <= 0 || h <= 0; }
};

// Where a draw takes its pixels from: a snapshot when it has a size, else a picture of the art.
struct Source {
    ArtId art = ArtId::backdrop;
    int car = 0;
    int w = 0, h = 0; // the art picture's 1x size, which tells where the draw takes pixels
    Snapshot snapshot;
    bool isSnapshot() const { return !snapshot.empty(); }
};

enum class Op : uint8_t {
    fill,  // the destination in one colour
    copy,  // the source, stretched or shrunk to the destination
    stamp, // the mask ORed in inverted, then the sprite ANDed: the sprite where the mask is black
};

// One draw, in the 1x pixels of the picture it was drawn into.
struct Command {
    Op op = Op::fill;
    Rect clip; // where it may draw: the drawable area then, cut by any later shrinking
    Rect d;    // destination
    Rect s;    // source rectangle
    Source src;
    ArtId mask = ArtId::mskright;
    Rgb colour;
};

// A change, numbered in order, and the rectangle of the picture it touched.
struct Mark {
    uint32_t seq = 0;
    Rect r;
};

// The draws that made a picture and the latest changes to it, so that whoever shows it can draw
// again just what changed since the change it last drew.
struct Drawing {
    std::shared_ptr<std::vector<Command>> commands; // null: only the back colour
    uint32_t seq = 0;                               // changes so far
    std::array<Mark, 8> marks;                      // the latest changes, by seq % size
};

// Where a replay puts a picture: the output's pixel (0, 0) shows the picture's 1x pixel (x, y).
struct Origin {
    int x = 0, y = 0;
};

} // namespace render
