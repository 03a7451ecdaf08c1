#include "app/overlays.h"

#include <cmath>

namespace app {

namespace {

using render::Rect;
using render::Rgb;

constexpr int kFocusGap = 2;   // between the box and the selected car's dotted ring
constexpr int kWarningGap = 3; // between the box and the hit car's inner warning ring
constexpr int kWarningRings = 2;
constexpr Rgb kWarningRed{255, 0, 0};
constexpr Rgb kWarningYellow{255, 255, 0};

Rect grown(Rect r, int d) {
    return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d};
}

bool drivable(const model::World& w, int car) {
    if (car < 0 || car >= model::kCars) return false;
    const model::Look& b = w.car(car);
    return b.visible && b.enabled && w.heading(car) != model::Heading::gone;
}

// One ring of dots, one field pixel wide, alternating between two colours.
void dottedRing(ui::Canvas cv, Rect clip, Rect r, Rgb even, Rgb odd) {
    const Rect cl = render::intersect(clip, render::kFieldRect);
    const auto dot = [&](int x, int y) {
        if (render::contains(cl, x, y))
            cv.px.fillRect({x * cv.k, y * cv.k, cv.k, cv.k}, ((x + y) & 1) == 0 ? even : odd);
    };
    for (int x = r.x; x < r.x + r.w; ++x) {
        dot(x, r.y);
        dot(x, r.y + r.h - 1);
    }
    for (int y = r.y + 1; y < r.y + r.h - 1; ++y) {
        dot(r.x, y);
        dot(r.x + r.w - 1, y);
    }
}

// Where the car's picture lies: the whole box, or for the departing car the part its rear view
// has shrunk to, as the departure draws it.
Rect pictureOf(const model::World& w, int car) {
    const model::GameState& s = w.state;
    const render::Box& b = w.carBox(car);
    if (car != s.selectedCar || s.delivery != model::Delivery::depart) return b.outer();
    const Rect inner{b.outer().x + (b.width - b.drawW()) / 2,
                     b.outer().y + (b.height - b.drawH()) / 2, b.drawW(), b.drawH()};
    const auto scaled = [](double factor, int size) {
        return static_cast<int>(std::nearbyint(factor * size));
    };
    const Rect drawn{inner.x + s.departShift, inner.y, scaled(s.departScaleX, inner.w),
                     scaled(s.departScaleY, inner.h)};
    const Rect shown = render::intersect(drawn, inner);
    return render::isEmpty(shown) ? b.outer() : shown;
}

} // namespace

std::vector<Outline> carOutlines(const model::World& w) {
    std::vector<Outline> out;
    const model::GameState& s = w.state;
    if (drivable(w, s.selectedCar))
        out.push_back({s.selectedCar, grown(pictureOf(w, s.selectedCar), kFocusGap), false,
                       w.car(s.selectedCar).framed});
    if (s.trafficCollision) {
        for (int i = 0; i < s.hitCount && i < 2; ++i) {
            const int car = i == 0 ? s.hitCar1 : s.hitCar2;
            if (car < 0 || car >= model::kCars || !w.car(car).visible) continue;
            if (i == 1 && car == s.hitCar1) continue;
            out.push_back(
                {car, grown(w.carBox(car).outer(), kWarningGap + kWarningRings - 1), true});
        }
    }
    return out;
}

void drawOutline(ui::Canvas cv, Rect clip, const Outline& o) {
    if (!o.warning) {
        dottedRing(cv, clip, o.rect, o.refused ? kWarningRed : render::kBlack, render::kWhite);
        return;
    }
    // The same colours by the pixel's place in both rings: a checkerboard two dots wide.
    for (int ring = 0; ring < kWarningRings; ++ring)
        dottedRing(cv, clip, grown(o.rect, -ring), kWarningRed, kWarningYellow);
}

} // namespace app
