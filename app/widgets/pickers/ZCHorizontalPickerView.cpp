/*
 * Builds views for the visible part of a sectioned strip, drops those that leave it and snaps the
 * strip to an element. collectData takes counts from the data source and widths from the delegate;
 * the offset queries turn them into positions, and layoutSubviews finds, creates and places views
 * by tag. Scroll callbacks update current_ and ask for another layout. A tap or a finished drag
 * ends in scrollToElementAnimated, which records the selection, starts the scroll and tells the
 * delegate.
 */
#include "app/widgets/pickers/ZCHorizontalPickerView.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/pickers/ZCHorizontalPickerElementLabel.h"
#include "app/widgets/pickers/ZCHorizontalPickerElementState.h"
#include "app/widgets/pickers/ZCHorizontalPickerSectionHeaderLabel.h"
#include "app/widgets/pickers/ZCHorizontalPickerSectionHeaderState.h"
#include "os/base/Log.h"
#include "os/ui/GestureRecognizer.h"

namespace {

// Drops the fraction, so 40.7 becomes 40; negative, infinite and NaN values become 0.
double whole(double v) { return std::isfinite(v) && v > 0 ? std::trunc(v) : 0; }
// A missing, non-finite or non-positive width counts as 0, so the sums built from widths never
// shrink.
double width(std::optional<float> w) { return w && std::isfinite(*w) && *w > 0 ? static_cast<double>(*w) : 0; }

// The comparisons are strict: rectangles that merely share an edge do not meet, so a view ending
// exactly at the picker's border counts as out of sight.
bool meets(const os::Rect& a, const os::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

// The scroll view is created and configured here but not yet attached. setUpScrollView does that
// later, because it needs a shared pointer to the picker, which an object cannot count on having
// while it is being constructed.
ZCHorizontalPickerView::ZCHorizontalPickerView(const os::Rect& frame) : os::View(frame) {
    selectionPoint_ = {frame.size.width / 2, 0};
    setAutoresizesSubviews(true);
    scrollView_ = os::make<os::ScrollView>(bounds());
    scrollView_->setScrollEnabled(true);
    scrollView_->setScrollsToTop(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setMaximumZoomScale(1);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setAlwaysBounceVertical(false);
    scrollView_->setContentInset({});
    scrollView_->setDecelerationRate(0.1);
    scrollView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
}

void ZCHorizontalPickerView::didMoveToSuperview() { setUpScrollView(); }

// Runs its body once, from whichever comes first: the move to a superview or a layout pass. The
// flag prevents a second tap recognizer when the picker moves again.
void ZCHorizontalPickerView::setUpScrollView() {
    if (scrollViewReady_) return;
    scrollViewReady_ = true;
    // Index 0 puts the strip behind edge views and an indicator that may have been added to the
    // picker earlier.
    insertSubviewAtIndex(scrollView_, 0);
    scrollView_->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(self<ZCHorizontalPickerView>()));
    // The picker holds the scroll view, which holds the recognizer; a strong reference in the
    // handler would close that circle and keep the picker alive.
    os::Weak<ZCHorizontalPickerView> weak = self<ZCHorizontalPickerView>();
    scrollView_->addGestureRecognizer(os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& tap) {
        auto picker = weak.lock();
        if (!picker || tap->state() != os::GestureRecognizerState::Ended) return;
        // The location is taken in the scroll view's own coordinates, the same ones the element
        // frames use, so no content offset has to be added.
        picker->scrollToElementAnimated(picker->nearestElementToPoint(tap->locationInView(picker->scrollView_)), true);
    }));
}

void ZCHorizontalPickerView::setDataSource(const std::shared_ptr<ZCHorizontalPickerViewDataSource>& d) {
    if (d == dataSource_.lock()) return;
    dataSource_ = d;
    collectData();
}

// Widths come from the delegate, so a new one means collecting everything again, counts included.
void ZCHorizontalPickerView::setDelegate(const std::shared_ptr<ZCHorizontalPickerViewDelegate>& d) {
    if (d == delegate_.lock()) return;
    delegate_ = d;
    collectData();
}

