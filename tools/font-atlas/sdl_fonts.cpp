/*
 * Turns a font key and UTF-8 text into line metrics, advance widths and 8-bit coverage bitmaps.
 * Lookups by key go through Impl::get, which on first use asks fontconfig for a file, opens it
 * with SDL_ttf and caches the result. A key with no usable font still gets an entry with made-up
 * line metrics, so code that needs glyphs tests its font for null. Measuring and drawing share one
 * cache of glyph metrics per font.
 */
#include "sdl_fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

namespace fontatlas {

namespace {

using ui::Coverage;
using ui::FontKey;

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct OpenFont {
    std::unique_ptr<TTF_Font, FontCloser> font; // null when nothing could be opened
    std::string file;
    int height = 0, ascent = 0;
    struct Metrics {
        int advance = 0, minX = 0, maxY = 0;
    };
    std::unordered_map<char32_t, Metrics> metrics;
};

} // namespace

struct SdlFonts::Impl {
    bool ttfStarted = false;
    FcConfig* config = nullptr;
    // Map nodes do not move, so a reference handed out by get stays valid while other keys are
    // added.
    std::map<FontKey, OpenFont> fonts;
    SdlFonts::Warn warn;
    std::set<std::string> warned; // families already reported missing

    ~Impl() {
        fonts.clear(); // fonts close before the library shuts down
        if (ttfStarted) TTF_Quit();
        if (config) FcConfigDestroy(config);
    }

    // Asks fontconfig for the best file for the family, weight and slant; fontconfig itself
    // substitutes a similar face for a family it does not know.
    std::pair<std::string, int> match(const std::string& family, bool bold, bool italic) {
        if (!config) return {};
        FcPattern* pat = FcPatternCreate();
        if (!pat) return {};
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        // fontconfig needs both substitutions before FcFontMatch: the configured rules first, then
        // defaults for whatever is still unset.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config, pat, &result);
        FcPatternDestroy(pat);
        if (!found) return {};
        std::pair<std::string, int> out;
        FcChar8* file = nullptr;
        // The string belongs to the found pattern, so it is copied out before that pattern is
        // destroyed below.
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
            out.first = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) out.second = index;
        int weight = 0, slant = 0;
        // A family without a bold or italic face gets one made up by the renderer.
        if (FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) != FcResultMatch) weight = 0;
        // A missing slant becomes 0, which is FC_SLANT_ROMAN, so an italic request is then slanted
        // by the renderer.
        if (FcPatternGetInteger(found, FC_SLANT, 0, &slant) != FcResultMatch) slant = 0;
        FcPatternDestroy(found);
        // A demibold face already counts as bold; a regular or medium one found for a bold request
        // is thickened.
        synthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        synthItalic = italic && slant == FC_SLANT_ROMAN;
        return out;
    }
    // Second result of match, valid until its next call. The early returns leave these unchanged,
    // but they also return an empty file name, so get never applies stale values.
    bool synthBold = false, synthItalic = false;

    // Finds or opens the font for a key. It tries the family, then "sans-serif", and takes the
    // first file that opens; an empty family means Liberation Sans.
    OpenFont& get(const FontKey& key) {
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        OpenFont of;
        const int px = std::max(1, key.pixels);
        const std::string family = key.family.empty() ? "Liberation Sans" : key.family;
        bool substitute = false;
        for (const std::string& name : {family, std::string("sans-serif")}) {
            if (!ttfStarted) break;
            auto [file, index] = match(name, key.bold, key.italic);
            // SDL_ttf sizes are points at 72 DPI, so the pixel size passes straight through. The
            // index picks the face within a collection file.
            TTF_Font* f = file.empty() ? nullptr : TTF_OpenFontIndex(file.c_str(), px, index);
            if (!f) {
                substitute = true;
                continue;
            }
            int style = TTF_STYLE_NORMAL;
            if (synthBold) style |= TTF_STYLE_BOLD;
            if (synthItalic) style |= TTF_STYLE_ITALIC;
            TTF_SetFontStyle(f, style);
            // Labels measure with plain advance widths, so kerning would move the wraps.
            TTF_SetFontKerning(f, 0);
            TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
            of.font.reset(f);
            of.file = file;
            of.height = TTF_FontHeight(f);
            of.ascent = TTF_FontAscent(f);
            break;
        }
        if (!of.font) { // keep lines spaced even with no font at all
            // A 16 pixel key gets a height of 20 and an ascent of 16.
            of.height = px + px / 4;
            of.ascent = px;
        }
        // Text that silently fails to show looks like a game fault; say once what is missing.
        if ((substitute || !of.font) && warned.insert(family).second)
            warn(of.font ? "font \"" + family + "\" not found; its text is drawn in " + of.file
                         : "no font found for \"" + family + "\"; its text cannot be drawn");
        // Failures are stored too, so a missing font is not searched for again on each call.
        return fonts.emplace(key, std::move(of)).first->second;
    }

    // Reads a glyph's metrics once per font. A null font or a failed read is cached as all zeros,
    // so that character adds no width and does not move the origin.
    const OpenFont::Metrics& glyphMetrics(OpenFont& of, char32_t ch) {
        auto it = of.metrics.find(ch);
        if (it == of.metrics.end()) {
            int mnx = 0, mxx = 0, mny = 0, mxy = 0, ad = 0;
            if (!of.font || TTF_GlyphMetrics32(of.font.get(), ch, &mnx, &mxx, &mny, &mxy, &ad) != 0)
                mnx = mxy = ad = 0;
            it = of.metrics.emplace(ch, OpenFont::Metrics{ad, mnx, mxy}).first;
        }
        return it->second;
    }
};

