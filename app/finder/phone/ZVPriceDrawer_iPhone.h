#pragma once
// The phone's price drawer: a range slider from $0 to 80k+ in $5,000 steps over a dark marker
// strip. A reset of the tray leaves the range where it is.
#include <string>

#include "app/finder/tray/ZHAvailableFacetRangeController.h"
#include "app/widgets/sliders/ZVRangeSliderDelegate.h"

class ZVPriceDrawer_iPhone : public ZHAvailableFacetRangeController, public ZVRangeSliderDelegate {
public:
    static void registerScene(const std::string& storyboard);
    // "80k+" for 80000, otherwise "%.0fk" of the value in thousands.
    static std::string markerText(float value);

    os::Weak<os::View> markerBackgroundView;

    std::int32_t facetType() const override { return ZHFacetTypePrice; }
    os::Ref<ZHFacet> defaultFacet() const override;
    void viewDidLoad() override;
    void refreshUIWithReset(bool) override { enableBackgroundView(); }
    void onSlidersResetToMinMaxPositions() override {}

    std::string className() const override { return "ZVPriceDrawer_iPhone"; }
};
