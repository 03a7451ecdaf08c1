#include "ui/fonts.h"

#include <cmath>

namespace ui {

namespace {

constexpr size_t kRenderCacheSize = 64;

} // namespace

int pointsToPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

const Coverage& Fonts::renderCached(const FontKey& f, std::string_view text, int k) {
    for (auto it = rendered_.begin(); it != rendered_.end(); ++it)
        if (it->k == k && it->font == f && it->text == text) {
            rendered_.splice(rendered_.begin(), rendered_, it);
            return rendered_.front().coverage;
        }
    rendered_.push_front({f, std::string(text), k, renderScaled(*this, f, text, k)});
    if (rendered_.size() > kRenderCacheSize) rendered_.pop_back();
    return rendered_.front().coverage;
}

Coverage renderScaled(Fonts& fonts, const FontKey& f, std::string_view text, int k) {
    FontKey big = f;
    big.pixels = f.pixels * k;
    if (k == 1) return fonts.render(big, text);
    // The larger size rounds its ascent and its advances its own way. Left as rendered, a line
    // can run past the edge of a box it just fits at 1x, and stand up to a pixel higher than k
    // times its 1x place, cutting a descender short. So a line that would come out wider than k
    // times its 1x advance is drawn up to k - 1 pixels smaller (less than a pixel of the 1x
    // size), and its baseline goes k times as deep as at 1x.
    const int wide = k * fonts.advance(f, text);
    while (big.pixels > f.pixels * k - (k - 1) && fonts.advance(big, text) > wide)
        --big.pixels;
    Coverage c = fonts.render(big, text);
    c.originY += fonts.ascent(big) - k * fonts.ascent(f);
    return c;
}

char32_t decodeUtf8(std::string_view s, size_t i, int* length) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int n = 1;
    char32_t cp = b0;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        n = 2, cp = b0 & 0x1F;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        n = 3, cp = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        n = 4, cp = b0 & 0x07;
    if (n > 1) {
        if (i + n > s.size())
            n = 1, cp = b0;
        else
            for (int k = 1; k < n; ++k) {
                const auto b = static_cast<unsigned char>(s[i + k]);
                if ((b & 0xC0) != 0x80) {
                    n = 1;
                    cp = b0;
                    break;
                }
                cp = (cp << 6) | (b & 0x3F);
            }
    }
    if (length) *length = n;
    return cp;
}

} // namespace ui
