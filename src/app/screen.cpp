/*
 * Keeps a bitmap of the play field and, on each draw, repaints just the rectangles where the game
 * now looks different from what was remembered of the draw before. The watchers compare boxes,
 * controls, message, outlines and the rest with that memory, pass the old and new places to the
 * damage list, and update the memory. Painting then goes through each damaged rectangle from the
 * bottom box up to the message box. The watchers must run first, since painting takes the outlines
 * and the sound look from what they stored.
 */
#include "app/screen.h"

#include <tuple>

#include "app/game.h"
#include "app/history_screen.h"
#include "app/member_count.h"
#include "render/drawing.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace app {

using model::ControlId;
using model::Layer;
using model::Panel;
using model::StackedBox;
using render::Rect;

namespace {

// The members of a control that its picture depends on; its place is compared apart, as the
// panel it lies on places it.
constexpr std::tuple kLookMembers{
    &ui::Control::text,    &ui::Control::font,   &ui::Control::fore,         &ui::Control::back,
    &ui::Control::align,   &ui::Control::border, &ui::Control::cutLongWords, &ui::Control::enabled,
    &ui::Control::pressed, &ui::Control::caret,  &ui::Control::anchor,       &ui::Control::scrollY,
    &ui::Control::drag,
};
// The members that do not change its picture: the name and kind never change, the rect and
// panel are compared as the place on the field, the limit only cuts what is typed, visibility
// decides whether it shows at all, the grab point only steers a drag, and the cache is what
// drawing made of the rest.
constexpr std::tuple kNotLookMembers{
    &ui::Control::name,      &ui::Control::kind,    &ui::Control::panel, &ui::Control::rect,
    &ui::Control::maxLength, &ui::Control::visible, &ui::Control::dragY, &ui::Control::cache,
};
// Adding a member to ui::Control stops the build here until it is put in one of the two lists, so
// a new part of the look cannot go unnoticed by the redraw.
static_assert(kMemberCount<ui::Control> == std::tuple_size_v<decltype(kLookMembers)> +
                                               std::tuple_size_v<decltype(kNotLookMembers)>,
              "a member of ui::Control is in neither kLookMembers nor kNotLookMembers");

// Compares the listed members one after another and stops at the first difference. Place and focus
// are not covered, so watchControls tests them itself.
bool sameLook(const ui::Control& a, const ui::Control& b) {
    return std::apply([&](auto... m) { return ((a.*m == b.*m) && ...); }, kLookMembers);
}

// Where a box's drawable area shows on the field.
Rect innerOf(const render::Box& b) {
    const int inset = b.framed ? render::kFrameWidth : 0;
    return {b.left + inset, b.top + inset, b.drawW(), b.drawH()};
}

// The rules screen is drawn over everything, without a picture of its own.
bool isRules(model::BoxRef ref) {
    return ref == model::BoxRef{Layer::panel, static_cast<int>(Panel::rules)};
}

// The play field always shows; the other boxes only while visible.
bool isShown(const StackedBox& s) {
    // The field's own visible flag is ignored here.
    return s.ref.layer == Layer::field || s.box.visible;
}

} // namespace

