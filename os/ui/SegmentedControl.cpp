/*
 * Keeps a row of segments, lays them out, draws them and turns taps into selection changes.
 * rectForSegmentAtIndex is the single source of geometry: hit testing and drawing both go through
 * it, so what is seen is what is tapped. selected_ is either kNoSegment or an index into
 * segments_, and inserting or removing has to move it along. Per-state looks sit in maps that the
 * setters fill, applyAppearance goes through the same setters, and drawRect looks them up for each
 * segment.
 */
#include "os/ui/SegmentedControl.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Appearance.h"

namespace os {

SegmentedControl::SegmentedControl() : SegmentedControl(Rect::zero()) {}
// Not opaque, because unselected segments and the area outside the rounded corners may leave what
// is behind visible.
SegmentedControl::SegmentedControl(const Rect& frame) : Control(frame) { setOpaque(false); }

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles) : SegmentedControl(Rect::zero()) {
    for (const auto& t : titles) segments_.push_back({t, nullptr, 0, true});
    // Has to follow the loop, since sizeThatFits measures the segments.
    setFrame(Rect(Point{0, 0}, sizeThatFits({0, 0})));
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, long index, bool) {
    // With 3 segments, index 9 becomes 3 and appends, and -2 becomes 0.
    index = std::clamp(index, 0L, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{title, nullptr, 0, true});
    // Keeps the same segment selected after the shift: with 1 selected, inserting at 1 makes it 2,
    // while inserting at 2 leaves it at 1.
    if (selected_ >= index && selected_ != kNoSegment) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(Ref<Image> image, long index, bool) {
    index = std::clamp(index, 0L, numberOfSegments());
    segments_.insert(segments_.begin() + index, Segment{std::nullopt, std::move(image), 0, true});
    if (selected_ >= index && selected_ != kNoSegment) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(long index, bool) {
    if (!valid(index)) return;
    segments_.erase(segments_.begin() + index);
    // Removing the selected segment leaves none selected; a neighbour does not take over. Removing
    // an earlier one shifts the index, so 2 becomes 1 when segment 0 goes.
    if (selected_ == index) selected_ = kNoSegment;
    else if (selected_ > index) --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitleForSegmentAtIndex(std::optional<std::string> title, long index) {
    if (!valid(index)) return;
    segments_[static_cast<std::size_t>(index)].title = std::move(title);
    // A segment shows a title or an image, not both, so setting one drops the other. Passing
    // nullopt therefore leaves the segment blank.
    segments_[static_cast<std::size_t>(index)].image.reset();
    setNeedsDisplay();
}

// nullopt stands both for an index out of range and for a segment without a title.
std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(long index) const {
    return valid(index) ? segments_[static_cast<std::size_t>(index)].title : std::nullopt;
}

void SegmentedControl::setImageForSegmentAtIndex(Ref<Image> image, long index) {
    if (!valid(index)) return;
    segments_[static_cast<std::size_t>(index)].image = std::move(image);
    segments_[static_cast<std::size_t>(index)].title.reset();
    setNeedsDisplay();
}

Ref<Image> SegmentedControl::imageForSegmentAtIndex(long index) const {
    return valid(index) ? segments_[static_cast<std::size_t>(index)].image : nullptr;
}

void SegmentedControl::setWidthForSegmentAtIndex(double width, long index) {
    if (!valid(index)) return;
    // Negative widths become 0, which makes the segment automatic.
    segments_[static_cast<std::size_t>(index)].width = std::max(0.0, width);
    setNeedsDisplay();
}

double SegmentedControl::widthForSegmentAtIndex(long index) const {
    return valid(index) ? segments_[static_cast<std::size_t>(index)].width : 0;
}

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, long index) {
    // drawRect does not read this flag, so no redraw is requested; touchesEnded does read it.
    if (valid(index)) segments_[static_cast<std::size_t>(index)].enabled = enabled;
}

bool SegmentedControl::isEnabledForSegmentAtIndex(long index) const {
    return valid(index) && segments_[static_cast<std::size_t>(index)].enabled;
}

// Adds up the widths to the left of the segment. In a control 320 wide with widths 100, 0 and 0,
// the two automatic segments share 220, so each gets 110 and segment 2 starts at 210.
Rect SegmentedControl::rectForSegmentAtIndex(long index) const {
    if (!valid(index)) return Rect::zero();
    Rect b = bounds();
    double fixed = 0;
    long automatic = 0;
    for (const auto& s : segments_) {
        if (s.width > 0) fixed += s.width;
        else ++automatic;
    }
    // When the fixed widths use up the bounds, automatic segments shrink to 0 instead of going
    // negative. The test also avoids dividing by zero when every width is fixed.
    double share = automatic > 0 ? std::max(0.0, b.size.width - fixed) / static_cast<double>(automatic) : 0;
    double x = b.minX();
    for (long i = 0; i < index; ++i) {
        const auto& s = segments_[static_cast<std::size_t>(i)];
        x += s.width > 0 ? s.width : share;
    }
    const auto& s = segments_[static_cast<std::size_t>(index)];
    return Rect(x, b.minY(), s.width > 0 ? s.width : share, b.size.height);
}

long SegmentedControl::segmentIndexAtPoint(Point p) const {
    for (long i = 0; i < numberOfSegments(); ++i)
        if (rectForSegmentAtIndex(i).contains(p)) return i;
    // Reached for points outside the row, including space to the right when fixed widths do not
    // fill the control.
    return kNoSegment;
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
    selected_ = valid(index) ? index : kNoSegment;
    setNeedsDisplay();
}

// nullopt removes the entry, which is what lets drawRect fall back to its defaults for that state.
void SegmentedControl::setTitleTextAttributesForState(std::optional<TextAttributes> attributes, unsigned state) {
    if (attributes) titleAttributes_[state] = *attributes;
    else titleAttributes_.erase(state);
    setNeedsDisplay();
}

std::optional<TextAttributes> SegmentedControl::titleTextAttributesForState(unsigned state) const {
    auto it = titleAttributes_.find(state);
    if (it == titleAttributes_.end()) return std::nullopt;
    return it->second;
}

void SegmentedControl::setBackgroundImageForState(Ref<Image> image, unsigned state, BarMetrics metrics) {
    // A null image reads back like a missing entry, so it turns a background off again.
    backgrounds_[{state, static_cast<int>(metrics)}] = std::move(image);
    setNeedsDisplay();
}

Ref<Image> SegmentedControl::backgroundImageForState(unsigned state, BarMetrics metrics) const {
    auto it = backgrounds_.find({state, static_cast<int>(metrics)});
    return it == backgrounds_.end() ? nullptr : it->second;
}

void SegmentedControl::setDividerImage(Ref<Image> image, unsigned l, unsigned r, BarMetrics metrics) {
    // The pair is ordered: an image stored for normal on the left and selected on the right is not
    // found with the states swapped.
    dividers_[{l, r, static_cast<int>(metrics)}] = std::move(image);
}

Ref<Image> SegmentedControl::dividerImage(unsigned l, unsigned r, BarMetrics metrics) const {
    auto it = dividers_.find({l, r, static_cast<int>(metrics)});
    return it == dividers_.end() ? nullptr : it->second;
}

void SegmentedControl::setContentPositionAdjustment(Size offset, SegmentedControlSegment segment, BarMetrics metrics) {
    contentOffsets_[{static_cast<int>(segment), static_cast<int>(metrics)}] = offset;
}

Size SegmentedControl::contentPositionAdjustment(SegmentedControlSegment segment, BarMetrics metrics) const {
    auto it = contentOffsets_.find({static_cast<int>(segment), static_cast<int>(metrics)});
    return it == contentOffsets_.end() ? Size{0, 0} : it->second;
}

void SegmentedControl::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base class handles the touch, so a change of the enabled state during that
    // call does not affect this tap.
    bool enabled = isEnabled();
    Control::touchesEnded(touches, event);
    if (!enabled || touches.empty() || !isTouchInside()) return;
    long index = segmentIndexAtPoint(touches.front()->locationInView(self<View>()));
    if (index == kNoSegment || !isEnabledForSegmentAtIndex(index)) return;
    // Tapping the selected segment again changes nothing and sends nothing, except in momentary
    // mode, where a repeated tap still counts.
    if (index == selected_ && !momentary_) return;
    selected_ = momentary_ ? kNoSegment : index;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, &event);
}

