#!/usr/bin/python3
"""A gamepad and F12 in the page, in a real Chromium.

A pad stands in for the browser's own (navigator.getGamepads answers with it): its shoulder
button and A dismiss the notice, A starts a day and buys the coverage, the D-pad drives a car,
and pulling the pad out while the D-pad is held stops the car as a released key does. Plugged in
again it pauses with Start. The page's recording, in which the pad's input is the keys it
stands for, replays with tovrin-script to the same state. F12 downloads the canvas as a PNG
named by the date and time, at the scale the page shows.

Usage: gamepad_test.py SOURCE_DIR TOVRIN_SCRIPT WORK_DIR
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402

FAKE_PAD = '''
  window.fakePad = { index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                     buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.fakePads = [window.fakePad];
  navigator.getGamepads = () => window.fakePads;
'''
A, START, RIGHT_SHOULDER, DPAD_LEFT = 0, 9, 5, 14


def main():
    source, script, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    # The page with the hooks the test drives it by.
    subprocess.run([os.path.join(source, 'scripts/web'), '--for-tests'], check=True,
                   stdout=subprocess.DEVNULL)
    server = bt.serve(os.path.join(source, 'build/web-test'))
    downloads = os.path.join(work, 'downloads')
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    driver = bt.browser(downloads)
    try:
        driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FAKE_PAD})
        p = bt.Page(driver)
        p.open(f'http://127.0.0.1:{server.server_port}/?seed={bt.SEED}&scale={bt.SCALE}'
                '&clock=held&record=1')
        # The page reads the pad once a frame: each change waits for three frames to pass.
        def frames():
            driver.execute_async_script(
                'const done = arguments[arguments.length - 1];'
                'requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done)));')

        def press(button, down):
            p.js('fakePad.buttons[arguments[0]].pressed = arguments[1]', button, down)
            frames()

        def tap(button):
            press(button, True)
            press(button, False)

        tap(RIGHT_SHOULDER)
        tap(A)
        p.until('the notice gone by the pad', lambda s: not s['visible']['picbestviewed'])
        tap(A)
        p.until('the new business message', lambda s: s['pending'] == 1)
        tap(A)
        p.until('the coverage panel', lambda s: s['visible']['picholdcoverage'] and s['pending'] == 0)
        tap(A)
        p.until('a day dealt', lambda s: s['state']['phase'] == 'showfaces')

        press(DPAD_LEFT, True)
        p.until('the car driving', lambda s: s['timers']['tmrdrive']['enabled'])
        p.step(8)
        before = p.dump()
        car = before['state']['curcar']
        assert before['piccar'][car]['left'] < 157, before['piccar'][car]
        # Pulled out while the D-pad is held: the car stops at once.
        p.js('fakePads = []')
        p.until('the car stopped', lambda s: not s['timers']['tmrdrive']['enabled'])
        p.step(10)
        assert p.dump()['piccar'][car]['left'] == before['piccar'][car]['left']

        # Plugged in again, its buttons all up: Start pauses and goes on.
        p.js('fakePad.buttons.forEach((b) => { b.pressed = false; }); fakePads = [fakePad]')
        tap(START)
        p.until('paused by Start', lambda s: s['paused'])
        tap(START)
        p.until('going on', lambda s: not s['paused'])

        state = p.dump()
        recording = p.js('return tovrin.recording()')
        bt.replay(script, work, 'pad', recording, [])
        assert 'keydown Left' in recording and 'keyup Left' in recording

        ActionChains(driver).send_keys(Keys.F12).perform()
        for _ in range(100):
            shots = glob.glob(os.path.join(downloads, '*.png'))
            if shots:
                break
            time.sleep(0.1)
        assert len(shots) == 1, shots
        assert re.fullmatch(r'tovrin-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.png', os.path.basename(shots[0])), shots
        with open(shots[0], 'rb') as f:
            head = f.read(24)
        assert head[:8] == b'\x89PNG\r\n\x1a\n'
        width, height = int.from_bytes(head[16:20], 'big'), int.from_bytes(head[20:24], 'big')
        assert (width, height) == (640 * bt.SCALE, 480 * bt.SCALE), (width, height)
        assert not state['ended']
    finally:
        driver.quit()
        server.shutdown()
    print('gamepad: 1 passed, 0 failed')


if __name__ == '__main__':
    main()