// Old views must go before the data is collected: tags restart at 1, and layout would take a
// leftover view with a matching tag for the new element. The list is copied because each removal
// changes it. The flag makes the next layout mark the selection on the new views.
void ZCHorizontalPickerView::reloadData() {
    reloading_ = true;
    for (auto sub : std::vector<os::Ref<os::View>>(scrollView_->subviews())) sub->removeFromSuperview();
    collectData();
}

// Rebuilds counts, tags and widths from scratch, then the content size. Existing subviews stay in
// place, and views for the new data are made in the layout requested at the end.
void ZCHorizontalPickerView::collectData() {
    dataLoaded_ = false;
    contentSizeSet_ = false;
    auto clearSections = [this] {
        counts_.clear();
        headerTags_.clear();
        elementTags_.clear();
        tagToSection_.clear();
        tagToPath_.clear();
    };
    // The tables are emptied even without a data source, which leaves a picker with no sections.
    clearSections();
    headerWidths_.clear();
    elementWidths_.clear();
    auto source = dataSource();
    if (source) {
        // A source that gives no section count gets one section, and a negative count becomes
        // none.
        const int sections = std::max(0, source->numberOfSectionsInHorizontalPickerView(*this).value_or(1));
        // Tags run through headers and elements in strip order. With sections of 2 and 1 elements,
        // the first header gets 1, its elements 2 and 3, the second header 4 and its element 5.
        // Tag 0 is left free to mean "no such item".
        long tag = 1;
        for (int s = 0; s < sections; ++s) {
            auto n = source->horizontalPickerViewNumberOfElementsInSection(*this, s);
            if (!n) {  // without element counts nothing is loaded
                // One section without a count discards the earlier ones too, so the strip is
                // loaded whole or not at all.
                clearSections();
                break;
            }
            counts_.push_back(std::max(0, *n));
            headerTags_.push_back(tag);
            tagToSection_[tag++] = s;
            elementTags_.emplace_back();
            for (int r = 0; r < counts_.back(); ++r) {
                elementTags_.back().push_back(tag);
                tagToPath_[tag++] = os::IndexPath::forRowInSection(r, s);
            }
        }
    }
    auto d = delegate();
    // Runs after the counts are complete, since numberOfSections() reads them. Header widths keep
    // their fraction while element widths are cut to whole units; without a delegate all are 0.
    for (int s = 0; s < numberOfSections(); ++s) {
        headerWidths_.push_back(d ? width(d->horizontalPickerViewWidthForHeaderInSection(*this, s)) : 0);
        elementWidths_.emplace_back();
        for (int r = 0; r < counts_[static_cast<std::size_t>(s)]; ++r)
            elementWidths_.back().push_back(
                d ? whole(width(d->horizontalPickerViewWidthForElementAtIndexPath(*this, os::IndexPath::forRowInSection(r, s)))) : 0);
    }
    scrollView_->setContentSize(contentSizeForData());
    contentSizeSet_ = true;
    dataLoaded_ = true;
    setNeedsLayout();
}

// The selection is reset after the offset, so that a scroll callback set off by the offset change
// cannot leave another element in current_.
void ZCHorizontalPickerView::prepareForReuse() {
    scrollView_->setContentOffset({0, 0});
    current_ = {0, 0};
}

void ZCHorizontalPickerView::setFrame(const os::Rect& frame) {
    // The content size depends on the picker's width and height. The comparison has to come before
    // the base call, which replaces the old frame.
    if (frame != this->frame()) contentSizeSet_ = false;
    os::View::setFrame(frame);
}

// Title labels take the picker's background when they are made, so labels already in the strip
// keep the earlier colour.
void ZCHorizontalPickerView::setPickerBackgroundColor(std::optional<os::Color> c) {
    setBackgroundColor(c);
    scrollView_->setBackgroundColor(c);
}

// ---- Indicator and edges ----

void ZCHorizontalPickerView::setSelectionIndicatorView(os::Ref<os::View> v) {
    if (v == indicator_) return;
    if (indicator_) indicator_->removeFromSuperview();
    indicator_ = std::move(v);
    placeIndicator();
}

void ZCHorizontalPickerView::setIndicatorPosition(int p) {
    if (p == indicatorPosition_) return;
    indicatorPosition_ = p;
    placeIndicator();
}

