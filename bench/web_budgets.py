#!/usr/bin/python3
"""Measures the browser edition's budgets (a measurement, not a test): what a 2x screen fetches,
gzip-compressed; the time from navigation to the first frame in headless Chromium; and how many
steps a second the page runs against tovrin-script on this machine.

Usage: bench/web_budgets.py TOVRIN_SCRIPT [SCREENSHOT.png]
Builds build/web first (scripts/web --build-only). The steps are those of a dealt day left to
run (street traffic, the waiting line, complaints), recorded in the page and replayed by
tovrin-script, so both run the very same steps.
"""

import functools
import gzip
import http.server
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.path.join(ROOT, 'build/web')
STEPS = 300000  # enough that tovrin-script's start-up is small beside them
DRAWN = 10000
LOADS = 7


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def gzipped(path):
    with open(path, 'rb') as f:
        return len(gzip.compress(f.read(), 9))


def transfer(scale):
    """Bytes a screen of `scale` fetches: the page, the program, the sounds, the 1x glyph atlas,
    and the pictures and atlas of its scale; raw and gzip-compressed."""
    files = [os.path.join(WEB, n) for n in ('index.html', 'index.js', 'tovrin.wasm')]
    assets = os.path.join(WEB, 'assets')
    shown = ('.png', '.wav') if scale == 1 else ('.wav',)
    files += [os.path.join(assets, n) for n in os.listdir(assets) if n.endswith(shown)]
    files += [os.path.join(assets, f'glyphs-{k}x.atlas') for k in sorted({1, scale})]
    if scale > 1:
        folder = os.path.join(assets, f'{scale}x')
        files += [os.path.join(folder, n) for n in os.listdir(folder)]
    out = {}
    for f in files:
        kind = ('program' if f.endswith('.wasm') else 'sounds' if f.endswith('.wav')
                else 'pictures' if f.endswith('.png') else 'text' if f.endswith('.atlas')
                else 'page')
        raw, gz = out.get(kind, (0, 0))
        out[kind] = (raw + os.path.getsize(f), gz + gzipped(f))
    return out


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for arg in ['--headless=new', '--window-size=1400,1300', '--force-device-scale-factor=1',
                '--disable-gpu', '--mute-audio']:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def main():
    script = sys.argv[1]
    shot = sys.argv[2] if len(sys.argv) > 2 else None
    subprocess.run([os.path.join(ROOT, 'scripts/web'), '--build-only'], check=True,
                   stdout=subprocess.DEVNULL)
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', 0), functools.partial(QuietHandler, directory=WEB))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f'http://127.0.0.1:{server.server_port}/'

    for k in (1, 2):
        t = transfer(k)
        total = sum(gz for _, gz in t.values())
        print(f'transfer at {k}x: ' + ', '.join(f'{kind} {raw / 1e3:.0f} KB ({gz / 1e3:.0f} KB gzip)'
                                                for kind, (raw, gz) in sorted(t.items()))
              + f'; in all {total / 1e6:.2f} MB gzip')

    d = browser()
    try:
        wait = WebDriverWait(d, 60)
        ready = lambda d: d.execute_script('return !!(window.tovrin && tovrin.ready())')
        firsts = []
        for i in range(LOADS):
            # A fresh page each time; the browser's cache may keep the files, as it would for a
            # player coming back (the first load is the one without it).
            d.get(base + f'?seed=5&scale=2&n={i}')
            wait.until(ready)
            firsts.append(d.execute_script('return tovrin.firstFrame'))
        print(f'navigation to first frame at 2x: first load {firsts[0]:.0f} ms, '
              f'median of {LOADS} {statistics.median(firsts):.0f} ms')
        if shot:
            d.get(base + '?seed=5&scale=2')
            wait.until(ready)
            d.save_screenshot(shot)
            print(f'screenshot of the page at 2x: {shot}')

        # A dealt day, then the clock run off the page's frames.
        d.get(base + '?seed=5&scale=2&clock=held&record=1')
        wait.until(ready)
        js = d.execute_script
        click = ("const r = tovrin.controlRect(arguments[0]);"
                 "const c = document.getElementById('field').getBoundingClientRect();"
                 "for (const t of ['mousedown', 'mouseup'])"
                 "  (t === 'mousedown' ? document.getElementById('field') : window).dispatchEvent("
                 "    new MouseEvent(t, {button: 0, clientX: c.left + (r[0] + r[2] / 2 + 0.5) * c.width / 640,"
                 "                       clientY: c.top + (r[1] + r[3] / 2 + 0.5) * c.height / 480}));")
        js(click, 'cmdbestviewed')
        js(click, 'cmdnewday')
        js("window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'}));"
           "window.dispatchEvent(new KeyboardEvent('keyup', {key: 'Enter'}))")
        js(click, 'cmdcoverageok')
        assert js('return tovrin.dump().state.dealt'), 'the day was not dealt'
        steps_only = js("const t = performance.now(); tovrin.step(arguments[0]);"
                        "return performance.now() - t;", STEPS)
        drawn = js("const t = performance.now(); for (let i = 0; i < arguments[0]; ++i) tovrin.step(1);"
                   "return performance.now() - t;", DRAWN)
        recording = js('return tovrin.recording()')
    finally:
        d.quit()
        server.shutdown()

    # The same steps natively: the recording replayed, less the replay of its start alone.
    def native(text):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 's.tvs'), 'w') as f:
                f.write(text)
            best = None
            for _ in range(5):
                t = time.perf_counter()
                run = subprocess.run([script, 's.tvs'], cwd=folder, capture_output=True, text=True)
                elapsed = time.perf_counter() - t
                assert run.returncode == 0, run.stdout + run.stderr
                best = elapsed if best is None else min(best, elapsed)
            return best
    lines = recording.splitlines()
    start = '\n'.join(l for l in lines if not l.startswith(('tick', 'expect'))) + '\n'
    # The page's recorder hashes the state every 640 steps as it runs; the replay checks those
    # hashes, so both sides do that work too.
    whole = '\n'.join(l for l in lines
                      if not l.startswith('expect') or l.startswith('expecthash')) + '\n'
    native_s = native(whole) - native(start)
    page_rate = STEPS / (steps_only / 1000)
    drawn_rate = DRAWN / (drawn / 1000)
    native_rate = (STEPS + DRAWN) / native_s
    print(f'steps a second over {STEPS + DRAWN} steps of a dealt day: tovrin-script {native_rate:,.0f}; '
          f'the page {page_rate:,.0f} ({page_rate / native_rate:.2f} of native), '
          f'{drawn_rate:,.0f} drawing the 2x canvas after every step ({drawn_rate / native_rate:.2f})')


if __name__ == '__main__':
    main()
