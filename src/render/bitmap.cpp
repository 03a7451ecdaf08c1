/*
 * Rectangle arithmetic and the pixel loops behind filling, resizing and drawing bitmaps. A draw
 * first clips its destination rectangle to a half-open span, then either combines whole rows of
 * bytes, when source and destination sizes match, or samples pixel by pixel. Both paths leave
 * destination pixels alone where the source has none. stamp() joins the mask draw and the sprite
 * draw into one pass when the sizes allow it, and otherwise falls back to two calls of draw().
 */
#include "render/bitmap.h"

#include <algorithm>
#include <cstring>

namespace render {

Rect intersect(Rect a, Rect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that merely touch count as not meeting: x spans 0..10 and 10..20 give x0 = x1 =
    // 10.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect unite(Rect a, Rect b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(Rect outer, Rect inner) {
    if (isEmpty(inner)) return true;
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Negative sizes become 0. The buffer's size is computed from w_ and h_, so they must stay
// declared before px_.
Bitmap::Bitmap(int width, int height, Rgb fill)
    : w_(std::max(0, width)), h_(std::max(0, height)), px_(static_cast<size_t>(w_) * h_ * 3) {
    this->fill(fill);
}

void Bitmap::fill(Rgb c) {
    fillRect({0, 0, w_, h_}, c);
}

void Bitmap::fillRect(Rect r, Rgb c) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(w_, r.x + r.w), y1 = std::min(h_, r.y + r.h);
    for (int y = y0; y < y1; ++y) {
        uint8_t* p = row(y) + x0 * 3;
        for (int x = x0; x < x1; ++x, p += 3) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
}

void Bitmap::resize(int width, int height, Rgb fill) {
    if (width == w_ && height == h_) return;
    Bitmap next(width, height, fill);
    // Measured against next's own sizes, which are clamped at 0, not against the arguments.
    const int cw = std::min(w_, next.w_), ch = std::min(h_, next.h_);
    for (int y = 0; y < ch; ++y)
        std::memcpy(next.row(y), row(y), static_cast<size_t>(cw) * 3);
    *this = std::move(next);
}

namespace {

struct Span {
    int x0, x1, y0, y1;
};

// The destination pixels that the draw may touch: inside d, the clip and the destination.
Span clipSpan(const Bitmap& dst, Rect clip, Rect d) {
    // The span comes out inverted (x0 >= x1 or y0 >= y1) when nothing is left, so callers test for
    // that before using it.
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.w, dst.width());
    const int cy1 = std::min(clip.y + clip.h, dst.height());
    return {std::max(d.x, cx0), std::min(d.x + d.w, cx1), std::max(d.y, cy0),
            std::min(d.y + d.h, cy1)};
}

template <typename Op>
void stretch(Bitmap& dst, Span sp, Rect d, const Bitmap& src, Rect s, Op op) {
    for (int y = sp.y0; y < sp.y1; ++y) {
        // Sampling counts from d's own edge, not from the clipped span, so clipping never shifts
        // the picture. Stretching 2 rows to 4 reads rows 0, 0, 1, 1; shrinking 4 to 2 reads 0 and
        // 2. The product is taken in 64 bits so that it can't overflow, and draw() has already
        // turned away a zero d.h.
        const int sy = s.y + static_cast<int>(static_cast<int64_t>(y - d.y) * s.h / d.h);
        if (sy < 0 || sy >= src.height()) continue;
        const uint8_t* srow = src.row(sy);
        uint8_t* drow = dst.row(y);
        for (int x = sp.x0; x < sp.x1; ++x) {
            const int sx = s.x + static_cast<int>(static_cast<int64_t>(x - d.x) * s.w / d.w);
            if (sx < 0 || sx >= src.width()) continue;
            const uint8_t* spx = srow + sx * 3;
            uint8_t* dpx = drow + x * 3;
            dpx[0] = op(spx[0], dpx[0]);
            dpx[1] = op(spx[1], dpx[1]);
            dpx[2] = op(spx[2], dpx[2]);
        }
    }
}

// b = op(a, b) over n bytes, eight at a time: the operations are bitwise, so the byte
// boundaries of the pixels don't matter.
template <typename Op> void bytewise(const uint8_t* a, uint8_t* b, size_t n, Op op) {
    size_t i = 0;
    // Copying through memcpy lets a and b start at any address. For 20 bytes, two rounds take 16
    // and the loop below the last 4.
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        y = op(x, y);
        std::memcpy(b + i, &y, 8);
    }
    for (; i < n; ++i)
        b[i] = static_cast<uint8_t>(op(a[i], b[i]));
}

// Same size: whole rows of bytes at a time.
// The destination pixels of a same-size draw whose source pixels exist, and the offset from a
// destination pixel to its source pixel.
struct Rows {
    int x0, x1, y0, y1;
    int dx, dy; // source = destination + (dx, dy)
    size_t bytes() const { return static_cast<size_t>(x1 - x0) * 3; }
};

// With d.x = 10 and s.x = 4, dx is -6: source column 0 falls on destination column 6, and a source
// 8 wide ends before column 14, so the span is cut to 6..14.
Rows sourceRows(Span sp, Rect d, Rect s, const Bitmap& src) {
    const int dx = s.x - d.x, dy = s.y - d.y;
    return {std::max(sp.x0, -dx),
            std::min(sp.x1, src.width() - dx),
            std::max(sp.y0, -dy),
            std::min(sp.y1, src.height() - dy),
            dx,
            dy};
}

template <typename Op>
void straight(Bitmap& dst, Span sp, Rect d, const Bitmap& src, Rect s, Op op) {
    const Rows r = sourceRows(sp, d, s, src);
    // An inverted range must stop here: bytes() would turn its negative width into a huge count.
    if (r.x0 >= r.x1) return;
    for (int y = r.y0; y < r.y1; ++y)
        op(src.row(y + r.dy) + (r.x0 + r.dx) * 3, dst.row(y) + r.x0 * 3, r.bytes());
}

} // namespace

