#pragma once
// What a box or layer holds, kept as the draws that made it rather than as pixels: the art comes
// at 1x to 4x, and a draw's rectangles simply scale with it, so the same draws give the picture
// at any scale. Leftovers that no game state describes (the patch of grass a car was composed
// over, a face posted on a car) stay exact whatever the scale does in between.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/bitmap.h"
#include "render/sprites.h"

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

// Picture `id` of a set of sprites; `car` picks the car of the four views.
const Bitmap& artPicture(const Sprites& sp, ArtId id, int car);
Bitmap& artPicture(Sprites& sp, ArtId id, int car);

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
// Picture `id` of car `car` (0 for the pictures every car shares), as a draw's source.
Source artSource(const Sprites& sizes, ArtId id, int car = 0);
Source snapshotSource(const Snapshot& pic);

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

// Records a draw into a picture of size `bounds`. Earlier draws that it paints over entirely are
// forgotten, so a picture keeps only a short list.
void record(Drawing& dr, Rect bounds, const Command& c);
// Forgets every draw: the picture shows its back colour.
void clearDrawing(Drawing& dr, Rect bounds);
// The picture shrinks or grows to w x h: what lay beyond is cut off, so regrown area shows the back
// colour.
void resizeDrawing(Drawing& dr, int oldW, int oldH, int w, int h);
void markChanged(Drawing& dr, Rect r);
// The rectangle that changed since change `seen`: all of `whole` when too much has happened since,
// empty when nothing has.
Rect changedSince(const Drawing& dr, uint32_t seen, Rect whole);

Snapshot snapshotOf(const Drawing& dr, int w, int h, Rgb back);

// Draws the part `area` (1x pixels) of a picture at scale k into `out`, whose pixel (0, 0) shows
// the picture's 1x pixel `origin`; `art` holds the sprites at scale k.
struct Origin {
    int x = 0, y = 0;
};
void replay(Bitmap& out, Origin origin, Rect area, const Snapshot& pic, int k, const Sprites& art);

// The whole picture at scale k.
Bitmap pictureAt(const Snapshot& pic, int k, const Sprites& art);

} // namespace render
