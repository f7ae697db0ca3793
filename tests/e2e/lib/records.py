#!/usr/bin/env python3
"""Reads and changes what the program saves in its configuration record (QX7Pellavin.hst): a
packed data file of version 3.85 whose zlib payload is the 3,304-byte record.

  records.py high-scores <file>
      prints the high-score table, best first, one entry a line:
      "<score> <wave> <difficulty> <signed|unsigned> <name>" (signed: entered from a game that
      counts for the career)
  records.py net-options <file> <master server host:port> <max players>
      sets the network options as the network wizard would leave them: set up, with a master
      server, and a player limit for hosted games
  records.py network <file>
      prints what the network wizard leaves: "<set up: 0 or 1> <master server A.B.C.D:PORT>"
      (0.0.0.0:0 when none is known)"""
import hashlib
import struct
import sys
import zlib

HEADER = 64
DIGEST_POSITION = 48
VERSION = "3.85"
HIGH_SCORES = 88
HIGH_SCORE_COUNT = 10
ENTRY_SIZE = 296
ENTRY_NAME = 16
ENTRY_SCORE = 272
UNSIGNED_DIGEST = bytes([1]) + bytes(15)
NETWORK_SET_UP = 3130
MASTER_SERVER = 3132
MAX_PLAYERS = 3152


def key(text):
    value = 0x811C9DC5
    for i in range(0, len(text)):
        value = (value * 0x01000193 + ord(text[i])) & 0xFFFFFFFF
    return struct.pack("<I", value)


def prefix(path):
    return key(path.rsplit("/", 1)[-1] + VERSION)


def read(path):
    """The file's header and its record; exits with a message when the file is not one."""
    with open(path, "rb") as file:
        data = file.read()
    header, payload = data[:HEADER], data[HEADER:]
    if hashlib.md5(prefix(path) + payload).digest() != header[DIGEST_POSITION:DIGEST_POSITION + 16]:
        sys.exit("records.py: %s is not a configuration record of this version" % path)
    size = struct.unpack("<I", payload[:4])[0]
    record = bytearray(zlib.decompress(payload[4:]))
    if len(record) != size:
        sys.exit("records.py: %s holds a record of the wrong size" % path)
    return header, record


def write(path, header, record):
    payload = struct.pack("<I", len(record)) + zlib.compress(bytes(record), 9)
    header = header[:DIGEST_POSITION] + hashlib.md5(prefix(path) + payload).digest() + header[DIGEST_POSITION + 16:]
    with open(path, "wb") as file:
        file.write(header + payload)


def high_scores(path):
    _, record = read(path)
    for i in range(HIGH_SCORE_COUNT):
        entry = record[HIGH_SCORES + i * ENTRY_SIZE:HIGH_SCORES + (i + 1) * ENTRY_SIZE]
        name = entry[ENTRY_NAME:ENTRY_SCORE].split(b"\0", 1)[0].decode("utf-8", "replace")
        score, wave, difficulty = struct.unpack("<iii", entry[ENTRY_SCORE:ENTRY_SCORE + 12])
        signed = "signed" if entry[:16] not in (UNSIGNED_DIGEST, bytes(16)) else "unsigned"
        print(score, wave, difficulty, signed, name)


def net_options(path, master, players):
    header, record = read(path)
    host, port = master.split(":")
    record[NETWORK_SET_UP] = 1
    record[MASTER_SERVER:MASTER_SERVER + 16] = (struct.pack("<H", 2) + struct.pack(">H", int(port)) +
                                                bytes(int(part) for part in host.split(".")) + bytes(8))
    record[MAX_PLAYERS:MAX_PLAYERS + 4] = struct.pack("<i", int(players))
    write(path, header, record)


def network(path):
    _, record = read(path)
    master = record[MASTER_SERVER:MASTER_SERVER + 16]
    port = struct.unpack(">H", master[2:4])[0]
    print(record[NETWORK_SET_UP], "%s:%d" % (".".join(str(part) for part in master[4:8]), port))


def main():
    commands = {"high-scores": (high_scores, 1), "net-options": (net_options, 3), "network": (network, 1)}
    if len(sys.argv) < 2 or sys.argv[1] not in commands or len(sys.argv) != commands[sys.argv[1]][1] + 2:
        sys.exit(__doc__)
    command, _ = commands[sys.argv[1]]
    command(*sys.argv[2:])


main()
