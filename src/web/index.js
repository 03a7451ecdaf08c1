// Tovrin's page: loads the game (tovrin.wasm) and its pictures and sounds, runs its clock on the
// browser's frames, draws the frame it keeps into the canvas, and hands it the mouse, the keys
// and touches. The game itself decides everything; this file only carries things across.
'use strict';

(() => {
  const kFieldW = 640, kFieldH = 480;
  const kMaxScale = 4;
  const kHistoryKey = 'tovrin/bal.tvn';
  const kLockName = 'tovrin/business'; // the Web Lock held by the one tab that holds the business
  const kTakeBack = 'tovrin/take-back'; // in sessionStorage: the reload of a tab taken over
  const kVoices = 8; // sounds at once, as the desktop mixes them; a ninth is dropped

  const canvas = document.getElementById('field');
  const ctx = canvas.getContext('2d', { alpha: false });
  const note = document.getElementById('note');
  const bar = document.getElementById('bar');

  let ex = null;      // the module's exports
  let memory = null;
  let scale = 0;      // the scale the frame is drawn at
  let forcedScale = 0;
  let image = null;   // ImageData over the module's frame, made again when memory moves
  let imageKey = '';
  let hidden = document.hidden;
  let ended = false;
  let framesDrawn = 0;
  let heldClock = false; // ?clock=held: steps run only when tovrin.step asks, as a script's ticks
  const loadedScales = new Set();

  // ---- Bytes and strings across the boundary ----

  const bytes = () => new Uint8Array(memory.buffer);
  // Storage keeps bytes as a string of one character a byte, as a file holds them.
  const binaryOf = (u8) => {
    let s = '';
    for (let i = 0; i < u8.length; i += 8192)
      s += String.fromCharCode.apply(null, u8.subarray(i, i + 8192));
    return s;
  };
  const bytesOf = (s) => {
    if (!/[^\x00-\xff]/.test(s)) return Uint8Array.from(s, (c) => c.charCodeAt(0));
    return new TextEncoder().encode(s); // a value put there by hand
  };
  const readBinary = (ptr, len) => binaryOf(bytes().subarray(ptr, ptr + len));
  const readUtf8 = (ptr, len) => new TextDecoder().decode(bytes().slice(ptr, ptr + len));
  const cString = (ptr) => {
    const b = bytes();
    let end = ptr;
    while (b[end]) ++end;
    return readUtf8(ptr, end - ptr);
  };
  // Calls f(ptr, len) with the bytes copied into the module's memory.
  const withBytes = (u8, f) => {
    const ptr = ex.tovrin_alloc(u8.length);
    bytes().set(u8, ptr);
    try { return f(ptr, u8.length); } finally { ex.tovrin_free(ptr); }
  };
  const withText = (s, f) => withBytes(new TextEncoder().encode(s), f);
  const textOut = (len) => (len < 0 ? null : readUtf8(ex.tovrin_text(), len));

  // ---- What the module imports: the little of WASI its C library uses, and the page ----

  const kEBADF = 8, kENOTCAPABLE = 76, kESPIPE = 70;
  const lineBuffers = { 1: '', 2: '' };
  const wasi = {
    fd_write(fd, iovs, iovsLen, written) {
      const view = new DataView(memory.buffer);
      let text = '', total = 0;
      for (let i = 0; i < iovsLen; ++i) {
        const ptr = view.getUint32(iovs + 8 * i, true), len = view.getUint32(iovs + 8 * i + 4, true);
        text += readUtf8(ptr, len);
        total += len;
      }
      view.setUint32(written, total, true);
      if (fd !== 1 && fd !== 2) return kEBADF;
      const lines = (lineBuffers[fd] + text).split('\n');
      lineBuffers[fd] = lines.pop();
      for (const line of lines) (fd === 1 ? console.log : console.warn)(line);
      return 0;
    },
    clock_time_get(id, precision, out) {
      const ms = id === 0 ? Date.now() : performance.timeOrigin + performance.now();
      new DataView(memory.buffer).setBigUint64(out, BigInt(Math.round(ms * 1e6)), true);
      return 0;
    },
    fd_fdstat_get(fd, out) {
      if (fd > 2) return kEBADF;
      const view = new DataView(memory.buffer);
      view.setUint8(out, 2); // a character device
      view.setUint16(out + 2, 0, true);
      view.setBigUint64(out + 8, 0xffffffffn, true);
      view.setBigUint64(out + 16, 0xffffffffn, true);
      return 0;
    },
    // No arguments and no environment.
    environ_sizes_get(count, size) {
      const view = new DataView(memory.buffer);
      view.setUint32(count, 0, true);
      view.setUint32(size, 0, true);
      return 0;
    },
    environ_get: () => 0,
    args_sizes_get(count, size) { return wasi.environ_sizes_get(count, size); },
    args_get: () => 0,
    fd_close: () => 0,
    fd_seek: (fd) => (fd <= 2 ? kESPIPE : kEBADF),
    fd_read: () => kEBADF,
    fd_pread: () => kEBADF,
    fd_sync: () => kEBADF,
    fd_filestat_get: () => kEBADF,
    fd_prestat_get: () => kEBADF, // no folders
    fd_prestat_dir_name: () => kEBADF,
    // The desktop's file code is linked in but finds no folder here: the page's files are in
    // its storage (the module's own imports below).
    path_open: () => kENOTCAPABLE,
    path_filestat_get: () => kENOTCAPABLE,
    path_readlink: () => kENOTCAPABLE,
    path_create_directory: () => kENOTCAPABLE,
    path_rename: () => kENOTCAPABLE,
    path_unlink_file: () => kENOTCAPABLE,
    proc_exit(code) { throw new Error('tovrin exited with ' + code); },
  };
  // ---- The page's storage: bytes under keys; the game decides what, how much and when ----

  // Whether this tab holds the business: only then does it write (see `write`).
  const holder = { holds: false, release: null, stopped: false };

  // The value under the key as bytes: its size and a slice of it, without making bytes of the
  // whole of a large value.
  const storedValue = (key) => {
    let v = null;
    try { v = localStorage.getItem(key); } catch (e) { return null; } // storage switched off
    if (v === null) return null;
    if (/[^\x00-\xff]/.test(v)) { // a value put there by hand
      const u8 = new TextEncoder().encode(v);
      return { size: u8.length, slice: (from, to) => u8.subarray(from, to) };
    }
    return { size: v.length, slice: (from, to) => Uint8Array.from(v.slice(from, to), (c) => c.charCodeAt(0)) };
  };
  // The one place the page writes its storage: only while this tab holds the business, and a
  // refusal of the browser (storage full) is a failed write, never an exception.
  const write = (change) => {
    if (!holder.holds) return 0;
    try {
      change();
      return 1;
    } catch (e) {
      return 0;
    }
  };
  const page = {
    storage_size(key, keyLen) {
      const v = storedValue(readBinary(key, keyLen));
      return v === null ? -1 : v.size;
    },
    storage_read(key, keyLen, from, out, capacity) {
      const v = storedValue(readBinary(key, keyLen));
      if (v === null) return -1;
      const u8 = v.slice(from, from + capacity);
      bytes().set(u8, out);
      return u8.length;
    },
    storage_set(key, keyLen, value, len) {
      const k = readBinary(key, keyLen), text = readBinary(value, len);
      return write(() => localStorage.setItem(k, text));
    },
    storage_append(key, keyLen, value, len) {
      const k = readBinary(key, keyLen), text = readBinary(value, len);
      return write(() => localStorage.setItem(k, (localStorage.getItem(k) || '') + text));
    },
    storage_rename(key, keyLen, to, toLen) {
      const from = readBinary(key, keyLen), k = readBinary(to, toLen);
      return write(() => {
        const v = localStorage.getItem(from);
        if (v === null) throw new Error(`${from}: nothing to move`);
        // Moved, not copied, so that a value of megabytes needs no room twice; a refusal puts
        // it back where it was, in the room it has just left.
        localStorage.removeItem(from);
        try {
          localStorage.setItem(k, v);
        } catch (e) {
          localStorage.setItem(from, v);
          throw e;
        }
      });
    },
    local_time(out, capacity) {
      const d = new Date(), two = (n) => String(n).padStart(2, '0');
      const text = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ` +
                   `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
      const u8 = new TextEncoder().encode(text).subarray(0, capacity);
      bytes().set(u8, out);
      return u8.length;
    },
  };

  // ---- Pictures and sounds ----

  const fetchBytes = async (url) => {
    const r = await fetch(url);
    if (!r.ok) throw new Error(`${url}: ${r.status}`);
    return new Uint8Array(await r.arrayBuffer());
  };

  // The game lays its text out with the 1x atlas at every scale; the 1x pictures only show at 1x.
  const firstAtlas = 'assets/glyphs-1x.atlas';
  let firstAtlasBytes = null;
  const fetchFirstAtlas = () => {
    if (!firstAtlasBytes) firstAtlasBytes = fetchBytes(firstAtlas);
    return firstAtlasBytes;
  };
  // The pictures of scale k, one archive, and its glyph atlas, fetched at once; the module takes
  // them once it runs.
  const fetched = new Map();
  const fetchScale = (k) => {
    if (!fetched.has(k)) {
      const files = [`assets/pictures-${k}x.pack`, `assets/glyphs-${k}x.atlas`];
      fetched.set(k, Promise.all(files.map(async (path) =>
        [path, await (path === firstAtlas ? fetchFirstAtlas() : fetchBytes(path))])));
    }
    return fetched.get(k);
  };
  const addFile = (path, file) => {
    const data = ex.tovrin_alloc(file.length);
    bytes().set(file, data);
    withText(path, (p, l) => ex.tovrin_add_file(p, l, data, file.length));
  };
  const loadScale = async (k) => {
    if (loadedScales.has(k)) return;
    for (const [path, file] of await fetchScale(k))
      if (path !== firstAtlas) addFile(path, file); // added once, before the game started
    loadedScales.add(k);
  };

  const sound = {
    context: null,
    gain: null,
    wavs: [],       // the files' bytes, decoded once the context exists
    buffers: [],
    playing: 0,
    started: 0,     // sounds started so far
    volume: 100,
    // Browsers let a page make sound only after a click or a key: the first one starts it.
    start() {
      if (this.context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.gain = this.context.createGain();
      this.gain.gain.value = this.volume / 100;
      this.gain.connect(this.context.destination);
      this.wavs.forEach((wav, i) => this.decode(i));
    },
    // A sound file, once both it and the context are there.
    decode(i) {
      if (this.context && this.wavs[i] && !this.buffers[i])
        this.context.decodeAudioData(this.wavs[i].slice().buffer).then((b) => { this.buffers[i] = b; }, () => {});
    },
    setVolume(v) {
      this.volume = v;
      if (this.gain) this.gain.gain.value = v / 100;
    },
    play(i) {
      const b = this.buffers[i];
      if (!this.context || !b || this.playing >= kVoices) return;
      const source = this.context.createBufferSource();
      source.buffer = b;
      source.connect(this.gain);
      source.onended = () => { --this.playing; };
      ++this.playing;
      ++this.started;
      source.start();
    },
  };
  const loadSounds = () => {
    for (let i = 0; i <= 6; ++i) {
      // The same samples as the desktop's WAV file, packed losslessly as FLAC.
      fetchBytes(`assets/${cString(ex.tovrin_sound_file(i)).replace(/\.wav$/, '.flac')}`).then((b) => {
        sound.wavs[i] = b;
        sound.decode(i);
      }, () => {});
    }
  };

  // ---- Scale, placement and drawing ----

  // The largest whole scale (1 to 4) whose field fits the window in real pixels.
  const fittingScale = () => {
    if (forcedScale) return forcedScale;
    const dpr = window.devicePixelRatio || 1;
    const k = Math.floor(Math.min(window.innerWidth * dpr / kFieldW, window.innerHeight * dpr / kFieldH));
    return Math.max(1, Math.min(kMaxScale, k));
  };

  // Centres the canvas, k real pixels a field pixel, on the teal page.
  const place = () => {
    const dpr = window.devicePixelRatio || 1;
    const w = kFieldW * scale / dpr, h = kFieldH * scale / dpr;
    canvas.style.width = `${w}px`;
    canvas.style.height = `${h}px`;
    canvas.style.left = `${Math.round((window.innerWidth - w) / 2)}px`;
    canvas.style.top = `${Math.round((window.innerHeight - h) / 2)}px`;
    bar.classList.toggle('roomy', window.innerHeight - h >= 48);
  };

  let scaling = false;
  const rescale = async () => {
    const k = fittingScale();
    if (k !== scale && !scaling) {
      scaling = true;
      try {
        await loadScale(k);
        if (ex.tovrin_set_scale(k)) {
          scale = k;
          canvas.width = kFieldW * k;
          canvas.height = kFieldH * k;
        }
      } finally {
        scaling = false;
      }
      if (fittingScale() !== scale) rescale();
    }
    place();
  };

  const draw = () => {
    const n = ex.tovrin_draw();
    if (n === 0) return;
    const w = kFieldW * scale, h = kFieldH * scale;
    const ptr = ex.tovrin_frame();
    const key = `${ptr} ${w} ${memory.buffer.byteLength}`;
    if (key !== imageKey) {
      image = new ImageData(new Uint8ClampedArray(memory.buffer, ptr, w * h * 4), w, h);
      imageKey = key;
    }
    const dirty = new Int32Array(memory.buffer, ex.tovrin_dirty(), 4 * n);
    for (let i = 0; i < n; ++i)
      ctx.putImageData(image, 0, 0, dirty[4 * i], dirty[4 * i + 1], dirty[4 * i + 2], dirty[4 * i + 3]);
    ++framesDrawn;
  };

  const playQueued = () => {
    sound.setVolume(ex.tovrin_volume());
    const n = ex.tovrin_sounds();
    if (n === 0) return;
    const list = new Int32Array(memory.buffer, ex.tovrin_sounds_list(), n).slice();
    for (const s of list) sound.play(s);
  };

  // ---- The page's dialog over the field ----

  // Shows `text` (lines split at \n) with the buttons named, and resolves to the name of the
  // one pressed, or null when it is closed otherwise. Escape presses the button `escape` names;
  // only such a dialog takes the keyboard's focus, so that no stray Enter presses a button that
  // does more than close it. While it shows the game's clock and input stand still.
  const dialog = { shown: false, close: null };
  const live = () => !!ex && !ended && holder.holds && !dialog.shown;
  const ask = (text, buttons, escape = null) => new Promise((resolve) => {
    closeDialog();
    const box = document.getElementById('dialog');
    document.getElementById('dialog-text').textContent = text;
    const row = document.getElementById('dialog-buttons');
    row.replaceChildren(...buttons.map((name) => {
      const b = document.createElement('button');
      b.textContent = name;
      b.addEventListener('click', () => close(name));
      return b;
    }));
    const close = (name) => {
      if (dialog.close !== close) return;
      box.hidden = true;
      dialog.shown = false;
      dialog.close = null;
      if (live()) ex.tovrin_resume(performance.now()); // the clock goes on from where it stood
      resolve(name);
    };
    dialog.shown = true;
    dialog.close = close;
    dialog.cancel = escape ? () => close(escape) : null;
    box.hidden = false;
    if (escape) row.firstChild.focus();
  });
  const closeDialog = () => { if (dialog.close) dialog.close(null); };

  // ---- One tab holds the business ----

  // A tab holds the business while it holds the Web Lock; a second tab says so and offers to
  // take over. Taking over asks the holder to leave its day (written as closing the page writes
  // it) and let go; a holder that does not answer has the lock taken from it.
  const channel = window.BroadcastChannel ? new BroadcastChannel('tovrin') : null;
  const kStealAfterMs = 5000;

  // Requests the lock; resolves to whether this tab got it (waiting for it unless `ifAvailable`).
  const requestLock = (options) => new Promise((resolve) => {
    navigator.locks.request(kLockName, options, (lock) => {
      if (!lock) { resolve(false); return undefined; }
      holder.holds = true;
      resolve(true);
      return new Promise((r) => { holder.release = r; }); // held until let go
    }).catch((e) => {
      if (e.name === 'AbortError' && holder.holds) stop(); // taken by force
      else resolve(false);
    });
  });

  // This tab lets go of the business and stands still for good.
  const stop = () => {
    holder.holds = false;
    if (holder.release) holder.release();
    holder.release = null;
    if (holder.stopped) return;
    holder.stopped = true;
    closeDialog();
    ask('Tovrin was taken over by another tab, which holds your business now. This tab has stopped.',
        ['Take back']).then((name) => {
      if (name !== 'Take back') return;
      sessionStorage.setItem(kTakeBack, '1');
      location.reload(); // afresh: what this tab held in memory is out of date
    });
  };

  // Asked by a tab taking over: the day here is left as closing the page leaves it, written
  // while this tab still holds the business, and the business goes.
  const letGo = () => {
    if (!holder.holds) return;
    if (ex && !ended) {
      ex.tovrin_close();
      draw();
    }
    stop();
  };
  if (channel) channel.onmessage = (e) => { if (e.data === 'let go') letGo(); };

  const takeOver = async () => {
    if (!navigator.locks) return;
    const waiting = new AbortController();
    if (channel) channel.postMessage('let go');
    const steal = setTimeout(() => {
      waiting.abort();
      requestLock({ steal: true }).then(gained);
    }, kStealAfterMs);
    ask('Waiting for the other tab to leave its day…', []);
    if (await requestLock({ signal: waiting.signal })) {
      clearTimeout(steal);
      gained();
    }
  };
  const gained = () => closeDialog();

  // Takes the business when no other tab holds it, else says so and offers to take over.
  const holdBusiness = async () => {
    if (!navigator.locks) {
      // No Web Locks (a page served without https): the newest tab holds the business.
      holder.holds = true;
      if (channel) channel.postMessage('let go');
      return;
    }
    const takeBack = sessionStorage.getItem(kTakeBack) === '1';
    sessionStorage.removeItem(kTakeBack);
    if (await requestLock({ ifAvailable: true })) return;
    if (takeBack) { takeOver(); return; }
    ask('Tovrin is open in another tab. Only one tab at a time can hold your business.',
        ['Take over']).then((name) => { if (name === 'Take over') takeOver(); });
  };

  const finish = () => {
    ended = true;
    note.textContent = 'Tovrin has closed for the day. Reload the page to play again.';
    note.style.display = '';
  };

  // One frame of the browser: the steps due, the picture, the sounds. The clock runs only in the
  // tab that holds the business, and stands still while the page's dialog shows.
  const frame = () => {
    if (ended) return;
    if (!hidden) {
      if (!heldClock && live()) ex.tovrin_run_due(performance.now());
      draw();
      playQueued();
      if (ex.tovrin_ended()) return finish();
    }
    requestAnimationFrame(frame);
  };

  // Every input first runs the steps due before it, as the desktop loop does.
  const input = (f) => {
    if (!live()) return;
    if (!heldClock) ex.tovrin_run_due(performance.now());
    f();
    if (ex.tovrin_ended()) { draw(); finish(); }
  };

  // ---- Mouse, touch and keys ----

  const fieldPoint = (clientX, clientY) => {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((clientX - r.left) * kFieldW / r.width);
    const y = Math.floor((clientY - r.top) * kFieldH / r.height);
    return [Math.max(0, Math.min(kFieldW - 1, x)), Math.max(0, Math.min(kFieldH - 1, y))];
  };
  const kButtons = { 0: 1, 1: 4, 2: 2 }; // the browser's left, middle, right

  canvas.addEventListener('mousedown', (e) => {
    sound.start();
    canvas.focus();
    e.preventDefault();
    const b = kButtons[e.button];
    if (b) input(() => ex.tovrin_mouse_down(...fieldPoint(e.clientX, e.clientY), b));
  });
  window.addEventListener('mouseup', (e) => {
    const b = kButtons[e.button];
    if (b) input(() => ex.tovrin_mouse_up(...fieldPoint(e.clientX, e.clientY), b));
  });
  window.addEventListener('mousemove', (e) => input(() => ex.tovrin_mouse_move(...fieldPoint(e.clientX, e.clientY))));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (e.deltaY !== 0) input(() => ex.tovrin_wheel(...fieldPoint(e.clientX, e.clientY), e.deltaY < 0 ? 1 : -1));
  }, { passive: false });

  // A finger held down is the left button; a second finger landing within a moment of the first
  // makes it the right button instead (a two-finger hold drives as the right button does).
  const touch = { pending: null, button: 0, at: null, timer: 0 };
  const pressTouch = (button) => {
    clearTimeout(touch.timer);
    touch.pending = null;
    touch.button = button;
    input(() => ex.tovrin_mouse_down(...touch.at, button));
  };
  canvas.addEventListener('touchstart', (e) => {
    e.preventDefault();
    sound.start();
    if (e.touches.length === 1 && !touch.button) {
      const t = e.touches[0];
      touch.at = fieldPoint(t.clientX, t.clientY);
      input(() => ex.tovrin_mouse_move(...touch.at));
      touch.pending = true;
      touch.timer = setTimeout(() => pressTouch(1), 120);
    } else if (e.touches.length === 2 && touch.pending) {
      pressTouch(2);
    }
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => {
    e.preventDefault();
    const t = e.touches[0];
    touch.at = fieldPoint(t.clientX, t.clientY);
    input(() => ex.tovrin_mouse_move(...touch.at));
  }, { passive: false });
  const endTouch = (e) => {
    e.preventDefault();
    if (e.touches.length > 0) return;
    if (touch.pending) pressTouch(1); // a quick tap: pressed and let go at once
    if (touch.button) input(() => ex.tovrin_mouse_up(...touch.at, touch.button));
    touch.button = 0;
  };
  canvas.addEventListener('touchend', endTouch, { passive: false });
  canvas.addEventListener('touchcancel', endTouch, { passive: false });

  // The browser's key names to the names the game's scripts use.
  const kKeyNames = {
    Enter: 'Return', Escape: 'Escape', ' ': 'Space', Backspace: 'BackSpace', Delete: 'Delete',
    ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
    PageUp: 'Page_Up', PageDown: 'Page_Down', Home: 'Home', End: 'End', Tab: 'Tab',
    Pause: 'Pause', F1: 'F1',
  };
  const kLetters = { p: 'P', m: 'M', h: 'H', '[': 'bracketleft', ']': 'bracketright' };
  const kCtrlLetters = { a: 'Ctrl+A', c: 'Ctrl+C' }; // Ctrl+V comes as the paste event
  // Only a plain Enter or Space presses a button: with Alt, Ctrl or Meta they are not the game's.
  const modifiedPress = (e) => (e.key === 'Enter' || e.key === ' ') && (e.altKey || e.ctrlKey || e.metaKey);
  const keyName = (e) => {
    if (modifiedPress(e)) return null;
    const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    if (e.ctrlKey || e.metaKey) return kCtrlLetters[k] || null;
    return kKeyNames[e.key] || kLetters[k] || null;
  };
  const sendKey = (name, down, shift) =>
    withText((down && shift ? 'Shift+' : '') + name, (p, l) => ex.tovrin_key(p, l, down ? 1 : 0));

  window.addEventListener('keydown', (e) => {
    sound.start();
    // F11 and Alt+Enter switch full screen, as the desktop's window does.
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (modifiedPress(e)) { e.preventDefault(); return; }
    if (dialog.shown) { // the dialog's buttons take Enter and Space themselves
      if (e.key === 'Escape' && dialog.cancel) { e.preventDefault(); dialog.cancel(); }
      return;
    }
    if (!ex) return;
    const ctrl = e.ctrlKey || e.metaKey;
    if (ctrl && e.key.toLowerCase() === 's') { e.preventDefault(); saveHistory(); return; }
    if (ctrl && e.key.toLowerCase() === 'o') { e.preventDefault(); chooseFile(); return; }
    if (!live()) return;
    if (!ctrl && !e.altKey && e.key.toLowerCase() === 'f' && !ex.tovrin_typing()) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    const name = keyName(e);
    const text = e.key.length === 1 && !ctrl && !e.altKey ? e.key : '';
    if (!name && !text) return;
    e.preventDefault();
    input(() => {
      if (name) sendKey(name, true, e.shiftKey);
      if (text) withText(text, (p, l) => ex.tovrin_type(p, l));
      if (name === 'Ctrl+C') {
        const copied = textOut(ex.tovrin_take_copied());
        if (copied !== null && navigator.clipboard) navigator.clipboard.writeText(copied).catch(() => {});
      }
    });
  });
  window.addEventListener('keyup', (e) => {
    const name = keyName(e);
    if (name) input(() => sendKey(name, false, false));
  });
  window.addEventListener('paste', (e) => {
    const text = e.clipboardData && e.clipboardData.getData('text');
    if (text) { e.preventDefault(); input(() => withText(text, (p, l) => ex.tovrin_type(p, l))); }
  });

  // ---- Focus, visibility and closing ----

  window.addEventListener('blur', () => input(() => ex.tovrin_focus_lost()));
  // A hidden page stands still and goes on from where it stood.
  document.addEventListener('visibilitychange', () => {
    hidden = document.hidden;
    if (!ex || ended) return;
    if (hidden) input(() => ex.tovrin_focus_lost());
    else ex.tovrin_resume(performance.now());
  });
  // Closing the page leaves for the day, as closing the desktop window does.
  window.addEventListener('pagehide', () => { if (ex && !ended && holder.holds) ex.tovrin_close(); });

  // ---- Full screen, and the business file to and from the desktop ----

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  function saveHistory() {
    const value = localStorage.getItem(kHistoryKey);
    if (value === null) { ask('No business is kept in this browser yet.', ['OK'], 'OK'); return; }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytesOf(value)], { type: 'application/octet-stream' }));
    a.download = 'bal.tvn';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }
  document.getElementById('more').addEventListener('click', () => bar.classList.toggle('open'));
  for (const b of bar.querySelectorAll('.choice')) b.addEventListener('click', () => bar.classList.remove('open'));
  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
  document.getElementById('save').addEventListener('click', saveHistory);
  // A bal.tvn from the desktop: the game reads it as it reads the stored one and says what it
  // holds, and only the player's OK puts it in place of the business, which is kept as
  // bal.tvn.bad. Only the first bytes the game looks at are read, whatever the file's size.
  const chooseFile = () => { if (holder.holds && !dialog.shown) document.getElementById('file').click(); };
  const moduleText = () => textOut(ex.tovrin_text_length());
  const loadFile = async (f) => {
    const head = new Uint8Array(await f.slice(0, ex.tovrin_load_bytes()).arrayBuffer());
    if (!holder.holds || dialog.shown) return;
    if (!withBytes(head, (p, l) => ex.tovrin_load_check(p, l, f.size))) {
      await ask(moduleText(), ['OK'], 'OK');
      return;
    }
    if (await ask(`${moduleText()}\n\nReplace your business?`, ['OK', 'Cancel'], 'Cancel') !== 'OK') return;
    const done = ex.tovrin_load_replace();
    await ask(moduleText() + (done && ended ? '\nReload the page to play it.' : ''), ['OK'], 'OK');
  };
  document.getElementById('load').addEventListener('click', chooseFile);
  document.getElementById('file').addEventListener('change', (e) => {
    const f = e.target.files[0];
    e.target.value = '';
    if (f && ex) loadFile(f).catch((err) => ask(`The file could not be read: ${err.message}`, ['OK'], 'OK'));
  });
  window.addEventListener('resize', () => { if (ex) rescale(); });

  // ---- Start ----

  const start = async () => {
    const params = new URLSearchParams(location.search);
    let seed = null;
    if (params.has('seed')) {
      const s = params.get('seed');
      if (/^[0-9]+$/.test(s) && BigInt(s) < (1n << 64n)) seed = BigInt(s);
      else console.warn(`tovrin: seed ${s} ignored: a whole number from 0 to 18446744073709551615`);
    }
    const k = Number(params.get('scale'));
    if (Number.isInteger(k) && k >= 1 && k <= kMaxScale) forcedScale = k;
    heldClock = params.get('clock') === 'held';

    const first = fittingScale();
    fetchFirstAtlas();
    fetchScale(first);
    const imports = { wasi_snapshot_preview1: wasi, tovrin: page };
    const response = fetch('tovrin.wasm');
    const { instance } = WebAssembly.instantiateStreaming
      ? await WebAssembly.instantiateStreaming(response, imports)
      : await WebAssembly.instantiate(await (await response).arrayBuffer(), imports);
    ex = instance.exports;
    memory = ex.memory;
    ex._initialize();
    addFile(firstAtlas, await fetchFirstAtlas());
    await loadScale(first);
    // A recording (?record=1) starts from a seed: the one given, or one chosen for it.
    const record = params.get('record') === '1';
    if (record && seed === null) seed = BigInt(crypto.getRandomValues(new Uint32Array(1))[0]);
    const err = ex.tovrin_init(seed === null ? 0 : 1, Number(seed === null ? 0n : seed >> 32n),
                               Number(seed === null ? 0n : seed & 0xffffffffn), record ? 1 : 0);
    if (err) throw new Error(textOut(err));
    await holdBusiness();
    loadSounds();
    await rescale();
    note.style.display = 'none';
    ex.tovrin_resume(performance.now());
    draw();
    window.tovrin.firstFrame = performance.now();
    requestAnimationFrame(frame);
  };

  // What tests and measurements read and drive.
  window.tovrin = {
    firstFrame: 0,
    ready: () => window.tovrin.firstFrame > 0,
    steps: () => ex.tovrin_steps(),
    dump: () => JSON.parse(textOut(ex.tovrin_dump())),
    // The session as a tovrin-script script (with ?record=1), ending with the checks of now.
    recording: () => textOut(ex.tovrin_recording()),
    // Where a control lies on the play field, by its script name: [x, y, w, h].
    controlRect: (name) => withText(name, (p, l) => (ex.tovrin_control_rect(p, l)
      ? Array.from(new Int32Array(memory.buffer, ex.tovrin_rect(), 4)) : null)),
    drawsText: () => ex.tovrin_draws_text() === 1,
    // Sounds decoded and ready to play (of the six and the beep), and sounds started so far.
    soundsReady: () => sound.buffers.filter(Boolean).length,
    soundsStarted: () => sound.started,
    scale: () => scale,
    framesDrawn: () => framesDrawn,
    ended: () => ended,
    // Runs n steps at once, off the clock, and draws them.
    step: (n) => { if (live()) ex.tovrin_step(n); draw(); return ex.tovrin_steps(); },
    // Whether this tab holds the business, and the text the page's dialog shows (null when none).
    holds: () => holder.holds,
    dialog: () => (dialog.shown ? document.getElementById('dialog-text').textContent : null),
  };

  start().catch((e) => {
    note.textContent = `Tovrin could not start: ${e.message}`;
    console.error(e);
  });
})();
