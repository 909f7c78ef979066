#pragma once
// The base of the price and year drawers: a two-thumb slider standing for one range facet; each
// finished drag replaces the old range facet by the new one in one change.
#include "app/finder/tray/ZHAvailableFacetsController.h"
#include "app/widgets/sliders/ZVRangeSlider.h"
#include "os/ui/SegmentedControl.h"

class ZHAvailableFacetRangeController : public ZHAvailableFacetsController {
public:
    ~ZHAvailableFacetRangeController() override;

    os::Ref<ZVRangeSlider> slider;
    const os::Ref<ZHFacet>& selectedFacetRange() const { return selectedFacetRange_; }
    void setSelectedFacetRange(os::Ref<ZHFacet> f) { selectedFacetRange_ = std::move(f); }

    std::int32_t facetType() const override { return 0; }
    virtual os::Ref<ZHFacet> defaultFacet() const { return nullptr; }
    bool inSelectedRange() const { return false; }
    // Observes the own slider's end-of-drag notification.
    void viewDidLoad() override;
    void setFinderResult(const os::Ref<ZHFinderResult>& result) override;
    void reload() override;
    virtual void rangeValueUpdateFinish();

    std::string className() const override { return "ZHAvailableFacetRangeController"; }

protected:
    // The slider images and label font both drawers share.
    void setUpSlider(const os::Color& labelColor);

    os::Ref<ZHFacet> selectedFacetRange_;
};

class ZHPriceDrawer : public ZHAvailableFacetRangeController {
public:
    static void registerScene(const std::string& storyboard);
    // "80k+" for the open end, "$%.0fk" otherwise.
    static std::string markerLabel(float value);

    std::int32_t facetType() const override { return ZHFacetTypePrice; }
    os::Ref<ZHFacet> defaultFacet() const override;
    void viewDidLoad() override;

    std::string className() const override { return "ZHPriceDrawer"; }
};

class ZHYearDrawer : public ZHAvailableFacetRangeController {
public:
    static constexpr int kFirstYear = 2001;
    static constexpr int kStartYear = 2008;
    static void registerScene(const std::string& storyboard);

    os::Ref<os::SegmentedControl> showNewCarSegments;
    const os::Ref<ZHFacet>& lastSelectedFacetRange() const { return lastSelectedFacetRange_; }

    std::int32_t facetType() const override { return ZHFacetTypeYear; }
    os::Ref<ZHFacet> defaultFacet() const override;
    void viewDidLoad() override;
    void setItems(ZHFacetList items) override;
    void setSubSet(ZHFacetList v) override { ZHAvailableFacetRangeController::setSubSet(std::move(v)); }
    void updateAlpha();
    void reload() override;
    void rangeValueUpdateFinish() override;
    void showNewCarSegmentsChanged();

    std::string className() const override { return "ZHYearDrawer"; }

private:
    // One segment of the track a year, first to last; the range to return to stays within them.
    void configureYears(float first, float last);

    os::Ref<ZHFacet> lastSelectedFacetRange_;
    float lastYear_ = 0;
};
