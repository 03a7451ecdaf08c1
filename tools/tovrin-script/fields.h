/*
 * Walks the game state record, handing a callback each listed field's name with a reference to the
 * field itself, so one list serves both reading and writing. The walk has no early stop and
 * ignores what the callback returns, so a search for one field compares names and lets the rest
 * pass. The list is kept by hand: a field added to the record stays out of callers' reach until it
 * has a line here.
 */
#pragma once
// Every field of the game state record by its name, for dumping and for `set`.

#include <array>
#include <cstdint>
#include <string>

#include "app/state.h"

namespace script {

// Calls f(name, field&) for every field of the record, in the record's order.
template <typename S, typename F> void forEachField(S& s, F&& f) {
    // S is deduced with its constness, so a const record hands out const references and a mutable
    // one can be written through. The callback must accept every field type in the list, as a
    // generic lambda does.
    f("curcar", s.curcar);
    f("prevcar", s.prevcar);
    f("drivedir", s.drivedir);
    f("stepx", s.stepx);
    f("stepy", s.stepy);
    f("nextx", s.nextx);
    f("nexty", s.nexty);
    f("lastx", s.lastx);
    f("lasty", s.lasty);
    f("laneinuse", s.laneinuse);
    f("stopped", s.stopped);
    f("bumped", s.bumped);
    f("carbump", s.carbump);
    f("departscalex", s.departscalex);
    f("departscaley", s.departscaley);
    f("departshift", s.departshift);
    f("trafx", s.trafx);
    f("trafy", s.trafy);
    f("trafscalex", s.trafscalex);
    f("trafscaley", s.trafscaley);
    f("trafpic", s.trafpic);
    f("trafbump", s.trafbump);
    f("bumpcar1", s.bumpcar1);
    f("bumpcar2", s.bumpcar2);
    f("bumpcount", s.bumpcount);
    f("curcust", s.curcust);
    f("custcar", s.custcar);
    f("delivstate", s.delivstate);
    f("delivtick", s.delivtick);
    f("incar", s.incar);
    f("wrongcar", s.wrongcar);
    f("waitsecs", s.waitsecs);
    f("waitmins", s.waitmins);
    f("posesheet", s.posesheet);
    f("poselimit", s.poselimit);
    f("posecount", s.posecount);
    f("phase", s.phase);
    f("misctick", s.misctick);
    f("eventname", s.eventname);
    f("begbal", s.begbal);
    f("premium", s.premium);
    f("coverage", s.coverage);
    f("parkincome", s.parkincome);
    f("collisioncost", s.collisioncost);
    f("ticketcost", s.ticketcost);
    f("busfarecost", s.busfarecost);
    f("complaintcost", s.complaintcost);
    f("endbal", s.endbal);
    f("busday", s.busday);
    f("locations", s.locations);
    f("newbusiness", s.newbusiness);
    f("dealt", s.dealt);
    f("dayopen", s.dayopen);
    f("fileno", s.fileno);
    f("histline1", s.histline1);
    f("histline2", s.histline2);
    f("histline3", s.histline3);
    f("histline4", s.histline4);
}

} // namespace script
