#!/usr/bin/env python3
"""Draws the application's own images into resources/images (@2x, the screens' scale):
the navigation title's "Arrow", the launch images ("Default" and "Default-568h" for the phone,
"Default-Portrait" and "Default-Landscape" for the tablet) and the application icons.
Plain Python (zlib), no outside packages; run it again after changing a drawing."""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")

TEAL_DARK = (12, 58, 79)
TEAL = (19, 112, 128)
AMBER = (247, 178, 51)
WHITE = (255, 255, 255)
INK = (64, 64, 64)


def write_png(path, width, height, rows):
    """rows: a list of bytearrays of RGBA pixels."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---- Shapes: each answers whether a point (in the drawing's units) is inside ----

def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside, (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside, (min(xs), min(ys), max(xs), max(ys))


def thick_line(ax, ay, bx, by, half):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half)


def car(cx, cy, w, body, glass, wheel, hub):
    """A side view of a car, `w` wide, centred on (cx, cy)."""
    h = w * 0.42
    x0, y0 = cx - w / 2, cy - h / 2
    u = lambda fx, fy: (x0 + fx * w, y0 + fy * h)
    return [
        (body, polygon([u(0.22, 0.38), u(0.34, 0.06), u(0.68, 0.06), u(0.82, 0.38)])),
        (body, rounded_rect(*u(0.0, 0.36), *u(1.0, 0.80), w * 0.07)),
        (glass, polygon([u(0.29, 0.38), u(0.375, 0.14), u(0.49, 0.14), u(0.49, 0.38)])),
        (glass, polygon([u(0.53, 0.38), u(0.53, 0.14), u(0.655, 0.14), u(0.745, 0.38)])),
        (wheel, circle(*u(0.24, 0.80), w * 0.105)),
        (wheel, circle(*u(0.76, 0.80), w * 0.105)),
        (hub, circle(*u(0.24, 0.80), w * 0.045)),
        (hub, circle(*u(0.76, 0.80), w * 0.045)),
    ]


def render(width, height, background, shapes, samples=4):
    """background(x, y) -> RGBA for whole pixels; shapes painted over it in order. A pixel whose
    four corners fall in the same shapes takes one colour; the others are supersampled."""
    rows = [bytearray(b"".join(bytes(background(x, y)) for x in range(width))) for y in range(height)]
    if not shapes:
        return rows
    bx0 = max(0, int(min(b[0] for _, (_, b) in shapes)) - 1)
    by0 = max(0, int(min(b[1] for _, (_, b) in shapes)) - 1)
    bx1 = min(width, int(math.ceil(max(b[2] for _, (_, b) in shapes))) + 1)
    by1 = min(height, int(math.ceil(max(b[3] for _, (_, b) in shapes))) + 1)

    def hits(px, py):
        return tuple(i for i, (_, (inside, (x0, y0, x1, y1))) in enumerate(shapes)
                     if x0 <= px <= x1 and y0 <= py <= y1 and inside(px, py))

    def composite(indices, base):
        r, g, b, a = (c / 255.0 for c in base)
        for i in indices:
            fill = shapes[i][0]
            fa = (fill[3] if len(fill) == 4 else 255) / 255.0
            r, g, b = (fill[0] / 255.0) * fa + r * (1 - fa), (fill[1] / 255.0) * fa + g * (1 - fa), \
                      (fill[2] / 255.0) * fa + b * (1 - fa)
            a = fa + a * (1 - fa)
        return r, g, b, a  # r, g, b premultiplied when the base is transparent

    def premultiplied(base):
        a = base[3] / 255.0
        return tuple(c / 255.0 * a for c in base[:3]) + (a,)

    def pixel(r, g, b, a, transparent_base):
        if a <= 0:
            return bytes((0, 0, 0, 0))
        if transparent_base:
            r, g, b = r / a, g / a, b / a
        return bytes(min(255, round(c * 255)) for c in (r, g, b, a))

    step = 1.0 / samples
    for y in range(by0, by1):
        row = rows[y]
        above = [hits(x, y) for x in range(bx0, bx1 + 1)]
        below = [hits(x, y + 1) for x in range(bx0, bx1 + 1)]
        for x in range(bx0, bx1):
            k = x - bx0
            corners = above[k]
            base = tuple(row[4 * x:4 * x + 4])
            transparent = base[3] == 0
            start = premultiplied(base) if transparent else tuple(c / 255.0 for c in base)
            if corners == above[k + 1] == below[k] == below[k + 1]:
                if not corners:
                    continue
                row[4 * x:4 * x + 4] = pixel(*composite(corners, base), transparent)
                continue
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = composite(hits(x + (sx + 0.5) * step, y + (sy + 0.5) * step), base)
                    for j in range(4):
                        acc[j] += c[j]
            n = samples * samples
            row[4 * x:4 * x + 4] = pixel(*(v / n for v in acc), transparent)
    return rows


def vertical_gradient(height, top, bottom):
    def colour(x, y):
        t = y / max(1, height - 1)
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return colour


def arrow():
    # A downward chevron, 12 x 7 points; the title button turns it half a turn while the drawer is open.
    w, h = 24, 14
    shapes = [(INK, thick_line(3, 3.5, 12, 11, 1.9)), (INK, thick_line(12, 11, 21, 3.5, 1.9))]
    write_png(os.path.join(OUT, "Arrow@2x.png"), w, h, render(w, h, lambda x, y: (0, 0, 0, 0), shapes, 6))


def launch(name, width, height):
    s = min(width, height)
    cx, cy = width / 2, height * 0.46
    # The emblem: a white car on the road, speed lines behind it.
    shapes = car(cx, cy, s * 0.46, WHITE, TEAL, TEAL_DARK, AMBER)
    road_y = cy + s * 0.135
    shapes.append((AMBER, rounded_rect(cx - s * 0.32, road_y, cx + s * 0.32, road_y + s * 0.014, s * 0.007)))
    for i in range(3):
        y = cy - s * 0.035 + i * s * 0.035
        shapes.append(((255, 255, 255, 150), rounded_rect(cx - s * 0.36 + i * s * 0.02, y, cx - s * 0.26, y + s * 0.012,
                                                          s * 0.006)))
    rows = render(width, height, vertical_gradient(height, TEAL, TEAL_DARK), shapes, 3)
    write_png(os.path.join(OUT, name), width, height, rows)


def icon(name, size):
    r = size * 0.18
    shapes = [(TEAL, rounded_rect(0, 0, size, size, r))]
    shapes.append((AMBER, rounded_rect(size * 0.10, size * 0.72, size * 0.90, size * 0.755, size * 0.015)))
    shapes += car(size / 2, size * 0.56, size * 0.78, WHITE, TEAL, TEAL_DARK, AMBER)
    write_png(os.path.join(OUT, name), size, size, render(size, size, lambda x, y: (0, 0, 0, 0), shapes, 4))


def tile_picture(name, colour, tag):
    # The overview's build-with-options / price-and-appraise tile: a car, on a price tag for the second.
    w, h = 80, 68
    shapes = []
    if tag:
        shapes.append((AMBER, polygon([(6, 14), (58, 14), (74, 34), (58, 54), (6, 54)])))
        shapes.append((WHITE, circle(62, 34, 4)))
    shapes += car(w / 2 - (6 if tag else 0), h * 0.56, w * 0.72, colour, WHITE, TEAL_DARK, AMBER)
    write_png(os.path.join(OUT, name), w, h, render(w, h, lambda x, y: (0, 0, 0, 0), shapes, 4))


def spec_sheet_picture(name):
    # The overview's features-and-specs tile: a sheet of ticked lines, in the tiles' colours.
    w, h = 80, 68
    shapes = [(TEAL, rounded_rect(20, 4, 60, 64, 5)), (WHITE, rounded_rect(24, 8, 56, 60, 3))]
    for row in range(4):
        y = 17 + row * 12
        shapes.append((AMBER, thick_line(28, y, 31, y + 3, 1.4)))
        shapes.append((AMBER, thick_line(31, y + 3, 36, y - 3, 1.4)))
        shapes.append((TEAL_DARK, thick_line(40, y, 52, y, 1.6)))
    write_png(os.path.join(OUT, name), w, h, render(w, h, lambda x, y: (0, 0, 0, 0), shapes, 4))


def main():
    os.makedirs(OUT, exist_ok=True)
    arrow()
    tile_picture("BuildWithOptionsVO@2x.png", TEAL, False)
    tile_picture("PriceAndAppraisalVO@2x.png", TEAL, True)
    spec_sheet_picture("FeaturesAndSpecsVO@2x.png")
    for name, size in (("Icon@2x.png", 114), ("Icon-72@2x.png", 144)):
        icon(name, size)
    launch("Default@2x.png", 640, 960)
    launch("Default-568h@2x.png", 640, 1136)
    launch("Default-Portrait@2x.png", 1536, 2048)
    launch("Default-Landscape@2x.png", 2048, 1536)


if __name__ == "__main__":
    main()
