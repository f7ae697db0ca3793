#!/usr/bin/env python3
"""Measures how well the texts of a captured frame read: for each named region of lib/regions.txt
(each around one line of text), the contrast between the text's strokes and the pixels right
behind them, as the ratio of their relative luminances (sRGB, (lighter + 0.05) / (darker + 0.05)).
The background is the region's commonest colour; the text is the commonest colour among the pixels
farthest from it; its strokes are the pixels near that colour, and what is behind them the
pixels within a few pixels of a stroke that lie nearer the background's colour than the text's
(the anti-aliased rims between the two are left out). Medians keep a star or a snowflake passing
through a region from deciding it.

  contrast.py <frame> <region>...
      prints each region's contrast; exits with 1 when one is below what its region asks (4.5:1,
      or the sixth column of its line in lib/regions.txt: a greyed row, the half-transparent
      scoreboard) or shows no text; a region name ending in "*" stands for every region whose name
      starts with the rest
  contrast.py <frame> <top> <bottom> <left> <right>
      the same for a rectangle given by hand (rows, then columns, the last of each left out)
  contrast.py --until <seconds> [--text <#rrggbb>] <screen> <region>...
      looks at a screen that changes (an X server's screen file) several times a second until
      every region reads well in two looks in a row, with a text of about that colour when one is
      given, and prints that; exits with 1 and prints the last look when the time is up first. For
      a text that shows for a moment only, where other things pass

The frame is an XWD or BMP file, as lib/xwd.py reads them."""
import os
import sys
import time

from xwd import region, screen

LEAST = 4.5
APART = 48  # RGB distance from the background beyond which a pixel may belong to a text
NEAR = 3  # pixels around a stroke where what is behind it is looked for
LEAST_STROKES = 12


def luminance(colour):
    def linear(channel):
        c = channel / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    red, green, blue = colour
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue)


def ratio(first, second):
    lighter, darker = max(first, second), min(first, second)
    return (lighter + 0.05) / (darker + 0.05)


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


