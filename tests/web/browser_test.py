#!/usr/bin/python3
"""The page in a real Chromium, against the desktop game's own logic.

Builds build/web with scripts/web, serves it, and plays in headless Chromium with the clock held
(steps run only when the test asks, as a script's ticks): the notice's OK, a new day on a seed,
coverage bought by typing, a car driven out of its bay with the arrow keys, the day left. The
page records the session as tovrin --record does; tovrin-script replays that recording and checks
that it ends in the same state and history (its expectdump and expectfile lines, taken from the
page) and that its frame equals the canvas (an expectshot of the canvas's PNG). A reload then
reads the business back from localStorage; the Save button downloads it as a bal.tvn file; a
damaged value is kept under the .bad key. Load bal.tvn refuses files the game cannot read (and
any load during a day) with the business unchanged, and replaces it with a good file only on
the player's OK, the old business kept under the .bad key. Alt+Enter and the other modified
Enters and Spaces press no button. Of two tabs only the one holding the business runs and
writes; a second one takes over only when asked, and the first then leaves its day and stops.

On every screen, from an upright phone to a 4K screen, the whole field shows inside the window
at the scale the page's rule gives, fetching that scale's pictures only. On a touch screen a
tap clicks, a finger held on the left-right arrow steers the car the way of the half it touches
and one on the up arrow drives it up. A second visit with the network off starts from what the
service worker kept, and a new build's worker replaces it. Two days played show in the History
view; mute and volume survive a reload and the title says "(muted)";
the page's notice names its own keys; leaving mid-day asks first, and a page that left its day
says so; the end of the game dims the field under a way to open it again. The player's page,
built without the test hooks, starts and draws; opened from a file it says to serve the folder.

Usage: browser_test.py SOURCE_DIR TOVRIN_SCRIPT WORK_DIR
"""

import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SEED = 23
SCALE = 2
HISTORY_KEY = 'tovrin/bal.tvn'
KEPT_KEY = 'tovrin/bal.tvn.bad'
JOURNAL_KEY = 'tovrin/days.tsv'


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, address):
        pass  # a fetch the browser gave up (the service worker's, at a navigation)


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = QuietServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(downloads):
    options = webdriver.ChromeOptions()
    options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                              'download.prompt_for_download': False})
    options.binary_location = '/usr/bin/chromium'
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    # WebDriver offsets count from the canvas's centre in the visible page: the window holds
    # the whole 2x field.
    for arg in ['--headless=new', '--window-size=1400,1300', '--force-device-scale-factor=1',
                '--disable-gpu', '--mute-audio']:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


