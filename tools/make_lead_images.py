#!/usr/bin/env python3
"""Draws the leads screens' artwork into resources/images: the unlocked-prices card's rising
balloons (18 frames, "Balloons1" to "Balloons18") and the SecondGo confirmation's check mark."""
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


# Balloon: (x centre as a fraction, colour, phase offset, sway)
BALLOONS = [(0.30, (255, 102, 52), 0.00, 1.0), (0.55, (0, 114, 188), 0.35, -1.0), (0.76, (88, 162, 0), 0.68, 0.7)]


def balloon_frame(index, frames, size):
    t = index / frames
    shapes = []
    for cx, colour, phase, sway in BALLOONS:
        p = (t + phase) % 1.0
        x = cx * size + math.sin(p * 2 * math.pi) * 0.05 * size * sway
        y = size * (1.05 - p * 0.9)
        shapes.append((x, y, colour))

    rx, ry = 0.11 * size, 0.14 * size

    def pixel(px, py):
        out = (0, 0, 0, 0)
        for x, y, colour in shapes:
            u, v = (px - x) / rx, (py - y) / ry
            d = (math.sqrt(u * u + v * v) - 1.0) * min(rx, ry)
            a = cover(d)
            # The string hangs from the knot, swaying a little.
            sx = x + math.sin((py - y) / (0.08 * size)) * 0.015 * size
            if y + ry <= py <= y + ry + 0.3 * size:
                a = max(a, 0.8 * cover(abs(px - sx) - 0.5))
                if a > 0 and abs(px - sx) < 1.5 and out[3] == 0:
                    out = (120, 120, 120, 255 * a)
                    continue
            if a > 0:
                # A highlight towards the upper left.
                hl = max(0.0, 1.0 - math.hypot(u + 0.35, v + 0.4) / 0.45)
                r, g, b = (c + (255 - c) * 0.6 * hl for c in colour)
                out = (r, g, b, 255 * a)
        return out

    return pixel


def check_mark(size):
    c = size / 2

    def pixel(px, py):
        d = math.hypot(px - c, py - c) - (size / 2 - 1)
        disc = cover(d)
        if disc <= 0:
            return (0, 0, 0, 0)
        # Two strokes of the tick, in white over the green disc.
        u, v = px / size, py / size
        def seg(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            k = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(u - ax - k * dx, v - ay - k * dy) * size
        stroke = min(seg(0.27, 0.52, 0.43, 0.68), seg(0.43, 0.68, 0.74, 0.33))
        w = cover(stroke - size * 0.06)
        r, g, b = (88 + (255 - 88) * w, 162 + (255 - 162) * w, 0 + 255 * w)
        return (r, g, b, 255 * disc)

    return pixel


def main():
    frames = 18
    for i in range(frames):
        png(f"Balloons{i + 1}@2x.png", 240, 240, balloon_frame(i, frames, 240))
    png("SecondGoCheckMark@2x.png", 48, 48, check_mark(48))


if __name__ == "__main__":
    main()
