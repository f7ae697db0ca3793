#!/usr/bin/env python3
"""Sets the network options of a saved configuration record (QX7Pellavin.hst), as the network
wizard would leave them: set up, with a master server, and a player limit for hosted games.
Usage: net_options.py <file> <master server host:port> <max players>"""
import hashlib
import struct
import sys
import zlib

HEADER = 64
DIGEST_POSITION = 48
NETWORK_SET_UP = 3130
MASTER_SERVER = 3132
MAX_PLAYERS = 3152


def key(text):
    value = 0x811C9DC5
    for i in range(0, len(text)):
        value = (value * 0x01000193 + ord(text[i])) & 0xFFFFFFFF
    return struct.pack("<I", value)


def main():
    path, master, players = sys.argv[1], sys.argv[2], int(sys.argv[3])
    name = path.rsplit("/", 1)[-1]
    prefix = key(name + "3.85")
    with open(path, "rb") as file:
        data = file.read()
    header, payload = data[:HEADER], data[HEADER:]
    if hashlib.md5(prefix + payload).digest() != header[DIGEST_POSITION:DIGEST_POSITION + 16]:
        sys.exit("net_options.py: %s is not a configuration record of this version" % path)
    size = struct.unpack("<I", payload[:4])[0]
    record = bytearray(zlib.decompress(payload[4:]))
    if len(record) != size:
        sys.exit("net_options.py: %s holds a record of the wrong size" % path)
    host, port = master.split(":")
    record[NETWORK_SET_UP] = 1
    record[MASTER_SERVER:MASTER_SERVER + 16] = (struct.pack("<H", 2) + struct.pack(">H", int(port)) +
                                                bytes(int(part) for part in host.split(".")) + bytes(8))
    record[MAX_PLAYERS:MAX_PLAYERS + 4] = struct.pack("<i", players)
    payload = struct.pack("<I", size) + zlib.compress(bytes(record), 9)
    header = header[:DIGEST_POSITION] + hashlib.md5(prefix + payload).digest() + header[DIGEST_POSITION + 16:]
    with open(path, "wb") as file:
        file.write(header + payload)


main()
