/*
 * Paints a picture of a keyboard, either letter rows or a number pad, out of filled shapes,
 * stroked outlines and centred labels. drawRect picks one of two painters by layout_, and both
 * work out their key rectangles from bounds() on each draw, so the picture scales with the view
 * and no key geometry is stored. The painters share the small helpers for caps, labels and the
 * delete symbol. setLayout asks for a redraw when the layout changes.
 */
#include "os/ui/KeyboardView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

namespace os {

namespace {

const Color kPanel = Color::fromRGB255(209, 213, 219);
const Color kKey = Color::white();
const Color kDarkKey = Color::fromRGB255(172, 179, 188);
const Color kKeyShadow = Color::fromRGB255(137, 139, 143);
const Color kInk = Color::black();

// The shadow is the same rounded shape one point lower. It must be painted first, so that the face
// covers all of it but a thin sliver along the bottom edge.
void drawCap(Context& ctx, const Rect& r, const Color& face) {
    ctx.setFillColor(kKeyShadow);
    ctx.beginPath();
    ctx.addRoundedRect(r.offsetBy(0, 1), 5);
    ctx.fillPath();
    ctx.setFillColor(face);
    ctx.beginPath();
    ctx.addRoundedRect(r, 5);
    ctx.fillPath();
}

// The container is as wide as r, so the centre alignment places the text horizontally. Its height
// of 0 sets no limit, which is why the vertical centring is done by hand from the measured height.
void drawLabel(Context& ctx, const std::string& text, const Rect& r, const Font& font) {
    TextAttributes a;
    a.font = font;
    a.color = kInk;
    TextContainer c;
    c.size = {r.size.width, 0};
    c.wraps = false;
    c.alignment = TextAlignment::Center;
    TextLayout layout(AttributedString(text, a), c, font);
    ctx.drawTextLayout(layout, {r.minX(), r.midY() - layout.size().height / 2});
}

// An upward arrow outline (shift) in the middle of r.
void drawShift(Context& ctx, const Rect& r) {
    double cx = r.midX(), cy = r.midY(), s = std::min(r.size.width, r.size.height) * 0.22;
    ctx.setStrokeColor(kInk);
    ctx.setLineWidth(1.2);
    ctx.setLineJoin(LineJoin::Round);
    ctx.beginPath();
    // The points run from the tip round the right side of the head and stem and back up the left;
    // closePath joins the last one to the tip. The head is 2s wide and the stem 0.9s.
    ctx.addLines({{cx, cy - s}, {cx + s, cy}, {cx + s * 0.45, cy}, {cx + s * 0.45, cy + s}, {cx - s * 0.45, cy + s},
                  {cx - s * 0.45, cy}, {cx - s, cy}});
    ctx.closePath();
    ctx.strokePath();
}

// A left-pointing tag with a cross (delete) in the middle of r.
void drawDelete(Context& ctx, const Rect& r) {
    // h is half the height of the tag and w its whole width. The tip lies h in from the left, so
    // the two slanted edges run at 45 degrees.
    double cx = r.midX(), cy = r.midY(), h = std::min(r.size.width, r.size.height) * 0.18, w = h * 2.4;
    double left = cx - w / 2, right = cx + w / 2, tip = left + h;
    ctx.setStrokeColor(kInk);
    ctx.setLineWidth(1.2);
    ctx.setLineJoin(LineJoin::Round);
    ctx.beginPath();
    ctx.addLines({{left, cy}, {tip, cy - h}, {right, cy - h}, {right, cy + h}, {tip, cy + h}});
    ctx.closePath();
    ctx.strokePath();
    // The cross is centred in the rectangular part, between tip and right, not in the whole tag.
    // Each pair of points is one separate stroke.
    double xc = (tip + right) / 2, d = h * 0.45;
    ctx.strokeLineSegments({{xc - d, cy - d}, {xc + d, cy + d}, {xc - d, cy + d}, {xc + d, cy - d}});
}

}  // namespace

KeyboardView::KeyboardView() : KeyboardView(Rect::zero()) {}

KeyboardView::KeyboardView(const Rect& frame) : View(frame) {
    // The painters never fill the panel themselves: the spaces between the keys and the hairlines
    // of the number pad are this background showing through.
    setBackgroundColor(kPanel);
    setAccessibilityLabel("Keyboard");
}

void KeyboardView::setLayout(Layout layout) {
    if (layout_ == layout) return;
    layout_ = layout;
    setNeedsDisplay();
}

void KeyboardView::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    if (layout_ == Layout::NumberPad) drawNumberPad(context);
    else drawLetters(context);
}

