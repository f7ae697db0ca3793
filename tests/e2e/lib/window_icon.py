#!/usr/bin/env python3
"""Compares a window's icon, as xprop prints _NET_WM_ICON in 32-bit numbers, with a TGA file.

Usage: window_icon.py <image.tga> <xprop output>
Exit status 0 when the window's icon is the image, pixel for pixel; else 1, with the reason.
"""
import re
import struct
import sys


def tga_pixels(path):
    data = open(path, 'rb').read()
    id_length, colour_map, kind = data[0], data[1], data[2]
    width, height, depth, descriptor = struct.unpack_from('<HHBB', data, 12)
    if colour_map or kind != 2 or depth != 32:
        sys.exit(f'{path}: not an uncompressed 32-bit TGA')
    start = 18 + id_length
    rows = [data[start + 4 * width * y:start + 4 * width * (y + 1)] for y in range(height)]
    if not descriptor & 0x20:
        rows.reverse()  # stored from the bottom row up
    pixels = [struct.unpack_from('<I', row, 4 * x)[0] for row in rows for x in range(width)]
    return width, height, pixels


def main():
    width, height, pixels = tga_pixels(sys.argv[1])
    text = open(sys.argv[2]).read()
    numbers = [int(n, 0) for n in re.findall(r'0x[0-9a-fA-F]+|\d+', text.split('=', 1)[-1])]
    if len(numbers) < 2:
        sys.exit(f'the window has no icon: {text.strip()[:200]}')
    if numbers[:2] != [width, height]:
        sys.exit(f'the window icon is {numbers[0]}x{numbers[1]}, the image {width}x{height}')
    shown = numbers[2:2 + width * height]
    if shown != pixels:
        differ = sum(a != b for a, b in zip(shown, pixels)) + abs(len(shown) - len(pixels))
        sys.exit(f'{differ} of the icon\'s {width * height} pixels differ from the image')
    print(f'the window shows the {width}x{height} icon of the archive')


main()
