#pragma once
// What places a collection view's elements. Subclasses override the attribute queries, the
// content size, invalidation on bounds changes and the offset a drag comes to rest at.
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/ui/CollectionViewLayoutAttributes.h"

namespace os {

class CollectionView;

class CollectionViewLayout : public Object {
public:
    ~CollectionViewLayout() override = default;

    // The view this layout is installed in (nullptr when none).
    Ref<CollectionView> collectionView() const { return collectionView_.lock(); }

    // Called before the attributes are asked for, whenever the layout was invalidated.
    virtual void prepareLayout() {}
    virtual Size collectionViewContentSize() const { return {}; }
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path) const;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKindAtIndexPath(
        const std::string& kind, const IndexPath& path) const;
    // Asked on every bounds change (scrolling and resizing); true re-prepares the layout.
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds) const {
        (void)newBounds;
        return false;
    }
    // Where a drag that ends at `proposed` with `velocity` (points a second) comes to rest.
    virtual Point targetContentOffsetForProposedContentOffsetWithScrollingVelocity(Point proposed, Point velocity) const {
        (void)velocity;
        return proposed;
    }

    // Marks the layout for preparation before the next use and lays the view out again.
    void invalidateLayout();
    bool isPrepared() const { return prepared_; }

    std::string className() const override { return "CollectionViewLayout"; }

private:
    friend class CollectionView;
    void attach(const Ref<CollectionView>& view) { collectionView_ = view; prepared_ = false; }
    void prepareIfNeeded();

    Weak<CollectionView> collectionView_;
    bool prepared_ = false;
};

}  // namespace os
