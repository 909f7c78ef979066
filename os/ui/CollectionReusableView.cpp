/*
 * Puts layout attributes on the view, clearing the old transform first so the frame is set without
 * it.
 */
#include "os/ui/CollectionReusableView.h"

namespace os {

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) {
    setTransform({});
    setFrame(attributes.frame);
    setAlpha(attributes.alpha);
    setHidden(attributes.hidden);
    if (!attributes.transform.isIdentity()) setTransform(attributes.transform);
}

}  // namespace os
