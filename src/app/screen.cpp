#include "app/screen.h"

#include "app/game.h"
#include "app/history_screen.h"
#include "render/drawing.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace app {

using model::ControlId;
using model::Layer;
using model::Panel;
using model::StackEntry;
using render::Rect;

namespace {

constexpr int kFieldBox = 0, kFirstCar = 1, kFirstCustomer = kFirstCar + render::kCars;
constexpr int kBusBox = kFirstCustomer + render::kCustomers, kPoliceBox = kBusBox + 1;
constexpr int kFirstPanel = kPoliceBox + 1;

const render::Box& boxAt(const model::World& w, int i) {
    if (i == kFieldBox) return w.field.playField;
    if (i < kFirstCustomer) return w.field.cars[i - kFirstCar];
    if (i < kBusBox) return w.field.customers[i - kFirstCustomer];
    if (i == kBusBox) return w.field.bus;
    if (i == kPoliceBox) return w.field.policeman;
    return w.panels[i - kFirstPanel];
}

int boxIndex(StackEntry e) {
    switch (e.layer) {
    case Layer::panel:
        return kFirstPanel + e.index;
    case Layer::car:
        return kFirstCar + e.index;
    case Layer::customer:
        return kFirstCustomer + e.index;
    case Layer::bus:
        return kBusBox;
    case Layer::police:
        return kPoliceBox;
    }
    return kFieldBox;
}

// Where a box's drawable area shows on the field.
Rect innerOf(const render::Box& b) {
    const int inset = b.framed ? render::kFrameWidth : 0;
    return {b.left + inset, b.top + inset, b.drawW(), b.drawH()};
}

// The rules screen is drawn over everything, without a picture of its own.
bool isRules(int box) {
    return box == kFirstPanel + static_cast<int>(Panel::rules);
}

} // namespace

