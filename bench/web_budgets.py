#!/usr/bin/python3
"""Measures the browser edition's budgets (a measurement, not a test), printing the machine's
load as it goes:
- what each screen fetches before its first frame (the screens the page is tried on, from an
  upright phone to a 4K screen): requests, bytes as served, and bytes gzip-compressed as a
  compressing host would send them, and the scale it drew at;
- the time from navigation to the first frame, cold (no HTTP cache, no service worker, no
  storage), at device pixel ratios 1 and 2: best and median of 5;
- how many steps a second the page runs against tovrin-script, both timed the same way, the
  best of 5 runs of the very same steps.

Usage: bench/web_budgets.py TOVRIN_SCRIPT
Builds build/web (the player's page) and build/web-test (with the hooks that drive it). The
steps are those of a dealt day left to run (street traffic, the waiting line, complaints),
recorded in the page and replayed by tovrin-script.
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
from urllib.parse import urlparse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STEPS = 300000  # enough that tovrin-script's start-up is small beside them
DRAWN = 10000
RUNS = 5
# name, CSS width and height, device pixel ratio, a phone
SCREENS = [
    ('phone upright', 390, 844, 3, True),
    ('phone on its side', 844, 390, 3, True),
    ('small window', 600, 400, 1, False),
    ('window at DPR 1', 1400, 1000, 1, False),
    ('laptop at DPR 2', 1280, 720, 2, False),
    ('4K at DPR 3', 3840, 2160, 3, False),
]
COLD = ['window at DPR 1', 'laptop at DPR 2']


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, address):
        pass  # a fetch the browser gave up (the service worker's, at a navigation)


def serve(folder):
    server = QuietServer(
        ('127.0.0.1', 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def load():
    return '{:.2f} {:.2f} {:.2f}'.format(*os.getloadavg())


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for arg in ['--headless=new', '--window-size=1400,1300', '--disable-gpu', '--mute-audio']:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def cold_visit(d, base, w, h, dpr, phone):
    """Opens the player's page as a first visit on that screen; what it fetched before its
    first frame ([url, bytes]), the frame's time from navigation in ms and the scale drawn."""
    d.execute_cdp_cmd('Network.enable', {})
    d.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
    d.get('about:blank')
    d.execute_cdp_cmd('Storage.clearDataForOrigin', {'origin': base.rstrip('/'), 'storageTypes': 'all'})
    d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                      {'width': w, 'height': h, 'deviceScaleFactor': dpr, 'mobile': phone})
    d.get(base)
    WebDriverWait(d, 60).until(lambda d: d.execute_script(
        "return performance.getEntriesByName('tovrin-first-frame').length === 1"))
    return d.execute_script("""
        const first = performance.getEntriesByName('tovrin-first-frame')[0].startTime;
        const files = [[location.href, performance.getEntriesByType('navigation')[0].encodedBodySize]]
          .concat(performance.getEntriesByType('resource').filter((e) => e.responseEnd <= first)
          .map((e) => [e.name, e.encodedBodySize]));
        const drawn = document.getElementById('field').width / 640;
        return [files, first, drawn];""")


def gzipped(folder, url):
    path = urlparse(url).path.lstrip('/') or 'index.html'
    with open(os.path.join(folder, path), 'rb') as f:
        return len(gzip.compress(f.read(), 9))


def fetched_and_first_frame(web):
    server = serve(web)
    base = f'http://127.0.0.1:{server.server_port}/'
    d = browser()
    try:
        print(f'load before the screens: {load()}')
        for name, w, h, dpr, phone in SCREENS:
            files, first, drawn = cold_visit(d, base, w, h, dpr, phone)
            raw = sum(n for _, n in files)
            gz = sum(gzipped(web, url) for url, _ in files)
            pictures = sum(1 for url, _ in files if url.endswith('.pack'))
            print(f'{name} ({w} x {h} at DPR {dpr}): drawn at {drawn:g}x, {len(files)} requests '
                  f'({pictures} picture archive), {raw / 1e6:.2f} MB as served, {gz / 1e6:.2f} MB gzip')
        for name, w, h, dpr, phone in SCREENS:
            if name not in COLD:
                continue
            times = [cold_visit(d, base, w, h, dpr, phone)[1] for _ in range(RUNS)]
            print(f'first frame, cold, {name}: best {min(times):.0f} ms, median {statistics.median(times):.0f} ms '
                  f'of {RUNS} (load {load()})')
    finally:
        d.quit()
        server.shutdown()


