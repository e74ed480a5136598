#!/usr/bin/env python3
"""Draws the Windows program's icon, a crescent moon over hills in a night sky, at 16, 32 and 48
pixels in 16 colours, and writes it as an icon file (the committed data/windows/saverengine.ico).
usage: scripts/make-icon.py OUTPUT.ico"""
import struct
import sys

PALETTE = [
    (0x10, 0x2A, 0x5C),  # 0 sky
    (0xFF, 0xD5, 0x4F),  # 1 moon
    (0xFF, 0xFF, 0xFF),  # 2 star
    (0x2E, 0x6B, 0x3A),  # 3 far hill
    (0x1E, 0x4A, 0x28),  # 4 near hill
] + [(0, 0, 0)] * 11


def colour_at(x, y):
    """The colour of the point (x, y) in the unit square, y downwards."""
    if y > 0.78 - 0.10 * x:
        return 4
    if y > 0.66 + 0.12 * (x - 0.5) ** 2 * 4 - 0.08:
        return 3
    moon = (x - 0.62) ** 2 + (y - 0.34) ** 2 < 0.22 ** 2
    bite = (x - 0.52) ** 2 + (y - 0.27) ** 2 < 0.19 ** 2
    if moon and not bite:
        return 1
    for sx, sy in ((0.20, 0.20), (0.30, 0.52), (0.86, 0.12)):
        if abs(x - sx) + abs(y - sy) < 0.06:
            return 2
    return 0


def image(size):
    """One icon entry: its header, palette, 4-bit colour rows and 1-bit mask rows, bottom up."""
    def row_bytes(bits):
        return (size * bits + 31) // 32 * 4

    rows = []
    for y in range(size - 1, -1, -1):
        row = bytearray(row_bytes(4))
        for x in range(size):
            # The colour most of a 4 x 4 grid of sample points in the pixel have.
            counts = [0] * 16
            for i in range(4):
                for j in range(4):
                    counts[colour_at((x + (i + 0.5) / 4) / size, (y + (j + 0.5) / 4) / size)] += 1
            colour = counts.index(max(counts))
            row[x // 2] |= colour << (4 if x % 2 == 0 else 0)
        rows.append(bytes(row))
    mask = bytes(row_bytes(1) * size)  # every pixel opaque
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(rows[0]) * size + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    return header + palette + b"".join(rows) + mask


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[-1])
        sys.exit(0 if len(sys.argv) == 2 else 2)
    sizes = (16, 32, 48)
    images = [image(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


main()
