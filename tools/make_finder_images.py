#!/usr/bin/env python3
"""Draws the tablet finder's artwork (drawer buttons, facet tiles, body-type pictures, slider
parts, tray handle, tile icons) and the phone year picker's section headers into resources/images,
at twice the point size."""
import math
import os
import struct
import sys
import zlib

S = 2  # pixels per point


def png(path, w, h, pixel):
    W, H = int(w * S), int(h * S)
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            r, g, b, a = pixel((x + 0.5) / S, (y + 0.5) / S)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b))),
                           max(0, min(255, int(a)))))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def cover(d):
    return max(0.0, min(1.0, 0.5 * S - d * S + 0.5)) if False else max(0.0, min(1.0, 0.5 - d * S))


def rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return math.hypot(x - cx, y - cy) - r


def over(base, top, a):
    return tuple(base[i] * (1 - a) + top[i] * a for i in range(3))


def hexrgb(h):
    return ((h >> 16) & 255, (h >> 8) & 255, h & 255)


def tile_background(color, edge):
    def pixel(x, y):
        d = rounded(x, y, 1, 1, 223, 46, 6)
        a = cover(d)
        inner = cover(d + 1.2)
        c = over(hexrgb(edge), hexrgb(color), inner)
        return (*c, 255 * a)
    return pixel


def body_pixel(kind, state):
    # Silhouettes: (body top, cabin start, cabin end, cabin top, length factor)
    shapes = {
        "sedan": (52, 0.28, 0.72, 32, 1.0), "coupe": (54, 0.34, 0.66, 36, 0.95),
        "convertible": (56, 0.36, 0.6, 50, 0.95), "suv": (44, 0.2, 0.86, 22, 1.0),
        "minivan": (42, 0.14, 0.92, 20, 1.0), "wagon": (50, 0.24, 0.92, 30, 1.0),
        "hatchback": (52, 0.3, 0.82, 32, 0.9), "truck": (48, 0.24, 0.52, 26, 1.0),
    }
    top, c0, c1, ctop, length = shapes[kind]
    colors = {"on": 0x3B4A5C, "selected": 0xFFFFFF, "off": 0xB5BCC4}
    back = {"on": 0xFFFFFF, "selected": 0x2F6DB5, "off": 0xF0F1F3}
    ink, paper = hexrgb(colors[state]), hexrgb(back[state])
    x0, x1 = 78 - 60 * length, 78 + 60 * length
    cx0, cx1 = x0 + (x1 - x0) * c0, x0 + (x1 - x0) * c1

    def pixel(x, y):
        d_tile = rounded(x, y, 1, 1, 155, 102, 8)
        a_tile = cover(d_tile)
        body = rounded(x, y, x0, top, x1, 72, 6)
        cabin = rounded(x, y, cx0, ctop, cx1, top + 6, 8)
        w1 = math.hypot(x - (x0 + 24), y - 74) - 9
        w2 = math.hypot(x - (x1 - 24), y - 74) - 9
        shape = min(body, cabin, w1, w2)
        window = max(rounded(x, y, cx0 + 5, ctop + 5, cx1 - 5, top + 2, 4), -shape)
        a = cover(shape)
        c = over(paper, ink, a)
        c = over(c, paper, cover(window) * 0.8 if kind != "convertible" else 0)
        border = cover(abs(d_tile + 0.5) - 0.5)
        c = over(c, hexrgb(0xC9CDD2), border if state != "selected" else 0)
        return (*c, 255 * a_tile)
    return pixel


