/*
 * Takes the image views out of the scroll view once, trying on each move and layout pass until a
 * scroll view exists.
 */
#include "app/research/detail/ZHWebView.h"

#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"

void ZHWebView::removeShadows() {
    if (shadowsRemoved_) return;
    auto scroll = scrollView();
    if (!scroll) return;
    shadowsRemoved_ = true;
    // Held as a copy, because removal changes the view's own list.
    auto subviews = scroll->subviews();
    for (auto& sub : subviews)
        if (os::cast<os::ImageView>(sub)) sub->removeFromSuperview();
}

void ZHWebView::didMoveToSuperview() {
    os::WebView::didMoveToSuperview();
    removeShadows();
}

void ZHWebView::layoutSubviews() {
    os::WebView::layoutSubviews();
    removeShadows();
}
