#pragma once
// The scene of a research page that shows its HTML in a web view, optionally under a segmented
// control, laid out as the style-detail carousel's tiles are.
#include <string>

#include "app/research/detail/ZHStylePageController.h"
#include "app/research/detail/ZHWebView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"

namespace zhresearch {

inline constexpr double kPageWidth = 728, kPageHeight = 790;

// A white page view with a web view filling it (below a 44-point segment strip when asked).
inline os::Ref<os::View> buildWebPage(ZHStylePageController& page, bool withSegments,
                                      os::Ref<os::SegmentedControl>* segments = nullptr) {
    auto root = page.makeRootView(os::Rect(0, 0, kPageWidth, kPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double top = 0;
    if (withSegments && segments) {
        *segments = os::make<os::SegmentedControl>(os::Rect(20, 8, kPageWidth - 40, 32));
        (*segments)->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        root->addSubview(*segments);
        top = 48;
    }
    auto web = os::make<ZHWebView>(os::Rect(0, top, kPageWidth, kPageHeight - top));
    web->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    web->setAccessibilityLabel(page.title().empty() ? "Page" : page.title());
    root->addSubview(web);
    page.setWebView(web);
    page.setView(root);
    return root;
}

template <class Page>
void registerWebPageScene(const std::string& storyboard, const std::string& identifier, bool withSegments) {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<Page>(); };
    scene.view = [identifier, withSegments](os::ViewController& c) {
        auto& page = static_cast<Page&>(c);
        page.setTitle(identifier);
        if constexpr (requires { page.setSegments(nullptr); }) {
            os::Ref<os::SegmentedControl> segments;
            buildWebPage(page, withSegments, &segments);
            page.setSegments(segments);
        } else {
            buildWebPage(page, false);
        }
    };
    os::Storyboard::registerScene(storyboard, identifier, std::move(scene));
}

}  // namespace zhresearch