def commonest(pixels):
    """The mean of the pixels in the most populated cube of 16 levels a channel."""
    bins = {}
    for pixel in pixels:
        bins.setdefault(tuple(channel >> 4 for channel in pixel), []).append(pixel)
    members = max(bins.values(), key=len)
    return tuple(sum(pixel[i] for pixel in members) / len(members) for i in range(3))


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def measure(path, area):
    """The contrast of the text in the rectangle, the text's colour and its background's, or None
    when no text shows there."""
    data, start, _, _, size, line = screen(path)
    top, bottom, left, right = area
    width = right - left
    pixels = []
    for y in range(top, bottom):
        row = start + y * line
        for x in range(left, right):
            at = row + x * size
            pixels.append((data[at + 2], data[at + 1], data[at]))
    background = commonest(pixels)
    apart = [pixel for pixel in pixels if distance(pixel, background) > APART]
    if len(apart) < LEAST_STROKES:
        return None
    # The text's colour: the commonest among the pixels that lie well out from the background, as
    # far as most of the text's own pixels do (a blurred text has more rim than core).
    reach = sorted(distance(pixel, background) for pixel in apart)[len(apart) * 9 // 10]
    text = commonest([pixel for pixel in apart if distance(pixel, background) >= 0.6 * reach])
    span = distance(text, background)
    # How far each pixel lies from the background towards the text's colour: 0 the background,
    # 1 the text. The strokes lie past the middle and near the text's colour (a snowflake or a star
    # crossing the text, of another colour, is no stroke); their cores, the farthest tenth of them,
    # give the text's own colour (the thin anti-aliased strokes of a small font reach it in few
    # pixels).
    axis = [t - b for t, b in zip(text, background)]
    along = [sum((p - b) * a for p, b, a in zip(pixel, background, axis)) / (span * span) for pixel in pixels]
    strokes = [i for i, level in enumerate(along) if level >= 0.5 and distance(pixels[i], text) <= 0.5 * span]
    if len(strokes) < LEAST_STROKES:
        return None
    cores = sorted(strokes, key=lambda i: along[i])[len(strokes) * 9 // 10:]
    # Behind the text: the pixels near a stroke that lie nearer the background's colour than a
    # quarter of the way to the text's.
    height = bottom - top
    near = set()
    for i in strokes:
        y, x = divmod(i, width)
        for dy in range(max(0, y - NEAR), min(height, y + NEAR + 1)):
            for dx in range(max(0, x - NEAR), min(width, x + NEAR + 1)):
                j = dy * width + dx
                if along[j] < 0.25:
                    near.add(j)
    text_level = median(luminance(pixels[i]) for i in cores)
    text = commonest([pixels[i] for i in cores])
    behind_level = median(luminance(pixels[i]) for i in near) if near else luminance(background)
    behind_colour = commonest([pixels[i] for i in near]) if near else background
    return ratio(text_level, behind_level), text, behind_colour


def hex_colour(colour):
    return "#%02x%02x%02x" % tuple(int(round(channel)) for channel in colour)


def regions_lines():
    """The fields of each region's line of lib/regions.txt."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "regions.txt")) as file:
        return [fields for fields in (line.split() for line in file) if fields and not fields[0].startswith("#")]


def required(name):
    """The contrast the region's text must reach: its line's sixth column, or 4.5:1."""
    for fields in regions_lines():
        if fields[0] == name and len(fields) > 5:
            return float(fields[5])
    return LEAST


def names(pattern):
    """The region names of lib/regions.txt that the pattern stands for."""
    if not pattern.endswith("*"):
        return [pattern]
    found = [fields[0] for fields in regions_lines() if fields[0].startswith(pattern[:-1])]
    if not found:
        raise KeyError("no region %s in regions.txt" % pattern)
    return found


def report(path, areas, colour=None):
    """The lines that tell each area's contrast, and how many read under what they ask or, given a
    colour, show a text of another."""
    lines = []
    low = 0
    for name, area, least in areas:
        found = measure(path, area)
        if found is None:
            lines.append("%s: no text found" % name)
            low += 1
            continue
        contrast, text, behind = found
        under = contrast < least
        other = colour is not None and distance(text, colour) > APART
        low += under or other
        lines.append("%s: %.2f:1, text %s on %s%s%s" % (name, contrast, hex_colour(text), hex_colour(behind),
                                                        " (under %.1f:1)" % least if under else "",
                                                        " (not the text looked for)" if other else ""))
    return lines, low


def watch(seconds, colour, path, areas):
    end = time.time() + seconds
    in_a_row = 0
    lines = ["no look at %s" % path]
    while time.time() < end:
        try:
            lines, low = report(path, areas, colour)
        except (OSError, IndexError):
            low = 1  # the screen is being made
        in_a_row = 0 if low else in_a_row + 1
        if in_a_row == 2:
            break
        time.sleep(0.2)
    print("\n".join(lines))
    return 0 if in_a_row == 2 else 1


def main(arguments):
    seconds = colour = None
    if arguments[0] == "--until":
        seconds = float(arguments[1])
        arguments = arguments[2:]
        if arguments[0] == "--text":
            colour = tuple(int(arguments[1].lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
            arguments = arguments[2:]
    path = arguments[0]
    if len(arguments) == 5 and all(argument.isdigit() for argument in arguments[1:]):
        areas = [("rectangle", tuple(int(argument) for argument in arguments[1:]), LEAST)]
    else:
        try:
            areas = [(name, region(name), required(name)) for pattern in arguments[1:] for name in names(pattern)]
        except KeyError as error:
            print(error.args[0])
            return 2
    if seconds is not None:
        return watch(seconds, colour, path, areas)
    lines, low = report(path, areas)
    print("\n".join(lines))
    return 1 if low else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