def steps_a_second(web, script):
    server = serve(web)
    base = f'http://127.0.0.1:{server.server_port}/'
    d = browser()
    js = d.execute_script
    click = ("const r = tovrin.controlRect(arguments[0]);"
             "const c = document.getElementById('field').getBoundingClientRect();"
             "for (const t of ['mousedown', 'mouseup'])"
             "  (t === 'mousedown' ? document.getElementById('field') : window).dispatchEvent("
             "    new MouseEvent(t, {button: 0, clientX: c.left + (r[0] + r[2] / 2 + 0.5) * c.width / 640,"
             "                       clientY: c.top + (r[1] + r[3] / 2 + 0.5) * c.height / 480}));")
    only, drawn, recordings = [], [], set()
    try:
        for i in range(RUNS):
            # The same dealt day each time, from the same empty storage.
            d.get(base + f'?seed=5&scale=2&clock=held&record=1&run={i}')
            js("localStorage.clear()")
            d.get(base + f'?seed=5&scale=2&clock=held&record=1&run={i}')
            WebDriverWait(d, 60).until(lambda d: js('return !!(window.tovrin && tovrin.ready())'))
            js(click, 'cmdbestviewed')
            js(click, 'cmdnewday')
            js("window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'}));"
               "window.dispatchEvent(new KeyboardEvent('keyup', {key: 'Enter'}))")
            js(click, 'cmdcoverageok')
            assert js('return tovrin.dump().state.dealt'), 'the day was not dealt'
            only.append(js("const t = performance.now(); tovrin.step(arguments[0]);"
                           "return performance.now() - t;", STEPS))
            drawn.append(js("const t = performance.now(); for (let i = 0; i < arguments[0]; ++i) tovrin.step(1);"
                            "return performance.now() - t;", DRAWN))
            recordings.add(js('return tovrin.recording()'))
    finally:
        d.quit()
        server.shutdown()
    assert len(recordings) == 1, 'the page did not run the same steps each time'
    recording = recordings.pop()

    # The same steps natively: the recording replayed, less the replay of its start alone, each
    # the best of as many runs as the page had.
    def native(text):
        times = []
        for _ in range(RUNS):
            with tempfile.TemporaryDirectory() as folder:  # each run from an empty folder
                with open(os.path.join(folder, 's.tvs'), 'w') as f:
                    f.write(text)
                t = time.perf_counter()
                run = subprocess.run([script, 's.tvs'], cwd=folder, capture_output=True, text=True)
                times.append(time.perf_counter() - t)
                assert run.returncode == 0, run.stdout + run.stderr
        return min(times)
    lines = recording.splitlines()
    start = '\n'.join(l for l in lines if not l.startswith(('tick', 'expect'))) + '\n'
    # The page's recorder hashes the state every 640 steps as it runs; the replay checks those
    # hashes, so both sides do that work too.
    whole = '\n'.join(l for l in lines
                      if not l.startswith('expect') or l.startswith('expecthash')) + '\n'
    native_s = native(whole) - native(start)
    page_rate = STEPS / (min(only) / 1000)
    drawn_rate = DRAWN / (min(drawn) / 1000)
    native_rate = (STEPS + DRAWN) / native_s
    print(f'steps a second over {STEPS + DRAWN} steps of a dealt day, best of {RUNS} each: '
          f'tovrin-script {native_rate:,.0f}; the page {page_rate:,.0f} '
          f'({page_rate / native_rate:.2f} of native), {drawn_rate:,.0f} drawing the 2x canvas '
          f'after every step ({drawn_rate / native_rate:.2f}) (load {load()})')


def main():
    script = os.path.abspath(sys.argv[1])
    for how in ('--build-only', '--for-tests'):
        subprocess.run([os.path.join(ROOT, 'scripts/web'), how], check=True, stdout=subprocess.DEVNULL)
    fetched_and_first_frame(os.path.join(ROOT, 'build/web'))
    steps_a_second(os.path.join(ROOT, 'build/web-test'), script)


if __name__ == '__main__':
    main()
