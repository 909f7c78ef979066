#!/usr/bin/env python3
"""Draws the style picker's and search lists' artwork into resources/images."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_widget_images import png  # noqa: E402


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "resources", "images")
    # Fade from the list's grey to clear, top edge of the style list.
    png(os.path.join(out, "TextFadeGray_Top.png"), 320, 12,
        lambda x, y: (237, 237, 237, 255 * (1 - y / 12)))
    # Shadow above the style bar: clear to dark at the bottom.
    png(os.path.join(out, "StyleBarShadow.png"), 320, 6,
        lambda x, y: (0, 0, 0, 90 * (y / 6)))

    def check(x, y):
        # Two strokes of a tick in a 20 x 20 box.
        def near(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            px, py = ax + t * dx, ay + t * dy
            return ((x - px) ** 2 + (y - py) ** 2) ** 0.5
        d = min(near(4, 10, 8, 15), near(8, 15, 16, 5))
        return (0, 114, 188, 255 * max(0.0, min(1.0, 2.0 - d)))
    png(os.path.join(out, "StylePickerCheckmark.png"), 20, 20, check)

    def chevron(x, y):
        def near(ax, ay, bx, by):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            px, py = ax + t * dx, ay + t * dy
            return ((x - px) ** 2 + (y - py) ** 2) ** 0.5
        d = min(near(2, 2, 8, 8), near(8, 8, 2, 14))
        return (153, 153, 153, 255 * max(0.0, min(1.0, 1.8 - d)))
    png(os.path.join(out, "StylePickerChevron.png"), 10, 16, chevron)


if __name__ == "__main__":
    main()
