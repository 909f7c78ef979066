#pragma once
// "Technology": a column of tabs, one per technology of the style, and the selected technology
// described in the web view (availability, styles that offer it, articles, videos).
#include "app/research/detail/ZHStylePageController.h"

class ZHTech;
class ZHTechTab;

class ZHTechPage : public ZHStylePageController {
public:
    static constexpr const char* kLastTechKey = "ZHSpecsPageLastTechIndex";
    os::Ref<os::View> tabsView() const { return tabsView_.lock(); }
    os::Ref<ZHTechTab> nibTechTab() const { return nibTechTab_.lock(); }
    void setNibTechTab(const os::Ref<ZHTechTab>& tab) { nibTechTab_ = tab; }
    std::size_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::size_t index);
    os::Ref<ZHTech> selectedTech() const;

    std::optional<std::string> html() override;
    void techTabTapped(const os::Ref<ZHTechTab>& tab);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void trackScreen() override;
    std::string pageNameForTracking() const override;
    void buildView();
    static void registerScene(const std::string& storyboard);
    static void registerNibs();
    std::string className() const override { return "ZHTechPage"; }

private:
    os::Weak<os::View> tabsView_;
    os::Weak<ZHTechTab> nibTechTab_;
    std::size_t selectedIndex_ = 0;
};