class Page:
    def __init__(self, driver):
        self.d = driver
        self.wait = WebDriverWait(driver, 60)

    def js(self, code, *args):
        return self.d.execute_script(code, *args)

    def cdp(self, command, **args):
        return self.d.execute_cdp_cmd(command, args)

    def open(self, url, scale=SCALE):
        self.d.get(url)
        self.wait.until(lambda d: self.js('return !!(window.tovrin && tovrin.ready())'))
        if scale:
            assert self.js('return tovrin.scale()') == scale

    def dump(self):
        return self.js('return tovrin.dump()')

    def until(self, what, test):
        try:
            self.wait.until(lambda d: test(self.dump()))
        except Exception:
            raise AssertionError(f'the page never showed {what}: {json.dumps(self.dump())[:2000]}')

    def step(self, n):
        self.js('tovrin.step(arguments[0])', n)

    # A click of the left button at the field pixel (x, y), through the canvas.
    def click_at(self, x, y):
        canvas = self.d.find_element(By.ID, 'field')
        dx = x * SCALE + SCALE // 2 - 640 * SCALE // 2
        dy = y * SCALE + SCALE // 2 - 480 * SCALE // 2
        ActionChains(self.d).move_to_element_with_offset(canvas, dx, dy).click().perform()

    def click(self, name):
        x, y, w, h = self.js('return tovrin.controlRect(arguments[0])', name)
        self.click_at(x + w // 2, y + h // 2)

    def keys(self, *keys):
        ActionChains(self.d).send_keys(*keys).perform()

    def hold(self, key, steps):
        ActionChains(self.d).key_down(key).perform()
        self.step(steps)
        ActionChains(self.d).key_up(key).perform()

    def stored(self, key=HISTORY_KEY):
        return self.js('return localStorage.getItem(arguments[0])', key)

    def dialog(self):
        return self.js('return tovrin.dialog()')

    def until_dialog(self, what):
        try:
            self.wait.until(lambda d: self.dialog() is not None and what in self.dialog())
        except Exception:
            raise AssertionError(f'the page never asked {what!r}: {self.dialog()!r}')
        return self.dialog()

    # Presses a button of the page's dialog, which then closes or asks something else.
    def answer(self, button):
        asked = self.dialog()
        self.d.find_element(By.XPATH, f"//div[@id='dialog-buttons']/button[.='{button}']").click()
        self.wait.until(lambda d: self.dialog() != asked)

    def load(self, path):
        self.js("document.getElementById('file').hidden = false")
        self.d.find_element(By.ID, 'file').send_keys(path)

    def dismiss_notice(self):
        self.click('cmdbestviewed')
        self.until('the notice gone', lambda s: not s['visible']['picbestviewed'])


def replay(script, work, name, recording, checks, files=None):
    """Runs the page's recording with `checks` after it through tovrin-script in a fresh folder
    that holds `files` (name: bytes)."""
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for file, data in (files or {}).items():
        with open(os.path.join(folder, file), 'wb') as f:
            f.write(data)
    path = os.path.join(folder, 'session.tvs')
    with open(path, 'w') as f:
        f.write(recording + ''.join(line + '\n' for line in checks))
    run = subprocess.run([script, '--scale', str(SCALE), 'session.tvs'], cwd=folder,
                         capture_output=True, text=True)
    assert run.returncode == 0, f'{name}: tovrin-script exited {run.returncode}\n{run.stdout}{run.stderr}'
    return folder


def write_file(work, name, data):
    path = os.path.join(work, name)
    with open(path, 'wb') as f:
        f.write(data)
    return path


def load_files(p, work, shots):
    """Load bal.tvn: the game reads the file as a new day reads bal.tvn and only the player's OK
    replaces the business, which is kept under the .bad key."""
    p.open(p.d.current_url)
    business, kept = p.stored(), p.stored(KEPT_KEY)
    good = b'-120\r\n9\r\n14\r\n2\r\n'
    refused = [
        ('binary', bytes(range(256)) * 4, 'not plain text'),
        ('empty', b'', 'it is empty'),
        ('utf-16', '170\r\n10\r\n1\r\n1\r\n'.encode('utf-16'), 'not plain text'),
        ('out of range', b'170\r\n10\r\n2147483648\r\n1\r\n', 'line 3, the business day'),
        ('three lines', b'170\r\n10\r\n1\r\n', 'has four lines, and it holds 3'),
        # Four good lines, then more than the reader ever looks at: refused, never read whole.
        ('too big', good + b' ' * (5 << 20), f'it holds {len(good) + (5 << 20)} bytes'),
    ]
    for name, data, why in refused:
        p.load(write_file(work, f'load-{name.replace(" ", "-")}.tvn', data))
        text = p.until_dialog(why)
        assert 'Replace' not in text, (name, text)
        p.answer('OK')
        assert (p.stored(), p.stored(KEPT_KEY)) == (business, kept), name

    # During a day the day's end would write over a loaded business: refused.
    path = write_file(work, 'load-good.tvn', good)
    p.dismiss_notice()
    p.click('cmdnewday')
    p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
    business, kept = p.stored(), p.stored(KEPT_KEY)  # as the new day's read left them
    p.load(path)
    p.until_dialog('cannot be loaded during a day')
    p.answer('OK')
    assert (p.stored(), p.stored(KEPT_KEY)) == (business, kept)

    # Between days a good file is shown and replaces the business only on OK.
    p.open(p.d.current_url)
    p.load(path)
    text = p.until_dialog('Replace your business?')
    for figure in ['Ending balance: ', 'Insurance coverage: ', 'Business day: 14', 'Locations: 2']:
        assert figure in text, (figure, text)
    p.d.save_screenshot(os.path.join(shots, 'load-confirm.png'))
    p.answer('Cancel')
    assert (p.stored(), p.stored(KEPT_KEY)) == (business, kept)
    p.load(path)
    p.until_dialog('Replace your business?')
    p.answer('OK')
    p.until_dialog('kept as tovrin/bal.tvn.bad')
    p.answer('OK')
    assert (p.stored(), p.stored(KEPT_KEY)) == (good.decode(), business)
    p.dismiss_notice()
    p.click('cmdnewday')
    p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
    s = p.dump()['state']
    assert (s['begbal'], s['coverage'], s['busday'], s['locations']) == (-120, 9, 15, 2), s

    # With the browser's storage full the business cannot be kept aside: the player is told and
    # nothing changes.
    p.open(p.d.current_url)
    business, kept = p.stored(), p.stored(KEPT_KEY)
    p.js('localStorage.removeItem(arguments[0])', KEPT_KEY)
    fill_storage(p)
    try:
        p.load(write_file(work, 'load-other.tvn', b'75\r\n0\r\n3\r\n1\r\n'))
        p.until_dialog('Replace your business?')
        p.answer('OK')
        p.until_dialog('could not be kept as tovrin/bal.tvn.bad, so it was not replaced')
        p.answer('OK')
        assert (p.stored(), p.stored(KEPT_KEY)) == (business, None)
    finally:
        p.js("localStorage.removeItem('filler')")


def stored_history(p):
    """The page's storage as the desktop's files: a history the new day cannot read is set aside
    under the .bad key (moved whole, whatever its size) before the new business is written, and
    with the storage full the player is told and nothing is lost. (Nothing in the page's storage
    can be other than a value: a folder or a pipe in bal.tvn's place has no case here.)"""
    not_found = 'Business History File Could Not Be Found.\r\nProceeding As A New Business'
    not_saved = 'The Business History File Could Not Be Saved.'
    new = '200\r\n0\r\n1\r\n1\r\n'
    damaged = '12\r\nxyz\r\n'
    huge = ['x', 4 << 20]  # a value of 4 MB (near all the browser gives a page), made in the page
    # name, bal.tvn before, storage full, the messages, bal.tvn and bal.tvn.bad after
    cases = [
        ('missing', None, False, [not_found], new, None),
        ('damaged', damaged, False, [not_found], new, damaged),
        ('over the limit', huge, False, [not_found], new, huge),
        # No room even to move it aside: it stays where it is, never written over.
        ('storage full', damaged, True, [not_found, not_saved], damaged, None),
    ]
    value = 'const v = arguments[1]; const value = Array.isArray(v) ? v[0].repeat(v[1]) : v;'
    for name, before, full, messages, after, kept in cases:
        p.open(p.d.current_url)
        p.js(value + """localStorage.removeItem(arguments[0] + '.bad');
                        if (value === null) localStorage.removeItem(arguments[0]);
                        else localStorage.setItem(arguments[0], value);""", HISTORY_KEY, before)
        if full:
            fill_storage(p)
        try:
            p.dismiss_notice()
            p.click('cmdnewday')
            p.until(f'{name}: the fallback message', lambda s: s['pending'] >= 1)
            assert p.dump()['messages'] == messages, (name, p.dump()['messages'])
        finally:
            p.js("localStorage.removeItem('filler')")
        for key, want in [(HISTORY_KEY, after), (KEPT_KEY, kept)]:
            assert p.js(value + 'return localStorage.getItem(arguments[0]) === value', key, want), (name, key)


def fill_storage(p):
    """Fills the page's storage to the last byte with a value under 'filler'."""
    p.js('''let lo = 0, hi = 1 << 24;
            while (lo < hi) {
              const n = Math.ceil((lo + hi) / 2);
              try { localStorage.setItem('filler', 'x'.repeat(n)); lo = n; } catch (e) { hi = n - 1; }
            }
            localStorage.setItem('filler', 'x'.repeat(lo));''')


def modified_keys(p):
    """Alt+Enter switches full screen and, like every Enter or Space with Alt, Ctrl or Meta,
    presses no button; the plain key then presses the button that had the focus."""
    p.open(p.d.current_url)
    business = p.stored()
    p.dismiss_notice()
    p.keys(Keys.TAB)  # from "Start A New Day" on to "Start A New Business", below it
    p.step(2)
    for modifier, key in [(Keys.ALT, Keys.ENTER), (Keys.CONTROL, Keys.ENTER),
                          (Keys.META, Keys.ENTER), (Keys.ALT, Keys.SPACE),
                          (Keys.CONTROL, Keys.SPACE)]:
        ActionChains(p.d).key_down(modifier).send_keys(key).key_up(modifier).perform()
        p.step(2)
        s = p.dump()
        assert s['visible']['picholdstrtquit'] and not s['visible']['picholdcoverage'], (modifier, key)
        assert p.stored() == business
    # It did switch full screen, and switches back.
    p.wait.until(lambda d: p.js('return document.fullscreenElement !== null'))
    ActionChains(p.d).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
    p.wait.until(lambda d: p.js('return document.fullscreenElement === null'))
    p.keys(Keys.ENTER)
    p.until('the new business', lambda s: s['visible']['picholdcoverage'] and s['state']['newbusiness'])


def two_tabs(p, url, shots):
    """One tab holds the business: a second one runs and writes nothing until it takes over;
    the first then leaves its day, as closing it would, and stops."""
    d = p.d
    p.open(url)
    p.js('localStorage.setItem(arguments[0], arguments[1])', HISTORY_KEY, '170\r\n0\r\n3\r\n1\r\n')
    p.dismiss_notice()
    p.click('cmdnewday')
    p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
    p.keys(Keys.RETURN)
    p.until('the day dealt', lambda s: not s['visible']['picholdcoverage'])
    p.step(30)
    first = d.current_window_handle
    business = p.stored()

    def second_tab():
        d.switch_to.new_window('tab')
        d.get(url)
        p.wait.until(lambda _: p.js('return !!(window.tovrin && tovrin.ready())'))
        p.until_dialog('Tovrin is open in another tab')
        assert not p.js('return tovrin.holds()')

    # A second tab stands still: no steps, no clicks, no keys, and closing it writes nothing.
    second_tab()
    d.save_screenshot(os.path.join(shots, 'second-tab.png'))
    steps, state = p.js('return tovrin.steps()'), p.dump()
    p.step(100)
    p.click('cmdbestviewed')
    p.keys(Keys.RETURN, Keys.SPACE, Keys.ESCAPE)
    assert (p.js('return tovrin.steps()'), p.dump()) == (steps, state)
    p.until_dialog('Tovrin is open in another tab')
    d.close()
    d.switch_to.window(first)
    assert p.stored() == business
    assert p.js('return tovrin.holds()')

    # Another one takes over: the first leaves its day, writes it, and stops.
    second_tab()
    p.answer('Take over')
    p.wait.until(lambda _: p.js('return tovrin.holds()'))
    taker = d.current_window_handle
    d.switch_to.window(first)
    p.until_dialog('taken over by another tab')
    s = p.dump()
    assert s['ended'] and not p.js('return tovrin.holds()')
    left = p.stored()
    assert left.split('\r\n')[0] == str(s['state']['endbal']), (left, s['state'])
    steps = p.js('return tovrin.steps()')
    p.step(100)
    assert p.js('return tovrin.steps()') == steps
    d.switch_to.window(taker)
    p.dismiss_notice()
    p.click('cmdnewday')
    p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
    assert p.dump()['state']['begbal'] == int(left.split('\r\n')[0])

    # The first takes it back: afresh, and the taker stops.
    d.switch_to.window(first)
    p.answer('Take back')
    p.wait.until(lambda _: p.js('return !!(window.tovrin && tovrin.ready() && tovrin.holds())'))
    d.switch_to.window(taker)
    p.until_dialog('taken over by another tab')
    assert p.stored() == left


def field_box(p):
    return p.js("const r = document.getElementById('field').getBoundingClientRect();"
                "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,"
                "        width: innerWidth, height: innerHeight};")


def viewports(p, base, shots):
    """The whole field inside the window on every screen, drawn at the scale of the page's rule
    (a whole multiple pixel for pixel where one fills nearly all of the window, otherwise the
    next scale up reduced to fill it), with only that scale's pictures fetched; an upright
    phone says to turn it and still plays."""
    # CSS width, height, device pixel ratio, a phone, the scale drawn at, and the device pixels a
    # field pixel takes when shown pixel for pixel (None: reduced or enlarged to fill)
    cases = [
        ('phone-upright', 390, 844, 3, True, 2, None),
        ('phone-on-its-side', 844, 390, 3, True, 3, None),
        ('small-window', 600, 400, 1, False, 1, None),
        ('laptop-dpr2', 1280, 720, 2, False, 3, 3),
        ('4k-dpr3', 3840, 2160, 3, False, 4, 12),
    ]
    try:
        for name, w, h, dpr, phone, drawn, whole in cases:
            p.cdp('Emulation.setDeviceMetricsOverride', width=w, height=h, deviceScaleFactor=dpr,
                  mobile=phone)
            p.cdp('Emulation.setTouchEmulationEnabled', enabled=phone, maxTouchPoints=5 if phone else 1)
            p.open(f'{base}?seed={SEED}&view={name}', scale=None)
            box = field_box(p)
            assert (box['width'], box['height']) == (w, h), (name, box)
            assert box['left'] >= 0 and box['top'] >= 0, (name, box)
            assert box['right'] <= w and box['bottom'] <= h, (name, box)
            # It fills the window's tighter side.
            assert min(w - (box['right'] - box['left']), h - (box['bottom'] - box['top'])) < 1 \
                or whole, (name, box)
            assert p.js('return tovrin.scale()') == drawn, (name, p.js('return tovrin.scale()'))
            if whole:
                assert abs((box['right'] - box['left']) * dpr - 640 * whole) < 0.5, (name, box)
            packs = p.js("return performance.getEntriesByType('resource').map((e) => e.name)"
                         ".filter((n) => n.endsWith('.pack')).map((n) => n.split('/assets/')[1])")
            assert packs == [f'pictures-{drawn}x.pack'], (name, packs)
            hint = p.js("return !document.getElementById('turn').hidden")
            assert hint == (name == 'phone-upright'), (name, hint)
            p.d.save_screenshot(os.path.join(shots, f'{name}.png'))
        # Upright, it still plays: a tap on OK takes the notice away.
        p.cdp('Emulation.setDeviceMetricsOverride', width=390, height=844, deviceScaleFactor=3,
              mobile=True)
        p.cdp('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        p.open(f'{base}?seed={SEED}&clock=held', scale=None)
        tap(p, 'cmdbestviewed')
        p.until('the notice gone', lambda s: not s['visible']['picbestviewed'])
    finally:
        p.cdp('Emulation.clearDeviceMetricsOverride')
        p.cdp('Emulation.setTouchEmulationEnabled', enabled=False)


def client_point(p, x, y):
    """The page's point at the middle of field pixel (x, y)."""
    return p.js("const r = document.getElementById('field').getBoundingClientRect();"
                "return [r.left + (arguments[0] + 0.5) * r.width / 640,"
                "        r.top + (arguments[1] + 0.5) * r.height / 480];", x, y)


def touch(p, kind, x=0, y=0):
    points = [] if kind == 'touchEnd' else [dict(zip(('x', 'y'), client_point(p, x, y)))]
    p.cdp('Input.dispatchTouchEvent', type=kind, touchPoints=points)


def tap(p, name):
    x, y, w, h = p.js('return tovrin.controlRect(arguments[0])', name)
    touch(p, 'touchStart', x + w // 2, y + h // 2)
    touch(p, 'touchEnd')


def steered_by_touch(p, url):
    """A tap selects a car; a finger held on the right half of the left-right arrow drives it
    right, on the left half left, for as long as it stays, and one on the up arrow drives it up
    the road."""
    p.cdp('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
    try:
        p.open(url)
        p.js('localStorage.setItem(arguments[0], arguments[1])', HISTORY_KEY, '170\r\n0\r\n3\r\n1\r\n')
        tap(p, 'cmdbestviewed')
        p.until('the notice gone', lambda s: not s['visible']['picbestviewed'])
        tap(p, 'cmdnewday')
        p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
        tap(p, 'cmdcoverageok')
        p.until('the day dealt', lambda s: not s['visible']['picholdcoverage'])
        p.step(10)
        s = p.dump()
        # A car of a left column, whose way to the road is right.
        car = next(c for c in s['state']['custcar'] if s['piccar'][c]['left'] < 200)
        box = s['piccar'][car]
        touch(p, 'touchStart', box['left'] + box['width'] // 2, box['top'] + box['height'] // 2)
        touch(p, 'touchEnd')
        p.until('the car selected', lambda s: s['state']['curcar'] == car)
        x, y, w, h = p.js("return tovrin.controlRect('imgdirect0')")
        lefts = [box['left']]
        for half in (x + w * 3 // 4, x + w // 4):  # the right half, then the left half
            touch(p, 'touchStart', half, y + h // 2)
            p.step(12)
            touch(p, 'touchEnd')
            p.step(3)
            lefts.append(p.dump()['piccar'][car]['left'])
        assert lefts[1] > lefts[0] and lefts[2] < lefts[1], f'car {car} went {lefts}'
        # On towards the road, a little at a time, until a finger on the up arrow drives it up.
        ux, uy, uw, uh = p.js("return tovrin.controlRect('imgdirect1')")
        for _ in range(40):
            touch(p, 'touchStart', x + w * 3 // 4, y + h // 2)
            p.step(2)
            touch(p, 'touchEnd')
            touch(p, 'touchStart', ux + uw // 2, uy + uh // 2)
            p.step(6)
            touch(p, 'touchEnd')
            p.step(1)
            moved = p.dump()['piccar'][car]
            if moved['top'] < box['top']:
                break
        assert moved['top'] < box['top'], f'car {car} never went up: {moved}'
    finally:
        p.cdp('Emulation.setTouchEmulationEnabled', enabled=False)


def offline(p, url, folder):
    """The first visit's files are kept by the service worker: the second visit starts and
    draws with the network off. A new build's worker replaces what the last one kept."""
    p.open(url)
    kept = ("return caches.keys().then(async (names) => {"
            "  const c = await caches.open(names.find((n) => n.startsWith('tovrin-')) || 'none');"
            "  const have = await Promise.all(['index.html', 'index.js', 'tovrin.wasm',"
            "    'assets/pictures-2x.pack', 'assets/glyphs-2x.atlas', 'assets/beep.flac']"
            "    .map((f) => c.match(f)));"
            "  return have.every(Boolean) && !!navigator.serviceWorker.controller; })")
    p.wait.until(lambda d: p.js(kept))
    # With its manifest and worker the browser can install it.
    errors = p.cdp('Page.getInstallabilityErrors')['installabilityErrors']
    assert errors == [], errors
    p.cdp('Network.enable')
    p.cdp('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
          uploadThroughput=-1)
    try:
        p.open(url + '&visit=offline')
        p.wait.until(lambda d: p.js('return tovrin.framesDrawn()') > 0)
        assert p.js('return tovrin.drawsText()')
    finally:
        p.cdp('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    worker = os.path.join(folder, 'sw.js')
    with open(worker) as f:
        text = f.read()
    build = re.search(r"kVersion = '([0-9a-f]{16})'", text).group(1)
    with open(worker, 'w') as f:
        f.write(text.replace(build, 'f' * 16))
    p.open(url + '&visit=new-build')
    # The page's load looks for a new worker; asking again while waiting makes sure the check is
    # made, however late a busy machine gets to it.
    p.wait.until(lambda d: p.js("navigator.serviceWorker.getRegistration()"
                                ".then((r) => r && r.update()).catch(() => {});"
                                "return caches.keys()") == ['tovrin-' + 'f' * 16])


def quit_for_the_day(p):
    """QUIT, Quit For The Day, and OK on the penalty's message: the game ends."""
    p.click('imgquitgame')
    p.until('the day menu', lambda s: s['visible']['picholdstrtquit'])
    p.click('cmdquitday')
    p.until('the penalty message', lambda s: s['pending'] == 1)
    p.keys(Keys.RETURN)
    p.until('the game ended', lambda s: s['ended'])


def play_short_day(p, url):
    """Opens the page and plays a day out at once: coverage as it stands, then Quit For The Day."""
    p.open(url)
    p.dismiss_notice()
    p.click('cmdnewday')
    p.until('the coverage panel or a message', lambda s: s['visible']['picholdcoverage'] or s['pending'])
    while p.dump()['pending']:
        p.keys(Keys.RETURN)
        p.step(2)
    p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
    p.click('cmdcoverageok')
    p.until('the day dealt', lambda s: not s['visible']['picholdcoverage'])
    p.step(20)
    quit_for_the_day(p)


def page_like_the_desktop(p, base, shots):
    """The journal's days in the History view, the sound level kept as settings.ini keeps it,
    the page's own words, the leave prompt, a page that left its day, and the end of the game."""
    url = f'{base}?seed={SEED}&scale={SCALE}&clock=held'
    p.open(url)
    p.js("Object.keys(localStorage).filter((k) => k.startsWith('tovrin/')).forEach((k) => localStorage.removeItem(k))")
    # The notice names the page's keys.
    notice = p.dump()['text']['lblbestviewed']
    assert "F11, Alt+Enter or the page's Full screen button" in notice, notice

    # Two days played, two days in the History view.
    for _ in range(2):
        play_short_day(p, url)
        assert p.js("return !document.getElementById('closed').hidden")
        assert 'Tovrin has closed for the day' in p.js("return document.getElementById('closed').innerText")
    p.open(url)
    p.dismiss_notice()
    p.keys('h')
    p.until('the History view with two days', lambda s: s['history'] == {'shown': True, 'days': 2})
    p.step(2)
    p.d.save_screenshot(os.path.join(shots, 'history.png'))
    p.keys(Keys.ESCAPE)
    p.until('the History view closed', lambda s: not s['history']['shown'])

    # Mute and volume survive a reload, and the title says so.
    p.keys('m', '[')
    p.until('muted', lambda s: s['sound'] == {'volume': 90, 'muted': True})
    assert p.d.title == 'Tovrin (muted)'
    p.open(url)
    assert p.dump()['sound'] == {'volume': 90, 'muted': True}
    assert p.d.title == 'Tovrin (muted)'
    assert 'muted=true' in p.stored('tovrin/settings.ini')
    p.keys('m', ']')
    p.until('the sound back', lambda s: s['sound'] == {'volume': 100, 'muted': False})
    assert p.d.title == 'Tovrin'

    # Mid-day the browser asks before the page goes; between days it does not.
    ask = ("const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e);"
           "return e.defaultPrevented;")
    assert not p.js(ask)
    p.dismiss_notice()
    p.click('cmdnewday')
    p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
    p.click('cmdcoverageok')
    p.until('the day dealt', lambda s: not s['visible']['picholdcoverage'])
    p.step(20)
    assert p.js(ask)
    # Kept by the browser and shown again, the page says plainly that it left its day.
    before = p.dump()['state']['endbal']
    p.js("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true}));"
         "window.dispatchEvent(new PageTransitionEvent('pageshow', {persisted: true}));")
    p.wait.until(lambda d: p.js("return !document.getElementById('closed').hidden"))
    why = p.js("return document.getElementById('closed-why').textContent")
    assert 'The day was left when you left the page' in why and '$20 was charged' in why, why
    p.d.save_screenshot(os.path.join(shots, 'closed.png'))
    assert p.stored().split('\r\n')[0] == str(before - 20), (p.stored(), before)
    # Its button opens Tovrin again.
    p.d.find_element(By.ID, 'reopen').click()
    p.wait.until(lambda d: p.js('return !!(window.tovrin && tovrin.ready())'))
    assert p.dump()['visible']['picbestviewed']


def players_page(p, source, work):
    """The page a player gets has no test hooks, yet starts and draws, and tells on its bar a
    sound it could not fetch; from a file it says in one sentence to serve the folder."""
    subprocess.run([os.path.join(source, 'scripts/web'), '--build-only'], check=True,
                   stdout=subprocess.DEVNULL)
    folder = os.path.join(work, 'players-page')
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(os.path.join(source, 'build/web'), folder)
    with open(os.path.join(folder, 'index.js')) as f:
        assert not re.search(r'window\.tovrin\s*=', f.read())
    os.remove(os.path.join(folder, 'assets/siren.flac'))
    server = serve(folder)
    try:
        p.d.get(f'http://127.0.0.1:{server.server_port}/')
        p.wait.until(lambda d: p.js("return performance.getEntriesByName('tovrin-first-frame').length") == 1)
        assert p.js('return window.tovrin') is None
        missing = 'The sound assets/siren.flac could not be fetched'
        p.wait.until(lambda d: missing in p.js("return document.getElementById('problems').textContent"))
        told = [e for e in p.d.get_log('browser') if missing in e['message']]
        assert len(told) == 1, told
    finally:
        server.shutdown()
    p.d.get('file://' + os.path.join(folder, 'index.html'))
    p.wait.until(lambda d: 'serve this folder' in p.js("return document.getElementById('note').textContent"))


def main():
    source, script, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    subprocess.run([os.path.join(source, 'scripts/web'), '--for-tests'], check=True,
                   stdout=subprocess.DEVNULL)
    server = serve(os.path.join(source, 'build/web-test'))
    base = f'http://127.0.0.1:{server.server_port}/'
    url = f'{base}?seed={SEED}&scale={SCALE}&clock=held&record=1'
    shots = os.path.join(work, 'shots')
    os.makedirs(shots, exist_ok=True)
    downloads = os.path.join(work, 'downloads')
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    driver = browser(downloads)
    try:
        p = Page(driver)
        p.open(url)
        assert p.stored() is None

        p.click('cmdbestviewed')
        p.until('the notice gone', lambda s: not s['visible']['picbestviewed'])
        p.step(5)
        p.click('cmdnewday')
        # No business in storage yet: the fallback's message, and the default business written.
        p.until('the fallback message', lambda s: s['pending'] == 1)
        assert p.stored() == '200\r\n0\r\n1\r\n1\r\n', repr(p.stored())
        p.keys(Keys.RETURN)
        p.until('the coverage panel', lambda s: s['pending'] == 0 and s['visible']['picholdcoverage'])
        p.step(3)
        p.keys('20')
        p.until('the coverage typed', lambda s: s['text']['txtcoverage'] == '20')
        p.keys(Keys.RETURN)
        p.until('the day dealt', lambda s: not s['visible']['picholdcoverage'])
        p.step(10)

        state = p.dump()
        car = state['state']['custcar'][0]
        box = state['piccar'][car]
        p.click_at(box['left'] + box['width'] // 2, box['top'] + box['height'] // 2)
        p.until('the car selected', lambda s: s['state']['curcar'] == car)
        # Up in its bay is refused with the beep, which Web Audio plays once the sounds are in.
        p.wait.until(lambda d: p.js('return tovrin.soundsReady()') == 7)
        p.keys(Keys.ARROW_UP)
        p.until('the beep', lambda s: s['beeps'] == 1)
        p.step(1)
        p.wait.until(lambda d: p.js('return tovrin.soundsStarted()') == 1)
        # Out of its bay towards the road: right from the left columns, left from the right one.
        toward_road = Keys.ARROW_RIGHT if box['left'] < 320 else Keys.ARROW_LEFT
        p.hold(toward_road, 12)
        p.step(5)
        moved = p.dump()['piccar'][car]
        assert moved['left'] != box['left'], f'car {car} did not move: {moved}'

        # (a) The whole canvas, text included, equals tovrin-script's frame of the same session,
        # and the state and the history equal the replay's.
        assert p.js('return tovrin.drawsText()'), 'the page draws no text'
        png = p.js("return document.getElementById('field').toDataURL('image/png')")
        replay(script, work, 'drive', p.js('return tovrin.recording()'),
               ['shot native.png', 'expectshot canvas.png 0 0 640 480'],
               {'canvas.png': base64.b64decode(png.split(',', 1)[1])})

        # (b) Quitting for the day writes the four lines, as the desktop writes bal.tvn.
        quit_for_the_day(p)
        stored = p.stored()
        folder = replay(script, work, 'quit', p.js('return tovrin.recording()'), [])
        with open(os.path.join(folder, 'bal.tvn'), newline='') as f:
            native = f.read()
        assert stored == native, f'localStorage holds {stored!r}, the desktop wrote {native!r}'
        lines = stored.split('\r\n')
        assert len(lines) == 5 and lines[4] == '' and all(l.lstrip('-').isdigit() for l in lines[:4]), repr(stored)
        # The journal of days grew by the day's line, as the desktop's days.tsv did (but for the
        # local time it was written at).
        journal = p.stored(JOURNAL_KEY)
        with open(os.path.join(folder, 'days.tsv'), newline='') as f:
            native = f.read()
        days = [l.split('\t')[1:] for l in journal.splitlines()]
        assert len(days) == 2 and days == [l.split('\t')[1:] for l in native.splitlines()], (journal, native)

        # (c) A reload reads the business back.
        p.open(url)
        assert p.stored() == stored
        p.click('cmdbestviewed')
        p.until('the notice gone', lambda s: not s['visible']['picbestviewed'])
        # The History view reads the page's journal: the day played shows.
        p.keys('h')
        p.until('the History view', lambda s: s['history'] == {'shown': True, 'days': 1})
        p.keys(Keys.ESCAPE)
        p.until('the History view closed', lambda s: not s['history']['shown'])
        p.click('cmdnewday')
        p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
        s = p.dump()
        assert s['messages'] == [], s['messages']
        assert [s['state'][f'histline{i}'] for i in range(1, 5)] == lines[:4]
        assert s['state']['begbal'] == int(lines[0]) and s['state']['coverage'] == int(lines[1])
        assert s['state']['busday'] == int(lines[2]) + 1 and s['state']['locations'] == int(lines[3])
        # The business goes to the desktop as a bal.tvn file, and comes back from one: the
        # Save button downloads the stored lines, the Load button's file replaces them.
        saved = os.path.join(downloads, 'bal.tvn')
        p.js("document.getElementById('save').click()")
        p.wait.until(lambda d: os.path.exists(saved) and os.path.getsize(saved) == len(stored))
        with open(saved, newline='') as f:
            assert f.read() == stored
        load_files(p, work, shots)

        stored_history(p)

        modified_keys(p)
        two_tabs(p, url, shots)
        for handle in driver.window_handles[1:]:
            driver.switch_to.window(handle)
            driver.close()
        driver.switch_to.window(driver.window_handles[0])

        viewports(p, base, shots)
        steered_by_touch(p, url)
        page_like_the_desktop(p, base, shots)
        offline(p, url, os.path.join(source, 'build/web-test'))

        # Only the failures the test provoked (a full storage) were told.
        errors = [e for e in driver.get_log('browser') if e['level'] == 'SEVERE'
                  and 'The browser refused to keep' not in e['message']]
        assert not errors, errors
        players_page(p, source, work)
        print(f'web: the whole canvas matches tovrin-script, stored {stored!r} and read it back')
    finally:
        driver.quit()
        server.shutdown()


if __name__ == '__main__':
    main()
