#!/usr/bin/env python3
"""Draws the inventory screens' artwork (save heart, offer badge, card chevrons, filter check
marks) into resources/images."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def png(name, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((int(r), int(g), int(b), int(max(0, min(255, a)))))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def in_heart(u, v):
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def heart(name, size, filled):
    red = (232, 76, 61)
    c = size / 2

    def pixel(x, y):
        # A dark disc keeps the heart readable on any photo; 4 x 4 samples smooth the edges.
        disc = cover(math.hypot(x - c, y - c) - (c - 1))
        outer = inner = 0
        for i in range(4):
            for j in range(4):
                sx = x - 0.5 + (i + 0.5) / 4
                sy = y - 0.5 + (j + 0.5) / 4
                u = (sx - c) / (size * 0.26)
                v = -(sy - c) / (size * 0.26) + 0.15
                outer += in_heart(u, v)
                inner += in_heart(u / 0.72, (v + 0.08) / 0.72)
        outer /= 16
        inner /= 16
        if filled:
            a, rgb = outer, red
        else:
            a, rgb = max(0.0, outer - inner), (255, 255, 255)
        base = 0.4 * disc
        out_a = a + base * (1 - a)
        if out_a <= 0:
            return (0, 0, 0, 0)
        mix = a / out_a
        return (rgb[0] * mix, rgb[1] * mix, rgb[2] * mix, out_a * 255)

    png(name, size, size, pixel)


def badge(name, size):
    green = (88, 162, 0)

    def pixel(x, y):
        c = size / 2
        d = math.hypot(x - c, y - c) - (c - 1)
        a = cover(d)
        # A white tick inside the green disc.
        t = min(abs((y - c * 1.15) + (x - c * 0.75)), 9e9)
        on_short = x < c and abs((y - c * 1.3) - (x - c * 0.75) * 0.9) < size * 0.07 and x > c * 0.45
        on_long = x >= c * 0.72 and x < c * 1.5 and abs((y - c * 1.3) + (x - c * 0.85) * 1.2) < size * 0.07
        del t
        if (on_short or on_long) and a > 0.5:
            return (255, 255, 255, 255 * a)
        return (*green, 255 * a)

    png(name, size, size, pixel)


def chevron(name, w, h, rgb):
    def pixel(x, y):
        cy = h / 2
        dx = x - w * 0.3
        d = abs(abs(y - cy) - (w * 0.4 - dx)) if 0 <= dx <= w * 0.4 else 9
        a = cover(d / 1.2 - w * 0.08)
        return (*rgb, 255 * a)

    png(name, w, h, pixel)


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def check_mark(name, size, selected):
    """A ring; when selected a filled orange disc with a white tick."""
    orange = (255, 102, 51)
    grey = (187, 187, 187)
    c = size / 2
    r = c - 1.5

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        if not selected:
            a = cover(abs(d - r + 1) - 1.0)
            return (*grey, 255 * a)
        disc = cover(d - r)
        k = size / 24
        tick = min(seg_dist(x, y, 6.5 * k, 12.5 * k, 10.5 * k, 16.5 * k),
                   seg_dist(x, y, 10.5 * k, 16.5 * k, 17.5 * k, 8 * k))
        t = cover(tick - 1.3 * k) * disc
        rgb = tuple(orange[i] * (1 - t) + 255 * t for i in range(3))
        return (*rgb, 255 * disc)

    png(name, size, size, pixel)


def main():
    os.makedirs(OUT, exist_ok=True)
    heart("SaveListing@2x.png", 64, False)
    heart("SaveListingSelected@2x.png", 64, True)
    badge("ExclusiveOffer@2x.png", 28)
    chevron("Chevron_Green@2x.png", 18, 28, (88, 162, 0))
    chevron("Chevron_Blue@2x.png", 18, 28, (0, 114, 188))
    check_mark("FilterSelected@2x.png", 44, True)
    check_mark("FilterDeselected@2x.png", 44, False)


if __name__ == "__main__":
    main()
