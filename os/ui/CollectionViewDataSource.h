/*
 * Defines the callbacks through which a collection view gets its content and asks about or reports
 * selection and display. A data source must supply item counts and cells; the delegate's
 * should-questions default to yes and its notices do nothing. The flow-layout delegate adds
 * measurements, which CollectionViewFlowLayout reads for every section while it prepares. Each
 * method declared here receives the asking view, so one object can serve several views.
 */
#pragma once
// What a collection view asks of its data source and delegate. Both are held weakly; optional
// methods have defaults, and an optional<> result of nullopt means "not implemented".
#include <optional>
#include <string>

#include "os/ui/CollectionReusableView.h"
#include "os/ui/CollectionViewCell.h"
#include "os/ui/IndexPath.h"
#include "os/ui/ScrollViewDelegate.h"

namespace os {

// Declared only, because CollectionView.h includes this header and a reference needs no full type.
class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    // 1 when not implemented.
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long collectionViewNumberOfItemsInSection(CollectionView&, long section) = 0;
    virtual Ref<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView&, const IndexPath& path) = 0;
    // Headers and footers; nullptr shows none.
    virtual Ref<CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        CollectionView&, const std::string& kind, const IndexPath& path) {
        (void)kind;
        (void)path;
        return nullptr;
    }
};

// Built on ScrollViewDelegate so that one object can take both scrolling and item callbacks.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool collectionViewShouldSelectItemAtIndexPath(CollectionView&, const IndexPath& path) {
        (void)path;
        return true;
    }
    virtual bool collectionViewShouldDeselectItemAtIndexPath(CollectionView&, const IndexPath& path) {
        (void)path;
        return true;
    }
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& path) { (void)path; }
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView&, const IndexPath& path) { (void)path; }
    virtual void collectionViewWillDisplayCellForItemAtIndexPath(CollectionView&, CollectionViewCell& cell,
                                                                const IndexPath& path) {
        (void)cell;
        (void)path;
    }
    virtual void collectionViewDidEndDisplayingCellForItemAtIndexPath(CollectionView&, CollectionViewCell& cell,
                                                                     const IndexPath& path) {
        (void)cell;
        (void)path;
    }
};

// The flow layout's questions; nullopt falls back to the layout's own properties.
class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // Only nullopt falls back to the layout's item size; a returned zero size is used as it is.
    virtual std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, const IndexPath& path) {
        (void)path;
        return std::nullopt;
    }
    // An answer replaces all four sides of the layout's inset, so fill in the sides that should
    // stay.
    virtual std::optional<EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(CollectionView&, long section) {
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(CollectionView&, long section) {
        (void)section;
        return std::nullopt;
    }
    // A minimum: on every line but a section's last, the gap between several items grows to fill
    // the width or height.
    virtual std::optional<double> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(CollectionView&,
                                                                                               long section) {
        (void)section;
        return std::nullopt;
    }
    // Only the height counts when scrolling vertically and only the width when scrolling
    // horizontally; zero there gives no header.
    virtual std::optional<Size> collectionViewLayoutReferenceSizeForHeaderInSection(CollectionView&, long section) {
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<Size> collectionViewLayoutReferenceSizeForFooterInSection(CollectionView&, long section) {
        (void)section;
        return std::nullopt;
    }
};

}  // namespace os
