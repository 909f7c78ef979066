#pragma once
// Small view helpers: images for the tall phone, highlighting subviews, the subview under a
// point, and one scroll view of a whole hierarchy reacting to the status-bar tap.
#include <string>

#include "os/gfx/Image.h"
#include "os/ui/ScrollView.h"

// On a phone screen of 1136 pixels or more, the image named by the part before the first "."
// followed by "-568h.png", else (or when that image is missing) the image of the name.
os::Ref<os::Image> imageNamedForDevice(const std::string& name);
// Labels and image views among the direct subviews take the highlighted state.
void setSubviewsHighlighted(os::View& view, bool highlighted);
// The position of the first direct subview whose frame holds the point; -1 for none.
long indexOfSubviewAtPointInBounds(const os::View& view, os::Point p);
// The view's topmost ancestor (the view itself without a superview).
os::Ref<os::View> rootViewOfView(const os::Ref<os::View>& view);
// Makes `scrollView` the only scroll view of its whole hierarchy that scrolls to the top.
void ensureScrollsToTop(const os::Ref<os::ScrollView>& scrollView);