// Also refreshes selectionPoint_ when there is no indicator to place. When current_ names no
// element, the previous point stays in use.
void ZCHorizontalPickerView::placeIndicator() {
    // Over the selected element, in the picker's own coordinates.
    if (validPath(current_))
        selectionPoint_ = {std::trunc(offsetForElementAtIndexPath(current_) + widthAtIndexPath(current_) / 2) -
                               scrollView_->contentOffset().x,
                           0};
    if (!indicator_) return;
    const auto s = indicator_->frame().size;
    // Position 0 rests the indicator on the bottom edge; every other value puts it at the top.
    const double y = indicatorPosition_ == 0 ? bounds().size.height - s.height : 0;
    indicator_->setFrame(os::Rect(selectionPoint_.x - s.width / 2, y, s.width, s.height));
    // An indicator already in the picker is raised again, since edge views added later would
    // otherwise cover it.
    if (indicator_->superview().get() != this) addSubview(indicator_);
    else bringSubviewToFront(indicator_);
}

// This view is a child of the picker, not of the scroll view, so it stays put while the strip
// moves. It keeps its own size.
void ZCHorizontalPickerView::setLeftEdgeView(os::Ref<os::View> v) {
    if (v == leftEdge_) return;
    if (leftEdge_) leftEdge_->removeFromSuperview();
    leftEdge_ = std::move(v);
    if (!leftEdge_) return;
    leftEdge_->setFrame(os::Rect(os::Point{0, 0}, leftEdge_->frame().size));
    addSubview(leftEdge_);
}

void ZCHorizontalPickerView::setRightEdgeView(os::Ref<os::View> v) {
    if (v == rightEdge_) return;
    if (rightEdge_) rightEdge_->removeFromSuperview();
    rightEdge_ = std::move(v);
    if (!rightEdge_) return;
    const auto s = rightEdge_->frame().size;
    // The place is worked out from the width at this moment: a view 20 wide in a picker 320 wide
    // starts at 300.
    rightEdge_->setFrame(os::Rect(bounds().size.width - s.width, 0, s.width, s.height));
    addSubview(rightEdge_);
}

// Only recorded here. It takes up room at the start of the strip, so the content size is marked
// stale, and layoutSubviews adds the view once its place is visible.
void ZCHorizontalPickerView::setLeftScrollEdgeView(os::Ref<os::View> v) {
    if (v == leftScrollEdge_) return;
    if (leftScrollEdge_) leftScrollEdge_->removeFromSuperview();
    leftScrollEdge_ = std::move(v);
    contentSizeSet_ = false;
}

void ZCHorizontalPickerView::setRightScrollEdgeView(os::Ref<os::View> v) {
    if (v == rightScrollEdge_) return;
    if (rightScrollEdge_) rightScrollEdge_->removeFromSuperview();
    rightScrollEdge_ = std::move(v);
    contentSizeSet_ = false;
}

// ---- Queries ----

bool ZCHorizontalPickerView::validPath(const os::IndexPath& p) const {
    return p.section >= 0 && p.section < numberOfSections() && p.row >= 0 && p.row < counts_[static_cast<std::size_t>(p.section)];
}

long ZCHorizontalPickerView::tagForHeaderInSection(int s) const {
    return s >= 0 && s < numberOfSections() ? headerTags_[static_cast<std::size_t>(s)] : 0;
}

long ZCHorizontalPickerView::tagForElementAtIndexPath(const os::IndexPath& p) const {
    return validPath(p) ? elementTags_[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)] : 0;
}

// Goes by the tag alone, not by the view's identity. Element tags are kept in the other map, so an
// element view gives nullopt here.
std::optional<int> ZCHorizontalPickerView::sectionForHeaderView(const os::View& v) const {
    auto it = tagToSection_.find(v.tag());
    return it == tagToSection_.end() ? std::nullopt : std::optional<int>(it->second);
}

std::optional<os::IndexPath> ZCHorizontalPickerView::indexPathForElementView(const os::View& v) const {
    auto it = tagToPath_.find(v.tag());
    return it == tagToPath_.end() ? std::nullopt : std::optional<os::IndexPath>(it->second);
}

int ZCHorizontalPickerView::numberOfElementsInSection(int s) const {
    return s >= 0 && s < numberOfSections() ? counts_[static_cast<std::size_t>(s)] : 0;
}

