#!/usr/bin/env python3
"""Draws the rating view's star images (small and large: filled, half, empty), the asterisk, the
map pins ("pinRed", "pin_black") and the safety ratings' stars and grade badges into resources/images as @2x PNGs, antialiased by
supersampling. Run once; the PNGs are committed."""
import math
import os
import struct
import zlib

ORANGE = (255, 153, 0)
GREY = (204, 204, 204)


def star_points(cx, cy, outer, inner):
    pts = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def render(size, colour_at, shape, ss=4):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    x = px + (sx + 0.5) / ss
                    y = py + (sy + 0.5) / ss
                    if shape(x, y):
                        c = colour_at(x)
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = ss * ss
            a = acc[3] // n
            if a:
                row += bytes([acc[0] * 255 // acc[3], acc[1] * 255 // acc[3], acc[2] * 255 // acc[3], a])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 4
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
    for prefix, size in (("StarSm", 24), ("StarLrg", 40)):
        poly = star_points(size / 2, size / 2 + size * 0.04, size * 0.48, size * 0.2)
        shape = lambda x, y, p=poly: inside(p, x, y)
        for name, colour in (("Filled", lambda x: ORANGE), ("Empty", lambda x: GREY),
                             ("Half", lambda x, s=size: ORANGE if x < s / 2 else GREY)):
            write_png(os.path.join(out, f"{prefix}_{name}@2x.png"), render(size, colour, shape))
    size = 16
    arms = [(math.cos(a), math.sin(a)) for a in (math.pi / 2, math.pi / 2 + 2 * math.pi / 3, math.pi / 2 + 4 * math.pi / 3)]

    def asterisk(x, y):
        dx, dy = x - size / 2, y - size / 2
        if dx * dx + dy * dy > (size * 0.45) ** 2:
            return False
        return any(abs(dx * ay - dy * ax) < size * 0.09 for ax, ay in arms)

    write_png(os.path.join(out, "asterisk@2x.png"), render(size, lambda x: ORANGE, asterisk))

    # Pins: a round head on a thin stem, 32 x 78 (16 x 39 points).
    w, h = 32, 78
    def pin(x, y):
        head = (x - w / 2) ** 2 + (y - 15) ** 2 <= 13 ** 2
        stem = abs(x - w / 2) <= 1.6 and 15 <= y <= h - 4
        return head or stem
    for name, colour in (("pinRed", (222, 30, 36)), ("pin_black", (40, 40, 40))):
        rows = []
        for py in range(h):
            row = bytearray()
            for px in range(w):
                hits = sum(pin(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4) for sy in range(4) for sx in range(4))
                row += bytes(colour + (hits * 255 // 16,)) if hits else bytes(4)
            rows.append(bytes(row))
        write_png(os.path.join(out, f"{name}@2x.png"), rows)

    safety_images(out)


# 5 x 7 glyphs of the four crash-test grade letters.
GLYPHS = {
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
}
GRADE_COLOURS = {"G": (88, 162, 0), "A": (255, 204, 50), "M": (255, 102, 51), "P": (191, 45, 55)}
GRADE_NAMES = {"G": "Good", "A": "Acceptable", "M": "Marginal", "P": "Poor"}
BLUE = (20, 110, 200)
PALE = (200, 210, 222)


def grade_badge(letter, size):
    """A rounded square in the grade's colour with its letter in white."""
    radius = size * 0.18
    cell = size * 0.1
    left, top = (size - 5 * cell) / 2, (size - 7 * cell) / 2

    def box(x, y):
        cx = min(max(x, radius), size - radius)
        cy = min(max(y, radius), size - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


    rows = []
    glyph = GLYPHS[letter]
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc, hits = [0, 0, 0], 0
            for sy in range(4):
                for sx in range(4):
                    x, y = px + (sx + 0.5) / 4, py + (sy + 0.5) / 4
                    if not box(x, y):
                        continue
                    gx, gy = int((x - left) // cell), int((y - top) // cell)
                    white = 0 <= gx < 5 and 0 <= gy < 7 and glyph[gy][gx] == "1"
                    c = (255, 255, 255) if white else GRADE_COLOURS[letter]
                    acc = [acc[0] + c[0], acc[1] + c[1], acc[2] + c[2]]
                    hits += 1
            row += bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits, hits * 255 // 16]) if hits else bytes(4)
        rows.append(bytes(row))
    return rows


def safety_images(out):
    """The safety ratings' images: the blue NHTSA stars of the phone ("StarBlueSm_*") and the
    tablet ("nhtsa_star_*"), and the IIHS grade badges of the phone ("IIHSRating_*") and the
    tablet ("G", "A", "M", "P")."""
    for prefix, size, names in (("StarBlueSm", 28, ("Filled", "Empty", "Half")),
                                ("nhtsa_star", 36, ("full", "empty", "half"))):
        poly = star_points(size / 2, size / 2 + size * 0.04, size * 0.48, size * 0.2)
        shape = lambda x, y, p=poly: inside(p, x, y)
        colours = (lambda x: BLUE, lambda x: PALE, lambda x, s=size: BLUE if x < s / 2 else PALE)
        for name, colour in zip(names, colours):
            write_png(os.path.join(out, f"{prefix}_{name}@2x.png"), render(size, colour, shape))
    for letter in GLYPHS:
        write_png(os.path.join(out, f"IIHSRating_{GRADE_NAMES[letter]}@2x.png"), grade_badge(letter, 44))
        write_png(os.path.join(out, f"{letter}@2x.png"), grade_badge(letter, 56))


if __name__ == "__main__":
    main()
