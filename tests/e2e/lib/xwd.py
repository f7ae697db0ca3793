"""The screen of a virtual X server as its frame-buffer file holds it (Xvfb -fbdir; $XVFB_SCREEN of
xvfb.sh): an XWD image that the server updates as it draws, rows from the top, each pixel's bytes
blue, green, red first."""
import os
import struct


def screen(path):
    """The file's bytes, the offset of the first pixel, the width, the height, the bytes a pixel
    and the bytes a row."""
    with open(path, "rb") as file:
        data = file.read()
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
