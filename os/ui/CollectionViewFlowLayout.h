#pragma once
// The flow layout: items in lines, line after line, with section insets, the minimum spacings
// and optional section headers and footers. Vertical scrolling fills rows left to right; horizontal
// scrolling fills columns top to bottom (a carousel of full-height cards is one item a column).
// Sizes, insets and spacings come from a CollectionViewDelegateFlowLayout when it answers.
// A line of several items spreads them across the available width (or height); the last line of
// a section keeps the minimum spacing.
#include <vector>

#include "os/ui/CollectionViewLayout.h"

namespace os {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    CollectionViewScrollDirection scrollDirection() const { return direction_; }
    void setScrollDirection(CollectionViewScrollDirection d) { direction_ = d; invalidateLayout(); }
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size s) { itemSize_ = s; invalidateLayout(); }
    double minimumLineSpacing() const { return lineSpacing_; }
    void setMinimumLineSpacing(double s) { lineSpacing_ = s; invalidateLayout(); }
    double minimumInteritemSpacing() const { return interitemSpacing_; }
    void setMinimumInteritemSpacing(double s) { interitemSpacing_ = s; invalidateLayout(); }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(EdgeInsets i) { sectionInset_ = i; invalidateLayout(); }
    Size headerReferenceSize() const { return headerSize_; }
    void setHeaderReferenceSize(Size s) { headerSize_ = s; invalidateLayout(); }
    Size footerReferenceSize() const { return footerSize_; }
    void setFooterReferenceSize(Size s) { footerSize_ = s; invalidateLayout(); }

    void prepareLayout() override;
    Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKindAtIndexPath(
        const std::string& kind, const IndexPath& path) const override;
    // A change of the view's size lays it out again; scrolling does not.
    bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) const override;

    std::string className() const override { return "CollectionViewFlowLayout"; }

private:
    struct Section {
        std::vector<CollectionViewLayoutAttributes> items;
        std::vector<CollectionViewLayoutAttributes> supplementary;
    };

    CollectionViewScrollDirection direction_ = CollectionViewScrollDirection::Vertical;
    Size itemSize_{50, 50};
    double lineSpacing_ = 10;
    double interitemSpacing_ = 10;
    EdgeInsets sectionInset_;
    Size headerSize_;
    Size footerSize_;

    std::vector<Section> sections_;
    Size contentSize_;
    Size preparedFor_;
};

}  // namespace os
