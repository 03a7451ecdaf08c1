#!/usr/bin/env python3
"""Plays whole days of the real game in a virtual X server and keeps its recording.

    tests/recordings/play.py path/to/tovrin path/to/tovrin-script SEED DAYS OUT.tvs

The game runs full screen on Xvfb with --seed SEED --record OUT.tvs; this player uses the
keyboard and the mouse through xdotool, as a person would. To see the lot it reads the recording
so far: a mouse move makes the game write the steps since the last input, and tovrin-script
replays the recording up to there and dumps the state. It delivers every customer's own car,
day after day, then leaves with Quit For The Day; the game writes the recording's closing checks.
The player's timing is real time, so every run plays a little differently: keep the recording
that was made, do not expect to make the same one again.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

TOOL, SCRIPT, SEED, DAYS, OUT = sys.argv[1:6]
OX, OY = 192, 144  # the field's corner on a 1024 x 768 screen
TURN_UP = {285: (277, 327, 200, 251), 335: (269, 335, 190, 258), 385: (260, 343, 181, 270),
           435: (254, 352, 175, 276)}  # bay row top: the left-facing and right-facing windows
ROAD_LEFT = 292
STEP_S = 0.015625

work = pathlib.Path(tempfile.mkdtemp(prefix="tovrin-play-"))
record = pathlib.Path(OUT).resolve()
moves = 0


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def state():
    """The whole dump as of now: a mouse move flushes the recording, which is replayed."""
    global moves
    lines = None
    for _ in range(20):  # a move before the window shows is lost: move again
        moves += 1
        before = record.stat().st_size if record.exists() else 0
        xdo("mousemove", OX + 620 + moves % 2, OY + 470)
        want = f"\nmoveto {620 + moves % 2} 470\n"
        for _ in range(100):
            text = record.read_text() if record.exists() else ""
            # Held keys repeat and checkpoints come: other lines may follow it at once.
            if want in text[max(0, before - 1):]:
                lines = text.splitlines()
                break
            time.sleep(0.01)
        if lines:
            break
    else:
        sys.exit("the game wrote no mouse move")
    replay = work / "replay"
    replay.mkdir(exist_ok=True)
    (replay / "now.tvs").write_text("\n".join(lines + ["dump"]) + "\n")
    done = subprocess.run([SCRIPT, "now.tvs"], cwd=replay, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"the recording so far does not replay: {done.stderr}")
    return json.loads(done.stdout.splitlines()[-1])


def wait_until(test, what, limit=60):
    end = time.time() + limit
    while time.time() < end:
        d = state()
        if test(d):
            return d
        time.sleep(0.1)
    sys.exit(f"gave up waiting for {what}")


def hold(key, seconds):
    xdo("keydown", key)
    time.sleep(max(0.0, seconds))
    xdo("keyup", key)


def deliver(d):
    s = d["state"]
    car = s["custcar"][s["curcust"]]
    box = d["piccar"][car]
    xdo("mousemove", OX + box["left"] + box["width"] // 2, OY + box["top"] + box["height"] // 2)
    xdo("click", 1)
    d = wait_until(lambda d: d["state"]["curcar"] == car, f"car {car} to be chosen")
    box = d["piccar"][car]
    left_min, left_max, right_min, right_max = TURN_UP[box["top"]]
    # A car parked left of the road drives out facing right, one right of it facing left.
    facing = "right" if box["left"] < ROAD_LEFT else "leftt"
    lo, hi = (right_min, right_max) if facing == "right" else (left_min, left_max)
    middle = (lo + hi) // 2
    for attempt in range(8):
        # Sideways into the window for turning up, with the key tapped to correct.
        for _ in range(12):
            box = d["piccar"][car]
            if lo <= box["left"] <= hi and box["tag"] == facing:
                break
            if lo <= box["left"] <= hi:  # facing the other way: a tap turns it
                hold("Right" if facing == "right" else "Left", STEP_S / 2)
            elif box["left"] < lo:
                hold("Right", (middle - box["left"]) / 5 * STEP_S)
            else:
                hold("Left", (box["left"] - middle) / 5 * STEP_S)
            d = state()
        # Up to the delivery spot, where the car stops by itself.
        xdo("keydown", "Up")
        end = time.time() + 6
        while time.time() < end:
            d = state()
            if d["state"]["delivstate"] in ("arrive", "depart"):
                break
        xdo("keyup", "Up")
        if d["state"]["delivstate"] in ("arrive", "depart"):
            break
        print(f"car {car} did not reach the delivery spot (attempt {attempt + 1}):",
              d["piccar"][car], {k: d["state"][k] for k in ("delivstate", "laneinuse", "stopped",
                                                              "bumped", "drivedir", "curcar")})
        d = state()
    else:
        sys.exit(f"car {car} never reached the delivery spot")
    wait_until(lambda d: d["state"]["delivstate"] == "depart", "the customer to get in")
    # Up the road and away; the key is pressed anew should a press end.
    for _ in range(20):
        xdo("keydown", "Up")
        time.sleep(0.6)
        xdo("keyup", "Up")
        d = state()
        if d["piccar"][car]["tag"] == "gone":
            return
    sys.exit(f"car {car} did not leave the lot")


def main():
    xvfb_fd_r, xvfb_fd_w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(xvfb_fd_w), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[xvfb_fd_w],
                            stderr=subprocess.DEVNULL)
    os.close(xvfb_fd_w)
    number = os.read(xvfb_fd_r, 16).decode().strip()
    env = dict(os.environ, DISPLAY=":" + number, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=str(work / "config"))
    env.pop("WAYLAND_DISPLAY", None)
    os.environ.update(DISPLAY=env["DISPLAY"])
    game = subprocess.Popen([TOOL, "--seed", SEED, "--record", str(record), "--data-dir",
                             str(work / "data")], env=env, cwd=work)
    try:
        for _ in range(300):
            if subprocess.run(["xdotool", "search", "--name", "Tovrin"],
                              capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        wait_until(lambda d: True, "the game to take input")
        for day in range(int(DAYS)):
            if day == 0:
                # The notice, then Start A New Day by the keyboard.
                for key in ("Tab", "Return", "Return"):
                    xdo("key", key)
                wait_until(lambda d: d["pending"] > 0, "the missing history file's message")
                xdo("key", "Return")
            else:
                wait_until(lambda d: d["visible"]["picholdstrtquit"], "the day menu")
                xdo("mousemove", OX + 132 + 2 + 98 + 95, OY + 2 + 60 + 15)
                xdo("click", 1)
            d = wait_until(lambda d: d["visible"]["picholdcoverage"] or d["pending"] > 0,
                           "the coverage panel")
            while d["pending"] > 0:  # a message of the day before: OK
                xdo("key", "Return")
                d = wait_until(lambda d: True, "")
            wait_until(lambda d: d["visible"]["picholdcoverage"], "the coverage panel")
            xdo("type", "--delay", "100", "30")
            xdo("key", "Return")
            d = wait_until(lambda d: d["state"]["dealt"] and d["state"]["dayopen"], "the deal")
            while d["state"]["curcust"] <= 11:
                deliver(d)
                d = state()
                print(f"day {day + 1}: {d['state']['curcust']} customers served", flush=True)
            wait_until(lambda d: d["visible"]["picholdstrtquit"], "the bus", 120)
        xdo("mousemove", OX + 132 + 2 + 98 + 95, OY + 2 + 174 + 15)
        xdo("click", 1)
        status = game.wait(timeout=30)
        if status != 0:
            sys.exit(f"the game ended with status {status}")
    finally:
        if game.poll() is None:
            game.kill()
        xvfb.kill()


main()
