#pragma once
// The carousel's flow layout: a drag comes to rest with the card nearest the middle of the view
// centred, moved ahead by the fling's speed first.
#include "os/ui/CollectionViewFlowLayout.h"

class ZVYardMateFlowLayout : public os::CollectionViewFlowLayout {
public:
    // The velocity this layout reasons in is points per millisecond; the platform reports points
    // per second.
    static constexpr double kVelocityScale = 1.0 / 1000.0;
    ZVYardMateFlowLayout();
    bool shouldInvalidateLayoutForBoundsChange(const os::Rect&) const override { return true; }
    os::Point targetContentOffsetForProposedContentOffsetWithScrollingVelocity(os::Point proposed,
                                                                              os::Point velocity) const override;
    // The rule itself, for a view of `bounds` size and `contentWidth` and the candidates' centres.
    static os::Point targetOffset(os::Point proposed, double velocityX, os::Size bounds, double contentWidth,
                                  const std::vector<double>& candidateCentres);
    std::string className() const override { return "ZVYardMateFlowLayout"; }
};
