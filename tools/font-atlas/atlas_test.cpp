// The committed glyph atlas against the font renderer it was made from: the same metrics and,
// line by line, the same coverage, for every character and many made-up lines at every font and
// size the atlas holds, and every text of the game in the fonts it is drawn in.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/layout.h"
#include "atlas_build.h"
#include "panels/rules.h"
#include "sdl_fonts.h"
#include "ui/atlas_file.h"
#include "ui/text.h"

namespace {

using ui::FontKey;

// These checks only compute: like the project's other such tests (TOVRIN_CPU_LIMIT), they are
// bounded by the processor time they use, never by the clock, so a busy machine cannot fail them.
const bool kCpuLimited = [] {
    const rlimit limit{1800, 1800};
    return ::setrlimit(RLIMIT_CPU, &limit) == 0;
}();

fontatlas::SdlFonts& renderer() {
    static fontatlas::SdlFonts r;
    return r;
}

ui::AtlasFonts& atlas() {
    static ui::AtlasFonts fonts = [] {
        ui::AtlasFonts a;
        std::string error;
        if (!ui::loadAtlasFiles(a, TOVRIN_SOURCE_DIR "/assets", &error)) ADD_FAILURE() << error;
        return a;
    }();
    return fonts;
}

// The fonts of every scale's atlas file.
std::vector<FontKey> atlasFonts() {
    std::string error;
    const auto base =
        fontatlas::gameFonts(TOVRIN_SOURCE_DIR "/tools/font-atlas/fonts-used.txt", &error);
    std::set<FontKey> all;
    for (int k = 1; k <= fontatlas::kScales; ++k)
        for (const FontKey& f : fontatlas::fontsAtScale(base, k))
            all.insert(f);
    return {all.begin(), all.end()};
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Every line of text the game shows: the captions of the layout, the rules, and every string
// literal of the game's sources (messages, ledger rows, titles).
std::vector<std::string> gameTexts() {
    std::set<std::string> texts;
    const auto addLines = [&](const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (!line.empty()) texts.insert(line);
        }
    };
    for (const model::ControlRow& row : model::kControlRows)
        if (row.text) addLines(row.text);
    addLines(panels::rulesText());
    const std::regex literal(R"re("([^"\\]*)")re");
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TOVRIN_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        const std::string source{std::istreambuf_iterator<char>(in), {}};
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            const std::string s = (*it)[1];
            if (s.size() >= 2 && std::regex_search(s, std::regex("[A-Za-z$0-9]"))) addLines(s);
        }
    }
    return {texts.begin(), texts.end()};
}

// Seeded made-up lines: every character alone, and runs of random characters.
std::vector<std::string> madeUpTexts(int count) {
    const std::vector<char32_t> chars = fontatlas::atlasCharacters();
    std::vector<std::string> out;
    for (char32_t c : chars)
        out.push_back(utf8(c));
    // A character no font of the game has: the renderer draws the missing-character glyph.
    out.push_back("x" + utf8(0x4E00) + "y");
    std::mt19937 random(1825);
    for (int i = 0; i < count; ++i) {
        std::string s;
        const int n = 1 + static_cast<int>(random() % 30);
        for (int j = 0; j < n; ++j)
            s += utf8(chars[random() % chars.size()]);
        out.push_back(s);
    }
    return out;
}

// Where the renderer's shaper puts each character's pen, in 1/64 pixel, kerning included.
class Shaper {
  public:
    Shaper() { FT_Init_FreeType(&library_); }
    ~Shaper() {
        for (auto& [key, font] : fonts_) {
            hb_font_destroy(font.hb);
            FT_Done_Face(font.face);
        }
        FT_Done_FreeType(library_);
    }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // False when the shaper does not give one glyph per character, in order.
    bool shape(const FontKey& f, const std::string& text, std::vector<int>* pens, int* end) {
        hb_font_t* font = open(f);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
        hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        pens->clear();
        int x = 0;
        bool matched = true;
        size_t at = 0;
        for (unsigned g = 0; g < count; ++g) {
            matched = matched && info[g].cluster == at && pos[g].y_offset == 0;
            int n = 1;
            ui::decodeUtf8(text, at, &n);
            at += static_cast<size_t>(n);
            pens->push_back(x + pos[g].x_offset);
            x += pos[g].x_advance;
        }
        hb_buffer_destroy(buffer);
        *end = x;
        return matched && at == text.size();
    }

