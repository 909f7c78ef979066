#!/usr/bin/env python3
"""Draws the shell's artwork (introduction logo and slides, live-help pictures) into
resources/images, and writes the introduction's placeholder video into resources/."""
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


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def over(dst, src, a):
    return tuple(dst[i] * (1 - a) + src[i] * a for i in range(3))


def rounded_rect(x, y, cx, cy, hw, hh, r):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def logo(x, y):
    # A white rounded badge with a blue road curve and a red dot.
    d = rounded_rect(x, y, 60, 40, 58, 38, 14)
    a = cover(d)
    if a <= 0:
        return (0, 0, 0, 0)
    c = (255, 255, 255)
    road = abs(math.hypot(x - 60, y - 110) - 78) - 7
    c = over(c, (0, 114, 188), cover(road) * cover(rounded_rect(x, y, 60, 40, 50, 30, 10)))
    c = over(c, (200, 40, 40), cover(math.hypot(x - 88, y - 26) - 7))
    return (*c, 255 * a)

# A 5x7 capital font (rows top to bottom, bit 4 the left column), for the slides' words.
FONT = {
    "A": (0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11), "B": (0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E),
    "C": (0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E), "D": (0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E),
    "E": (0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F), "F": (0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10),
    "G": (0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F), "H": (0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11),
    "I": (0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E), "J": (0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C),
    "K": (0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11), "L": (0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F),
    "M": (0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11), "N": (0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11),
    "O": (0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E), "P": (0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10),
    "Q": (0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D), "R": (0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11),
    "S": (0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E), "T": (0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04),
    "U": (0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E), "V": (0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04),
    "W": (0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A), "X": (0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11),
    "Y": (0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04), "Z": (0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F),
    ",": (0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08), " ": (0, 0, 0, 0, 0, 0, 0),
}


def text_mask(lines):
    """Cells covered by the text: lines of (words, top, scale), each centred on the 320-point width."""
    cells = set()
    for words, top, scale in lines:
        width = (len(words) * 6 - 1) * scale
        left = (320 - width) // 2
        for i, ch in enumerate(words):
            rows = FONT[ch]
            for r, bits in enumerate(rows):
                for c in range(5):
                    if bits & (0x10 >> c):
                        for dy in range(scale):
                            for dx in range(scale):
                                cells.add((left + (i * 6 + c) * scale + dx, top + r * scale + dy))
    return cells


# Each slide's headline and its three cards' captions.
SLIDES = (
    ("WhatIsNew1", (0, 114, 188), "RESEARCH CARS", ("PRICES BY STYLE", "REVIEWS, RATINGS", "COST TO OWN")),
    ("WhatIsNew2", (40, 140, 90), "KNOW THE PRICE", ("LOCAL PRICES PAID", "INCENTIVES, REBATES", "LOAN AND LEASE")),
    ("WhatIsNew3", (190, 80, 40), "FIND YOUR CAR", ("CARS FOR SALE NEARBY", "DEALERS AND OFFERS", "SAVE TO YARD MATE")),
)


def slide(hue, title, captions):
    headline = text_mask([(title, 128, 3)])
    words = text_mask([(caption, 170 + k * 120 + 42, 2) for k, caption in enumerate(captions)])

    def pixel(x, y):
        t = y / 568.0
        base = tuple(int(hue[i] * (1 - t) + 30 * t) for i in range(3))
        c = base
        cell = (int(x), int(y))
        # The headline in white under the badge, then three cards, each with a coloured bar and its caption.
        if cell in headline:
            c = (255, 255, 255)
        for k in range(3):
            top = 170 + k * 120
            d = rounded_rect(x, y, 160, top + 45, 130, 40, 10)
            c = over(c, (245, 245, 245), cover(d))
            c = over(c, hue, cover(rounded_rect(x, y, 160, top + 18, 40, 5, 4)))
        if cell in words:
            c = (40, 40, 40)
        # A round badge on top.
        c = over(c, (255, 255, 255), cover(math.hypot(x - 160, y - 70) - 36))
        c = over(c, hue, cover(math.hypot(x - 160, y - 70) - 26))
        return (*c, 255)
    return pixel


def live_help(online):
    ring = (0, 114, 188) if online else (150, 150, 150)
    dot = (40, 170, 70) if online else (120, 120, 120)

    def pixel(x, y):
        c = (255, 255, 255)
        a = 0.0
        # A head and shoulders inside a ring, with a headset arc and a status dot.
        ringd = abs(math.hypot(x - 80, y - 80) - 70) - 4
        a = max(a, cover(ringd))
        c = over(c, ring, cover(ringd))
        head = math.hypot(x - 80, y - 66) - 22
        c = over(c, ring, cover(head))
        body = max(math.hypot((x - 80) / 1.4, y - 128) - 34, -(y - 100))
        c = over(c, ring, cover(body) * cover(math.hypot(x - 80, y - 80) - 66))
        arc = max(abs(math.hypot(x - 80, y - 66) - 29) - 3, y - 66)
        c = over(c, (60, 60, 60), cover(arc))
        c = over(c, dot, cover(math.hypot(x - 128, y - 128) - 14))
        inside = cover(math.hypot(x - 80, y - 80) - 74)
        a = max(inside, cover(math.hypot(x - 128, y - 128) - 14))
        return (*c, 255 * a)
    return pixel


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    images = os.path.join(root, "images")
    os.makedirs(images, exist_ok=True)
    png(os.path.join(images, "introLogo.png"), 120, 80, logo)
    for name, hue, title, captions in SLIDES:
        png(os.path.join(images, name + ".png"), 320, 568, slide(hue, title, captions))
    png(os.path.join(images, "LiveHelpOnline.png"), 160, 160, live_help(True))
    png(os.path.join(images, "LiveHelpOffline.png"), 160, 160, live_help(False))
    # The movie player decodes nothing: a minimal ISO media file stands for the video.
    ftyp = b"isom" + struct.pack(">I", 512) + b"isommp41"
    data = struct.pack(">I", 8 + len(ftyp)) + b"ftyp" + ftyp + struct.pack(">I", 8) + b"free"
    with open(os.path.join(root, "IntroductionBackground.mp4"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
