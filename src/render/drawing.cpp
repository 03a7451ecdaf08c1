#include "render/drawing.h"

#include <algorithm>
#include <utility>

namespace render {

const Bitmap& artPicture(const Sprites& sp, ArtId id, int car) {
    switch (id) {
    case ArtId::backdrop:
        return sp.backdrop;
    case ArtId::left:
        return sp.left[car];
    case ArtId::right:
        return sp.right[car];
    case ArtId::up:
        return sp.up[car];
    case ArtId::down:
        return sp.down[car];
    case ArtId::mskleft:
        return sp.mskleft;
    case ArtId::mskright:
        return sp.mskright;
    case ArtId::mskup:
        return sp.mskup;
    case ArtId::mskdown:
        return sp.mskdown;
    case ArtId::pose1:
        return sp.pose1;
    case ArtId::mskpose1:
        return sp.mskpose1;
    case ArtId::pose2:
        return sp.pose2;
    case ArtId::mskpose2:
        return sp.mskpose2;
    case ArtId::main:
        return sp.main;
    case ArtId::mskmain:
        return sp.mskmain;
    case ArtId::icon:
        return sp.icon;
    }
    return sp.backdrop; // unreachable: every picture is listed above
}

Bitmap& artPicture(Sprites& sp, ArtId id, int car) {
    return const_cast<Bitmap&>(artPicture(std::as_const(sp), id, car));
}

Source artSource(const Sprites& sizes, ArtId id, int car) {
    const Bitmap& b = artPicture(sizes, id, car);
    Source s;
    s.art = id;
    s.car = car;
    s.w = b.width();
    s.h = b.height();
    return s;
}

Source snapshotSource(const Snapshot& pic) {
    Source s;
    s.snapshot = pic;
    return s;
}

namespace {

// Every pixel a draw may change.
Rect extent(const Command& c, Rect bounds) {
    return intersect(intersect(c.d, c.clip), bounds);
}

// The pixels a draw sets whatever lay there before, at every scale: all of a fill, the part of an
// unstretched copy whose source pixels exist, all of a stretched copy whose source rectangle lies
// wholly in its source (elsewhere the pixels a stretch samples shift with the scale), nothing of
// a stamp (its sprite shows through its mask).
Rect painted(const Command& c, Rect bounds) {
    const Rect e = extent(c, bounds);
    if (c.op == Op::fill || isEmpty(e)) return c.op == Op::fill ? e : Rect{};
    if (c.op != Op::copy || c.d.w <= 0 || c.d.h <= 0 || c.s.w <= 0 || c.s.h <= 0) return {};
    const bool snap = c.src.isSnapshot();
    const int w = snap ? c.src.snapshot.w : c.src.w, h = snap ? c.src.snapshot.h : c.src.h;
    if (c.d.w != c.s.w || c.d.h != c.s.h) return contains({0, 0, w, h}, c.s) ? e : Rect{};
    return intersect(e, shifted({0, 0, w, h}, c.d.x - c.s.x, c.d.y - c.s.y));
}

bool sameSource(const Source& a, const Source& b) {
    if (a.isSnapshot() || b.isSnapshot())
        return a.snapshot.commands == b.snapshot.commands && a.snapshot.w == b.snapshot.w &&
               a.snapshot.h == b.snapshot.h && a.snapshot.back == b.snapshot.back;
    return a.art == b.art && a.car == b.car;
}

bool unstretched(const Command& c) {
    return c.d.w == c.s.w && c.d.h == c.s.h;
}

// A copy that puts back what the first draw, a copy over the whole picture, put there: it changes
// nothing where no later draw lies.
bool restoresBase(const std::vector<Command>& cmds, const Command& c, Rect bounds) {
    if (cmds.empty() || c.op != Op::copy || !unstretched(c)) return false;
    const Command& base = cmds.front();
    return base.op == Op::copy && unstretched(base) && sameSource(base.src, c.src) &&
           base.s.x - base.d.x == c.s.x - c.d.x && base.s.y - base.d.y == c.s.y - c.d.y &&
           contains(painted(base, bounds), bounds);
}

std::vector<Command>& edit(Drawing& dr) {
    if (!dr.commands)
        dr.commands = std::make_shared<std::vector<Command>>();
    else if (dr.commands.use_count() > 1) // shared with a snapshot: that one stays as it was
        dr.commands = std::make_shared<std::vector<Command>>(*dr.commands);
    return *dr.commands;
}

} // namespace

void markChanged(Drawing& dr, Rect r) {
    ++dr.seq;
    dr.marks[dr.seq % dr.marks.size()] = {dr.seq, r};
}

Rect changedSince(const Drawing& dr, uint32_t seen, Rect whole) {
    const uint32_t n = dr.seq - seen;
    if (n == 0) return {};
    if (n > dr.marks.size()) return whole;
    Rect r;
    for (uint32_t s = seen + 1; s != dr.seq + 1; ++s)
        r = unite(r, dr.marks[s % dr.marks.size()].r);
    return r;
}

void record(Drawing& dr, Rect bounds, const Command& c) {
    const Rect e = extent(c, bounds);
    if (isEmpty(e)) return;
    markChanged(dr, e);
    const Rect cover = painted(c, bounds);
    // A copy that puts back what the first draw put there changes nothing where the first draw
    // alone lies under it, so it is kept only for the later draws it paints over in part.
    const bool restore = dr.commands && restoresBase(*dr.commands, c, bounds) &&
                         !contains(cover, extent(dr.commands->front(), bounds));
    std::vector<Command>& cmds = edit(dr);
    if (!isEmpty(cover))
        std::erase_if(cmds,
                      [&](const Command& old) { return contains(cover, extent(old, bounds)); });
    if (restore && std::none_of(cmds.begin() + 1, cmds.end(), [&](const Command& old) {
            return !isEmpty(intersect(extent(old, bounds), e));
        }))
        return;
    cmds.push_back(c);
}

void clearDrawing(Drawing& dr, Rect bounds) {
    dr.commands.reset();
    markChanged(dr, bounds);
}

void resizeDrawing(Drawing& dr, int oldW, int oldH, int w, int h) {
    if (w == oldW && h == oldH) return;
    markChanged(dr, {0, 0, std::max(w, oldW), std::max(h, oldH)});
    if (!dr.commands || (w >= oldW && h >= oldH)) return;
    const Rect keep{0, 0, w, h};
    for (Command& c : edit(dr))
        c.clip = intersect(c.clip, keep);
}

Snapshot snapshotOf(const Drawing& dr, int w, int h, Rgb back) {
    return {w, h, back, dr.commands};
}

namespace {

// A snapshot that is just one picture of the art, drawn whole and unchanged: its pixels are the
// art's, so a draw may take them from the art itself.
bool plainArt(const Snapshot& pic, int k, const Sprites& art) {
    if (!pic.commands || pic.commands->size() != 1) return false;
    const Command& c = pic.commands->front();
    const Rect whole{0, 0, pic.w, pic.h};
    if (c.op != Op::copy || c.src.isSnapshot() || !(c.d == whole) || !(c.s == whole) ||
        !contains(c.clip, whole))
        return false;
    const Bitmap& b = artPicture(art, c.src.art, c.src.car);
    return b.width() == pic.w * k && b.height() == pic.h * k;
}

// The pixels of a draw's source at scale k and the source rectangle within them; null when none
// of the rectangle exists.
struct Resolved {
    const Bitmap* pic = nullptr;
    Rect s;
    Bitmap part; // the piece of a snapshot drawn for the occasion
};

void resolve(Resolved& out, const Source& src, Rect s, int k, const Sprites& art) {
    out.s = atScale(s, k);
    if (!src.isSnapshot()) {
        out.pic = &artPicture(art, src.art, src.car);
        return;
    }
    const Snapshot& snap = src.snapshot;
    if (plainArt(snap, k, art)) {
        out.pic = &artPicture(art, snap.commands->front().src.art, snap.commands->front().src.car);
        return;
    }
    const Rect part = intersect(s, {0, 0, snap.w, snap.h});
    if (isEmpty(part)) return;
    out.part = Bitmap(part.w * k, part.h * k, snap.back);
    replay(out.part, {part.x, part.y}, part, snap, k, art);
    out.pic = &out.part;
    out.s = shifted(out.s, -part.x * k, -part.y * k);
}

} // namespace

void replay(Bitmap& out, Origin origin, Rect area, const Snapshot& pic, int k, const Sprites& art) {
    const Rect bounds{0, 0, pic.w, pic.h};
    const Rect a = intersect(area, bounds);
    if (isEmpty(a)) return;
    const auto toOut = [&](Rect r) { return shifted(atScale(r, k), -origin.x * k, -origin.y * k); };
    // The back colour shows only where the first draw leaves it.
    if (!pic.commands || pic.commands->empty() ||
        !contains(painted(pic.commands->front(), bounds), a))
        out.fillRect(toOut(a), pic.back);
    if (!pic.commands) return;
    for (const Command& c : *pic.commands) {
        const Rect clip = intersect(intersect(c.clip, c.d), a);
        if (isEmpty(clip)) continue;
        const Rect clipK = toOut(clip), dK = toOut(c.d);
        switch (c.op) {
        case Op::fill:
            out.fillRect(clipK, c.colour);
            break;
        case Op::copy: {
            const Snapshot& snap = c.src.snapshot;
            if (c.src.isSnapshot() && c.d.w == c.s.w && c.d.h == c.s.h && !plainArt(snap, k, art)) {
                // What the snapshot holds, drawn straight where it goes.
                const int ox = c.s.x - c.d.x, oy = c.s.y - c.d.y;
                replay(out, {origin.x + ox, origin.y + oy}, shifted(clip, ox, oy), snap, k, art);
                break;
            }
            Resolved r;
            resolve(r, c.src, c.s, k, art);
            if (r.pic) draw(out, clipK, dK, *r.pic, r.s, Rop::copy);
            break;
        }
        case Op::stamp: {
            Resolved r;
            resolve(r, c.src, c.s, k, art);
            const Bitmap& mask = artPicture(art, c.mask, 0);
            const Rect sK = atScale(c.s, k);
            if (r.pic && r.s == sK) {
                stamp(out, clipK, dK, mask, *r.pic, sK);
            } else {
                draw(out, clipK, dK, mask, sK, Rop::mergePaint);
                if (r.pic) draw(out, clipK, dK, *r.pic, r.s, Rop::andOp);
            }
            break;
        }
        }
    }
}

Bitmap pictureAt(const Snapshot& pic, int k, const Sprites& art) {
    Bitmap out(pic.w * k, pic.h * k, pic.back);
    replay(out, {0, 0}, {0, 0, pic.w, pic.h}, pic, k, art);
    return out;
}

} // namespace render
