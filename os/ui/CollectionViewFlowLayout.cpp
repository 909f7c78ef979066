/*
 * Computes frames for items, headers and footers by breaking each section into lines.
 * prepareLayout does all the measuring in one pass over the sections and stores the attributes per
 * section; the queries only read that result, so they need a preparation first. Both scroll
 * directions share the same arithmetic, in along-the-line and across-lines coordinates. The view
 * size used is remembered, so that a later resize can be told apart from mere scrolling.
 */
#include "os/ui/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "os/ui/CollectionView.h"

namespace os {

namespace {
// NaN, infinite and negative values become the fallback, so a bad size or spacing can't spoil the
// running cursor and every frame after it.
double finiteOr(double v, double fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; }
Size sanitised(Size s) { return {finiteOr(s.width, 0), finiteOr(s.height, 0)}; }
}  // namespace

void CollectionViewFlowLayout::prepareLayout() {
    // Cleared before the view is checked, so a layout without a view reports no elements and a
    // zero size.
    sections_.clear();
    contentSize_ = {};
    auto view = collectionView();
    if (!view) return;
    preparedFor_ = view->bounds().size;
    // Null unless the delegate is a flow-layout delegate; the layout's own properties then answer
    // each question below.
    auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view->collectionDelegate());
    const bool vertical = direction_ == CollectionViewScrollDirection::Vertical;
    // Work in (along-the-line, across-lines) coordinates; map back at the end.
    auto line = [&](Size s) { return vertical ? s.width : s.height; };
    auto across = [&](Size s) { return vertical ? s.height : s.width; };
    // Swaps position and size back for horizontal scrolling: a = 10, b = 200, la = 50, lb = 80
    // becomes x 200, y 10, width 80, height 50.
    auto rect = [&](double a, double b, double la, double lb) {
        return vertical ? Rect(a, b, la, lb) : Rect(b, a, lb, la);
    };
    const double extent = line(view->bounds().size);
    double cursor = 0;  // across-lines position
    long sections = view->numberOfSections();
    for (long s = 0; s < sections; ++s) {
        Section section;
        EdgeInsets in = flow ? flow->collectionViewLayoutInsetForSectionAtIndex(*view, s).value_or(sectionInset_) : sectionInset_;
        double lineSpacing = finiteOr(
            flow ? flow->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*view, s).value_or(lineSpacing_) : lineSpacing_, 0);
        double itemSpacing = finiteOr(flow ? flow->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(*view, s)
                                                 .value_or(interitemSpacing_)
                                           : interitemSpacing_,
                                      0);
        double startInset = vertical ? in.left : in.top, endInset = vertical ? in.right : in.bottom;
        double beforeInset = vertical ? in.top : in.left, afterInset = vertical ? in.bottom : in.right;

        Size header = sanitised(flow ? flow->collectionViewLayoutReferenceSizeForHeaderInSection(*view, s).value_or(headerSize_)
                                     : headerSize_);
        // A header spans the full extent, outside the insets, and one with no thickness is left
        // out.
        if (across(header) > 0) {
            section.supplementary.push_back(CollectionViewLayoutAttributes::forSupplementaryView(
                kCollectionElementKindSectionHeader, {s, 0}, rect(0, cursor, extent, across(header))));
            cursor += across(header);
        }
        cursor += beforeInset;

        const double available = std::max(0.0, extent - startInset - endInset);
        long count = view->numberOfItemsInSection(s);
        // Asked for once up front, since line breaking, gaps and thickness each read the sizes
        // again.
        std::vector<Size> sizes;
        for (long i = 0; i < count; ++i)
            sizes.push_back(sanitised(flow ? flow->collectionViewLayoutSizeForItemAtIndexPath(*view, {s, i}).value_or(itemSize_)
                                           : itemSize_));
        long i = 0;
        bool firstLine = true;
        while (i < count) {
            // Take as many items as fit (always at least one).
            long first = i;
            double used = line(sizes[i]);
            ++i;
            // With 300 available, 90-wide items and spacing 10, used goes 90, 190, 290; a fourth
            // item would need 390, so three fit. The 1e-9 keeps rounding from pushing out an exact
            // fit.
            while (i < count && used + itemSpacing + line(sizes[i]) <= available + 1e-9) {
                used += itemSpacing + line(sizes[i]);
                ++i;
            }
            long n = i - first;
            bool lastLine = i == count;
            double gap = itemSpacing;
            // Full lines share out the leftover space: three 90-wide items in 300 get gaps of (300
            // - 270) / 2 = 15. A single item has no gap, and testing n also avoids dividing by
            // zero.
            if (n > 1 && !lastLine) {
                double total = 0;
                for (long k = first; k < i; ++k) total += line(sizes[k]);
                gap = (available - total) / static_cast<double>(n - 1);
            }
            double thickness = 0;
            for (long k = first; k < i; ++k) thickness = std::max(thickness, across(sizes[k]));
            // Spacing goes between lines only, not before the first or after the last.
            if (!firstLine) cursor += lineSpacing;
            firstLine = false;
            double a = startInset;
            for (long k = first; k < i; ++k) {
                // Items shorter than the line are centred across it.
                double offset = (thickness - across(sizes[k])) / 2;
                section.items.push_back(CollectionViewLayoutAttributes::forCell(
                    {s, k}, rect(a, cursor + offset, line(sizes[k]), across(sizes[k]))));
                a += line(sizes[k]) + gap;
            }
            cursor += thickness;
        }
        cursor += afterInset;

        Size footer = sanitised(flow ? flow->collectionViewLayoutReferenceSizeForFooterInSection(*view, s).value_or(footerSize_)
                                     : footerSize_);
        if (across(footer) > 0) {
            section.supplementary.push_back(CollectionViewLayoutAttributes::forSupplementaryView(
                kCollectionElementKindSectionFooter, {s, 0}, rect(0, cursor, extent, across(footer))));
            cursor += across(footer);
        }
        sections_.push_back(std::move(section));
    }
    contentSize_ = vertical ? Size{extent, cursor} : Size{cursor, extent};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> out;
    for (auto& section : sections_) {
        for (auto& a : section.supplementary)
            if (a.frame.intersects(rect)) out.push_back(a);
        for (auto& a : section.items)
            if (a.frame.intersects(rect)) out.push_back(a);
    }
    return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) const {
    if (path.section < 0 || path.section >= static_cast<long>(sections_.size())) return std::nullopt;
    auto& items = sections_[path.section].items;
    if (path.row < 0 || path.row >= static_cast<long>(items.size())) return std::nullopt;
    // Items were stored in row order, so the row is the index.
    return items[path.row];
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKindAtIndexPath(
    const std::string& kind, const IndexPath& path) const {
    // Only the section and kind are matched; the row is ignored, as a section has at most one
    // header and one footer.
    if (path.section < 0 || path.section >= static_cast<long>(sections_.size())) return std::nullopt;
    for (auto& a : sections_[path.section].supplementary)
        if (a.elementKind == kind) return a;
    return std::nullopt;
}

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) const {
    return newBounds.size != preparedFor_;
}

}  // namespace os
