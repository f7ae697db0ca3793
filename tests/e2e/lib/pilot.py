#!/usr/bin/env python3
"""Flies the ship of a solo game by the pointer, watching the game as a player does: on the virtual
X server's screen, read from its frame-buffer file (Xvfb -fbdir; $XVFB_SCREEN of lib/xvfb.sh), the
field letterboxed in 1024 x 768. The ship sweeps to and fro along the bottom, under whatever is
above, while the caller holds the fire key; every turn it finds the eggs falling towards the
ship's row or already beside it, and a step from where the ship is that would take it under or
into one turns back, or goes to the clearest place short of the nearest eggs on either side. It
stops when the log holds the line or the time is up, and exits with 0 when the line came.
Usage: pilot.py <frame-buffer file> <window> <log> <line> <seconds> <reach in field units>"""
import subprocess
import sys
import time

from xwd import screen

TOP = 77  # the letterbox's first row of the field
SCALE = 1.28  # pixels a field unit; the field is 800 x 480 units around its centre
SHIP_Y = -160  # units
STEP = 50  # units a turn
# Rows of the screen where eggs are watched: from below the grid down to the bottom of the ship's
# wings, below which an egg can no longer hit it (its exhaust further down is grey). An egg
# beside the ship is as dangerous as one above it: a ship that steps sideways meets it.
DANGER_ROWS = (430, 636)
CELL = 16  # pixels: an egg is a cell with several matching samples, a star is not
SAFE_DISTANCE = 60  # pixels between the ship's centre and an egg's cell
HULL_ROWS = (596, 600, 604)  # rows across the middle of the ship's hull
# Cells of these rows within this many pixels of the hull's centre hold the ship's own muzzle
# flash (an egg there is past dodging anyway).
NOSE_ROWS = (552, 590)
NOSE_HALF_WIDTH = 40


def ship_column(data, start, width, size, line):
    """The x centre (pixels) of the ship's hull, the bluish pixels across its middle, or None."""
    found = []
    for y in HULL_ROWS:
        row = start + y * line
        for x in range(0, width, 2):
            i = row + x * size
            if data[i] >= 140 and data[i] - data[i + 2] >= 50:
                found.append(x)
    return sum(found) // len(found) if found else None


def eggs(path):
    """The x centres (pixels) of the cells in the watched rows that hold an egg: white, neutral
    or a little warm (the ship and the speech bubbles are bluish, texts pink, bones yellowish).
    Feathers and a boss flying low count as well; the white flash at the ship's own nose, where
    its weapon fires, does not. With them, the x centre of the ship's hull, or None."""
    data, start, width, _, size, line = screen(path)
    ship = ship_column(data, start, width, size, line)
    cells = {}
    for y in range(DANGER_ROWS[0], DANGER_ROWS[1], 2):
        row = start + y * line
        for x in range(0, width, 2):
            i = row + x * size
            b, g, r = data[i], data[i + 1], data[i + 2]
            if r >= 205 and g >= 200 and b >= 195 and 0 <= r - b <= 12:
                key = (x // CELL, y // CELL)
                cells[key] = cells.get(key, 0) + 1
    found = set()
    for (cx, cy), n in cells.items():
        x, y = cx * CELL + CELL // 2, cy * CELL + CELL // 2
        nose = ship is not None and NOSE_ROWS[0] <= y < NOSE_ROWS[1] and abs(x - ship) <= NOSE_HALF_WIDTH
        if n >= 5 and not nose:
            found.add(x)
    return sorted(found), ship


def pixel_x(units):
    return int((units + 400) * SCALE)


def field_x(pixels):
    return int(round(pixels / SCALE)) - 400


def clearance(units, found):
    x = pixel_x(units)
    return min([abs(egg - x) for egg in found], default=1000)


def step(units, direction, reach, found):
    """The next place and direction from the ship's place: on along the sweep, else back, else the
    clearest place between the nearest eggs on either side. The ship follows the pointer at its
    own speed, so a place beyond an egg would take it under that egg on the way."""
    x = pixel_x(units)
    for turn in (direction, -direction):
        goal = units + turn * STEP
        crossed = [egg for egg in found if min(x, pixel_x(goal)) <= egg <= max(x, pixel_x(goal))]
        if -reach <= goal <= reach and not crossed and clearance(goal, found) >= SAFE_DISTANCE:
            return goal, turn
    left = max([egg for egg in found if egg < x], default=-1)
    right = min([egg for egg in found if egg >= x], default=10000)
    places = [place for place in range(-reach, reach + 1, 10) if left < pixel_x(place) < right]
    if not places:
        return units, direction
    best = max(places, key=lambda place: (clearance(place, found), -abs(place - units)))
    return best, direction


def main():
    path, window, log, line = sys.argv[1:5]
    seconds, reach = float(sys.argv[5]), int(sys.argv[6])
    y = int(TOP + (240 - SHIP_Y) * SCALE)
    end = time.time() + seconds
    units, direction = 0, 1
    checked = 0.0
    turns = dodges = 0
    start = time.time()
    came = False
    while time.time() < end:
        if time.time() - checked > 0.5:
            checked = time.time()
            with open(log, "rb") as file:
                came = line.encode() in file.read().replace(b"\r", b"")
            if came:
                break
        found, ship = eggs(path)
        # From where the ship is: it lags behind the pointer.
        if ship is not None:
            units = max(-reach, min(reach, field_x(ship)))
        units, direction = step(units, direction, reach, found)
        turns += 1
        dodges += 1 if found else 0
        subprocess.run(["xdotool", "mousemove", "--window", window, str(pixel_x(units)), str(y)], check=False)
        time.sleep(0.05)
    seconds = time.time() - start
    print("pilot.py: %d turns in %.0f s, %d of them with eggs in sight" % (turns, seconds, dodges), file=sys.stderr)
    return 0 if came else 1


sys.exit(main())
