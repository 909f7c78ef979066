#include "app/widgets/scrolling/ZCScrollViewUtil.h"

#include <algorithm>

#include "os/ui/WebView.h"

void ZCScrollViewUtil::setScrollsToTopExclusiveRootView(const os::Ref<os::ScrollView>& scrollView,
                                                        const os::Ref<os::View>& root) {
    if (!root) return;
    for (const auto& sub : root->subviews()) {
        if (auto scroll = std::dynamic_pointer_cast<os::ScrollView>(sub)) scroll->setScrollsToTop(scroll == scrollView);
        if (!sub->subviews().empty()) setScrollsToTopExclusiveRootView(scrollView, sub);
    }
}

void updateContentSize(os::ScrollView& scrollView) {
    double height = 0;
    for (const auto& sub : scrollView.subviews()) height = std::max(height, sub->frame().maxY());
    scrollView.setContentSize({scrollView.contentSize().width, height});
}

os::Ref<os::ScrollView> webViewScrollView(const os::WebView& webView) {
    for (const auto& sub : webView.subviews())
        if (auto scroll = std::dynamic_pointer_cast<os::ScrollView>(sub)) return scroll;
    return nullptr;
}
