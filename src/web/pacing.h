#pragma once
// The game's clock on the page's frames, by the desktop loop's rule: every step runs when it is
// due (or due within a millisecond), and after a stall only five catch up, so the game slows
// rather than spirals.

namespace web {

struct Pacing {
    double due = 0; // when the next step is due, in milliseconds of the page's clock
};

// How many steps to run at `now`, moving the clock on past them. `stepMs` is a step's length.
inline int stepsDue(Pacing& p, double now, double stepMs) {
    if (now - p.due > 5 * stepMs) p.due = now - 5 * stepMs;
    int steps = 0;
    for (; p.due <= now + 1; p.due += stepMs)
        ++steps;
    return steps;
}

} // namespace web
