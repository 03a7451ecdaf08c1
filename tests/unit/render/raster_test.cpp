/*
 * Checks the pixel arithmetic of render::draw and render::stamp on small bitmaps built in memory.
 * The tests build on each other: first the bit operation on a single pixel, then the two-step
 * recipe that lays a masked sprite over a background, then scaling and clipping. The last test
 * takes two draw calls as the reference for stamp, so its result means little while the earlier
 * tests fail.
 */
#include <gtest/gtest.h>

#include "render/bitmap.h"

namespace {

using render::Bitmap;
using render::draw;
using render::Rect;
using render::Rgb;
using render::Rop;

// Red encodes the column and green the row, so a pixel read from the wrong place shows up as a
// wrong colour: (2, 1) is {21, 11, 7}. Columns and rows up to 25 fit in a byte; beyond that the
// cast wraps.
Bitmap gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.set(x, y, Rgb{static_cast<uint8_t>(x * 10 + 1), static_cast<uint8_t>(y * 10 + 1), 7});
    return b;
}

TEST(Raster, OperationsWorkBitwiseOnEachChannel) {
    struct Case {
        Rop op;
        Rgb src, dst, want;
    };
    // mergePaint ORs the inverted source into the destination: for red, 0x0f inverts to 0xf0, and
    // 0xf0 | 0x30 is 0xf0. A source of 0xff therefore changes nothing, and 0x00 gives 0xff.
    const Case cases[] = {
        {Rop::copy, {0x12, 0x34, 0x56}, {0xff, 0x00, 0xaa}, {0x12, 0x34, 0x56}},
        {Rop::mergePaint, {0x0f, 0xff, 0x00}, {0x30, 0x00, 0x81}, {0xf0 | 0x30, 0x00, 0xff}},
        {Rop::andOp, {0x0f, 0xff, 0x00}, {0x3c, 0x81, 0xff}, {0x0c, 0x81, 0x00}},
    };
    for (const Case& c : cases) {
        Bitmap src(1, 1, c.src), dst(1, 1, c.dst);
        draw(dst, {0, 0, 1, 1}, src, {0, 0, 1, 1}, c.op);
        EXPECT_EQ(dst.at(0, 0), c.want) << static_cast<int>(c.op);
    }
}

// Mask black inside the figure, white outside; sprite coloured inside, white outside with a
// dark outline pixel just outside the mask's figure.
TEST(Raster, ComposeRecipeKeepsFigureOutlineAndBackground) {
    const Rgb bg{90, 140, 200}, figure{200, 30, 40}, outline{20, 20, 20};
    Bitmap mask(3, 1, render::kWhite), sprite(3, 1, render::kWhite), box(3, 1, bg);
    mask.set(0, 0, render::kBlack);
    sprite.set(0, 0, figure);
    sprite.set(1, 0, outline);
    // The mask must go first. Its black turns the figure's place white, and ANDing the sprite into
    // white yields the sprite's own colour. In the reverse order the mask would whiten the figure
    // just drawn.
    draw(box, {0, 0, 3, 1}, mask, {0, 0, 3, 1}, Rop::mergePaint);
    draw(box, {0, 0, 3, 1}, sprite, {0, 0, 3, 1}, Rop::andOp);
    EXPECT_EQ(box.at(0, 0), figure);                             // inside: the sprite's colour
    // The mask is white here, so the background is still there when the outline is ANDed in: {16,
    // 4, 0}.
    EXPECT_EQ(box.at(1, 0), (Rgb{20 & 90, 20 & 140, 20 & 200})); // outline darkens the background
    EXPECT_EQ(box.at(2, 0), bg);                                 // outside: the background
}

TEST(Raster, StretchSamplesNearestNeighbour) {
    const Bitmap src = gradient(4, 2);
    Bitmap dst(8, 4, render::kBlack);
    draw(dst, {0, 0, 8, 4}, src, {0, 0, 4, 2}, Rop::copy);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(dst.at(x, y), src.at(x / 2, y / 2)) << x << "," << y;

    Bitmap small(2, 1, render::kBlack);
    // Halving picks pixels and does not average them: x = 1 reads column 1 * 4 / 2 = 2, and
    // columns 1 and 3 are skipped.
    draw(small, {0, 0, 2, 1}, src, {0, 0, 4, 2}, Rop::copy);
    EXPECT_EQ(small.at(0, 0), src.at(0, 0));
    EXPECT_EQ(small.at(1, 0), src.at(2, 0));
}

