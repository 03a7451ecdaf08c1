// Tovrin's page: the browser's gamepads, read on every frame through the Gamepad API and handed
// to the game, which maps them as the desktop maps SDL's (the buttons by the standard mapping's
// indices, the left stick as two axes). A pad plugged in mid-game is read from its first frame;
// one that goes lets go of what it held.
'use strict';

window.tovrinGamepads = (() => {
  const kAxis = 32767;
  const seen = new Map(); // pad index → { buttons: [pressed...], x, y }
  const stickOf = (v) => Math.max(-32768, Math.min(kAxis, Math.round((v || 0) * kAxis)));
  return {
    // Calls button(index, down) for every button that changed since the last poll and
    // stick(x, y) when the left stick moved.
    poll(button, stick) {
      const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
      const now = new Set();
      for (const pad of pads) {
        if (!pad || !pad.connected) continue;
        now.add(pad.index);
        const last = seen.get(pad.index) || { buttons: [], x: 0, y: 0 };
        pad.buttons.forEach((b, i) => {
          const down = !!(b && b.pressed);
          if (down !== !!last.buttons[i]) button(i, down);
          last.buttons[i] = down;
        });
        const x = stickOf(pad.axes[0]), y = stickOf(pad.axes[1]);
        if (x !== last.x || y !== last.y) stick(x, y);
        last.x = x;
        last.y = y;
        seen.set(pad.index, last);
      }
      for (const [index, last] of seen) {
        if (now.has(index)) continue;
        last.buttons.forEach((down, i) => { if (down) button(i, false); });
        if (last.x || last.y) stick(0, 0);
        seen.delete(index);
      }
    },
  };
})();
