"""The screen of a virtual X server as its frame-buffer file holds it (Xvfb -fbdir; $XVFB_SCREEN of
xvfb.sh): an XWD image that the server updates as it draws, rows from the top, each pixel's bytes
blue, green, red first. screen() also reads the frames the program saves itself (F9: BMP files of
24 or 32 bits, their rows from the bottom unless the height is negative)."""
import os
import struct


def screen(path):
    """The file's bytes, the offset of the first pixel, the width, the height, the bytes a pixel
    and the bytes a row (negative when the rows are stored from the bottom up: the offset is then
    that of the top row)."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] == b"BM":
        start, = struct.unpack("<I", data[10:14])
        width, height = struct.unpack("<ii", data[18:26])
        bits, = struct.unpack("<H", data[28:30])
        line = (width * (bits // 8) + 3) // 4 * 4
        if height > 0:
            return data, start + (height - 1) * line, width, height, bits // 8, -line
        return data, start, width, -height, bits // 8, line
    header_size, = struct.unpack(">I", data[0:4])
    width, height = struct.unpack(">II", data[16:24])
    bits, line = struct.unpack(">II", data[44:52])
    colours, = struct.unpack(">I", data[76:80])
    return data, header_size + 12 * colours, width, height, bits // 8, line


def region(name):
    """The named region of lib/regions.txt: its first row, the row after its last, its first column
    and the column after its last."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "regions.txt")) as file:
        for line in file:
            fields = line.split()
            if fields and fields[0] == name:
                return tuple(int(field) for field in fields[1:5])
    raise KeyError("no region %s in regions.txt" % name)
