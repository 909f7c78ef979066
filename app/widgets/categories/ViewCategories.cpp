/*
 * Offers independent helpers that choose an image for the screen or walk a view's relatives.
 * Highlighting and hit testing look at direct subviews only. The scroll-to-top helper instead
 * climbs to the root and visits the whole tree from there, switching the setting off everywhere
 * except on one scroll view.
 */
#include "app/widgets/categories/ViewCategories.h"

#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

os::Ref<os::Image> imageNamedForDevice(const std::string& name) {
    auto device = os::Device::currentDevice();
    // The height in points times the scale gives pixels: 568 at scale 2 is 1136 and qualifies, 480
    // at scale 2 is 960 and does not. A name such as "back.png" then becomes "back-568h.png".
    if (device->userInterfaceIdiom() != os::UserInterfaceIdiom::Pad &&
        device->screenSize().height * device->screenScale() >= 1136) {
        // A missing tall picture falls back to the plain one.
        if (auto tall = os::ImageRegistry::imageNamed(name.substr(0, name.find('.')) + "-568h.png")) return tall;
    }
    return os::ImageRegistry::imageNamed(name);
}

void setSubviewsHighlighted(os::View& view, bool highlighted) {
    for (const auto& sub : view.subviews()) {
        if (auto label = std::dynamic_pointer_cast<os::Label>(sub)) label->setHighlighted(highlighted);
        else if (auto image = std::dynamic_pointer_cast<os::ImageView>(sub)) image->setHighlighted(highlighted);
    }
}

long indexOfSubviewAtPointInBounds(const os::View& view, os::Point p) {
    // Frames are in the view's own coordinates, so the point must be too. Where subviews overlap,
    // the lowest index wins.
    const auto& subs = view.subviews();
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (subs[i]->frame().contains(p)) return static_cast<long>(i);
    return -1;
}

os::Ref<os::View> rootViewOfView(const os::Ref<os::View>& view) {
    auto root = view;
    while (root && root->superview()) root = root->superview();
    return root;
}

namespace {

void disableScrollsToTop(const os::Ref<os::View>& view, const os::Ref<os::ScrollView>& keep) {
    auto scroll = std::dynamic_pointer_cast<os::ScrollView>(view);
    if (!scroll) return;
    // Compared by identity, so exactly the object passed in is kept.
    if (scroll == keep) {
        if (!scroll->scrollsToTop()) scroll->setScrollsToTop(true);
    } else {
        scroll->setScrollsToTop(false);
    }
}

// `view` must not be null. The walk also goes into scroll views, the kept one included, because
// they can hold further scroll views.
void disableScrollsToTopRecursively(const os::Ref<os::View>& view, const os::Ref<os::ScrollView>& keep) {
    disableScrollsToTop(view, keep);
    for (const auto& sub : view->subviews()) disableScrollsToTopRecursively(sub, keep);
}

}  // namespace

void ensureScrollsToTop(const os::Ref<os::ScrollView>& scrollView) {
    if (!scrollView) return;
    // Starting at the root reaches scroll views beside and above this one. The status-bar tap
    // works only when a single scroll view accepts it. Scroll views added later keep their own
    // setting until this is called again.
    disableScrollsToTopRecursively(rootViewOfView(scrollView), scrollView);
}
