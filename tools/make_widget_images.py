#!/usr/bin/env python3
"""Draws the shared views' artwork (indicators, stars, skin images) into resources/images."""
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


def ring(size, rgb, width, gap=None):
    c = size / 2

    def pixel(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        a = cover(abs(r - (c - width / 2 - 1)) - width / 2)
        if gap is not None:
            ang = math.degrees(math.atan2(dy, dx)) % 360
            if gap[0] <= ang <= gap[1]:
                a = 0
        return (*rgb, a * 255)
    return pixel


def disc(size, rgb, radius):
    c = size / 2
    return lambda x, y: (*rgb, cover(math.hypot(x - c, y - c) - radius) * 255)


def arrow_disc(size, rgb, bg):
    c = size / 2

    def pixel(x, y):
        r = math.hypot(x - c, y - c)
        if r > c * 0.6:
            return (*bg, cover(r - c * 0.6) * 255)
        ang = math.degrees(math.atan2(y - c, x - c)) % 360
        on = abs(r - c * 0.35) < c * 0.08 and not (300 <= ang <= 360)
        head = (x > c + c * 0.2 and y < c and y > c - c * 0.25 and x < c + c * 0.5 and (x - c) - (c - y) > c * 0.15)
        return (*(rgb if on or head else bg), 255)
    return pixel


def star(size, fill_rgb, empty_rgb, fraction):
    c = size / 2
    pts = []
    for i in range(10):
        rad = (c - 1) if i % 2 == 0 else (c - 1) * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((c + rad * math.cos(a), c + rad * math.sin(a)))

    def inside(x, y):
        n, j, hit = len(pts), len(pts) - 1, False
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    def pixel(x, y):
        if not inside(x, y):
            return (0, 0, 0, 0)
        return (*(fill_rgb if x < size * fraction else empty_rgb), 255)
    return pixel


def main(out):
    os.makedirs(out, exist_ok=True)
    blue, grey, white = (0, 114, 188), (153, 153, 153), (255, 255, 255)
    png(f"{out}/loading_outercircle.png", 40, 40, ring(40, blue, 4, gap=(0, 70)))
    png(f"{out}/loading_innercircle.png", 40, 40, disc(40, blue, 8))
    png(f"{out}/reload_outercircle.png", 40, 40, ring(40, grey, 4))
    png(f"{out}/reload_innercircle.png", 40, 40, arrow_disc(40, white, grey))
    gold, pale = (255, 180, 0), (210, 210, 210)
    png(f"{out}/Star-full.png", 20, 20, star(20, gold, pale, 1.0))
    png(f"{out}/Star-half.png", 20, 20, star(20, gold, pale, 0.5))
    png(f"{out}/Star-empty.png", 20, 20, star(20, gold, pale, 0.0))
    png(f"{out}/segmented_control_off.png", 8, 30, lambda x, y: (102 + y, 102 + y, 102 + y, 255))
    png(f"{out}/segmented_control_on.png", 8, 30, lambda x, y: (238 - y, 238 - y, 238 - y, 255))
    png(f"{out}/SearchBarCancelButton.png", 24, 24, disc(24, grey, 10))
    png(f"{out}/SliderHandle.png", 28, 28, lambda x, y: (*white, cover(math.hypot(x - 14, y - 14) - 12) * 255)
        if math.hypot(x - 14, y - 14) < 11 else (*grey, cover(math.hypot(x - 14, y - 14) - 12) * 255))
    def x_out(x, y):
        r = math.hypot(x - 15, y - 15)
        ring_a = cover(r - 14)
        on_cross = min(abs((x - 15) - (y - 15)), abs((x - 15) + (y - 15))) < 2.2 and r < 8
        rgb = white if (on_cross or r > 12) else (40, 40, 40)
        return (*rgb, ring_a * 255)
    png(f"{out}/X-Out.png", 30, 30, x_out)
    png(f"{out}/search-background.png", 8, 44, lambda x, y: (200 - y, 205 - y, 212 - y, 255))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images"))