SdlFonts::SdlFonts(Warn warn) : impl_(std::make_unique<Impl>()) {
    impl_->warn = warn ? std::move(warn) : [](const std::string& message) {
        std::fprintf(stderr, "tovrin: %s\n", message.c_str());
    };
    impl_->ttfStarted = TTF_Init() == 0;
    impl_->config = FcInitLoadConfigAndFonts();
}

// Defined here because unique_ptr can only delete Impl where its type is complete.
SdlFonts::~SdlFonts() = default;

int SdlFonts::lineHeight(const FontKey& f) {
    return impl_->get(f).height;
}
int SdlFonts::ascent(const FontKey& f) {
    return impl_->get(f).ascent;
}
std::string SdlFonts::fileOf(const FontKey& f) {
    return impl_->get(f).file;
}

bool SdlFonts::provides(const FontKey& f, char32_t ch) {
    OpenFont& of = impl_->get(f);
    return of.font && TTF_GlyphIsProvided32(of.font.get(), ch);
}

// Asks SDL_ttf directly, since the cache holds only three of these values. On failure a fresh zero
// box is returned, not a partly filled one.
SdlFonts::GlyphBox SdlFonts::glyphBox(const FontKey& f, char32_t ch) {
    OpenFont& of = impl_->get(f);
    GlyphBox b;
    if (!of.font ||
        TTF_GlyphMetrics32(of.font.get(), ch, &b.minX, &b.maxX, &b.minY, &b.maxY, &b.advance) != 0)
        return {};
    return b;
}

int SdlFonts::advance(const FontKey& f, std::string_view text) {
    OpenFont& of = impl_->get(f);
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        int n = 1;
        w += impl_->glyphMetrics(of, ui::decodeUtf8(text, i, &n)).advance;
        i += static_cast<size_t>(n);
    }
    return w;
}

// Draws one line and reports where the pen start and ascent line fall in the bitmap. A null font,
// empty text or a failed draw gives an empty Coverage.
Coverage SdlFonts::render(const FontKey& f, std::string_view text) {
    Coverage out;
    OpenFont& of = impl_->get(f);
    if (!of.font || text.empty()) return out;
    // The renderer shifts the whole line right (or down) when a glyph reaches left of the pen
    // start (or above the ascent), so the origin has to be found the same way.
    int pen = 0, leftmost = 0, topmost = 0;
    for (size_t i = 0; i < text.size();) {
        int n = 1;
        const auto& m = impl_->glyphMetrics(of, ui::decodeUtf8(text, i, &n));
        leftmost = std::min(leftmost, pen + m.minX);
        topmost = std::min(topmost, of.ascent - m.maxY);
        pen += m.advance;
        i += static_cast<size_t>(n);
    }
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string s(text);
    SDL_Surface* surf = TTF_RenderUTF8_Shaded(
        of.font.get(), s.c_str(), SDL_Color{255, 255, 255, 255}, SDL_Color{0, 0, 0, 255});
    // Counts attempts, including failed ones, but not the early return above.
    ++renders_;
    if (!surf) return out;
    if (surf->format->BytesPerPixel == 1 && surf->format->palette) {
        const SDL_Color* pal = surf->format->palette->colors;
        const int ncolors = surf->format->palette->ncolors;
        out.width = surf->w;
        out.height = surf->h;
        // A first glyph with minX -2 gives originX 2. As leftmost starts at 0, one with minX 3
        // leaves the origin at 0.
        out.originX = -leftmost;
        out.originY = -topmost;
        out.alpha.resize(static_cast<size_t>(out.width) * out.height);
        SDL_LockSurface(surf);
        for (int y = 0; y < surf->h; ++y) {
            // Rows are pitch bytes apart, which can exceed the width because of padding; the
            // output rows are packed tight.
            const auto* src = static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch;
            uint8_t* dst = &out.alpha[static_cast<size_t>(y) * out.width];
            int first = surf->w, last = 0;
            for (int x = 0; x < surf->w; ++x) {
                // The palette runs from black to white, so any one colour channel is the coverage.
                dst[x] = src[x] < ncolors ? pal[src[x]].r : 0;
                if (dst[x]) {
                    first = std::min(first, x);
                    last = x + 1;
                }
            }
            // Ink is the half-open range [begin, end): pixels lit at 1 and 3 give 1 and 4. In a
            // blank row first is still the width and last is 0, so the minimum makes it 0 and 0.
            out.inkBegin.push_back(std::min(first, last));
            out.inkEnd.push_back(last);
        }
        SDL_UnlockSurface(surf);
    }
    SDL_FreeSurface(surf);
    return out;
}

} // namespace fontatlas
