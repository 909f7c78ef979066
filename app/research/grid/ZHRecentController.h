#pragma once
// The tablet's recently viewed screen: a style grid of the recently viewed styles, newest first,
// each tile titled with year, make and model over the style name.
#include "app/research/grid/ZHStyleGridController.h"

class ZHRecentController : public ZHStyleGridController {
public:
    static constexpr const char* kPageName = "other_recently_viewed";
    static constexpr const char* kTitle = "Recently Viewed";

    static void registerScene();

    void awakeFromNib() override;
    // The same objects reordered when the repository holds only styles the grid has; otherwise
    // the full records through the repository, with the spinner.
    void reloadAnimated(bool animated) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    std::optional<std::string> pageNameForTracking() const override { return std::string(kPageName); }
    std::string noResultsText() const override { return "No recently viewed vehicles yet."; }

    std::string className() const override { return "ZHRecentController"; }

private:
    bool loading_ = false;
};
