#pragma once
// A research page with no behaviour of its own beyond the page base; it shows its title.
#include "app/research/detail/ZHStylePageController.h"

namespace os {
class Label;
}

class ZHOverviewPage : public ZHStylePageController {
public:
    // The scene of a page shown by this class, with a title label and a header photo.
    static void registerScene(const std::string& storyboard, const std::string& identifier);
    void buildView(const std::string& title);
    std::string className() const override { return "ZHOverviewPage"; }
};
