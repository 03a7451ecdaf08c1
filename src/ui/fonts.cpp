#include "ui/fonts.h"

#include <algorithm>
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

Coverage renderScaled(Fonts& g, const FontKey& f, std::string_view text, int k) {
    if (k == 1) return g.render(f, text);
    FontKey big = f;
    big.pixels = f.pixels * k;
    struct Placed {
        Coverage c;
        int x; // where its image starts, from the line box's left edge
    };
    std::vector<Placed> words;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        Coverage c = g.render(big, text.substr(i, end - i));
        const int x = k * g.advance(f, text.substr(0, i)) - c.originX;
        if (c.width > 0) {
            if (words.empty()) left = x, top = -c.originY, right = x, bottom = top;
            left = std::min(left, x);
            top = std::min(top, -c.originY);
            right = std::max(right, x + c.width);
            bottom = std::max(bottom, c.height - c.originY);
            words.push_back({std::move(c), x});
        }
        i = end;
    }
    Coverage out;
    if (words.empty()) return out;
    out.width = right - left;
    out.height = bottom - top;
    out.originX = -left;
    out.originY = -top;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const Placed& p : words)
        for (int y = 0; y < p.c.height; ++y) {
            uint8_t* row = &out.alpha[static_cast<size_t>(y - p.c.originY - top) * out.width];
            for (int x = 0; x < p.c.width; ++x) {
                uint8_t& a = row[p.x - left + x];
                a = std::max(a, p.c.at(x, y));
            }
        }
    out.inkBegin.resize(static_cast<size_t>(out.height));
    out.inkEnd.resize(static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = &out.alpha[static_cast<size_t>(y) * out.width];
        int first = out.width, last = 0;
        for (int x = 0; x < out.width; ++x)
            if (row[x]) {
                first = std::min(first, x);
                last = x + 1;
            }
        out.inkBegin[static_cast<size_t>(y)] = std::min(first, last);
        out.inkEnd[static_cast<size_t>(y)] = last;
    }
    return out;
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