// Paints each segment's background and then its content; the outline and separators come last so
// that they lie on top of the fills.
void SegmentedControl::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Color tint = tintColor();
    for (long i = 0; i < numberOfSegments(); ++i) {
        Rect r = rectForSegmentAtIndex(i);
        bool sel = i == selected_;
        unsigned st = sel ? ControlStateSelected : ControlStateNormal;
        // A background image replaces the tint fill. An unselected segment without one gets no
        // fill at all.
        if (auto bg = backgroundImageForState(st)) {
            ctx.drawImage(*bg, r);
        } else if (sel) {
            ctx.setFillColor(tint);
            ctx.fillRect(r);
        }
        const auto& s = segments_[static_cast<std::size_t>(i)];
        Size offset = contentPositionAdjustment(SegmentedControlSegment::Any);
        if (s.image) {
            Size is = s.image->size();
            // Drawn at its own size around the centre, without scaling: an image 20 wide in a
            // segment centred at x 50 starts at 40, before the offset.
            ctx.drawImage(*s.image, Rect(r.midX() - is.width / 2 + offset.width, r.midY() - is.height / 2 + offset.height,
                                         is.width, is.height));
        } else if (s.title) {
            TextAttributes a;
            a.font = Font::systemFont(13);
            a.color = sel ? Color::white() : tint;
            // Attributes stored for the segment's own state win. A selected segment without any
            // borrows the normal ones, but its colour goes back to white, as normal text colour
            // could vanish against the tint fill.
            if (auto over = titleTextAttributesForState(st)) a = a.mergedWith(*over);
            else if (sel) {
                if (auto normal = titleTextAttributesForState(ControlStateNormal)) {
                    a = a.mergedWith(*normal);
                    a.color = Color::white();
                }
            }
            TextContainer c;
            c.size = {r.size.width, 0};
            c.wraps = wrapsTitles_;
            c.maximumNumberOfLines = wrapsTitles_ ? 2 : 0;
            c.alignment = TextAlignment::Center;
            c.lineBreakMode = wrapsTitles_ ? LineBreakMode::WordWrap : LineBreakMode::TruncateTail;
            TextLayout layout(AttributedString(*s.title, a), c, *a.font);
            // The layout centres the text across the segment's width by itself, so x is the left
            // edge and only y is worked out here. Text 16 high in a segment 29 high starts 6.5
            // from the top.
            ctx.drawTextLayout(layout, {r.minX() + offset.width, r.midY() - layout.size().height / 2 + offset.height});
        }
    }
    ctx.setStrokeColor(tint);
    ctx.setLineWidth(1);
    // The half-unit inset keeps the line of width 1 inside the bounds, as a stroke spreads evenly
    // to both sides of its path.
    ctx.addRoundedRect(bounds().insetBy(0.5, 0.5), 4);
    ctx.strokePath();
    // Starts at 1 because a separator stands on the left edge of its segment, and the first one
    // has the outline there.
    for (long i = 1; i < numberOfSegments(); ++i) {
        double x = rectForSegmentAtIndex(i).minX();
        ctx.strokeLineSegments({{x, bounds().minY()}, {x, bounds().maxY()}});
    }
}

