#include "app/dispatch.h"

#include "lot/drive.h"
#include "lot/line.h"
#include "lot/phase.h"
#include "lot/steering.h"
#include "lot/traffic.h"
#include "panels/coverage.h"
#include "panels/daymenu.h"
#include "panels/rules.h"

namespace app {

void onClick(World& w, Hit hit) {
    switch (hit.target) {
    case Target::car:
        lot::piccar_Click(w, hit.index);
        return;
    case Target::customer:
        lot::piccust_Click(w, hit.index);
        return;
    case Target::control:
        break;
    default:
        return;
    }
    switch (static_cast<C>(hit.index)) {
    case C::cmdbestviewed:
        panels::cmdbestviewed_Click(w);
        return;
    case C::cmdbankruptok:
        panels::cmdbankruptok_Click(w);
        return;
    case C::cmdlocationok:
        panels::cmdlocationok_Click(w);
        return;
    case C::cmdcoverageok:
        panels::cmdcoverageok_Click(w);
        return;
    case C::cmdnewday:
        panels::cmdnewday_Click(w);
        return;
    case C::cmdnewbus:
        panels::cmdnewbus_Click(w);
        return;
    case C::cmdquitday:
        panels::cmdquitday_Click(w);
        return;
    case C::cmdexitrules:
        panels::cmdexitrules_Click(w);
        return;
    case C::imgrules:
        panels::imgrules_Click(w);
        return;
    case C::imgquitgame:
        panels::imgquitgame_Click(w);
        return;
    default:
        return;
    }
}

void onMouseDown(World& w, Hit hit, int button) {
    if (hit.target != Target::control) return;
    if (hit.index == static_cast<int>(C::imgdirect0)) lot::imgdirect_MouseDown(w, 0, button);
    if (hit.index == static_cast<int>(C::imgdirect1)) lot::imgdirect_MouseDown(w, 1, button);
}

void onMouseUp(World& w, Hit hit, int button) {
    if (hit.target != Target::control) return;
    if (hit.index == static_cast<int>(C::imgdirect0)) lot::imgdirect_MouseUp(w, 0, button);
    if (hit.index == static_cast<int>(C::imgdirect1)) lot::imgdirect_MouseUp(w, 1, button);
}

void onTimer(World& w, TimerId t) {
    switch (t) {
    case TimerId::tmrdrive:
        lot::tmrdrive_Timer(w);
        return;
    case TimerId::tmrtrafk:
        lot::tmrtrafk_Timer(w);
        return;
    case TimerId::tmrresume:
        lot::tmrresume_Timer(w);
        return;
    case TimerId::tmrdeliver:
        lot::tmrdeliver_Timer(w);
        return;
    case TimerId::tmrduration:
        lot::tmrduration_Timer(w);
        return;
    case TimerId::tmrposes:
        lot::tmrposes_Timer(w);
        return;
    case TimerId::tmrmisc:
        lot::tmrmisc_Timer(w);
        return;
    }
}

void step(World& w) {
    if (w.ended) return;
    w.timers.step([&w](TimerId t) {
        if (!w.ended) onTimer(w, t);
    });
}

} // namespace app