double ZCHorizontalPickerView::widthAtIndexPath(const os::IndexPath& p) const {
    return validPath(p) ? elementWidths_[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)] : 0;
}

double ZCHorizontalPickerView::firstWidth() const { return widthAtIndexPath(os::IndexPath::forRowInSection(0, 0)); }

double ZCHorizontalPickerView::lastWidth() const {
    const int s = numberOfSections() - 1;
    // An empty last section yields row -1, which is not a valid path and so gives 0.
    return s < 0 ? 0 : widthAtIndexPath(os::IndexPath::forRowInSection(numberOfElementsInSection(s) - 1, s));
}

// Padding counts only together with a view: 30 wide with a padding of 8 moves the first header to
// 38, and without a view the strip starts at 0.
double ZCHorizontalPickerView::leftScrollEdgeWidth() const {
    return leftScrollEdge_ ? leftScrollEdge_->frame().size.width + scrollEdgeViewPadding_ : 0;
}

double ZCHorizontalPickerView::rightScrollEdgeWidth() const {
    return rightScrollEdge_ ? rightScrollEdge_->frame().size.width + scrollEdgeViewPadding_ : 0;
}

// Adds up everything before the section. With no left scroll edge view, a header of 20 and two
// elements of 50 put the next header at 120. An unknown section gives 0, the same as the start of
// the strip.
double ZCHorizontalPickerView::offsetForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    double x = leftScrollEdgeWidth();
    for (int s = 0; s < section; ++s) {
        x += headerWidths_[static_cast<std::size_t>(s)];
        for (double w : elementWidths_[static_cast<std::size_t>(s)]) x += w;
    }
    return x;
}

// Continues from the header's offset: with a header of 20 and elements of 50, row 1 starts at 70.
// The fraction is cut from the finished sum, so cuts do not pile up from row to row.
double ZCHorizontalPickerView::offsetForElementAtIndexPath(const os::IndexPath& p) const {
    if (!validPath(p)) return 0;
    const auto s = static_cast<std::size_t>(p.section);
    double x = offsetForHeaderInSection(p.section) + headerWidths_[s];
    for (long r = 0; r < p.row; ++r) x += elementWidths_[s][static_cast<std::size_t>(r)];
    return whole(x);
}

// The scroll offset at which the element rests right after its pinned header. For an element at 70
// behind a header of 20 it is 50: the header then covers 50 to 70 and the element follows.
double ZCHorizontalPickerView::offsetForContentAtIndexPath(const os::IndexPath& p) const {
    if (!validPath(p)) return 0;
    return std::trunc(offsetForElementAtIndexPath(p) - headerWidths_[static_cast<std::size_t>(p.section)]);
}

double ZCHorizontalPickerView::centerOfElementAtIndexPath(const os::IndexPath& p) const {
    if (!validPath(p)) {
        os::log(os::LogLevel::Warn, "elementWidth is ????");
        return 0;
    }
    return std::trunc(offsetForElementAtIndexPath(p) + widthAtIndexPath(p) / 2);
}

os::Rect ZCHorizontalPickerView::frameForHeaderInSection(int s) const {
    const double w = s >= 0 && s < numberOfSections() ? headerWidths_[static_cast<std::size_t>(s)] : 0;
    return os::Rect(offsetForHeaderInSection(s), 0, w, bounds().size.height);
}

os::Rect ZCHorizontalPickerView::frameForElementAtIndexPath(const os::IndexPath& p) const {
    return os::Rect(offsetForElementAtIndexPath(p), 0, widthAtIndexPath(p), bounds().size.height);
}

// Besides the summed widths, room is added after the last element so that it too can reach its
// resting place.
os::Size ZCHorizontalPickerView::contentSizeForData() const {
    double w = leftScrollEdgeWidth() + rightScrollEdgeWidth();
    for (int s = 0; s < numberOfSections(); ++s) {
        w += headerWidths_[static_cast<std::size_t>(s)];
        for (double e : elementWidths_[static_cast<std::size_t>(s)]) w += e;
    }
    const int last = numberOfSections() - 1;
    // In a picker 320 wide, one section with a header of 20 and two elements of 50 gives 120 + 320
    // - 70 = 370. The strip can then scroll by 370 - 320 = 50, exactly the resting offset of the
    // last element. An empty last section gets no such room.
    if (last >= 0 && counts_[static_cast<std::size_t>(last)] > 0)
        w += bounds().size.width - (headerWidths_[static_cast<std::size_t>(last)] + lastWidth());
    return {w, bounds().size.height};
}

