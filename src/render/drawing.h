#pragma once
// Recording draws into a picture and replaying them at any scale.

#include "render/draw_list.h"
#include "render/sprites.h"

namespace render {

// Picture `id` of a set of sprites; `car` picks the car of the four views.
const Bitmap& artPicture(const Sprites& sp, ArtId id, int car);
Bitmap& artPicture(Sprites& sp, ArtId id, int car);

// Picture `id` of car `car` (0 for the pictures every car shares), as a draw's source.
Source artSource(const Sprites& sizes, ArtId id, int car = 0);
Source snapshotSource(const Snapshot& pic);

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
void replay(Bitmap& out, Origin origin, Rect area, const Snapshot& pic, int k, const Sprites& art);

// The whole picture at scale k.
Bitmap pictureAt(const Snapshot& pic, int k, const Sprites& art);

} // namespace render
