#!/usr/bin/env python3
"""Draws resources/harmoz.png, the program's icon (256 by 256 pixels): a blue membership card
with a gold chip and a magnetic stripe, in the splash picture's colours. Plain Python, no imaging
library: every pixel is sampled 4 by 4 times for smooth edges.
    python3 scripts/draw-icon.py resources/harmoz.png
"""
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4


def rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def colour_at(x, y):
    """RGBA of one sample point, or None where the background shows."""
    card = (20, 52, 236, 204, 24)
    shadow = (card[0] + 6, card[1] + 8, card[2] + 6, card[3] + 8, card[4])
    if rounded_rect(x, y, *card):
        t = ((x - card[0]) + (y - card[1])) / ((card[2] - card[0]) + (card[3] - card[1]))
        colour = mix((0x2f, 0x8f, 0xc4, 255), (0x1f, 0x4e, 0x8c, 255), t)
        if 84 <= y <= 108:  # the stripe
            colour = (0x18, 0x2a, 0x48, 255)
        if rounded_rect(x, y, 44, 124, 96, 164, 8):  # the chip
            t = (y - 124) / 40
            colour = mix((0xf7, 0xe0, 0x9a, 255), (0xc9, 0x9a, 0x3c, 255), t)
            if abs(y - 144) < 1.2 or abs(x - 70) < 1.2:
                colour = (0x8a, 0x66, 0x20, 255)
        for row, width in ((176, 120), (188, 80)):  # the embossed number and name
            if rounded_rect(x, y, 112, row - 4, 112 + width, row + 4, 4):
                colour = mix(colour, (255, 255, 255, 255), 0.8)
        return colour
    if rounded_rect(x, y, *shadow):
        return (0, 0, 0, 70)
    return None


def pixel(px, py):
    total = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if colour is None:
                continue
            alpha = colour[3] / 255
            for i in range(3):
                total[i] += colour[i] * alpha
            total[3] += alpha
    count = SAMPLES * SAMPLES
    if total[3] == 0:
        return (0, 0, 0, 0)
    return tuple(round(total[i] / total[3]) for i in range(3)) + (round(255 * total[3] / count),)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(value for p in row for value in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(sys.argv[1], "wb") as out:
        out.write(png(rows))