os::Rect ZCHorizontalPickerView::frameForLeftScrollEdgeView() const {
    if (!leftScrollEdge_) return os::Rect::zero();
    const auto s = leftScrollEdge_->frame().size;
    return os::Rect(0, scrollView_->contentSize().height / 2 - s.height / 2, s.width, s.height);
}

// Lies flush with the end of the content, behind the extra room after the last element, and so
// needs the scroll view's content size to be up to date.
os::Rect ZCHorizontalPickerView::frameForRightScrollEdgeView() const {
    if (!rightScrollEdge_) return os::Rect::zero();
    const auto s = rightScrollEdge_->frame().size;
    const auto c = scrollView_->contentSize();
    return os::Rect(c.width - s.width, c.height / 2 - s.height / 2, s.width, s.height);
}

// Compares the scroll offset with resting offsets, not with the middle of the picker. An element
// is chosen until the strip has moved half its width past its resting place: with resting offsets
// 0 and 50 and widths of 50, 24 picks row 0 and 25 picks row 1. Beyond the end the last element
// wins; nullopt means there are no elements.
std::optional<os::IndexPath> ZCHorizontalPickerView::nearestElementToCenter() const {
    const double x = scrollView_->contentOffset().x;
    std::optional<os::IndexPath> last;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < counts_[static_cast<std::size_t>(s)]; ++r) {
            const auto p = os::IndexPath::forRowInSection(r, s);
            last = p;
            if (x < std::trunc(offsetForContentAtIndexPath(p) + widthAtIndexPath(p) / 2)) return p;
        }
    return last;
}

// Always answers with a path, so a tap on a header leads to the first element of that section.
// With no elements it still returns {0, 0}, which callers must not take for a valid path.
os::IndexPath ZCHorizontalPickerView::nearestElementToPoint(os::Point pt) const {
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < counts_[static_cast<std::size_t>(s)]; ++r) {
            const auto p = os::IndexPath::forRowInSection(r, s);
            const auto f = frameForElementAtIndexPath(p);
            if (f.contains(pt)) return p;
            // The first element starting right of the point ends the search. Stepping back one row
            // finds the element at that x when the point lies above or below it; the step never
            // leaves the section.
            if (f.minX() > pt.x) return os::IndexPath::forRowInSection(std::max(0, r - 1), s);
        }
    const int s = numberOfSections() - 1;
    // Covers the room after the last element, where layoutSubviews often probes with the right
    // edge of the picker.
    if (s >= 0 && numberOfElementsInSection(s) > 0) {
        const auto p = os::IndexPath::forRowInSection(numberOfElementsInSection(s) - 1, s);
        if (pt.x > frameForElementAtIndexPath(p).minX()) return p;
    }
    return {0, 0};
}

// The strict counterpart of nearestElementToPoint: headers, scroll edge views and the room at the
// end give nullopt.
std::optional<os::IndexPath> ZCHorizontalPickerView::elementContainingPoint(os::Point pt) const {
    for (int s = 0; s < numberOfSections(); ++s)
        for (int r = 0; r < counts_[static_cast<std::size_t>(s)]; ++r) {
            const auto p = os::IndexPath::forRowInSection(r, s);
            if (frameForElementAtIndexPath(p).contains(pt)) return p;
        }
    return std::nullopt;
}

// Tells layout whether an item already has a view in the strip. Tag 0 is refused first because it
// stands for an unknown item and must not match a view carrying 0.
os::Ref<os::View> ZCHorizontalPickerView::taggedView(long tag) const {
    if (tag == 0) return nullptr;
    for (const auto& sub : scrollView_->subviews())
        if (sub->tag() == tag) return sub;
    return nullptr;
}

// Font and colours are copied into the label now; later changes to the picker's settings reach
// only labels made afterwards.
void ZCHorizontalPickerView::styleTitleLabel(ZCHorizontalPickerStateLabel& label, const std::string& title) const {
    label.setTextAlignment(os::TextAlignment::Center);
    label.setBackgroundColor(backgroundColor());
    label.setText(title);
    label.setFont(elementFont_);
    label.setNormalStateColor(textColor_);
    label.setSelectedStateColor(selectedTextColor_);
}

