// Tovrin's page: loads the game (tovrin.wasm) and its pictures and sounds, runs its clock on the
// browser's frames, draws the frame it keeps into the canvas, and hands it the mouse, the keys
// and touches. The game itself decides everything; this file only carries things across.
'use strict';

(() => {
  const kLockName = 'tovrin/business'; // the Web Lock held by the one tab that holds the business
  const kTakeBack = 'tovrin/take-back'; // in sessionStorage: the reload of a tab taken over
  // A whole multiple of the field that fills at least this share of the window's tighter side
  // is shown pixel for pixel; a window that only a smaller one fits shows the next scale up,
  // reduced by the browser to fill it.
  const kWholeShare = 0.85;

  const canvas = document.getElementById('field');
  const ctx = canvas.getContext('2d', { alpha: false });
  const note = document.getElementById('note');
  const bar = document.getElementById('bar');
  const turn = document.getElementById('turn');
  const closed = document.getElementById('closed');

  let ex = null;      // the module's exports
  let memory = null;
  let K = null;       // what the module tells of the game: the field's size, its scales, files
  let scale = 0;      // the scale the frame is drawn at
  let forcedScale = 0;
  let image = null;   // ImageData over the module's frame, made again when memory moves
  let imageKey = '';
  let hidden = document.hidden;
  let ended = false;
  let framesDrawn = 0;
  let firstFrame = 0;
  let heldClock = false; // steps run only when a test asks, as a script's ticks
  let shownTitle = '';
  const loadedScales = new Set();

  // ---- Failures: each told once, on the page's bar and in the console ----

  const told = new Set();
  const tell = (what, error) => {
    if (told.has(what)) return;
    told.add(what);
    console.error(`tovrin: ${what}`, error || '');
    const line = document.createElement('div');
    line.textContent = what;
    document.getElementById('problems').append(line);
  };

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
    try {
      v = localStorage.getItem(key);
    } catch (e) { // storage switched off
      tell('The browser\'s storage cannot be read: your business cannot be kept.', e);
      return null;
    }
    if (v === null) return null;
    if (/[^\x00-\xff]/.test(v)) { // a value put there by hand
      const u8 = new TextEncoder().encode(v);
      return { size: u8.length, slice: (from, to) => u8.subarray(from, to) };
    }
    return { size: v.length, slice: (from, to) => Uint8Array.from(v.slice(from, to), (c) => c.charCodeAt(0)) };
  };
  // The one place the page writes its storage: only while this tab holds the business, and a
  // refusal of the browser (storage full) is a failed write, never an exception.
  const write = (key, change) => {
    if (!holder.holds) return 0;
    try {
      change();
      return 1;
    } catch (e) {
      tell(`The browser refused to keep ${key}: ${e.message}`, e);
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
      return write(k, () => localStorage.setItem(k, text));
    },
    storage_append(key, keyLen, value, len) {
      const k = readBinary(key, keyLen), text = readBinary(value, len);
      return write(k, () => localStorage.setItem(k, (localStorage.getItem(k) || '') + text));
    },
    storage_rename(key, keyLen, to, toLen) {
      const from = readBinary(key, keyLen), k = readBinary(to, toLen);
      return write(k, () => {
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
    if (!r.ok) throw new Error(`${url}: ${r.status} ${r.statusText}`);
    return new Uint8Array(await r.arrayBuffer());
  };

  // The files the module takes for scale k, as [path, bytes] pairs: the scale's picture archive
  // and its glyph atlas. The one place the page fetches pictures.
  const fetchScaleAssets = (k) => {
    const paths = [K.packs[k - 1], K.atlases[k - 1]];
    return Promise.all(paths.map(async (path) => [path, await (path === K.atlases[0] ? firstAtlas() : fetchBytes(path))]));
  };
  // The game lays its text out with the 1x atlas at every scale: fetched once, added first.
  let firstAtlasBytes = null;
  const firstAtlas = () => {
    if (!firstAtlasBytes) firstAtlasBytes = fetchBytes(K.atlases[0]);
    return firstAtlasBytes;
  };
  const fetched = new Map();
  const fetchScale = (k) => {
    if (!fetched.has(k)) {
      const files = fetchScaleAssets(k);
      files.catch(() => fetched.delete(k)); // asked again, fetched again
      fetched.set(k, files);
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
      if (path !== K.atlases[0]) addFile(path, file); // added once, before the game started
    loadedScales.add(k);
  };

  const sound = {
    context: null,
    gain: null,
    files: [],      // the files' bytes, decoded once the context exists
    buffers: [],
    playing: 0,
    beeping: false, // a beep asked for while one sounds starts none
    started: 0,     // sounds started so far
    volume: 100,
    // Browsers let a page make sound only after a click or a key: the first one starts it.
    start() {
      if (this.context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) { tell('This browser plays no sound (no Web Audio).'); return; }
      this.context = new Context();
      this.gain = this.context.createGain();
      this.gain.gain.value = this.volume / 100;
      this.gain.connect(this.context.destination);
      this.files.forEach((file, i) => this.decode(i));
    },
    // A sound file, once both it and the context are there.
    decode(i) {
      if (!this.context || !this.files[i] || this.buffers[i]) return;
      this.context.decodeAudioData(this.files[i].slice().buffer).then((b) => { this.buffers[i] = b; },
        (e) => tell(`The sound ${K.sounds[i]} could not be decoded: it stays silent.`, e));
    },
    setVolume(v) {
      this.volume = v;
      if (this.gain) this.gain.gain.value = v / 100;
    },
    play(i) {
      const b = this.buffers[i];
      // The beep sounds one at a time, as on the desktop.
      const beep = i === K.beep;
      if (!this.context || !b || this.playing >= K.soundsAtOnce || (beep && this.beeping)) return;
      const source = this.context.createBufferSource();
      source.buffer = b;
      source.connect(this.gain);
      source.onended = () => { --this.playing; if (beep) this.beeping = false; };
      if (beep) this.beeping = true;
      ++this.playing;
      ++this.started;
      source.start();
    },
  };
  // The sound files, in the order the module numbers its sounds. The one place the page
  // fetches sounds.
  const fetchSounds = () => K.sounds.map((path) => fetchBytes(path));
  const loadSounds = () => {
    fetchSounds().forEach((file, i) => file.then((b) => {
      sound.files[i] = b;
      sound.decode(i);
    }, (e) => tell(`The sound ${K.sounds[i]} could not be fetched: it stays silent.`, e)));
  };

  // ---- Scale, placement and drawing ----

  // How the field is shown in this window: drawn at scale `draw` (1 to the module's last) and
  // shown at `shown` device pixels a field pixel, always whole inside the window. A whole
  // multiple that fills nearly all of it is shown pixel for pixel (past the last scale, as that
  // scale's frame enlarged a whole number of times); otherwise the field fills the window,
  // drawn at the next scale up and reduced by the browser (or, past the last scale, enlarged).
  const fitting = () => {
    const dpr = window.devicePixelRatio || 1;
    const fits = Math.min(window.innerWidth * dpr / K.width, window.innerHeight * dpr / K.height);
    if (forcedScale) return { draw: forcedScale, shown: Math.min(forcedScale, fits) };
    const last = K.scales;
    const whole = fits <= last ? Math.floor(fits) : last * Math.floor(fits / last);
    if (whole >= 1 && whole >= kWholeShare * fits) return { draw: Math.min(last, whole), shown: whole };
    return { draw: Math.min(last, Math.ceil(fits)), shown: fits };
  };

  // Centres the canvas on the teal page, on whole device pixels.
  const place = () => {
    const dpr = window.devicePixelRatio || 1;
    const { shown } = fitting();
    const w = Math.floor(K.width * shown), h = Math.floor(K.height * shown); // device pixels
    const left = Math.floor((window.innerWidth * dpr - w) / 2), top = Math.floor((window.innerHeight * dpr - h) / 2);
    canvas.style.width = `${w / dpr}px`;
    canvas.style.height = `${h / dpr}px`;
    canvas.style.left = `${left / dpr}px`;
    canvas.style.top = `${top / dpr}px`;
    // Reduced, the browser smooths it; shown as large or larger, every pixel stays sharp.
    canvas.style.imageRendering = w < K.width * scale ? 'auto' : 'pixelated';
    bar.classList.toggle('roomy', window.innerHeight - h / dpr >= 48);
    // Held upright a phone shows the field small: a word above it says to turn it.
    const upright = window.innerHeight > window.innerWidth &&
      (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches);
    turn.hidden = !upright;
    turn.style.bottom = `${(window.innerHeight * dpr - top) / dpr + 8}px`;
    closed.style.cssText = `left: ${left / dpr}px; top: ${top / dpr}px; width: ${w / dpr}px; height: ${h / dpr}px`;
  };

  let scaling = false;
  const rescale = async () => {
    const k = fitting().draw;
    if (k !== scale && !scaling) {
      scaling = true;
      try {
        await loadScale(k);
        if (ex.tovrin_set_scale(k)) {
          scale = k;
          canvas.width = K.width * k;
          canvas.height = K.height * k;
        } else {
          tell(`The pictures at scale ${k} could not be used: ${textOut(ex.tovrin_text_length())}`);
        }
      } catch (e) {
        tell(`The pictures at scale ${k} could not be fetched: ${e.message}`, e);
      } finally {
        scaling = false;
      }
      if (fitting().draw !== k && scale) rescale();
    }
    if (scale) place();
  };

  const draw = () => {
    const n = ex.tovrin_draw();
    if (n === 0) return;
    const w = K.width * scale, h = K.height * scale;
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

  // The game has ended (Quit For The Day, the closure, the window left): the field stands dimmed
  // under a plain word that it has, and a button opens Tovrin again.
  let closedWhy = '';
  const finish = () => {
    if (ended) return;
    ended = true;
    document.getElementById('closed-why').textContent = closedWhy;
    closed.hidden = false;
    if (!dialog.shown) document.getElementById('reopen').focus();
  };
  document.getElementById('reopen').addEventListener('click', () => location.reload());

  // One frame of the browser: the steps due, the picture, the sounds. The clock runs only in the
  // tab that holds the business, and stands still while the page's dialog shows.
  const frame = () => {
    if (ended) return;
    if (!hidden) {
      if (!heldClock && live()) ex.tovrin_run_due(performance.now());
      input(() => window.tovrinGamepads.poll(ex.tovrin_pad_button, ex.tovrin_pad_stick));
      draw();
      playQueued();
      if (ex.tovrin_ended()) return finish();
    }
    requestAnimationFrame(frame);
  };

  // The title tells whether the sound is muted, as the desktop window's does.
  const showTitle = () => {
    const title = textOut(ex.tovrin_title());
    if (title !== shownTitle) document.title = shownTitle = title;
  };

  // Every input first runs the steps due before it, as the desktop loop does.
  const input = (f) => {
    if (!live()) return;
    if (!heldClock) ex.tovrin_run_due(performance.now());
    f();
    showTitle();
    if (ex.tovrin_ended()) { draw(); finish(); }
  };

  // ---- Mouse, touch and keys ----

  const fieldPoint = (clientX, clientY) => {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((clientX - r.left) * K.width / r.width);
    const y = Math.floor((clientY - r.top) * K.height / r.height);
    return [Math.max(0, Math.min(K.width - 1, x)), Math.max(0, Math.min(K.height - 1, y))];
  };
  const button = (browsers) => K.buttons[browsers]; // the browser's 0 left, 1 middle, 2 right

  canvas.addEventListener('mousedown', (e) => {
    sound.start();
    canvas.focus();
    e.preventDefault();
    const b = button(e.button);
    if (b) input(() => ex.tovrin_mouse_down(...fieldPoint(e.clientX, e.clientY), b));
  });
  window.addEventListener('mouseup', (e) => {
    const b = button(e.button);
    if (b) input(() => ex.tovrin_mouse_up(...fieldPoint(e.clientX, e.clientY), b));
  });
  window.addEventListener('mousemove', (e) => input(() => ex.tovrin_mouse_move(...fieldPoint(e.clientX, e.clientY))));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (e.deltaY !== 0) input(() => ex.tovrin_wheel(...fieldPoint(e.clientX, e.clientY), e.deltaY < 0 ? 1 : -1));
  }, { passive: false });

  // A finger is the mouse's button held where it touches: on the left-right arrow the left
  // button in its left half and the right button in its right half, so that it steers the way
  // it is touched; anywhere else the left button, so a tap is a click. One finger plays; a
  // second is the browser's, to zoom.
  const finger = { id: null, button: 0, at: null };
  const buttonAt = ([x, y]) => {
    const r = withText(K.sidewaysArrow, (p, l) => (ex.tovrin_control_rect(p, l)
      ? Array.from(new Int32Array(memory.buffer, ex.tovrin_rect(), 4)) : null));
    const onArrow = r && x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
    return onArrow && x >= r[0] + r[2] / 2 ? button(2) : button(0);
  };
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse') return; // the mouse's own events above
    e.preventDefault();
    sound.start();
    canvas.focus();
    if (finger.id !== null || !live()) return;
    finger.id = e.pointerId;
    finger.at = fieldPoint(e.clientX, e.clientY);
    finger.button = buttonAt(finger.at);
    input(() => {
      ex.tovrin_mouse_move(...finger.at);
      ex.tovrin_mouse_down(...finger.at, finger.button);
    });
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId !== finger.id) return;
    finger.at = fieldPoint(e.clientX, e.clientY);
    input(() => ex.tovrin_mouse_move(...finger.at));
  });
  const lift = (e) => {
    if (e.pointerId !== finger.id) return;
    finger.id = null;
    input(() => ex.tovrin_mouse_up(...finger.at, finger.button));
  };
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);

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
    // F12 downloads the field as it shows, as the desktop saves a screenshot.
    if (e.key === 'F12' && ex) { e.preventDefault(); if (!e.repeat) saveScreenshot(); return; }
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
  // Leaving the page mid-day costs what leaving the day early costs: the browser asks first.
  window.addEventListener('beforeunload', (e) => {
    if (!ex || ended || !holder.holds) return;
    const n = ex.tovrin_leaving_costs();
    if (n <= 0) return;
    e.preventDefault();
    e.returnValue = textOut(n);
  });
  // Closing the page leaves for the day, as closing the desktop window does. A page the browser
  // keeps to come back to has left it too, and says so when it is back.
  window.addEventListener('pagehide', (e) => {
    if (!ex || ended || !holder.holds) return;
    const why = textOut(ex.tovrin_left_by_closing());
    ex.tovrin_close();
    if (e.persisted) closedWhy = why;
  });
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && ex && ex.tovrin_ended()) { draw(); finish(); }
  });

  // ---- Full screen, and the business file to and from the desktop ----

  function toggleFullScreen() {
    if (document.fullscreenElement) { document.exitFullscreen().catch(() => {}); return; }
    // Full screen, a phone also keeps to landscape where the browser lets it.
    document.documentElement.requestFullscreen()
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }
  function saveScreenshot() {
    const t = new Date(), two = (n) => String(n).padStart(2, '0');
    const stamp = [t.getFullYear(), two(t.getMonth() + 1), two(t.getDate()), two(t.getHours()),
      two(t.getMinutes()), two(t.getSeconds())].join('-');
    canvas.toBlob((blob) => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = `tovrin-${stamp}.png`;
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    }, 'image/png');
  }
  function saveHistory() {
    const value = localStorage.getItem(K.history);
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
  window.addEventListener('resize', () => { if (scale) rescale(); });

  // ---- Offline: the service worker keeps this build's files ----

  // The worker keeps what the page fetches from the moment it runs; what this first visit
  // fetched before it ran (the program, the pictures of this screen's scale) it is handed once
  // the first frame shows.
  const keepForOffline = async () => {
    if (!('serviceWorker' in navigator)) return;
    try {
      const registration = await navigator.serviceWorker.register('sw.js');
      await navigator.serviceWorker.ready;
      const worker = registration.active;
      const files = performance.getEntriesByType('resource').map((e) => e.name)
        .filter((url) => new URL(url).origin === location.origin);
      if (worker) worker.postMessage({ keep: files });
    } catch (e) {
      tell(`Tovrin cannot be kept for playing offline: ${e.message}`, e);
    }
  };

  // ---- Start ----

  const start = async () => {
    if (location.protocol === 'file:') {
      note.textContent = 'Tovrin runs from a web server, not from a file: serve this folder ' +
        '(scripts/web does) and open the address it gives.';
      return;
    }
    const params = new URLSearchParams(location.search);
    let seed = null;
    if (params.has('seed')) {
      const s = params.get('seed');
      if (/^[0-9]+$/.test(s) && BigInt(s) < (1n << 64n)) seed = BigInt(s);
      else console.warn(`tovrin: seed ${s} ignored: a whole number from 0 to 18446744073709551615`);
    }

    const imports = { wasi_snapshot_preview1: wasi, tovrin: page };
    const response = fetch('tovrin.wasm');
    const { instance } = WebAssembly.instantiateStreaming
      ? await WebAssembly.instantiateStreaming(response, imports)
      : await WebAssembly.instantiate(await (await response).arrayBuffer(), imports);
    ex = instance.exports;
    memory = ex.memory;
    ex._initialize();
    const length = ex.tovrin_constants();
    K = JSON.parse(readUtf8(ex.tovrin_constants_text(), length));
    const k = Number(params.get('scale'));
    if (Number.isInteger(k) && k >= 1 && k <= K.scales) forcedScale = k;
    // Only the pictures of the scale this screen is drawn at.
    const first = fitting().draw;
    const atlas = firstAtlas();
    fetchScale(first);
    addFile(K.atlases[0], await atlas);
    await loadScale(first);
    // A recording (?record=1) starts from a seed: the one given, or one chosen for it.
    const record = params.get('record') === '1';
    if (record && seed === null) seed = BigInt(crypto.getRandomValues(new Uint32Array(1))[0]);
    const err = ex.tovrin_init(seed === null ? 0 : 1, Number(seed === null ? 0n : seed >> 32n),
                               Number(seed === null ? 0n : seed & 0xffffffffn), record ? 1 : 0);
    if (err) throw new Error(textOut(err));
    showTitle();
    await holdBusiness();
    loadSounds();
    await rescale();
    note.style.display = 'none';
    ex.tovrin_resume(performance.now());
    draw();
    firstFrame = performance.now();
    performance.mark('tovrin-first-frame');
    requestAnimationFrame(frame);
    keepForOffline();
  };

  // test hooks: begin (what tests and measurements read and drive; the player's page has none)
  heldClock = new URLSearchParams(location.search).get('clock') === 'held';
  window.tovrin = {
    ready: () => firstFrame > 0,
    firstFrame: () => firstFrame,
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
  // test hooks: end

  start().catch((e) => {
    note.textContent = `Tovrin could not start: ${e.message}`;
    tell(`Tovrin could not start: ${e.message}`, e);
  });
})();
