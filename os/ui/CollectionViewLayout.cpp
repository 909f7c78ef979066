/*
 * Gives the base layout its default queries and its prepare-once flag. The single-element lookups
 * search what layoutAttributesForElementsInRect returns for the whole content area, so a subclass
 * that overrides only that method and the content size gets them too, at the cost of a linear
 * scan. invalidateLayout clears the flag and prepareIfNeeded sets it.
 */
#include "os/ui/CollectionViewLayout.h"

#include "os/ui/CollectionView.h"

namespace os {

std::vector<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForElementsInRect(const Rect& rect) const {
    (void)rect;
    return {};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) const {
    Size size = collectionViewContentSize();
    for (auto& a : layoutAttributesForElementsInRect(Rect(0, 0, size.width, size.height)))
        if (a.isCell() && a.indexPath == path) return a;
    return std::nullopt;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryViewOfKindAtIndexPath(
    const std::string& kind, const IndexPath& path) const {
    Size size = collectionViewContentSize();
    for (auto& a : layoutAttributesForElementsInRect(Rect(0, 0, size.width, size.height)))
        if (!a.isCell() && a.elementKind == kind && a.indexPath == path) return a;
    return std::nullopt;
}

void CollectionViewLayout::invalidateLayout() {
    prepared_ = false;
    if (auto view = collectionView()) view->setNeedsLayout();
}

void CollectionViewLayout::prepareIfNeeded() {
    if (prepared_) return;
    // Set before the call, so that an invalidateLayout made during prepareLayout isn't overwritten
    // and a nested prepareIfNeeded returns at once.
    prepared_ = true;
    prepareLayout();
}

}  // namespace os
