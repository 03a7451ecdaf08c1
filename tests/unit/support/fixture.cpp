#include "support/fixture.h"

#include "app/apply_effects.h"
#include "render/drawing.h"

namespace testing_support {

namespace {

using render::Bitmap;
using render::Rgb;

// A filled rectangle inset by `inset` on white, with the matching black-on-white mask.
void shape(Bitmap& sprite, Bitmap& mask, int w, int h, Rgb colour, int inset) {
    sprite = Bitmap(w, h, render::kWhite);
    mask = Bitmap(w, h, render::kWhite);
    // The inset comes off both sides: 117 x 40 with inset 2 fills 113 x 36 from (2, 2).
    sprite.fillRect({inset, inset, w - 2 * inset, h - 2 * inset}, colour);
    mask.fillRect({inset, inset, w - 2 * inset, h - 2 * inset}, render::kBlack);
}

} // namespace

render::Sprites makeTestSprites() {
    render::Sprites sp;
    sp.backdrop = Bitmap(640, 480, Rgb{40, 160, 40});
    sp.backdrop.fillRect({0, 0, 238, 132}, Rgb{220, 180, 40});
    sp.backdrop.fillRect({255, 230, 385, 250}, Rgb{30, 30, 30});
    Bitmap dummy;
    for (int i = 0; i < 12; ++i) {
        const Rgb body{static_cast<uint8_t>(20 * i), 100, static_cast<uint8_t>(200 - 10 * i)};
        // All twelve frames of a direction share one mask, repainted identically each pass, so
        // size and inset must not vary with i.
        shape(sp.left[i], sp.mskleft, 117, 40, body, 2);
        shape(sp.right[i], sp.mskright, 117, 40, body, 2);
        shape(sp.up[i], sp.mskup, 61, 40, body, 2);
        shape(sp.down[i], sp.mskdown, 61, 40, body, 2);
    }
    sp.pose1 = Bitmap(287, 247, render::kWhite);
    sp.mskpose1 = Bitmap(287, 247, render::kWhite);
    for (int i = 0; i < 12; ++i) {
        // Six cells to a row: i = 7 starts at (56, 127), and the last ends at (280, 237), inside
        // 287 x 247.
        const render::Rect cell{48 * (i % 6) + 8, 123 * (i / 6) + 4, 32, 110};
        sp.pose1.fillRect(cell, Rgb{static_cast<uint8_t>(10 + 20 * i), 50, 120});
        sp.mskpose1.fillRect(cell, render::kBlack);
    }
    sp.pose2 = sp.pose1;
    sp.mskpose2 = sp.mskpose1;
    shape(sp.main, sp.mskmain, 221, 260, Rgb{0, 0, 200}, 4);
    sp.icon = Bitmap(32, 32, render::kBlack);
    return sp;
}

TestWorld::TestWorld()
    : sprites(makeTestSprites()), world(std::make_unique<model::World>(sprites, services)) {}

services::RecordingServices& TestWorld::heard() {
    shown(w());
    return services;
}

model::World& shown(model::World& w) {
    app::showPlay(w);
    return w;
}

render::Bitmap image(model::World& w, const render::Box& b) {
    // The box is taken by reference, so it is drawn as it stands after shown has run.
    return render::pictureOf(b, shown(w).sprites);
}

render::Bitmap picture(const model::World& w, const render::Snapshot& s) {
    // Unlike image, this does not run shown, so the World stays unchanged.
    return render::pictureAt(s, 1, w.sprites);
}

std::unique_ptr<TestWorld> startedWorld() {
    auto t = std::make_unique<TestWorld>();
    app::startUp(t->w());
    return t;
}

} // namespace testing_support
