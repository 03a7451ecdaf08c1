#!/usr/bin/env python3
"""Plays whole days of the real game in a virtual X server and keeps its recording.

    tests/recordings/play.py path/to/tovrin path/to/tovrin-script SEED DAYS OUT.tvs

The game runs full screen on Xvfb with --seed SEED --record OUT.tvs; this player uses the
keyboard and the mouse through the XTEST extension (and xdotool), as a person would. To see the
lot it reads the recording so far: a mouse move makes the game write the steps since the last
input, and one tovrin-script, fed the recording as it grows, replays it up to there and dumps
the state. It delivers every customer's own car,
day after day, then leaves with Quit For The Day; the game writes the recording's closing checks.
The player's timing is real time, so every run plays a little differently: keep the recording
that was made, do not expect to make the same one again.

incidents.py plays shorter sessions with the same hands and eyes (the Game below).
"""

import ctypes
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

OX, OY = 192, 144  # the field's corner on a 1024 x 768 screen
TURN_UP = {285: (277, 327, 200, 251), 335: (269, 335, 190, 258), 385: (260, 343, 181, 270),
           435: (254, 352, 175, 276)}  # bay row top: the left-facing and right-facing windows
ROAD_LEFT = 292
STEP_S = 0.015625
PANEL = (OX + 132 + 2, OY + 2)  # the inside corner of the panels over the field's top
NEW_DAY = (PANEL[0] + 98 + 95, PANEL[1] + 60 + 15)
QUIT_DAY = (PANEL[0] + 98 + 95, PANEL[1] + 174 + 15)
LOCATION_OK = (PANEL[0] + 133 + 45, PANEL[1] + 178 + 15)
COVERAGE_OK = (PANEL[0] + 140 + 29, PANEL[1] + 205 + 12)
CLOSURE_OK = (PANEL[0] + 133 + 45, PANEL[1] + 177 + 15)
QUIT_HOT_SPOT = (OX + 586 + 23, OY + 30 + 11)


class Hands:
    """Keys and the mouse through the XTEST extension, at once: starting an xdotool for every
    key costs a busy machine a good part of a second, and a held arrow drives on meanwhile."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        for name in ("XTestFakeKeyEvent", "XTestFakeButtonEvent"):
            getattr(self.xtst, name).argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit(f"cannot open the display {display}")

    def key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, down, 0)
        self.x11.XFlush(self.display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.display, 1, down, 0)
        self.x11.XFlush(self.display)


hands = None


def xdo(*args):
    """xdotool's commands; keys and the mouse go by the Hands once the display is open."""
    command, rest = args[0], [str(a) for a in args[1:]]
    if hands and command in ("keydown", "keyup"):
        hands.key(rest[0], command == "keydown")
    elif hands and command == "key" and "+" not in rest[0]:
        hands.key(rest[0], True)
        hands.key(rest[0], False)
    elif hands and command == "mousemove":
        hands.move(int(rest[0]), int(rest[1]))
    elif hands and command == "click":
        hands.button(True)
        hands.button(False)
    else:
        subprocess.run(["xdotool", command, *rest], check=True)


def hold(key, seconds):
    xdo("keydown", key)
    time.sleep(max(0.0, seconds))
    xdo("keyup", key)


def click(x, y):
    xdo("mousemove", x, y)
    xdo("click", 1)


