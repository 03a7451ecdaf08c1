#!/usr/bin/env python3
"""Plays one short session of the real game that meets the rules' incidents, and keeps it.

    tests/recordings/incidents.py path/to/tovrin path/to/tovrin-script PLAN OUT.tvs

PLAN is one of the plans below. Each deals seed 4, whose lot it knows: in every row a car
stands at left 2, boxed in by one at 132, and one stands right of the road at 520. The game
runs on Xvfb as play.py runs it, with the same keyboard, mouse and reading of the state; a
plan that starts from a business writes bal.tvn before the game starts, and the recording's
`writefile bal.tvn` line carries it. The player's timing is real time: keep what was made.
"""

import pathlib
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ among the recordings
sys.path.insert(0, str(pathlib.Path(__file__).parent))
from play import CLOSURE_OK, QUIT_DAY, QUIT_HOT_SPOT, Game, click, xdo  # noqa: E402

SEED = 4
ROW_285 = (10, 8)  # seed 4: the car at left 2 and the one beside it at 132, in row 285


def bump_into_neighbour(game):
    """Car 10 driven right into car 8 in its row: refused against it, charged at release."""
    left, right = ROW_285
    game.choose(left)
    xdo("keydown", "Right")
    game.wait_until(lambda d: d["state"]["bumped"], f"car {left} to touch car {right}")
    time.sleep(0.2)
    xdo("keyup", "Right")
    return game.wait_until(lambda d: not d["state"]["bumped"], "the collision to be charged")


def lot_collisions(game):
    # $3 buys one insured collision: the first is paid by the coverage, the second costs $50.
    game.open_first_day(3)
    d = bump_into_neighbour(game)
    assert d["state"]["coverage"] == 0 and d["state"]["collisioncost"] == 0, d["state"]
    d = bump_into_neighbour(game)
    assert d["state"]["collisioncost"] == 50, d["state"]
    # Play goes on: the first customer's own car is delivered.
    game.deliver(game.own_car(d))
    game.quit_for_the_day()


def street_collision(game):
    # Car 8 is left standing in the road in row 285 until the traffic comes down and hits it.
    d = game.open_first_day(30)
    car = ROW_285[1]
    game.choose(car)
    game.drive_to(car, 182, 290)
    d = game.wait_until(lambda d: d["state"]["trafbump"], "the traffic to hit the car", 60)
    print("hit:", {k: d["state"][k] for k in ("coverage", "collisioncost", "bumpcar1", "trafy")})
    time.sleep(2)  # the traffic stays stopped while the car stands in the road
    # Back into its bay: out of the road the traffic goes on.
    game.drive_to(car, 132, 167)
    d = game.wait_until(lambda d: not d["state"]["trafbump"] and d["state"]["trafy"] > 300,
                        "the traffic to go on")
    game.deliver(game.own_car(d))
    game.quit_for_the_day()


def wrong_car_and_bus(game):
    # Customer 0 drives off in customer 1's car: a ticket, and customer 1 is skipped for the
    # bus with a fare. The next customer is kept waiting past 15 s: a complaint. The rest get
    # their own cars; customer 0's car stays on the lot, in nobody's way.
    d = game.open_first_day(30)
    custcar = d["state"]["custcar"]
    game.deliver(custcar[1])
    d = game.wait_until(lambda d: d["state"]["delivstate"] == "waiting", "the line to move up")
    assert d["state"]["ticketcost"] == 15 and d["state"]["busfarecost"] == 10, d["state"]
    game.wait_until(lambda d: d["state"]["complaintcost"] > 0, "the complaint", 30)
    while d["state"]["curcust"] <= 11:
        game.deliver(game.own_car(d))
        d = game.state()
        print(f"{d['state']['curcust']} customers served", flush=True)
    d = game.wait_until(lambda d: d["visible"]["picholdstrtquit"], "the bus", 120)
    game.quit_for_the_day()


def new_location(game):
    # $99,980 and no coverage: the first car delivered ($20) makes exactly the $100,000 that
    # earns the award, and the new location starts at $200 with every total at zero. The
    # player goes to the day menu instead of the award's OK; the day goes on behind it, so the
    # next customer's complaint ($15) and the penalty for leaving with customers waiting ($20)
    # are the new location's: 165.
    d = game.open_first_day(0)
    while not d["visible"]["picholdnewlocat"]:  # a collision on the way puts it off a car
        game.deliver(game.own_car(d))
        d = game.state()
    assert d["state"]["begbal"] == 200 and d["state"]["parkincome"] == 0, d["state"]
    click(*QUIT_HOT_SPOT)
    game.wait_until(lambda d: d["visible"]["picholdstrtquit"], "the day menu")
    game.wait_until(lambda d: d["state"]["complaintcost"] > 0, "the complaint", 30)
    click(*QUIT_DAY)
    game.wait_until(lambda d: d["pending"] > 0, "the penalty message")
    xdo("key", "Return")
    game.ended()


def closure(game):
    # $49,990 in debt: the day opens with no funds for coverage, and one uninsured collision
    # closes the location. Its OK ends the game.
    game.open_first_day(0)
    bump_into_neighbour(game)
    game.wait_until(lambda d: d["visible"]["picholdbankrupt"], "the closure")
    click(*CLOSURE_OK)
    game.ended()


def old_form(game):
    # A short day in the form of the recording as the game writes it now: a delivery, a pause
    # by P, the sound muted and back, and Quit For The Day.
    d = game.open_first_day(30)
    game.deliver(game.own_car(d))
    for key in ("p", "p", "m", "m"):
        xdo("key", key)
        time.sleep(0.5)
    game.quit_for_the_day()


PLANS = {
    "lot_collisions": (lot_collisions, None),
    "street_collision": (street_collision, None),
    "wrong_car_and_bus": (wrong_car_and_bus, None),
    "new_location": (new_location, b"99980\r\n0\r\n41\r\n1\r\n"),
    "closure": (closure, b"-49990\r\n0\r\n7\r\n1\r\n"),
    "old_form": (old_form, None),
}


def main():
    tool, script, plan, out = sys.argv[1:5]
    play, history = PLANS[plan]
    game = Game(tool, script, SEED, out, history)
    try:
        play(game)
    finally:
        game.stop()


main()