TEST(Raster, MaskAndSpriteStayAlignedWhenShrunk) {
    // A 49 x 124 cell drawn into 48 x 123 with its mask: every pixel is either figure or
    // background, never a mix from neighbouring source pixels.
    Bitmap mask(49, 124, render::kWhite), sprite(49, 124, render::kWhite);
    for (int y = 0; y < 124; ++y)
        for (int x = 0; x < 49; ++x)
            if ((x / 3 + y / 5) % 2 == 0) {
                mask.set(x, y, render::kBlack);
                // Each figure pixel carries its own source position in green and blue, so a sprite
                // sampled one pixel away from its mask fails.
                sprite.set(x, y, Rgb{10, static_cast<uint8_t>(x), static_cast<uint8_t>(y)});
            }
    const Rgb bg{250, 250, 0};
    Bitmap box(48, 123, bg);
    draw(box, {0, 0, 48, 123}, mask, {0, 0, 49, 124}, Rop::mergePaint);
    draw(box, {0, 0, 48, 123}, sprite, {0, 0, 49, 124}, Rop::andOp);
    for (int y = 0; y < 123; ++y)
        for (int x = 0; x < 48; ++x) {
            // Rounding down makes sx equal x and sy equal y throughout this box (47 * 49 / 48 is
            // 47), so the cell's last column and row are what the shrink drops.
            const int sx = x * 49 / 48, sy = y * 124 / 123;
            const Rgb want = mask.at(sx, sy) == render::kBlack ? sprite.at(sx, sy) : bg;
            ASSERT_EQ(box.at(x, y), want) << x << "," << y;
        }
}

TEST(Raster, ClipsToDestinationAndLeavesOutsideSourceUnchanged) {
    const Bitmap src = gradient(4, 4);
    const Rgb keep{1, 2, 3};
    struct Case {
        const char* what;
        Rect clip, d, s;
    };
    const Case cases[] = {
        {"clip rectangle", {1, 1, 2, 2}, {0, 0, 4, 4}, {0, 0, 4, 4}},
        {"destination off the left and top", {0, 0, 4, 4}, {-2, -1, 4, 4}, {0, 0, 4, 4}},
        {"source reaching past its right and bottom", {0, 0, 4, 4}, {0, 0, 4, 4}, {2, 3, 4, 4}},
        {"source starting left of its picture", {0, 0, 4, 4}, {0, 0, 4, 4}, {-1, 0, 4, 4}},
        {"stretched source past its edge", {0, 0, 4, 4}, {0, 0, 4, 4}, {2, 2, 4, 4}},
    };
    for (const Case& c : cases) {
        Bitmap dst(4, 4, keep);
        draw(dst, c.clip, c.d, src, c.s, Rop::copy);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // With the destination at (-2, -1), pixel (0, 0) reads source (2, 1): the part cut
                // off at the left and top still counts in the mapping.
                const int sx = c.s.x + (x - c.d.x) * c.s.w / c.d.w;
                const int sy = c.s.y + (y - c.d.y) * c.s.h / c.d.h;
                const bool inClip = x >= c.clip.x && y >= c.clip.y && x < c.clip.x + c.clip.w &&
                                    y < c.clip.y + c.clip.h;
                const bool inDest =
                    x >= c.d.x && y >= c.d.y && x < c.d.x + c.d.w && y < c.d.y + c.d.h;
                // The contains test has to come before src.at, since sx and sy can lie outside the
                // picture. The gradient's blue is 7 and keep's is 3, so an untouched pixel can't
                // pass for a drawn one.
                const Rgb want = inClip && inDest && src.contains(sx, sy) ? src.at(sx, sy) : keep;
                ASSERT_EQ(dst.at(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

// A stamp in one pass is the mask's mergePaint and the sprite's andOp, clipped, off the edges or
// stretched.
TEST(Raster, StampIsTheMaskThenTheSprite) {
    Bitmap mask(5, 4, render::kWhite), sprite = gradient(5, 4), under = gradient(7, 6);
    mask.fillRect({1, 1, 3, 2}, render::kBlack);
    // In the "whole" case this lands on {11, 41, 7} and gives {1, 15, 7}. Treating the mask pixel
    // as plain white would give green 9, as plain black 31.
    mask.set(0, 3, Rgb{0x0f, 0xf0, 0x55}); // not just black and white: the bits count
    struct Case {
        const char* what;
        Rect clip, d, s;
    };
    const Case cases[] = {
        {"whole", {0, 0, 7, 6}, {1, 1, 5, 4}, {0, 0, 5, 4}},
        {"clipped", {2, 0, 3, 3}, {1, 1, 5, 4}, {0, 0, 5, 4}},
        {"off the destination", {0, 0, 7, 6}, {-2, 3, 5, 4}, {0, 0, 5, 4}},
        {"past the source", {0, 0, 7, 6}, {0, 0, 5, 4}, {2, 1, 5, 4}},
        {"stretched", {0, 0, 7, 6}, {0, 0, 7, 6}, {0, 0, 5, 4}},
    };
    for (const Case& c : cases) {
        Bitmap one = under, two = under;
        render::stamp(one, c.clip, c.d, mask, sprite, c.s);
        draw(two, c.clip, c.d, mask, c.s, Rop::mergePaint);
        draw(two, c.clip, c.d, sprite, c.s, Rop::andOp);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(one.at(x, y), two.at(x, y)) << c.what << " at " << x << "," << y;
    }
}

} // namespace