class Game:
    """The game under Xvfb, recording to OUT; the state is read back from the recording."""

    def __init__(self, tool, script, seed, out, history=None):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="tovrin-play-"))
        self.record = pathlib.Path(out).resolve()
        self.moves = 0
        self.overshoot = 0.0  # steps a held key drives beyond its hold
        # The eye replays the recording as it grows, in a folder of its own (it writes bal.tvn).
        replay = self.work / "replay"
        replay.mkdir()
        # Its standard output to a pipe is line-buffered, so each dump comes as it is asked for
        # (the driver reads its input with read(2), which flushes no output); the sanitizers'
        # runtime lets stdbuf's library load before it.
        self.eye = subprocess.Popen(["stdbuf", "-oL", script], cwd=replay, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                    env=dict(os.environ, ASAN_OPTIONS="verify_asan_link_order=0:"
                                             + os.environ.get("ASAN_OPTIONS", "")))
        self.fed = 0
        data = self.work / "data"
        data.mkdir()
        if history is not None:  # the business the session starts from, read at Start A New Day
            (data / "bal.tvn").write_bytes(history)
        xvfb_fd_r, xvfb_fd_w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(xvfb_fd_w), "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp", "-noreset"],
                                     pass_fds=[xvfb_fd_w], stderr=subprocess.DEVNULL)
        os.close(xvfb_fd_w)
        number = os.read(xvfb_fd_r, 16).decode().strip()
        env = dict(os.environ, DISPLAY=":" + number, SDL_VIDEODRIVER="x11",
                   SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=str(self.work / "config"))
        env.pop("WAYLAND_DISPLAY", None)
        os.environ.update(DISPLAY=env["DISPLAY"])
        global hands
        hands = Hands(env["DISPLAY"])
        self.process = subprocess.Popen([tool, "--seed", str(seed), "--record", str(self.record),
                                         "--data-dir", str(data)], env=env, cwd=self.work)
        try:
            for _ in range(300):
                if subprocess.run(["xdotool", "search", "--name", "Tovrin"],
                                  capture_output=True).returncode == 0:
                    break
                time.sleep(0.1)
            self.wait_until(lambda d: True, "the game to take input")
        except BaseException:
            self.stop()
            raise

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.xvfb.kill()
        self.eye.kill()

    def ended(self, timeout=30):
        status = self.process.wait(timeout=timeout)
        if status != 0:
            sys.exit(f"the game ended with status {status}")

    def state(self):
        """The whole dump as of now: a mouse move flushes the recording, which is replayed."""
        lines = None
        for _ in range(20):  # a move before the window shows is lost: move again
            self.moves += 1
            record = self.record
            before = record.stat().st_size if record.exists() else 0
            xdo("mousemove", OX + 620 + self.moves % 2, OY + 470)
            want = f"\nmoveto {620 + self.moves % 2} 470\n"
            for _ in range(100):
                text = record.read_text() if record.exists() else ""
                # Held keys repeat and checkpoints come: other lines may follow it at once.
                if want in text[max(0, before - 1):]:
                    lines = text[: text.rfind("\n") + 1].splitlines()
                    break
                time.sleep(0.01)
            if lines:
                break
        else:
            sys.exit("the game wrote no mouse move")
        # The lines not replayed yet, then a dump: one tovrin-script follows the whole session.
        for line in lines[self.fed:]:
            self.eye.stdin.write(line + "\n")
        self.fed = len(lines)
        self.eye.stdin.write("dump\n")
        self.eye.stdin.flush()
        answer = self.eye.stdout.readline()
        if not answer:
            sys.exit(f"the recording so far does not replay: {self.eye.stderr.read()}")
        return json.loads(answer)

    def wait_until(self, test, what, limit=60):
        end = time.time() + limit
        while time.time() < end:
            d = self.state()
            if test(d):
                return d
            time.sleep(0.1)
        sys.exit(f"gave up waiting for {what}")

    def ok_messages(self, d):
        while d["pending"] > 0:
            xdo("key", "Return")
            d = self.wait_until(lambda e, n=d["pending"]: e["pending"] < n, "the message to go")
        return d

    def open_first_day(self, coverage):
        """The notice, then Start A New Day by the keyboard, and the day's coverage."""
        for key in ("Tab", "Return", "Return"):
            xdo("key", key)
        return self.buy_coverage(coverage)

    def buy_coverage(self, coverage):
        d = self.wait_until(lambda d: d["visible"]["picholdcoverage"] or d["pending"] > 0,
                            "the coverage panel")
        d = self.ok_messages(d)
        self.wait_until(lambda d: d["visible"]["picholdcoverage"], "the coverage panel")
        if d["visible"]["txtcoverage"]:
            xdo("key", "ctrl+a")
            xdo("type", "--delay", "100", str(coverage))
            xdo("key", "Return")
        else:  # no funds: the entry is hidden and holds 0, the OK button is the way on
            click(*COVERAGE_OK)
        return self.wait_until(lambda d: d["state"]["dealt"] and d["state"]["dayopen"]
                               and not d["visible"]["picholdcoverage"], "the deal")

    def choose(self, car):
        box = self.state()["piccar"][car]
        click(OX + box["left"] + box["width"] // 2, OY + box["top"] + box["height"] // 2)
        return self.wait_until(lambda d: d["state"]["curcar"] == car, f"car {car} to be chosen")

    def drive_to(self, car, lo, hi, facing=None):
        """Sideways until the car's left lies in [lo, hi] (and it faces that way, if named)."""
        d = self.state()
        middle = (lo + hi) // 2
        for _ in range(30):
            box = d["piccar"][car]
            if lo <= box["left"] <= hi and facing in (None, box["tag"]):
                return d
            if lo <= box["left"] <= hi:  # facing the other way: a tap turns it
                hold("Right" if facing == "right" else "Left", STEP_S / 2)
                d = self.state()
                continue
            # A held key drives a little longer than it is held, the more so on a busy
            # machine: the overshoot seen so far is taken off the next hold.
            steps = abs(middle - box["left"]) / 5
            held = max(0.5, min(steps * 0.6, steps - self.overshoot))  # short of it, rather
            hold("Right" if box["left"] < lo else "Left", held * STEP_S)
            d = self.state()
            moved = abs(d["piccar"][car]["left"] - box["left"]) / 5
            if moved > 0:
                self.overshoot = max(0.0, (self.overshoot + moved - held) / 2)
        sys.exit(f"car {car} did not reach {lo}..{hi}: {d['piccar'][car]}")

    def deliver(self, car):
        """Car `car` to the customer in front, then up the road and away."""
        d = self.choose(car)
        box = d["piccar"][car]
        left_min, left_max, right_min, right_max = TURN_UP[box["top"]]
        # A car parked left of the road drives out facing right, one right of it facing left.
        facing = "right" if box["left"] < ROAD_LEFT else "leftt"
        lo, hi = (right_min, right_max) if facing == "right" else (left_min, left_max)
        for attempt in range(8):
            # Into the road just as a street-traffic car has left the field: the next one
            # waits 5 s at the horizon, and keeps away once this car has turned up.
            self.traffic_at_horizon()
            # Sideways into the window for turning up, with the key tapped to correct.
            d = self.drive_to(car, lo, hi, facing)
            # Up to the delivery spot, where the car stops by itself.
            xdo("keydown", "Up")
            end = time.time() + 6
            while time.time() < end:
                d = self.state()
                if d["state"]["delivstate"] in ("arrive", "depart"):
                    break
            xdo("keyup", "Up")
            if d["state"]["delivstate"] in ("arrive", "depart"):
                break
            if d["state"]["trafbump"] and car in (d["state"]["bumpcar1"], d["state"]["bumpcar2"]):
                # Hit by the street traffic: out of the road, so that it goes on.
                self.drive_to(car, *((120, 170) if facing == "right" else (360, 400)))
                self.wait_until(lambda d: not d["state"]["trafbump"], "the traffic to go on")
            print(f"car {car} did not reach the delivery spot (attempt {attempt + 1}):",
                  d["piccar"][car], {k: d["state"][k] for k in
                                     ("delivstate", "laneinuse", "stopped", "bumped",
                                      "drivedir", "curcar")})
        else:
            sys.exit(f"car {car} never reached the delivery spot")
        self.wait_until(lambda d: d["state"]["delivstate"] == "depart", "the customer to get in")
        # Up the road and away; the key is pressed anew should a press end. A wrong car is
        # held at the policeman: let go, and go on once he has left.
        for _ in range(30):
            xdo("keydown", "Up")
            time.sleep(0.6)
            xdo("keyup", "Up")
            d = self.state()
            if d["piccar"][car]["tag"] == "gone":
                return d
            if d["picpolice"]["visible"]:
                d = self.wait_until(lambda d: not d["state"]["wrongcar"], "the policeman to go")
        sys.exit(f"car {car} did not leave the lot")

    def traffic_at_horizon(self):
        """Waits until a street-traffic car has just ended its pass (seen moving, then waiting)."""
        moving = False
        end = time.time() + 60
        while time.time() < end:
            d = self.state()
            waiting = d["timers"]["tmrtrafk"]["interval"] == 5000 or not d["state"]["dealt"]
            if waiting and moving:
                return d
            moving = moving or not waiting
            time.sleep(0.05)
        sys.exit("the street traffic never ended a pass")

    def own_car(self, d):
        return d["state"]["custcar"][d["state"]["curcust"]]

    def quit_for_the_day(self):
        """QUIT, then Quit For The Day, and OK the penalty when customers still wait."""
        click(*QUIT_HOT_SPOT)
        d = self.wait_until(lambda d: d["visible"]["picholdstrtquit"], "the day menu")
        waiting = d["state"]["curcust"] < 12
        click(*QUIT_DAY)
        if waiting:
            self.wait_until(lambda d: d["pending"] > 0, "the penalty message")
            xdo("key", "Return")
        self.ended()


def main():
    tool, script, seed, days, out = sys.argv[1:6]
    game = Game(tool, script, seed, out)
    try:
        for day in range(int(days)):
            if day == 0:
                d = game.open_first_day(30)
            else:
                game.wait_until(lambda d: d["visible"]["picholdstrtquit"], "the day menu")
                click(*NEW_DAY)
                d = game.buy_coverage(30)
            while d["state"]["curcust"] <= 11:
                game.deliver(game.own_car(d))
                d = game.state()
                print(f"day {day + 1}: {d['state']['curcust']} customers served", flush=True)
            game.wait_until(lambda d: d["visible"]["picholdstrtquit"], "the bus", 120)
        click(*QUIT_DAY)
        game.ended()
    finally:
        game.stop()


if __name__ == "__main__":
    main()