// Gives all segments the width of the widest content plus 20, so contents of 30 and 50 make 70
// each and 140 in total. Without segments the width is 0, but the height stays 29.
Size SegmentedControl::sizeThatFits(Size size) const {
    (void)size;
    double w = 0;
    for (const auto& s : segments_) {
        double content = s.image ? s.image->size().width : s.title ? sizeWithFont(*s.title, Font::systemFont(13)).width : 0;
        w = std::max(w, content + 20);
    }
    return {w * static_cast<double>(segments_.size()), 29};
}

// A label set on the view wins. Otherwise the selected segment's title is used, which is empty for
// an image segment.
std::string SegmentedControl::accessibilityLabel() const {
    std::string set = View::accessibilityLabel();
    if (!set.empty() || !valid(selected_)) return set;
    return segments_[static_cast<std::size_t>(selected_)].title.value_or("");
}

void SegmentedControl::applyAppearance() {
    Control::applyAppearance();
    // Records are applied in turn, so a later one for the same key replaces an earlier one. A
    // record whose value has an unexpected type is skipped, because get_if then yields null.
    for (const auto& r : Appearance::recordsFor(*this)) {
        if (r.property == "backgroundImage") {
            if (auto i = std::get_if<Ref<Image>>(&r.value)) setBackgroundImageForState(*i, r.state, static_cast<BarMetrics>(r.metrics));
        } else if (r.property == "titleTextAttributes") {
            if (auto a = std::get_if<TextAttributes>(&r.value)) setTitleTextAttributesForState(*a, r.state);
        } else if (r.property == "contentPositionAdjustment") {
            // For this property the record's metrics field carries the segment kind, not bar
            // metrics.
            if (auto s = std::get_if<Size>(&r.value)) setContentPositionAdjustment(*s, static_cast<SegmentedControlSegment>(r.metrics));
        } else if (r.property == "dividerImage") {
            // A record has one state, so it is used for both sides of the divider.
            if (auto i = std::get_if<Ref<Image>>(&r.value)) setDividerImage(*i, r.state, r.state);
        }
    }
}

}  // namespace os
