/*
 * Works out where a drag of the carousel comes to rest by collecting the centres of the cards in
 * the window the fling would reach and snapping to the nearest.
 */
#include "app/yardmate/saved/ZVYardMateFlowLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "os/ui/CollectionView.h"

ZVYardMateFlowLayout::ZVYardMateFlowLayout() { setScrollDirection(os::CollectionViewScrollDirection::Horizontal); }

os::Point ZVYardMateFlowLayout::targetOffset(os::Point proposed, double velocityX, os::Size bounds, double contentWidth,
                                             const std::vector<double>& candidateCentres) {
    const double w = bounds.width;
    // One unit of velocity carries the offset an eighth of the width: offset 600, velocity 2 and
    // width 320 give 680, with the middle at 840.
    const double x1 = proposed.x + velocityX * w * 0.125;
    const double centre = x1 + w * 0.5;
    // No card in reach: the offset stays where the drag proposed (no jump to the end).
    if (candidateCentres.empty()) return proposed;
    double adjustment = FLT_MAX;
    for (double c : candidateCentres) {
        double d = c - centre;
        // The sign is kept for the shift. On a tie the earlier card wins.
        if (std::fabs(d) < std::fabs(adjustment)) adjustment = d;
    }
    double x = std::max(0.0, x1 + adjustment);
    x = std::min(x, contentWidth - w);
    return os::Point{x, proposed.y};
}

os::Point ZVYardMateFlowLayout::targetContentOffsetForProposedContentOffsetWithScrollingVelocity(os::Point proposed,
                                                                                                os::Point velocity) const {
    auto view = collectionView();
    if (!view) return proposed;
    const os::Size size = view->bounds().size;
    const double vx = velocity.x * kVelocityScale;
    // Must match the formula in targetOffset, or the cards collected would come from a different
    // window than the one judged there.
    const double x1 = proposed.x + vx * size.width * 0.125;
    std::vector<double> centres;
    for (const auto& a : layoutAttributesForElementsInRect(os::Rect(x1, 0, size.width, size.height)))
        centres.push_back(a.frame.origin.x + a.frame.size.width / 2);
    return targetOffset(proposed, vx, size, collectionViewContentSize().width, centres);
}
