#include "app/sound_overlay.h"

#include <algorithm>

namespace app {

namespace {

using render::Rect;
using render::Rgb;

constexpr Rgb kBack{40, 40, 40};
constexpr Rgb kEdge{255, 255, 255};
constexpr Rgb kLit{90, 220, 90};
constexpr Rgb kDim{85, 85, 85};
constexpr Rgb kMutedLit{150, 150, 150};
constexpr Rgb kCross{255, 60, 60};
constexpr int kBars = 10; // one for each step of [ and ]

void panel(ui::Canvas cv, Rect clip, Rect r) {
    ui::fillRect(cv, clip, r, kBack);
    ui::ring(cv, clip, r, kEdge, kEdge);
}

// A speaker 7 by 12 field pixels with its top-left corner at (x, y).
void speaker(ui::Canvas cv, Rect clip, int x, int y) {
    ui::fillRect(cv, clip, {x, y + 4, 3, 4}, kEdge);
    for (int i = 0; i < 4; ++i)
        ui::fillRect(cv, clip, {x + 3 + i, y + 3 - i, 1, 6 + 2 * i}, kEdge);
}

// A cross over the square of `side` field pixels at (x, y), drawn at the frame's own pixels so
// that it stays a fine line at every scale.
void cross(ui::Canvas cv, Rect clip, int x, int y, int side) {
    const Rect cl = render::atScale(render::intersect(clip, render::kFieldRect), cv.k);
    const int n = side * cv.k, thick = std::max(2, cv.k + cv.k / 2);
    for (int t = 0; t + thick <= n; ++t) {
        for (const Rect& dot : {Rect{x * cv.k + t, y * cv.k + t, thick, thick},
                                Rect{x * cv.k + t, y * cv.k + n - thick - t, thick, thick}})
            cv.px.fillRect(render::intersect(dot, cl), kCross);
    }
}

} // namespace

SoundLook soundLook(const model::World& w, const SoundCue& cue) {
    return {cue.shown(), w.sound.volume, w.sound.muted};
}

void drawSoundLook(ui::Canvas cv, Rect clip, const SoundLook& look) {
    if (look.level) {
        const Rect r = kSoundLevelRect;
        if (render::isEmpty(render::intersect(clip, r))) return;
        panel(cv, clip, r);
        speaker(cv, clip, r.x + 7, r.y + 7);
        if (look.muted) cross(cv, clip, r.x + 5, r.y + 6, 14);
        for (int i = 0; i < kBars; ++i) {
            const int h = 3 + i * 15 / (kBars - 1);
            const bool lit = look.volume >= (i + 1) * services::kMaxVolume / kBars;
            ui::fillRect(cv, clip, {r.x + 26 + i * 10, r.y + r.h - 4 - h, 7, h},
                         !lit         ? kDim
                         : look.muted ? kMutedLit
                                      : kLit);
        }
        return; // the indicator says it all while it shows
    }
    if (look.muted) {
        const Rect r = kMutedMarkRect;
        if (render::isEmpty(render::intersect(clip, r))) return;
        panel(cv, clip, r);
        speaker(cv, clip, r.x + 3, r.y + 2);
        cross(cv, clip, r.x + 8, r.y + 4, 8);
    }
}

} // namespace app