void draw(Bitmap& dst, Rect clip, Rect d, const Bitmap& src, Rect s, Rop op) {
    if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return;
    const Span sp = clipSpan(dst, clip, d);
    if (sp.x0 >= sp.x1 || sp.y0 >= sp.y1) return;
    // A bitmap drawn onto itself takes the pixel loop below, because memcpy must not be given
    // overlapping rows.
    if (d.w == s.w && d.h == s.h && &dst != &src) {
        switch (op) {
        case Rop::copy:
            straight(dst, sp, d, src, s,
                     [](const uint8_t* a, uint8_t* b, size_t n) { std::memcpy(b, a, n); });
            return;
        case Rop::mergePaint:
            straight(dst, sp, d, src, s, [](const uint8_t* a, uint8_t* b, size_t n) {
                bytewise(a, b, n, [](uint64_t x, uint64_t y) { return ~x | y; });
            });
            return;
        case Rop::andOp:
            straight(dst, sp, d, src, s, [](const uint8_t* a, uint8_t* b, size_t n) {
                bytewise(a, b, n, [](uint64_t x, uint64_t y) { return x & y; });
            });
            return;
        }
    }
    switch (op) {
    case Rop::copy:
        stretch(dst, sp, d, src, s, [](uint8_t a, uint8_t) { return a; });
        return;
    case Rop::mergePaint:
        stretch(dst, sp, d, src, s,
                [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(~a | b); });
        return;
    case Rop::andOp:
        stretch(dst, sp, d, src, s,
                [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a & b); });
        return;
    }
}

void stamp(Bitmap& dst, Rect clip, Rect d, const Bitmap& mask, const Bitmap& sprite, Rect s) {
    // One set of rows, worked out from the mask, serves both pictures, so they must be equal in
    // size.
    const bool together = d.w == s.w && d.h == s.h && mask.width() == sprite.width() &&
                          mask.height() == sprite.height() && &dst != &mask && &dst != &sprite;
    if (!together) {
        draw(dst, clip, d, mask, s, Rop::mergePaint);
        draw(dst, clip, d, sprite, s, Rop::andOp);
        return;
    }
    if (d.w <= 0 || d.h <= 0) return;
    // Both at once, a row at a time: the same pixels as the two draws.
    const Rows r = sourceRows(clipSpan(dst, clip, d), d, s, mask);
    if (r.x0 >= r.x1) return;
    const size_t n = r.bytes();
    for (int y = r.y0; y < r.y1; ++y) {
        const uint8_t* m = mask.row(y + r.dy) + (r.x0 + r.dx) * 3;
        const uint8_t* p = sprite.row(y + r.dy) + (r.x0 + r.dx) * 3;
        uint8_t* o = dst.row(y) + r.x0 * 3;
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t a, b, c;
            std::memcpy(&a, m + i, 8);
            std::memcpy(&b, p + i, 8);
            std::memcpy(&c, o + i, 8);
            // A black mask byte lets the sprite through: mask 0, sprite 90 and destination 200
            // give (255 | 200) & 90 = 90. A white one keeps the destination if the sprite is white
            // there too: (0 | 200) & 255 = 200.
            c = (~a | c) & b;
            std::memcpy(o + i, &c, 8);
        }
        for (; i < n; ++i)
            o[i] = static_cast<uint8_t>((~m[i] | o[i]) & p[i]);
    }
}

} // namespace render
