// The gamepad's lines of a script: `pad down NAME`, `pad up NAME` and `pad stick X Y`, given
// to the game as the desktop and the page give a real pad's input.

#include "app/gamepad.h"
#include "runner.h"

namespace script {

Status Runner::pad(const Line& l) {
    if (l.size() == 4 && l[1] == "stick") {
        int axes[2] = {};
        for (int i = 0; i < 2; ++i) {
            const Result<int> n = toInt(l[static_cast<size_t>(2 + i)]);
            if (!n) return n.failure();
            if (*n < -32768 || *n > 32767)
                return malformed("a stick's axis lies from -32768 to 32767: " +
                                 l[static_cast<size_t>(2 + i)]);
            axes[i] = *n;
        }
        if (live()) app::passPadStick(game_, padStick_, axes[0], axes[1]);
        return std::nullopt;
    }
    if (l.size() != 3 || (l[1] != "down" && l[1] != "up"))
        return malformed("pad takes down or up and a button, or stick and two axes");
    const std::optional<app::PadButton> b = app::padButtonFromName(l[2]);
    if (!b) return malformed("no such pad button: " + l[2]);
    if (live()) app::passPadButton(game_, *b, l[1] == "down");
    return std::nullopt;
}

} // namespace script
