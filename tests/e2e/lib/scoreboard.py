#!/usr/bin/env python3
"""Watches the scoreboard of a network game on the screens of virtual X servers (their frame-buffer
files, as lib/xwd.py reads them; the field letterboxed in 1024 x 768): the panel at the top right
of the HUD, its heading (the column shown: SCORE, LIVES or PING, changing every 3 seconds) and the
rows of two players, names and values, in light red over a blue panel. A screen
is looked at several times a second, so that each column is seen while it shows.

  scoreboard.py same <seconds> <screen> <screen> <file> [<log> <line>]
      waits until both screens have shown the SCORE column with the same names and values, and
      keeps that view in the file; exits with 1 when the time is up first. With a log and a line,
      goes on watching until the log holds the line and keeps the newest view that the first
      screen held through a whole turn of the columns and the second screen showed too: a view
      that any playback of the first screen's game shows in its SCORE column, whatever the phase
      of its own turn. Should no view have lasted a turn by the line (a story covering the
      scoreboard), the watch goes on until one has, or the time is up
  scoreboard.py shows <seconds> <screen> <file> <log> <line> <frame>
      waits until the screen shows the SCORE view kept in the file, and saves that screen as the
      BMP file <frame>; exits with 1 when the log holds the line or the time is up first"""
import json
import struct
import sys
import time

from xwd import region, screen

HEADING = region("scoreboard_heading")  # rows, then columns
ROWS = region("scoreboard_rows")
SEPARATOR = region("scoreboard_line")  # the panel's line below the second row
# Pixels that may differ between two views of the same text: the stars behind the half-transparent
# panel shift the blend of a few letter edges. A changed digit differs in dozens.
SLACK = 8


class View:
    """What one look at a screen shows of the scoreboard."""

    def __init__(self, path):
        self.data, self.start, _, _, self.size, self.line = screen(path)
        self.heading = self.mask(HEADING)
        self.rows = self.mask(ROWS)

    def pixel(self, x, y):
        at = self.start + y * self.line + x * self.size
        return self.data[at + 2], self.data[at + 1], self.data[at]

    def mask(self, area):
        """The pixels of the text in the area: pink, red well above green and blue, blue not below
        green (the food falling over the panel is orange or yellow)."""
        top, bottom, left, right = area
        result = []
        for y in range(top, bottom):
            for x in range(left, right):
                red, green, blue = self.pixel(x, y)
                result.append(red >= 70 and red >= green + 20 and red >= blue + 15 and blue + 5 >= green)
        return result

    def shown(self):
        """The scoreboard is on screen: most of its panel's line below the rows shows (a story
        picture covers the HUD). The line's colour depends a little on the panel it rims."""
        row, _, first, last = SEPARATOR
        whole = 0
        for x in range(first, last):
            red, green, blue = self.pixel(x, row)
            whole += 62 <= red <= 84 and 84 <= green <= 104 and 115 <= blue <= 145
        return whole >= (last - first) * 3 // 4

    def score(self):
        """The SCORE column is shown. Its word alone of the three begins with a letter without a
        stem: the first column of the heading's text has no unbroken run of lit pixels over half
        its height (the S's left column breaks where its curve turns)."""
        columns = HEADING[3] - HEADING[2]
        lit = [i for i, on in enumerate(self.heading) if on]
        if not lit:
            return False
        first = min(i % columns for i in lit)
        rows = {i // columns for i in lit}
        stem_rows = sorted(i // columns for i in lit if i % columns == first)
        longest = run = 1
        for above, below in zip(stem_rows, stem_rows[1:]):
            run = run + 1 if below == above + 1 else 1
            longest = max(longest, run)
        return sum(self.rows) >= 100 and 2 * longest < max(rows) - min(rows) + 1

    def save(self, path):
        """The whole screen as a 24-bit BMP file, rows from the bottom."""
        width, height = 1024, 768
        rows = []
        for y in range(height - 1, -1, -1):
            start = self.start + y * self.line
            row = bytearray()
            for x in range(width):
                at = start + x * self.size
                row += self.data[at:at + 3]
            rows.append(bytes(row))
        pixels = b"".join(rows)
        header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        with open(path, "wb") as file:
            file.write(header + info + pixels)

    def kept(self):
        return {"heading": self.heading, "rows": self.rows}


def differ(first, second):
    return sum(1 for a, b in zip(first, second) if a != b)


def same_view(first, second):
    return differ(first["heading"], second["heading"]) <= SLACK and differ(first["rows"], second["rows"]) <= SLACK


def score_view(path):
    """The SCORE view on the screen, or None; and the look at the screen."""
    try:
        view = View(path)
    except (OSError, IndexError):
        return None, None  # a screen that is not there yet, or being resized
    return (view.kept() if view.shown() and view.score() else None), view


class Turns:
    """The SCORE views one screen held through a whole turn of the columns: the last view of one
    SCORE column is the first of the next, and the scoreboard stayed in sight in between."""

    # The other two columns show for 3 seconds each.
    OTHER_COLUMNS = 5.0

    def __init__(self):
        self.held = []  # oldest first
        self.ended = None  # the last view of the SCORE column before, with the board in sight since
        self.ended_at = 0.0
        self.current = None  # the newest view of the SCORE column showing now; None in another

    def look(self, view, board_shown, now):
        if not board_shown:
            self.ended = self.current = None
        elif view is None:
            if self.current is not None:
                self.ended, self.ended_at = self.current, now
            self.current = None
        else:
            if (self.current is None and self.ended is not None and now - self.ended_at >= self.OTHER_COLUMNS and
                    same_view(view, self.ended)):
                self.held.append(view)
            self.current = view


def log_holds(log, line):
    try:
        with open(log, "rb") as file:
            return line.encode() in file.read()
    except FileNotFoundError:
        return False  # the program has not started its log yet


def same(seconds, first_path, second_path, keep, log=None, line=None):
    end = time.time() + seconds
    seen = ([], [])
    turns = Turns()  # of the first screen
    alike = None
    while time.time() < end:
        # The line is read before the look, so that the view kept was on screen when it came.
        over = log is not None and log_holds(log, line)
        for i, (views, path) in enumerate(zip(seen, (first_path, second_path))):
            view, look = score_view(path)
            if i == 0:
                turns.look(view, look is not None and look.shown(), time.time())
            if view and not any(same_view(view, known) for known in views):
                views.append(view)
        if log is None:
            alike = next((first for first in seen[0] if any(same_view(first, second) for second in seen[1])), None)
        else:
            alike = next((held for held in reversed(turns.held) if any(same_view(held, second) for second in seen[1])),
                         None)
        if alike is not None and (log is None or over):
            break
        time.sleep(0.2)
    if alike is None:
        sys.stderr.write("scoreboard.py: the screens showed %d and %d score views, none alike (%d held a whole turn on"
                         " the first)\n" % (len(seen[0]), len(seen[1]), len(turns.held)))
        return 1
    with open(keep, "w") as file:
        json.dump(alike, file)
    return 0


def shows(seconds, path, kept, log, line, frame):
    with open(kept) as file:
        wanted = json.load(file)
    end = time.time() + seconds
    while time.time() < end:
        view, look = score_view(path)
        if view and same_view(view, wanted):
            look.save(frame)
            return 0
        if log_holds(log, line):
            return 1
        time.sleep(0.2)
    return 1


def main():
    if len(sys.argv) in (6, 8) and sys.argv[1] == "same":
        return same(float(sys.argv[2]), *sys.argv[3:])
    if len(sys.argv) == 8 and sys.argv[1] == "shows":
        return shows(float(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6], sys.argv[7])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
