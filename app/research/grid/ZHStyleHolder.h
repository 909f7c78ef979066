#pragma once
// What a style grid hands the style-detail screen it opens, and the way back: the screen takes
// the grid as its delegate, the grid's subnav, the style and the page to start on, and asks the
// grid to close it.
#include <memory>
#include <optional>

#include "os/base/Object.h"

class ZHStyle;
namespace os {
class ViewController;
}

class ZHStyleControllerDelegate {
public:
    virtual ~ZHStyleControllerDelegate() = default;
    virtual void dismissStyleController(const os::Ref<os::ViewController>& styleController) = 0;
    // The style the screen has loaded, remembered per grid; nullptr forgets it.
    virtual void setLastStyle(const os::Ref<ZHStyle>& style) = 0;
};

class ZHStyleHolder {
public:
    virtual ~ZHStyleHolder() = default;
    virtual void setStyleControllerDelegate(const std::shared_ptr<ZHStyleControllerDelegate>& delegate) = 0;
    virtual void setSubnav(unsigned subnav) = 0;
    virtual void setStyle(std::shared_ptr<ZHStyle> style) = 0;
    // 99 photos, 98 inventory, 0-9 a technology of the technology page; none: the subnav's page.
    virtual void setStartIndex(std::optional<int> index) = 0;
};