// ---- Layout ----

void ZCHorizontalPickerView::layoutSubviews() {
    setUpScrollView();
    // The order matters: data first, then the content size computed from it, then the visible
    // range and the scroll edge frames that rely on both.
    if (!dataLoaded_) collectData();
    if (!contentSizeSet_) {
        scrollView_->setContentSize(contentSizeForData());
        contentSizeSet_ = true;
    }
    const auto picker = bounds();
    const auto self = this->self<os::View>();
    // Views out of sight are dropped rather than kept for reuse, and are asked for again when they
    // return. The list is copied since removal alters it. Frames are converted to the picker's
    // coordinates so that the scroll offset is taken into account.
    for (auto sub : std::vector<os::Ref<os::View>>(scrollView_->subviews()))
        if (!meets(scrollView_->convertRectToView(sub->frame(), self), picker)) sub->removeFromSuperview();

    auto source = dataSource();
    auto d = delegate();
    const double ox = scrollView_->contentOffset().x;
    if (numberOfSections() > 0 && source) {
        // The elements at the left and right borders bound the work, so long strips cost views
        // only for what can be seen.
        const auto first = nearestElementToPoint({ox, 0});
        const auto last = nearestElementToPoint({ox + picker.size.width, 0});
        for (long s = first.section; s <= last.section && s < numberOfSections(); ++s) {
            const int sec = static_cast<int>(s);
            auto header = taggedView(tagForHeaderInSection(sec));
            if (!header) {
                // The delegate's own view comes first, then a label from the data source's title;
                // with neither, the section shows no header but its width still takes up room.
                header = d ? d->horizontalPickerViewViewForHeaderInSection(*this, sec) : nullptr;
                if (!header) {
                    if (auto title = source->horizontalPickerViewTitleForHeaderInSection(*this, sec)) {
                        auto label = os::make<ZCHorizontalPickerSectionHeaderLabel>(frameForHeaderInSection(sec));
                        styleTitleLabel(*label, *title);
                        header = label;
                    }
                }
                if (header) {
                    // The tag lets the next layout find this view instead of making a second one.
                    header->setTag(tagForHeaderInSection(sec));
                    scrollView_->addSubview(header);
                }
            }
            if (header) {
                const double offset = offsetForHeaderInSection(sec);
                auto f = header->frame();
                if (offset < ox) {
                    // With the next header at 120 and this one 20 wide, it stays pinned up to an
                    // offset of 100. Beyond that its x is left alone, so it moves out with the
                    // content while the next header arrives. Without a later section in view
                    // nothing pushes it.
                    const bool pushed = s < last.section && ox > offsetForHeaderInSection(sec + 1) - headerWidths_[static_cast<std::size_t>(sec)];
                    if (!pushed) f.origin.x = ox;
                } else {
                    f.origin.x = offset;
                }
                header->setFrame(f);
            }
            // The first visible section starts at the first visible row and the last one ends at
            // the last visible row; sections between are taken whole. An empty one ends at row -1
            // and is skipped.
            const long firstRow = s == first.section ? first.row : 0;
            const long lastRow = s < last.section ? numberOfElementsInSection(sec) - 1 : last.row;
            for (long r = firstRow; r <= lastRow; ++r) {
                const auto p = os::IndexPath::forRowInSection(r, sec);
                // The path check matters because the probes answer {0, 0} even for an empty strip.
                // Elements that already have a view are neither requested nor moved.
                if (!validPath(p) || taggedView(tagForElementAtIndexPath(p))) continue;
                os::Ref<os::View> element;
                if (source->providesElementViews()) {
                    element = source->horizontalPickerViewViewForElementAtIndexPath(*this, p);
                    if (element) {
                        auto f = element->frame();
                        // Only x is imposed; the data source decides the view's height, width and
                        // vertical position.
                        f.origin.x = offsetForElementAtIndexPath(p);
                        element->setFrame(f);
                    }
                } else if (auto title = source->horizontalPickerViewTitleForElementAtIndexPath(*this, p)) {
                    auto label = os::make<ZCHorizontalPickerElementLabel>(frameForElementAtIndexPath(p));
                    styleTitleLabel(*label, *title);
                    element = label;
                }
                if (!element) continue;
                element->setTag(tagForElementAtIndexPath(p));
                // Inserted at the back so that elements pass beneath the pinned header.
                scrollView_->insertSubviewAtIndex(element, 0);
            }
        }
    }
    // A scroll edge view is added once its place comes into sight; the removal step above takes it
    // out again.
    for (const auto& [edge, frame] : {std::pair{leftScrollEdge_, frameForLeftScrollEdgeView()},
                                      std::pair{rightScrollEdge_, frameForRightScrollEdgeView()}}) {
        if (!edge || edge->superview() == scrollView_) continue;
        if (!meets(scrollView_->convertRectToView(frame, self), picker)) continue;
        edge->setFrame(frame);
        scrollView_->addSubview(edge);
    }
    // Done after the views exist, because the selection is looked up by tag. Finger scrolling
    // alone does not get here; the highlight moves when the strip snaps.
    if (reloading_ || scrolledByProgram_) {
        applySelectedState();
        reloading_ = false;
        scrolledByProgram_ = false;
    }
    placeIndicator();
}

