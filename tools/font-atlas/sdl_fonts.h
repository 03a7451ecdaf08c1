#pragma once
// The game's fonts on SDL_ttf, found by family name through fontconfig: what the glyph atlas is
// made from and checked against. The only code that talks to either library.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/fonts.h"

namespace fontatlas {

class SdlFonts : public ui::Fonts {
  public:
    // Where a family that cannot be found is reported, once each: standard error by default.
    using Warn = std::function<void(const std::string&)>;
    explicit SdlFonts(Warn warn = {});
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    int lineHeight(const ui::FontKey& f) override;
    int ascent(const ui::FontKey& f) override;
    int advance(const ui::FontKey& f, std::string_view text) override;
    ui::Coverage render(const ui::FontKey& f, std::string_view text) override;

    // The font file that serves `f`, empty when no font at all could be opened.
    std::string fileOf(const ui::FontKey& f);
    // Whether the face has a glyph of its own for `ch`.
    bool provides(const ui::FontKey& f, char32_t ch);
    // A glyph's advance and the box of its bitmap: x from the pen, y up from the baseline.
    struct GlyphBox {
        int advance = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    GlyphBox glyphBox(const ui::FontKey& f, char32_t ch);
    // How many strings were rendered so far; lets tests see that frames reuse their text.
    long renders() const { return renders_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    long renders_ = 0;
};

} // namespace fontatlas