void Screen::damage(Rect r) {
    // Clipping to the field first means a change wholly outside it adds nothing to the list.
    r = render::intersect(r, render::kFieldRect);
    if (render::isEmpty(r)) return;
    for (size_t i = 0; i < damage_.size();) {
        const Rect& d = damage_[i];
        if (render::contains(d, r)) return;
        // Rectangles that meet are drawn as one.
        const Rect grown{d.x - 1, d.y - 1, d.w + 2, d.h + 2};
        // Growing by one pixel also joins rectangles that merely touch: {0,0,10,10} grows to
        // {-1,-1,12,12}, which meets {10,0,5,10}, and the two become {0,0,15,10}.
        if (!render::isEmpty(render::intersect(grown, r))) {
            // The union has to be taken before the erase, because d refers to an element of
            // damage_.
            r = render::unite(r, d);
            damage_.erase(damage_.begin() + static_cast<long>(i));
            // The larger r may now meet rectangles already passed, so the search starts over. This
            // keeps the rectangles in the list apart from one another.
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
    model::forEachInStackingOrder(game.world(), model::Order::topFirst, [&](const StackedBox& sb) {
        const render::Box& b = sb.box;
        BoxSeen& s = boxes_[static_cast<size_t>(sb.depth)];
        const bool shown = isShown(sb);
        const Rect inner = innerOf(b);
        // A change of place, frame, background or visibility repaints the whole box, both where it
        // was and where it is now; a change of the picture alone repaints just the part drawn
        // since.
        if (!s.known || shown != s.shown || !(b.outer() == s.outer) || !(inner == s.inner) ||
            b.framed != s.framed || !(b.back == s.back)) {
            if (s.known && s.shown) damage(s.outer);
            if (shown) damage(b.outer());
        } else if (shown && b.image.seq != s.seq && !isRules(sb.ref)) {
            const Rect changed = render::changedSince(b.image, s.seq, {0, 0, b.width, b.height});
            // The change is in the picture's own pixels: with the drawable area at (100, 40), a
            // change at (5, 5) lands at (105, 45). What falls outside the drawable area is cut
            // off.
            damage(render::intersect(render::shifted(changed, inner.x, inner.y), inner));
        }
        // Hidden boxes are recorded too; one that shows again is damaged whole through its shown
        // flag.
        s.known = true;
        s.shown = shown;
        s.outer = b.outer();
        s.inner = inner;
        s.framed = b.framed;
        s.back = b.back;
        s.seq = b.image.seq;
    });
}

void Screen::watchControls(const Game& game) {
    const model::World& w = game.world();
    controls_.resize(w.controls.size());
    for (size_t i = 0; i < w.controls.size(); ++i) {
        const ui::Control& c = w.controls[i];
        ControlSeen& s = controls_[i];
        // The test for a negative panel must come before the lookup, which uses the number as an
        // index.
        const bool shown = c.visible && c.kind != ui::Kind::hotspot && c.panel >= 0 &&
                           w.panels[static_cast<size_t>(c.panel)].visible;
        if (!shown) {
            if (s.shown) damage(s.rect);
            s.shown = false;
            continue;
        }
        const Rect rect = game.controlRect(static_cast<ControlId>(i));
        const bool focused = game.showsFocus(c);
        if (s.shown && rect == s.rect && focused == s.focused && sameLook(c, s.control)) continue;
        if (s.shown) damage(s.rect);
        damage(rect);
        s.shown = true;
        s.rect = rect;
        s.focused = focused;
        // A copy is kept, since the next draw needs the old values after the game has changed its
        // own control.
        s.control = c;
    }
}

void Screen::watchMessage(const Game& game) {
    const model::World& w = game.world();
    const bool shown = !w.messages.empty();
    // Just the front message counts. When the next one in the queue has the same text and button
    // state, the picture is the same and nothing is repainted.
    if (shown == messageShown_ && (!shown || (w.messages.front() == messageText_ &&
                                              game.messageOkPressed() == messagePressed_)))
        return;
    // The box's size depends on its text, so the old rectangle is damaged before the new one is
    // measured.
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
    // A waiting message takes the place of the pause box, as in paint, so its arrival counts as
    // the pause box going away.
    const bool paused = w.paused && w.messages.empty();
    if (paused != pausedShown_) {
        pausedRect_ = ui::messageBoxRect(std::string(kPausedText), game.fonts());
        damage(pausedRect_);
        pausedShown_ = paused;
    }
    if (w.historyShown != historyShown_ || (w.historyShown && w.historyPage != historyPage_)) {
        damage(render::kFieldRect); // the view shades the field round it
        historyShown_ = w.historyShown;
        historyPage_ = w.historyPage;
        if (!historyShown_) history_.release();
    }
    if (const SoundLook sound = soundLook(w, game.soundCue()); !(sound == soundShown_)) {
        damage(kSoundLevelRect);
        damage(kMutedMarkRect);
        soundShown_ = sound;
    }
}

// Brings the box's scaled picture up to date and returns the copy kept in its slot. A box that
// keeps its size has just the changed part replayed; a new size starts a fresh bitmap.
const render::Bitmap& Screen::image(const StackedBox& sb) {
    const render::Box& b = sb.box;
    BoxSeen& s = boxes_[static_cast<size_t>(sb.depth)];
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
    // Kept apart from seq, which moves on at every draw, even for a hidden box. This one moves
    // only when the picture is replayed, so changes made in between are not lost.
    s.imageSeq = b.image.seq;
    return s.image;
}

void Screen::paint(const Game& game, Rect area) {
    const model::World& w = game.world();
    ui::Fonts& fonts = game.fonts();
    const ui::Canvas cv{frame_, k_};
    const auto showBox = [&](const StackedBox& s) {
        const render::Box& b = s.box;
        const Rect inner = innerOf(b);
        // Leaving before image() spares the replay for a box outside the area.
        if (render::isEmpty(render::intersect(area, b.outer()))) return;
        const render::Bitmap& pic = image(s);
        render::draw(frame_, render::atScale(render::intersect(area, inner), k_),
                     render::atScale(inner, k_), pic, {0, 0, inner.w * k_, inner.h * k_},
                     render::Rop::copy);
        if (b.framed) ui::drawSunkenBorder(cv, area, b.outer());
    };
    const auto drawChildren = [&](int panel, Rect clip) {
        clip = render::intersect(clip, area);
        if (render::isEmpty(clip)) return;
        model::forEachControlInStackingOrder(
            w, panel, model::Order::bottomFirst, [&](ControlId id, const ui::Control& c) {
                if (!c.visible) return;
                const Rect at = game.controlRect(id);
                ui::drawControl(cv, clip, at.x, at.y, c, fonts, game.showsFocus(c));
            });
    };

    // Set once the outlines are drawn, so they go in a single time per area.
    bool outlined = false;
    model::forEachInStackingOrder(w, model::Order::bottomFirst, [&](const StackedBox& s) {
        const Layer layer = s.ref.layer;
        // The outlines lie over the cars and customers, under every panel.
        if (!outlined && layer != Layer::field && layer != Layer::car && layer != Layer::customer &&
            layer != Layer::police) {
            for (const Outline& o : outlines_)
                drawOutline(cv, area, o);
            outlined = true;
        }
        // Tested after the outlines, so that even a hidden panel can mark the point where they are
        // drawn.
        if (!isShown(s)) return;
        const render::Box& b = s.box;
        // The rules box has no picture to copy: its background is filled, the border drawn
        // whatever framed says, and its controls clipped two pixels inside.
        if (isRules(s.ref)) {
            ui::fillRect(cv, area, b.outer(), b.back);
            ui::drawSunkenBorder(cv, area, b.outer());
            drawChildren(s.ref.index, {b.left + 2, b.top + 2, b.drawW(), b.drawH()});
            return;
        }
        showBox(s);
        if (layer == Layer::panel) drawChildren(s.ref.index, innerOf(b));
    });
    if (w.historyShown) history_.draw(cv, area, w.historyDays, w.historyPage, fonts, *art_);
    drawSoundLook(cv, area, soundShown_);
    if (!w.messages.empty())
        ui::drawMessageBox(cv, area, w.messages.front(), fonts, game.messageOkPressed());
    else if (w.paused)
        ui::drawMessageBox(cv, area, std::string(kPausedText), fonts, false);
}

// The returned rectangles are in field pixels, not multiplied by k, and the reference holds them
// only until the next draw clears the list.
const std::vector<Rect>& Screen::draw(const Game& game, int k, const render::Sprites& art) {
    damage_.clear();
    if (k != k_ || &art != art_) {
        k_ = k;
        art_ = &art;
        frame_ = render::Bitmap(render::kFieldW * k, render::kFieldH * k);
        // The slots hold pictures made at the old scale or from the old art, so they are dropped
        // along with the rest of the memory.
        for (BoxSeen& b : boxes_)
            b = BoxSeen{};
        controls_.clear();
        messageShown_ = false;
        outlines_.clear();
        pausedShown_ = false;
        historyShown_ = false;
        soundShown_ = {};
        whole_ = true;
    }
    // Going in first, the whole field contains every later rectangle, so the list stays at one
    // entry and paint runs once.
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
