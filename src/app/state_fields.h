#pragma once
// Every field of the game state record by its name, for dumping and for `set`.

#include <array>
#include <cstdint>
#include <string>

#include "model/state.h"

namespace app {

// Calls f(name, field&) for every field of the record, in the record's order.
template <typename S, typename F> void forEachField(S& s, F&& f) {
    f("curcar", s.selectedCar);
    f("prevcar", s.previousCar);
    f("drivedir", s.direction);
    f("stepx", s.stepX);
    f("stepy", s.stepY);
    f("nextx", s.nextX);
    f("nexty", s.nextY);
    f("lastx", s.lastX);
    f("lasty", s.lastY);
    f("laneinuse", s.roadInUse);
    f("stopped", s.stopped);
    f("bumped", s.bumped);
    f("carbump", s.lotCollision);
    f("departscalex", s.departScaleX);
    f("departscaley", s.departScaleY);
    f("departshift", s.departShift);
    f("trafx", s.trafficX);
    f("trafy", s.trafficY);
    f("trafscalex", s.trafficScaleX);
    f("trafscaley", s.trafficScaleY);
    f("trafpic", s.trafficCar);
    f("trafbump", s.trafficCollision);
    f("bumpcar1", s.hitCar1);
    f("bumpcar2", s.hitCar2);
    f("bumpcount", s.hitCount);
    f("curcust", s.currentCustomer);
    f("custcar", s.ownedCar);
    f("delivstate", s.delivery);
    f("delivtick", s.deliveryTick);
    f("incar", s.customerAboard);
    f("wrongcar", s.wrongCar);
    f("waitsecs", s.waitSeconds);
    f("waitmins", s.waitMinutes);
    f("posesheet", s.poseSheet);
    f("poselimit", s.poseFlips);
    f("posecount", s.poseCount);
    f("phase", s.phase);
    f("misctick", s.phaseTick);
    f("eventname", s.lastEvent);
    f("begbal", s.beginningBalance);
    f("premium", s.premium);
    f("coverage", s.coverage);
    f("parkincome", s.parkingIncome);
    f("collisioncost", s.collisionCost);
    f("ticketcost", s.ticketCost);
    f("busfarecost", s.busFareCost);
    f("complaintcost", s.complaintCost);
    f("endbal", s.endingBalance);
    f("busday", s.businessDay);
    f("locations", s.locations);
    f("newbusiness", s.newBusiness);
    f("dealt", s.dealt);
    f("dayopen", s.dayOpen);
    f("dayend", s.dayEnd);
    f("fileno", s.fileNumber);
    f("histline1", s.historyLines[0]);
    f("histline2", s.historyLines[1]);
    f("histline3", s.historyLines[2]);
    f("histline4", s.historyLines[3]);
}

} // namespace app
