#pragma once
// Scroll-view aids: one scroll view of a tree reacting to the status-bar tap, a content height
// that fits the subviews, and a web view's scroll view.
#include "os/ui/ScrollView.h"

namespace os { class WebView; }

class ZCScrollViewUtil {
public:
    // Below `root` (not the root itself), depth first: only `scrollView` scrolls to the top.
    static void setScrollsToTopExclusiveRootView(const os::Ref<os::ScrollView>& scrollView, const os::Ref<os::View>& root);
};

// The content height becomes the lowest bottom edge of the direct subviews (0 without any).
void updateContentSize(os::ScrollView& scrollView);
// The first direct subview of the web view that is a scroll view, or nullptr.
os::Ref<os::ScrollView> webViewScrollView(const os::WebView& webView);
