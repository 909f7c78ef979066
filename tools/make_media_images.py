#!/usr/bin/env python3
"""Draws the media screens' artwork (the play mark over videos) into resources/images."""
import math
import os
import struct
import sys
import zlib


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((int(r), int(g), int(b), int(a)))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def cover(d):  # signed distance to coverage 0..1
    return max(0.0, min(1.0, 0.5 - d))


def play_mark(size):
    """A dark translucent disc with a white ring and a white triangle pointing right."""
    c = size / 2
    radius = c - 2
    ring = size * 0.04
    # Triangle corners, centred by area.
    tx0, tx1 = c - size * 0.13, c + size * 0.2
    ty = size * 0.19

    def triangle_distance(x, y):
        # Distance outside the triangle (negative inside), from its three edges.
        edges = [((tx0, c - ty), (tx1, c)), ((tx1, c), (tx0, c + ty)), ((tx0, c + ty), (tx0, c - ty))]
        d = -1e9
        for (ax, ay), (bx, by) in edges:
            nx, ny = by - ay, ax - bx
            n = math.hypot(nx, ny)
            d = max(d, ((x - ax) * nx + (y - ay) * ny) / n)
        return d

    def pixel(x, y):
        r = math.hypot(x - c, y - c)
        disc = cover(r - radius)
        white = max(cover(abs(r - (radius - ring / 2)) - ring / 2), cover(triangle_distance(x, y)))
        a = max(disc * 0.55, white)
        if a <= 0:
            return (0, 0, 0, 0)
        level = 255 * white / a if a else 0
        return (level, level, level, a * 255)
    return pixel


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "images")
    png(os.path.join(out, "MediaPlay@2x.png"), 144, 144, play_mark(144))


if __name__ == "__main__":
    main()
