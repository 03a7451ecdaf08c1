#include "app/startup.h"

#include "panels/rules.h"

namespace app {

// Sizing the window and centring the field (steps 1 to 3) belong to the platform, which
// shows the 640 x 480 field in the middle of whatever screen it has.
void form_Load(World& w) {
    w.s.dayopen = false;

    // Panel backgrounds, in this order, painted once from the backdrop.
    constexpr Panel kPaintOrder[] = {Panel::picbestviewed,   Panel::picholdstats,
                                     Panel::picholdstrtquit, Panel::picholdcoverage,
                                     Panel::picholdclock,    Panel::picholdnewlocat,
                                     Panel::picholdbankrupt};
    for (Panel p : kPaintOrder) {
        render::Box& b = w.panel(p);
        b.persistent = true;
        render::paintpanel(b, w.sprites, kPanelRows[static_cast<int>(p)].source);
        b.persistent = false;
    }
    w.ctl(C::txtmain).text = panels::rulesText();

    for (int i = 0; i < 12; ++i)
        w.cust(i).left = kCustomerLefts[i];
    for (int i = 0; i < 12; ++i) {
        render::Box& car = w.car(i);
        render::composecar(w.field, w.sprites, i, render::Layer::backdrop, car.left, car.top,
                           render::View::right);
        w.cust(i).top = kCustomerTop;
        w.cust(i).enabled = false;
    }
    w.s.posesheet = 1;
    render::drawcustomers(w.field, w.sprites, w.s.posesheet);
    w.s.dealt = false;
    w.s.fileno = 1; // the history file's number; files are opened and closed within a handler

    setTimer(w, TimerId::tmrresume, true);
}

} // namespace app
