#pragma once
// 24-bit RGB pictures and the rectangle draw with its three raster operations.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(Rect, Rect) = default;
};

inline bool contains(Rect r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

inline bool isEmpty(Rect r) {
    return r.w <= 0 || r.h <= 0;
}

// The common part of two rectangles; empty (zero size) when they do not meet.
Rect intersect(Rect a, Rect b);
// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(Rect a, Rect b);
// Whether every pixel of `inner` lies in `outer` (an empty one always does).
bool contains(Rect outer, Rect inner);

// The same rectangle in the pixels of a picture drawn k times as large.
inline constexpr Rect atScale(Rect r, int k) {
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}
inline constexpr Rect shifted(Rect r, int dx, int dy) {
    return {r.x + dx, r.y + dy, r.w, r.h};
}

// The play field: every position and size of the game is in its pixels.
inline constexpr int kFieldW = 640, kFieldH = 480;
inline constexpr Rect kFieldRect{0, 0, kFieldW, kFieldH};
// The frame, its art and its text come at whole scales from 1x up to this.
inline constexpr int kScales = 4;

// Row-major RGB, three bytes a pixel, owning its pixels.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, Rgb fill = kWhite);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    Rgb at(int x, int y) const {
        const uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
        return {p[0], p[1], p[2]};
    }
    void set(int x, int y, Rgb c) {
        uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    uint8_t* row(int y) { return &px_[static_cast<std::size_t>(y) * w_ * 3]; }
    const uint8_t* row(int y) const { return &px_[static_cast<std::size_t>(y) * w_ * 3]; }
    uint8_t* data() { return px_.data(); }
    const uint8_t* data() const { return px_.data(); }

    void fill(Rgb c);
    void fillRect(Rect r, Rgb c); // clipped to the picture
    // New size; the overlapping top-left part is kept, new pixels take `fill`.
    void resize(int width, int height, Rgb fill);

  private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
};

enum class Rop {
    copy,       // dest = src
    mergePaint, // dest = (NOT src) OR dest
    andOp,      // dest = src AND dest
};

// Draws source rectangle `s` of `src` into destination rectangle `d` of `dst`, stretched or
// shrunk by nearest-neighbour sampling when the sizes differ. The destination is clipped to
// `clip` (and to `dst`); source pixels outside `src` leave the destination unchanged.
void draw(Bitmap& dst, Rect clip, Rect d, const Bitmap& src, Rect s, Rop op);

// A sprite through its mask: the mask drawn with mergePaint, then the sprite with andOp, so the
// sprite shows where the mask is black and the destination elsewhere. The mask and the sprite
// share the source rectangle.
void stamp(Bitmap& dst, Rect clip, Rect d, const Bitmap& mask, const Bitmap& sprite, Rect s);

// The same with the whole of `dst` as the clip.
inline void draw(Bitmap& dst, Rect d, const Bitmap& src, Rect s, Rop op) {
    draw(dst, Rect{0, 0, dst.width(), dst.height()}, d, src, s, op);
}

} // namespace render