// Clears the old header and element before marking the new ones, so a view that is both ends up
// selected. Views that do not implement the state interfaces are passed over by the casts.
void ZCHorizontalPickerView::applySelectedState() {
    if (scrollView_->subviews().empty()) return;
    if (auto old = selectedHeader_.lock())
        if (auto state = std::dynamic_pointer_cast<ZCHorizontalPickerSectionHeaderState>(old)) state->setSelectedSectionHeader(false);
    auto header = taggedView(tagForHeaderInSection(static_cast<int>(current_.section)));
    if (auto state = std::dynamic_pointer_cast<ZCHorizontalPickerSectionHeaderState>(header)) state->setSelectedSectionHeader(true);
    // Keeps the current section's header above its neighbours while they slide past.
    if (header) scrollView_->bringSubviewToFront(header);
    selectedHeader_ = header;
    if (auto old = selectedElement_.lock())
        if (auto state = std::dynamic_pointer_cast<ZCHorizontalPickerElementState>(old)) state->setSelectedElement(false);
    auto element = taggedView(tagForElementAtIndexPath(current_));
    if (auto state = std::dynamic_pointer_cast<ZCHorizontalPickerElementState>(element)) state->setSelectedElement(true);
    selectedElement_ = element;
}

// ---- Selection ----

void ZCHorizontalPickerView::scrollToElementAnimated(const os::IndexPath& path, bool animated) {
    current_ = path;
    const double x = offsetForContentAtIndexPath(path);
    scrollView_->setContentOffsetAnimated({x, 0}, animated);
    if (auto d = delegate()) d->horizontalPickerViewDidSelectElementAtIndexPath(*this, path);
    // Makes the coming layout move the highlight to the new element.
    scrolledByProgram_ = true;
    setNeedsLayout();
}

// The selection follows the strip only once a drag has begun; a scroll started by code passes
// other elements without changing current_. Each movement needs a layout to bring in views, pin
// headers and move the indicator.
void ZCHorizontalPickerView::scrollViewDidScroll(os::ScrollView&) {
    if (userScrolling_)
        if (auto nearest = nearestElementToCenter()) current_ = *nearest;
    setNeedsLayout();
}

void ZCHorizontalPickerView::scrollViewWillBeginDragging(os::ScrollView&) { userScrolling_ = true; }

// A strip that is still coasting is left to scrollViewDidEndDecelerating, so the snap happens when
// movement stops and not twice.
void ZCHorizontalPickerView::scrollViewDidEndDragging(os::ScrollView&, bool willDecelerate) {
    if (willDecelerate) return;
    if (auto nearest = nearestElementToCenter()) scrollToElementAnimated(*nearest, true);
}

void ZCHorizontalPickerView::scrollViewDidEndDecelerating(os::ScrollView&) {
    if (auto nearest = nearestElementToCenter()) scrollToElementAnimated(*nearest, true);
}

// Ends what scrollViewWillBeginDragging started: the flag stays set through coasting and the snap
// animation that follows.
void ZCHorizontalPickerView::scrollViewDidEndScrollingAnimation(os::ScrollView&) { userScrolling_ = false; }