  private:
    struct Font {
        FT_Face face;
        hb_font_t* hb;
    };
    // Opened as the renderer opens it: the size in whole pixels, hinted advances.
    hb_font_t* open(const FontKey& f) {
        auto it = fonts_.find(f);
        if (it != fonts_.end()) return it->second.hb;
        Font font{};
        FT_New_Face(library_, renderer().fileOf(f).c_str(), 0, &font.face);
        FT_Set_Char_Size(font.face, 0, f.pixels * 64, 0, 0);
        font.hb = hb_ft_font_create(font.face, nullptr);
        hb_ft_font_set_load_flags(font.hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
        return fonts_.emplace(f, font).first->second.hb;
    }
    FT_Library library_ = nullptr;
    std::map<FontKey, Font> fonts_;
};

std::string describe(const FontKey& f, const std::string& text) {
    std::ostringstream s;
    s << '"' << f.family << "\" " << f.pixels << (f.bold ? " bold" : "")
      << (f.italic ? " italic" : "") << ": \"" << text << '"';
    return s.str();
}

// The first way two renderings of a line differ, empty when they are the same.
std::string difference(const ui::Coverage& a, const ui::Coverage& b) {
    std::ostringstream s;
    if (a.width != b.width || a.height != b.height)
        s << "size " << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
    else if (a.originX != b.originX || a.originY != b.originY)
        s << "origin " << a.originX << "," << a.originY << " against " << b.originX << ","
          << b.originY;
    else if (a.alpha != b.alpha)
        s << "coverage";
    else if (a.inkBegin != b.inkBegin || a.inkEnd != b.inkEnd)
        s << "ink spans";
    return s.str();
}

TEST(FontAtlas, HoldsEveryFontWithTheRenderersLineMetrics) {
    for (const FontKey& f : atlasFonts()) {
        SCOPED_TRACE(describe(f, ""));
        ASSERT_TRUE(atlas().has(f));
        EXPECT_EQ(atlas().lineHeight(f), renderer().lineHeight(f));
        EXPECT_EQ(atlas().ascent(f), renderer().ascent(f));
    }
}

// Draws lines with the atlas and with the renderer and tells how they differ.
class LineCheck {
  public:
    // The atlas lays the line out at the pens the renderer's shaper gives, kerning and all, so
    // a match proves every glyph's coverage, box and advance and the way a line is put
    // together; a line the shaper does not kern is also drawn the game's way, which then must
    // match as well. The first difference, empty when none.
    std::string compare(const FontKey& f, const std::string& text) {
        const ui::AtlasFace* face = atlas().face(f);
        if (!face) return "no face";
        const ui::Coverage expected = renderer().render(f, text);
        ++lines;
        // A soft hyphen alone, which the shaper hides, is no picture at all to the renderer and
        // a blank one to the atlas: both draw nothing.
        if (text == "\u00AD") {
            const ui::Coverage blank = atlas().render(f, text);
            return std::count(blank.alpha.begin(), blank.alpha.end(), 0) ==
                           static_cast<std::ptrdiff_t>(blank.alpha.size())
                       ? ""
                       : "a soft hyphen drawn";
        }
        int end = 0;
        if (!shaper_.shape(f, text, &pens_, &end)) return "not one glyph a character";
        placed_.clear();
        bool kerned = false;
        int pen = 0;
        for (size_t i = 0, g = 0; i < text.size(); ++g) {
            int n = 1;
            const ui::AtlasGlyph& glyph = face->glyph(ui::decodeUtf8(text, i, &n));
            placed_.push_back({&glyph, pens_[g]});
            kerned = kerned || pens_[g] != pen * 64;
            pen += glyph.advance;
            i += static_cast<size_t>(n);
        }
        kerned = kerned || end != pen * 64;
        std::string differs = difference(ui::renderLine(*face, placed_, end), expected);
        if (differs.empty() && atlas().advance(f, text) != renderer().advance(f, text))
            differs = "advance";
        if (differs.empty() && !kerned) {
            ++unkerned;
            differs = difference(atlas().render(f, text), expected);
        }
        return differs;
    }
    int lines = 0, unkerned = 0;

