/*
 * Sets up a price range slider and the facet that stands for its full range. The scene closure
 * creates the marker strip and the slider, and viewDidLoad then gives the slider its images, label
 * formatter and limits. The upper limit 80000 appears in the label text, the default facet and the
 * slider's setup, and these have to agree.
 */
#include "app/finder/phone/ZVPriceDrawer_iPhone.h"

#include <cstdio>

#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/Storyboard.h"

void ZVPriceDrawer_iPhone::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "PriceDrawer",
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVPriceDrawer_iPhone>(); },
         .view = [](os::ViewController& vc) {
             auto& c = static_cast<ZVPriceDrawer_iPhone&>(vc);
             auto root = c.makeRootView(os::Rect(0, 0, 264, 400));
             root->setBackgroundColor(os::Color::fromHex(0x222222));
             c.setView(root);
             // The strip covers heights 20 to 60 and the slider 10 to 90; the slider is added
             // later, so it draws on top.
             auto strip = os::make<os::View>(os::Rect(0, 20, 264, 40));
             strip->setAutoresizingMask(os::AutoresizingFlexibleWidth);
             root->addSubview(strip);
             c.markerBackgroundView = strip;
             c.slider = os::make<ZVRangeSlider>(os::Rect(12, 10, 240, 80));
             c.slider->setAutoresizingMask(os::AutoresizingFlexibleWidth);
             c.slider->setAccessibilityLabel("Price Range");
             root->addSubview(c.slider);
         }});
}

// The exact float comparison works because 80000 is a whole number a float holds exactly. Other
// values are rounded to whole thousands: 5000 gives "5k" and 0 gives "0k".
std::string ZVPriceDrawer_iPhone::markerText(float value) {
    if (value == 80000) return "80k+";
    char text[32];
    std::snprintf(text, sizeof text, "%.0fk", value / 1000.0);
    return text;
}

// Returns a new facet on each call, so changing one result leaves the others alone.
os::Ref<ZHFacet> ZVPriceDrawer_iPhone::defaultFacet() const {
    auto f = ZHFacet::initWithFacetTypeName(ZHFacetTypePrice, "default");
    f->setMin(0);
    f->setMax(80000);
    return f;
}

void ZVPriceDrawer_iPhone::viewDidLoad() {
    if (auto strip = markerBackgroundView.lock()) strip->setBackgroundColor(os::Color::fromHex(0x444444));
    if (slider) {
        auto me = self<ZVPriceDrawer_iPhone>();
        slider->setDelegate(std::shared_ptr<ZVRangeSliderDelegate>(me, static_cast<ZVRangeSliderDelegate*>(this)));
        slider->setThumbImage(os::ImageRegistry::imageNamed("PriceSelect_bottom_pulldown.png"));
        slider->setMaxThumbImage(os::ImageRegistry::imageNamed("PriceSelect_top_pulldown.png"));
        slider->setInRangeIndicatorImage(os::ImageRegistry::imageNamed("price_slider_expand_arrow.png"));
        slider->setInRangeTrackImage(os::ImageRegistry::imageNamed("price_slider_background.png"));
        slider->setOutRangeTrackImage(nullptr);
        slider->setMarkerImage(os::ImageRegistry::imageNamed("PriceSelect_ticker.png"));
        slider->setMarkerIncrementImage(os::ImageRegistry::imageNamed("5k_marker.png"));
        slider->setTextColor(os::Color::fromHex(0x999999));
        slider->setShowsMarkerLabels(true);
        slider->setMarkerFormatterUsingFontWriteMarkerOnTrack(markerText, os::Font::fontWithName("Helvetica", 13), false);
        // Steps of 5000 from 0 to 80000 make 16 intervals, and both thumbs start at the ends,
        // matching defaultFacet().
        slider->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 10, 0, 80000);
        slider->setAcceptOnlyNonFractionValues(true);
    }
    // Set before the base class's viewDidLoad, so the full range is already in place when that
    // runs.
    selectedFacetRange_ = defaultFacet();
    ZHAvailableFacetRangeController::viewDidLoad();
}
