#pragma once
// "Safety Ratings": the style's IIHS grades and NHTSA stars as rows, and beside them its safety
// features as a scrolling list.
#include <cstdint>
#include <vector>

#include "app/research/detail/ZHStylePageController.h"
#include "app/research/safety/ZHRatingString.h"

class ZVIIHSRatingView;
class ZVNHTSARatingView;
namespace os {
class Label;
class ScrollView;
}  // namespace os

class ZHSafetyPage : public ZHStylePageController {
public:
    static constexpr const char* kIdentifier = "Safety Ratings";

    os::Ref<os::ScrollView> scroller() const { return scroller_.lock(); }
    os::Ref<os::View> iihsContainer() const { return iihsContainer_.lock(); }
    os::Ref<os::View> nhtsaContainer() const { return nhtsaContainer_.lock(); }
    os::Ref<os::Label> iihsLabel() const { return iihsLabel_.lock(); }
    os::Ref<os::Label> nhtsaLabel() const { return nhtsaLabel_.lock(); }

    // 3 Good .. 0 Poor become the row view's grades 1 .. 4; anything else 0 (Not Tested).
    static std::int32_t ipadIIHSToActualIIHSRating(std::int32_t value);
    // NHTSA 0 .. 4 become 1 .. 5 stars; -1 and anything else no rating.
    static std::optional<double> nhtsaStarsForValue(std::int32_t value);

    void layoutRatingViewWithRatings(const std::vector<ZHRatingString>& ratings, bool isNHTSA);
    void layoutSafetyFeatures();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    std::string pageNameForTracking() const override;

    void buildView();
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHSafetyPage"; }

private:
    // One row: a cell view with a title and the list's rating view loaded from its nib.
    void loadRatingRow(bool isNHTSA);

    os::Weak<os::ScrollView> scroller_;
    os::Weak<os::View> iihsContainer_, nhtsaContainer_;
    os::Weak<os::Label> iihsLabel_, nhtsaLabel_;
    // Filled while one row is built, cleared after it.
    os::Ref<os::View> ratingCell_;
    os::Ref<os::Label> ratingTitle_;
    os::Ref<ZVNHTSARatingView> nhtsaRatingView_;
    os::Ref<ZVIIHSRatingView> iihsRatingView_;
};
