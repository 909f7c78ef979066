#!/usr/bin/env python3
"""Draws the style-detail screen's artwork (slider track, help overlay, technology marks, page
divider) into resources/ and resources/images."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_widget_images import png, cover  # noqa: E402

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
images = os.path.join(root, "images")


def disc(size, rgb, ring=None):
    c = size / 2.0

    def pixel(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        a = cover(d - (c - 1))
        col = rgb
        if ring and d > c - 3:
            col = ring
        return (*col, 255 * a)
    return pixel


def overlay(w, h, portrait):
    # A dimmed sheet with three white call-outs: the page slider, the page tabs and the trim button.
    k = 2  # drawn at the screen scale
    # The picture is shown 19 points above the screen; the content lies right of the 52-point tray.
    cx = 52 + (w - 52) * 0.5
    marks = [(cx * k, (h - 161) * k, 26 * k), (cx * k, (h - 100) * k, 22 * k), ((w - 115) * k, 60 * k, 24 * k)]

    def pixel(x, y):
        for (mx, my, r) in marks:
            d = ((x - mx) ** 2 + (y - my) ** 2) ** 0.5
            if abs(d - r) < 6:
                return (255, 255, 255, 230)
        return (0, 0, 0, 150)
    return pixel


def main():
    os.makedirs(images, exist_ok=True)
    png(os.path.join(images, "spacer_1x1@2x.png"), 2, 2, lambda x, y: (0, 0, 0, 0))
    png(os.path.join(images, "track_dot_grey@2x.png"), 16, 16, disc(16, (150, 150, 150)))
    for name, rgb in (("tech_available_graphic", (120, 170, 80)), ("tech_optional_graphic", (240, 170, 40)),
                      ("tech_standard_graphic", (40, 110, 190)), ("tech_notavail_graphic", (190, 190, 190))):
        png(os.path.join(images, name + "@2x.png"), 40, 40, disc(40, rgb))
    png(os.path.join(images, "instructional_overlay_portrait@2x.png"), 1536, 2048, overlay(768, 1024, True))
    png(os.path.join(images, "instructional_overlay_landscape@2x.png"), 2048, 1536, overlay(1024, 768, False))
    png(os.path.join(root, "horizontal_divider.png"), 656, 2, lambda x, y: (210, 210, 210, 255))


if __name__ == "__main__":
    main()
