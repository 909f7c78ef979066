/*
 * Extends the hit area from the view's own bounds to the frames of its direct subviews.
 */
#include "app/widgets/views/ZCExtrudingView.h"

bool ZCExtrudingView::pointInside(os::Point p, const os::Event* event) const {
    if (os::View::pointInside(p, event)) return true;
    for (const auto& sub : subviews())
        if (sub->frame().contains(p)) return true;
    return false;
}