  private:
    Shaper shaper_;
    std::vector<int> pens_;
    std::vector<ui::PlacedGlyph> placed_;
};

// Every font and size the atlas holds, checked once a face: every character alone proves each
// glyph, seeded made-up lines how a line is put together at that size (overlaps and kerned pens
// included). Keys served by one face must be drawn alike by the renderer, character by
// character, or the atlas could not share the face between them. The game's own lines are drawn
// in each 1x font: what they add to the made-up lines is the shaper's reading of the game's
// character sequences (one glyph a character, no ligature), which no size changes, so drawing
// them again at every scale's sizes would prove nothing more.
TEST(FontAtlas, DrawsEveryLineAsTheRendererDoes) {
    const std::vector<std::string> texts = gameTexts();
    const std::vector<std::string> madeUp = madeUpTexts(60);
    std::string error;
    const auto base =
        fontatlas::gameFonts(TOVRIN_SOURCE_DIR "/tools/font-atlas/fonts-used.txt", &error);
    const std::set<FontKey> oneX(base.begin(), base.end());
    LineCheck check;
    int failures = 0, shared = 0;
    const auto report = [&](const FontKey& f, const std::string& text, const std::string& why) {
        if (!why.empty() && ++failures <= 20) ADD_FAILURE() << describe(f, text) << ": " << why;
    };
    std::map<const ui::AtlasFace*, FontKey> firstKey;
    std::set<const ui::AtlasFace*> gameFaces;
    for (const FontKey& f : atlasFonts()) {
        const ui::AtlasFace* face = atlas().face(f);
        ASSERT_NE(face, nullptr) << describe(f, "");
        const auto [first, added] = firstKey.emplace(face, f);
        if (added) {
            for (const std::string& text : madeUp)
                report(f, text, check.compare(f, text));
        } else {
            ++shared;
            for (char32_t c : fontatlas::atlasCharacters())
                if (difference(renderer().render(f, utf8(c)),
                               renderer().render(first->second, utf8(c))) != "")
                    report(f, utf8(c), "drawn unlike " + describe(first->second, ""));
        }
        if (oneX.count(f) && gameFaces.insert(face).second)
            for (const std::string& text : texts)
                report(f, text, check.compare(f, text));
    }
    EXPECT_EQ(failures, 0);
    std::printf("%d lines compared (%d of them unkerned, also drawn the game's way): %zu faces "
                "with %zu made-up lines each, %zu game lines in the %zu faces of the 1x fonts; "
                "%d more fonts drawn as the face they share\n",
                check.lines, check.unkerned, firstKey.size(), madeUp.size(), texts.size(),
                gameFaces.size(), shared);
}

TEST(FontRenderer, FamiliesResolveToTheLiberationFontsAndUnknownOnesFallBack) {
    fontatlas::SdlFonts& g = renderer();
    EXPECT_NE(g.fileOf(ui::fontKey(ui::Font{})).find("LiberationSans-Regular"), std::string::npos);
    EXPECT_NE(g.fileOf(ui::fontKey(ui::Font{"Times New Roman", 20.25, true, true}))
                  .find("LiberationSerif-BoldItalic"),
              std::string::npos);
    const ui::FontKey unknown{"No Such Family At All", 12, false, false};
    EXPECT_FALSE(g.fileOf(unknown).empty());
    EXPECT_GT(g.advance(unknown, "Text"), 0);
    EXPECT_GT(g.lineHeight(unknown), 0);
}

TEST(FontRenderer, AFamilyWithNoFontIsReportedOnceInsteadOfDrawnInvisibly) {
    // A fontconfig that knows no font at all, read when the fonts are set up.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tovrin-nofonts-" + std::to_string(getpid()));
    fs::create_directories(dir / "empty");
    const fs::path conf = dir / "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "empty").string()
                        << "</dir><cachedir>" << (dir / "cache").string()
                        << "</cachedir></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    std::vector<std::string> warnings;
    fontatlas::SdlFonts g([&](const std::string& m) { warnings.push_back(m); });
    if (before)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");

    const ui::FontKey times{"Times New Roman", 12, false, false};
    const ui::FontKey timesBold{"Times New Roman", 16, true, false};
    EXPECT_GT(g.lineHeight(times), 0); // lines stay spaced
    EXPECT_EQ(g.render(times, "Rules").width, 0);
    g.advance(timesBold, "Rules");
    ASSERT_EQ(warnings.size(), 1u); // once for the family, whatever its size or style
    EXPECT_NE(warnings[0].find("\"Times New Roman\""), std::string::npos) << warnings[0];
    g.lineHeight(ui::FontKey{});
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("\"Liberation Sans\""), std::string::npos) << warnings[1];
    fs::remove_all(dir);
}

} // namespace