def button_part(part, selected):
    top, bottom = (0x3E78BE, 0x2A5C9A) if selected else (0x2A3441, 0x1F2833)

    def pixel(x, y):
        t = y / 40
        c = tuple(hexrgb(top)[i] * (1 - t) + hexrgb(bottom)[i] * t for i in range(3))
        if part == "middle" and selected and y > 34:
            # the notch under the open drawer's button
            if abs(x - 10) < (y - 34) * 1.3:
                c = hexrgb(0xF2F3F5)
        if part != "middle" and x > 0.5 and part == "right" and x < 1.5:
            c = over(c, (255, 255, 255), 0.15)
        return (*c, 255)
    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images")
    os.makedirs(out, exist_ok=True)

    def save(name, w, h, pixel):
        png(os.path.join(out, name + "@2x.png"), w, h, pixel)

    save("facet_tile_background", 224, 47, tile_background(0xFFFFFF, 0xC9CDD2))
    save("facet_tile_background_selected", 224, 47, tile_background(0x2F6DB5, 0x24588F))
    for kind in ["sedan", "coupe", "convertible", "suv", "minivan", "wagon", "hatchback", "truck"]:
        for state in ["on", "selected", "off"]:
            save("facet_type_%s_%s" % (kind, state), 156, 103, body_pixel(kind, state))
    for selected in (False, True):
        state = "selected" if selected else "unselected"
        save("facet_mainbutton_%s_left" % state, 20, 40, button_part("left", selected))
        save("facet_mainbutton_%s_middle" % state, 20, 40, button_part("middle", selected))
        save("facet_mainbutton_%s_right" % state, 20, 40, button_part("right", selected))
    save("facet_vertical_divider", 2, 240, lambda x, y: (201, 205, 210, 255 * (1 - abs(y - 120) / 130)))

    def handle(x, y):
        c = hexrgb(0x2E3A48)
        grip = min(rounded(x, y, 33, 14, 63, 17, 1.5), rounded(x, y, 33, 21, 63, 24, 1.5))
        c = over(c, hexrgb(0x8C99A8), cover(grip))
        a = 255 if y < 30 else 255 * max(0.0, 1 - (y - 30) / 10)
        return (*c, a)
    save("facet_tray_handle", 96, 40, handle)

    def thumb(x, y):
        d = math.hypot(x - 15, y - 15) - 12
        a = cover(d)
        shade = 235 - 40 * (y / 30)
        c = over((shade, shade, shade), (120, 128, 138), cover(abs(d + 0.6) - 0.6))
        return (*c, 255 * a)
    save("slider_pull_tool", 30, 30, thumb)
    save("slider_grey_background", 20, 10, lambda x, y: (*over(hexrgb(0x9AA3AD), hexrgb(0xC3C9D0), y / 10), 255))
    save("slider_green", 20, 10, lambda x, y: (*over(hexrgb(0x3FA34D), hexrgb(0x6CC978), y / 10), 255))
    save("10k_marker", 2, 12, lambda x, y: (120, 128, 138, 255))
    save("5k_marker", 2, 7, lambda x, y: (150, 158, 168, 255))

    def review_background(x, y):
        d = math.hypot(x - 14, y - 14) - 12
        quote = min(math.hypot(x - 10, y - 12) - 3.2, math.hypot(x - 18, y - 12) - 3.2)
        a = cover(d) * 0.18 + cover(quote) * 0.25
        return (0, 77, 153, 255 * a)
    save("overview_card_review_background", 28, 28, review_background)

    def photos(x, y):
        body = rounded(x, y, 2, 6, 28, 24, 3)
        lens = math.hypot(x - 15, y - 15) - 5
        bump = rounded(x, y, 9, 3, 17, 7, 1.5)
        shape = min(body, bump)
        a = cover(shape)
        c = over((40, 48, 58), (255, 255, 255), cover(lens) * 0.85)
        return (*c, 230 * a)
    save("photos_icon", 30, 26, photos)

    def map_icon(x, y):
        pin = math.hypot(x - 9, y - 7) - 5.5
        tip = abs(x - 9) - max(0.0, (16 - y) * 0.45) if 7 < y < 17 else 99
        a = cover(min(pin, tip))
        dot = cover(math.hypot(x - 9, y - 7) - 2)
        c = over((47, 109, 181), (255, 255, 255), dot)
        return (*c, 255 * a)
    save("inventory_map_icon", 18, 18, map_icon)

    def remove(x, y):
        d = math.hypot(x - 11, y - 11) - 10
        u, v = x - 11, y - 11
        cross = min(abs(u - v), abs(u + v)) / math.sqrt(2) - 1.2
        cross = max(cross, math.hypot(u, v) - 5.5)
        a = cover(d)
        c = over((255, 255, 255), (74, 120, 176), cover(cross))
        return (*c, 255 * a)
    save("breadcrumb_remove", 22, 22, remove)

    # The phone year picker's section headers: the chosen year's dark blue, the others light grey,
    # each with a darker line at the foot.
    def header(top, bottom, line):
        return lambda x, y: (*(hexrgb(line) if y > 29 else over(hexrgb(top), hexrgb(bottom), y / 30)), 255)
    save("year_category_selected", 80, 30, header(0x3B7BC4, 0x24588F, 0x1B4470))
    save("year_category_unselected", 80, 30, header(0xF4F5F7, 0xDDE1E6, 0xC3C9D0))


if __name__ == "__main__":
    main()
