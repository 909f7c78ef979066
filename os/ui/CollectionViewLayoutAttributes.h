/*
 * Plain value record that a layout fills in, one per element, with position, opacity, visibility,
 * stacking and transform. The two factories keep category and elementKind in step, and center()
 * and size() are worked out from frame, so frame is the single source of geometry.
 */
#pragma once
// Where a layout puts one element of a collection view: an item cell or a supplementary view.
#include <string>

#include "os/gfx/Geometry.h"
#include "os/ui/IndexPath.h"

namespace os {

enum class CollectionElementCategory { Cell, SupplementaryView };

inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    CollectionElementCategory category = CollectionElementCategory::Cell;
    std::string elementKind;  // empty for cells
    Rect frame;
    double alpha = 1;
    bool hidden = false;
    long zIndex = 0;
    // Independent of frame: center() and size() ignore it.
    AffineTransform transform;

    // Leaves category at its Cell default and elementKind empty, so the pair stays consistent
    // without being set here.
    static CollectionViewLayoutAttributes forCell(const IndexPath& path, const Rect& frame) {
        CollectionViewLayoutAttributes a;
        a.indexPath = path;
        a.frame = frame;
        return a;
    }
    // Sets category together with elementKind, since isCell() looks at category alone and ignores
    // the kind string.
    static CollectionViewLayoutAttributes forSupplementaryView(std::string kind, const IndexPath& path,
                                                               const Rect& frame) {
        CollectionViewLayoutAttributes a;
        a.indexPath = path;
        a.category = CollectionElementCategory::SupplementaryView;
        a.elementKind = std::move(kind);
        a.frame = frame;
        return a;
    }
    Point center() const { return frame.center(); }
    Size size() const { return frame.size; }
    bool isCell() const { return category == CollectionElementCategory::Cell; }
};

}  // namespace os
