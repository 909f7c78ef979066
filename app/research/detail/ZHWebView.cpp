#include "app/research/detail/ZHWebView.h"

#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"

ZHWebView::ZHWebView(const os::Rect& frame) : os::WebView(frame) {
    auto scroll = scrollView();
    if (!scroll) return;
    auto subviews = scroll->subviews();
    for (auto& sub : subviews)
        if (os::cast<os::ImageView>(sub)) sub->removeFromSuperview();
}