void Screen::damage(Rect r) {
    r = render::intersect(r, render::kFieldRect);
    if (render::isEmpty(r)) return;
    for (size_t i = 0; i < damage_.size();) {
        const Rect& d = damage_[i];
        if (render::contains(d, r)) return;
        // Rectangles that meet are drawn as one.
        const Rect grown{d.x - 1, d.y - 1, d.w + 2, d.h + 2};
        if (!render::isEmpty(render::intersect(grown, r))) {
            r = render::unite(r, d);
            damage_.erase(damage_.begin() + static_cast<long>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    damage_.push_back(r);
    // Many scattered changes: one rectangle around them all costs less bookkeeping.
    constexpr size_t kMaxRects = 8;
    if (damage_.size() > kMaxRects) {
        Rect all;
        for (const Rect& d : damage_)
            all = render::unite(all, d);
        damage_.assign(1, all);
    }
}

void Screen::watchBoxes(const Game& game) {
    const model::World& w = game.world();
    for (int i = 0; i < kBoxCount; ++i) {
        const render::Box& b = boxAt(w, i);
        BoxSeen& s = boxes_[static_cast<size_t>(i)];
        const bool shown = i == kFieldBox || b.visible;
        const Rect inner = innerOf(b);
        if (!s.known || shown != s.shown || !(b.outer() == s.outer) || !(inner == s.inner) ||
            b.framed != s.framed || !(b.back == s.back)) {
            if (s.known && s.shown) damage(s.outer);
            if (shown) damage(b.outer());
        } else if (shown && b.image.seq != s.seq && !isRules(i)) {
            const Rect changed = render::changedSince(b.image, s.seq, {0, 0, b.width, b.height});
            damage(render::intersect(render::shifted(changed, inner.x, inner.y), inner));
        }
        s.known = true;
        s.shown = shown;
        s.outer = b.outer();
        s.inner = inner;
        s.framed = b.framed;
        s.back = b.back;
        s.seq = b.image.seq;
    }
}

void Screen::watchControls(const Game& game) {
    const model::World& w = game.world();
    const ui::Control* focus = game.focus();
    controls_.resize(w.controls.size());
    for (size_t i = 0; i < w.controls.size(); ++i) {
        const ui::Control& c = w.controls[i];
        ControlSeen& s = controls_[i];
        const bool shown = c.visible && c.kind != ui::Kind::hotspot && c.panel >= 0 &&
                           w.panels[static_cast<size_t>(c.panel)].visible;
        if (!shown) {
            if (s.shown) damage(s.look.rect);
            s.shown = false;
            continue;
        }
        Look now;
        now.rect = game.controlRect(static_cast<ControlId>(i));
        now.font = c.font;
        now.fore = c.fore;
        now.back = c.back;
        now.align = c.align;
        now.border = c.border;
        now.cutLongWords = c.cutLongWords;
        now.enabled = c.enabled;
        now.pressed = c.pressed;
        now.focused = &c == focus;
        now.caret = c.caret;
        now.anchor = c.anchor;
        now.scrollY = c.scrollY;
        now.drag = c.drag;
        if (s.shown && now == s.look && s.text == c.text) continue;
        if (s.shown) damage(s.look.rect);
        damage(now.rect);
        s.shown = true;
        s.look = now;
        s.text = c.text;
    }
}

void Screen::watchMessage(const Game& game) {
    const model::World& w = game.world();
    const bool shown = !w.messages.empty();
    if (shown == messageShown_ && (!shown || (w.messages.front() == messageText_ &&
                                              game.messageOkPressed() == messagePressed_)))
        return;
    if (messageShown_) damage(messageRect_);
    messageShown_ = shown;
    if (!shown) return;
    messageText_ = w.messages.front();
    messagePressed_ = game.messageOkPressed();
    messageRect_ = ui::messageBoxRect(messageText_, game.fonts());
    damage(messageRect_);
}

void Screen::watchAroundRules(const Game& game) {
    const model::World& w = game.world();
    std::vector<Outline> now = carOutlines(w);
    if (now != outlines_) {
        for (const Outline& o : outlines_)
            damage(o.rect);
        for (const Outline& o : now)
            damage(o.rect);
        outlines_ = std::move(now);
    }
    const bool paused = w.paused && w.messages.empty();
    if (paused != pausedShown_) {
        pausedRect_ = ui::messageBoxRect(std::string(kPausedText), game.fonts());
        damage(pausedRect_);
        pausedShown_ = paused;
    }
    if (w.historyShown != historyShown_) {
        damage(kHistoryRect);
        historyShown_ = w.historyShown;
    }
}

const render::Bitmap& Screen::image(const Game& game, int i) {
    const render::Box& b = boxAt(game.world(), i);
    BoxSeen& s = boxes_[static_cast<size_t>(i)];
    const Rect whole{0, 0, b.width, b.height};
    Rect changed = whole;
    if (s.imageValid && s.imageW == b.width && s.imageH == b.height)
        changed = render::intersect(render::changedSince(b.image, s.imageSeq, whole), whole);
    else
        s.image = render::Bitmap(b.width * k_, b.height * k_);
    if (!render::isEmpty(changed))
        render::replay(s.image, {0, 0}, changed, render::imageOf(b), k_, *art_);
    s.imageValid = true;
    s.imageW = b.width;
    s.imageH = b.height;
    s.imageSeq = b.image.seq;
    return s.image;
}

void Screen::paint(const Game& game, Rect area) {
    const model::World& w = game.world();
    ui::Fonts& fonts = game.fonts();
    const ui::Canvas cv{frame_, k_};
    const auto showBox = [&](int i) {
        const render::Box& b = boxAt(w, i);
        const Rect inner = innerOf(b);
        if (render::isEmpty(render::intersect(area, b.outer()))) return;
        const render::Bitmap& pic = image(game, i);
        render::draw(frame_, render::atScale(render::intersect(area, inner), k_),
                     render::atScale(inner, k_), pic, {0, 0, inner.w * k_, inner.h * k_},
                     render::Rop::copy);
        if (b.framed) ui::drawSunkenBorder(cv, area, b.outer());
    };
    const ui::Control* focus = game.focus();
    const auto drawChildren = [&](int panel, Rect clip) {
        clip = render::intersect(clip, area);
        if (render::isEmpty(clip)) return;
        for (int r = 0; r < kRanks; ++r)
            for (const ui::Control& c : w.controls) {
                if (c.panel != panel || !c.visible || rankInPanel(c) != r) continue;
                const Rect at = game.controlRect(static_cast<ControlId>(&c - w.controls.data()));
                ui::drawControl(cv, clip, at.x, at.y, c, fonts, &c == focus);
            }
    };

    showBox(kFieldBox);
    bool outlined = false;
    for (auto it = model::kStacking.rbegin(); it != model::kStacking.rend(); ++it) {
        // The outlines lie over the cars and customers, under every panel.
        if (!outlined && it->layer != Layer::car && it->layer != Layer::customer &&
            it->layer != Layer::police) {
            for (const Outline& o : outlines_)
                drawOutline(cv, area, o);
            outlined = true;
        }
        const render::Box& b = model::boxOf(w, *it);
        if (!b.visible) continue;
        showBox(boxIndex(*it));
        if (it->layer == Layer::panel) drawChildren(it->index, innerOf(b));
    }
    const render::Box& rules = w.panel(Panel::rules);
    if (rules.visible) {
        ui::fillRect(cv, area, rules.outer(), rules.back);
        ui::drawSunkenBorder(cv, area, rules.outer());
        drawChildren(static_cast<int>(Panel::rules),
                     {rules.left + 2, rules.top + 2, rules.drawW(), rules.drawH()});
    }
    if (w.historyShown) drawHistory(cv, area, w.historyDays, fonts, *art_);
    if (!w.messages.empty())
        ui::drawMessageBox(cv, area, w.messages.front(), fonts, game.messageOkPressed());
    else if (w.paused)
        ui::drawMessageBox(cv, area, std::string(kPausedText), fonts, false);
}

const std::vector<Rect>& Screen::draw(const Game& game, int k, const render::Sprites& art) {
    damage_.clear();
    if (k != k_ || &art != art_) {
        k_ = k;
        art_ = &art;
        frame_ = render::Bitmap(render::kFieldW * k, render::kFieldH * k);
        for (BoxSeen& b : boxes_)
            b = BoxSeen{};
        controls_.clear();
        messageShown_ = false;
        outlines_.clear();
        pausedShown_ = false;
        historyShown_ = false;
        whole_ = true;
    }
    if (whole_) damage(render::kFieldRect);
    whole_ = false;
    watchBoxes(game);
    watchControls(game);
    watchMessage(game);
    watchAroundRules(game);
    for (const Rect& r : damage_)
        paint(game, r);
    return damage_;
}

} // namespace app
