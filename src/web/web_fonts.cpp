#include "web/web_fonts.h"

namespace web {

namespace {

// Text without glyphs: lines keep a height and a width for every character, so the widgets lay
// out, but nothing is drawn. The page shows no text until the glyph atlas renders it.
class BlankFonts : public ui::Fonts {
  public:
    int lineHeight(const ui::FontKey& f) override { return f.pixels + f.pixels / 4 + 1; }
    int ascent(const ui::FontKey& f) override { return f.pixels; }
    int advance(const ui::FontKey& f, std::string_view text) override {
        int count = 0;
        for (size_t i = 0; i < text.size();) {
            int length = 1;
            ui::decodeUtf8(text, i, &length);
            i += static_cast<size_t>(length);
            ++count;
        }
        return count * (f.pixels / 2);
    }
    ui::Coverage render(const ui::FontKey& f, std::string_view text) override {
        ui::Coverage c;
        c.width = advance(f, text);
        c.height = lineHeight(f);
        c.alpha.assign(static_cast<size_t>(c.width) * static_cast<size_t>(c.height), 0);
        return c;
    }
};

} // namespace

std::unique_ptr<ui::Fonts> makeFonts() {
    return std::make_unique<BlankFonts>();
}

bool fontsDrawText() {
    return false;
}

} // namespace web
