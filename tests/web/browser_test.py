#!/usr/bin/python3
"""The page in a real Chromium, against the desktop game's own logic.

Builds build/web with scripts/web, serves it, and plays in headless Chromium with the clock held
(steps run only when the test asks, as a script's ticks): the notice's OK, a new day on a seed,
coverage bought by typing, a car driven out of its bay with the arrow keys, the day left. The
page records the session as tovrin --record does; tovrin-script replays that recording and checks
that it ends in the same state and history (its expectdump and expectfile lines, taken from the
page) and that its frame equals the canvas (an expectshot of the canvas's PNG). A reload then
reads the business back from localStorage; the Save and Load buttons move it to and from a
bal.tvn file; a damaged value is kept under the .bad key.

Usage: browser_test.py SOURCE_DIR TOVRIN_SCRIPT WORK_DIR
"""

import base64
import functools
import http.server
import json
import os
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


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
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

    def open(self, url):
        self.d.get(url)
        self.wait.until(lambda d: self.js('return !!(window.tovrin && tovrin.ready())'))
        assert self.js('return tovrin.scale()') == SCALE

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

    def stored(self):
        return self.js('return localStorage.getItem(arguments[0])', HISTORY_KEY)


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


def main():
    source, script, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    subprocess.run([os.path.join(source, 'scripts/web'), '--build-only'], check=True,
                   stdout=subprocess.DEVNULL)
    server = serve(os.path.join(source, 'build/web'))
    url = f'http://127.0.0.1:{server.server_port}/?seed={SEED}&scale={SCALE}&clock=held&record=1'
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
        p.click('imgquitgame')
        p.until('the day menu', lambda s: s['visible']['picholdstrtquit'])
        p.click('cmdquitday')
        p.until('the penalty message', lambda s: s['pending'] == 1)
        p.keys(Keys.RETURN)
        p.until('the game ended', lambda s: s['ended'])
        stored = p.stored()
        folder = replay(script, work, 'quit', p.js('return tovrin.recording()'), [])
        with open(os.path.join(folder, 'bal.tvn'), newline='') as f:
            native = f.read()
        assert stored == native, f'localStorage holds {stored!r}, the desktop wrote {native!r}'
        lines = stored.split('\r\n')
        assert len(lines) == 5 and lines[4] == '' and all(l.lstrip('-').isdigit() for l in lines[:4]), repr(stored)

        # (c) A reload reads the business back.
        p.open(url)
        assert p.stored() == stored
        p.click('cmdbestviewed')
        p.until('the notice gone', lambda s: not s['visible']['picbestviewed'])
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
        desktop = os.path.join(work, 'desktop-bal.tvn')
        with open(desktop, 'w', newline='') as f:
            f.write('-120\r\n9\r\n14\r\n2\r\n')
        p.open(url)
        p.js("document.getElementById('file').hidden = false")
        driver.find_element(By.ID, 'file').send_keys(desktop)
        p.wait.until(lambda d: p.stored() == '-120\r\n9\r\n14\r\n2\r\n')
        p.click('cmdbestviewed')
        p.until('the notice gone', lambda s: not s['visible']['picbestviewed'])
        p.click('cmdnewday')
        p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'])
        s = p.dump()['state']
        assert (s['begbal'], s['coverage'], s['busday'], s['locations']) == (-120, 9, 15, 2), s

        # A damaged value is kept under the .bad key and the default business replaces it.
        damaged = '12\r\nxyz\r\n'
        p.open(url)
        p.js('localStorage.setItem(arguments[0], arguments[1])', HISTORY_KEY, damaged)
        p.click('cmdbestviewed')
        p.until('the notice gone', lambda s: not s['visible']['picbestviewed'])
        p.click('cmdnewday')
        p.until('the fallback message', lambda s: s['pending'] == 1)
        s = p.dump()
        assert s['messages'] == ['Business History File Could Not Be Found.\r\nProceeding As A New Business'], s['messages']
        assert p.stored() == '200\r\n0\r\n1\r\n1\r\n', repr(p.stored())
        assert p.js('return localStorage.getItem(arguments[0])', HISTORY_KEY + '.bad') == damaged

        errors = [e for e in driver.get_log('browser') if e['level'] == 'SEVERE']
        assert not errors, errors
        print(f'web: the whole canvas matches tovrin-script, stored {stored!r} and read it back')
    finally:
        driver.quit()
        server.shutdown()


if __name__ == '__main__':
    main()
