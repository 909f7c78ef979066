/*
 * Holds the single-item setters, which replace a side's whole list; a null item leaves that side
 * empty.
 */
#include "os/ui/NavigationItem.h"

namespace os {

void NavigationItem::setLeftBarButtonItem(Ref<BarButtonItem> i, bool) {
    left_.clear();
    if (i) left_.push_back(std::move(i));
}

void NavigationItem::setRightBarButtonItem(Ref<BarButtonItem> i, bool) {
    right_.clear();
    if (i) right_.push_back(std::move(i));
}

}  // namespace os