// Four rows: ten, nine and seven letters (between shift and delete), then 123, space and return.
// Key sizes follow the width; the rows share the height.
void KeyboardView::drawLetters(Context& ctx) const {
    Rect b = bounds();
    // For bounds of 320 by 216 the gap is round(min(6.04, 6)) = 6, which gives a pitch of 32, keys
    // 26 wide, rows of 54 and keys 40.8 high. Of the 2.2 gaps taken from each row, 1.4 lie above
    // the key and 0.8 below.
    double gap = std::round(std::min(b.size.width / 53.0, b.size.height / 36.0));
    double pitch = b.size.width / 10.0;
    double keyW = pitch - gap;
    double rowH = b.size.height / 4.0;
    double keyH = rowH - gap * 2.2;
    Font font = Font::systemFont(std::clamp(keyH * 0.5, 12.0, 26.0));
    Font small = Font::systemFont(std::clamp(keyH * 0.38, 10.0, 18.0));
    auto rowTop = [&](int row) { return b.minY() + rowH * row + gap * 1.4; };

    const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    for (int row = 0; row < 3; ++row) {
        std::string letters = rows[row];
        double n = static_cast<double>(letters.size());
        // Centres a row of n pitches, with half a gap before the first key. At 320 wide the rows
        // of ten, nine and seven letters start at 3, 19 and 51.
        double x = b.midX() - pitch * n / 2 + gap / 2;
        for (char ch : letters) {
            Rect key(x, rowTop(row), keyW, keyH);
            drawCap(ctx, key, kKey);
            drawLabel(ctx, std::string(1, ch), key, font);
            x += pitch;
        }
    }
    // Shift and delete fill the room the seven letters leave at the sides. At 320 wide shift runs
    // from 3 to 42, clear of the first letter at 51, and delete mirrors it.
    double sideW = pitch * 1.5 - gap;
    Rect shift(b.minX() + gap / 2, rowTop(2), sideW - gap / 2, keyH);
    Rect del(b.maxX() - gap / 2 - (sideW - gap / 2), rowTop(2), sideW - gap / 2, keyH);
    drawCap(ctx, shift, kDarkKey);
    drawShift(ctx, shift);
    drawCap(ctx, del, kDarkKey);
    drawDelete(ctx, del);

    double top = rowTop(3);
    double modeW = pitch * 2.5 - gap;
    Rect mode(b.minX() + gap / 2, top, modeW, keyH);
    Rect ret(b.maxX() - gap / 2 - modeW, top, modeW, keyH);
    // The space key takes whatever is left between its neighbours, less a gap on each side: at 320
    // wide they are 74 each and it gets 83 to 237.
    Rect space(mode.maxX() + gap, top, ret.minX() - gap - (mode.maxX() + gap), keyH);
    drawCap(ctx, mode, kDarkKey);
    drawLabel(ctx, "123", mode, small);
    drawCap(ctx, space, kKey);
    drawLabel(ctx, "space", space, small);
    drawCap(ctx, ret, kDarkKey);
    drawLabel(ctx, "return", ret, small);
}

// Three columns of digits, four rows: 1-9, then an empty place, 0 and delete, with hairlines
// between the keys.
void KeyboardView::drawNumberPad(Context& ctx) const {
    Rect b = bounds();
    double colW = b.size.width / 3.0, rowH = b.size.height / 4.0;
    Font font = Font::systemFont(std::clamp(rowH * 0.45, 16.0, 30.0));
    const char* labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};
    for (int i = 0; i < 12; ++i) {
        // i % 3 is the column and i / 3 the row, so index 10, the "0", falls in the middle of the
        // last row.
        Rect key(b.minX() + colW * (i % 3), b.minY() + rowH * (i / 3), colW, rowH);
        Rect face = key.insetBy(0.5, 0.5);
        // An empty label marks a place without a digit. Index 9 stays bare panel, and index 11
        // gets the delete symbol straight on the panel, with no white face.
        bool digit = labels[i][0] != '\0';
        if (digit) {
            ctx.setFillColor(kKey);
            ctx.fillRect(face);
            drawLabel(ctx, labels[i], key, font);
        } else if (i == 11) {
            drawDelete(ctx, key);
        }
    }
}

}  // namespace os
