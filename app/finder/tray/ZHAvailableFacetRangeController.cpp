/*
 * Drives the price and year drawers, where a range slider and one selected facet stand for the
 * same choice. A finder result sets the selected facet, and reload() moves the thumbs to it; a
 * finished drag goes the other way, building a facet from the thumbs and handing the delegate the
 * new and the replaced facet together. The scene's view builder creates the slider, and the
 * drawers' viewDidLoad() sets its scale before the base one starts observing it. The year drawer
 * also switches between a new-cars-only facet and a remembered year range.
 */
#include "app/finder/tray/ZHAvailableFacetRangeController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/finder/model/ZHStyle.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Label.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"

namespace {

// The drawer's view: a caption, the slider and, for years, the two segments.
void buildRangeView(ZHAvailableFacetRangeController& c, const char* caption, double height, bool dark) {
    // The slider hangs from the bottom edge, 70 high with 12 left below it: a height of 130 puts
    // its top at 48, a height of 150 at 68. It is stored on the controller here because
    // viewDidLoad() configures and observes it.
    double width = os::Device::currentDevice()->screenBounds().size.width;
    auto root = c.makeRootView(os::Rect(0, 0, width, height));
    root->setBackgroundColor(dark ? os::Color::fromHex(0x2E3A48) : os::Color::fromHex(0xF2F3F5));
    auto label = os::make<os::Label>(os::Rect(30, 12, 300, 22));
    label->setText(caption);
    label->setFont(os::Font::boldSystemFont(16));
    label->setTextColor(dark ? os::Color::white() : os::Color::fromHex(0x333333));
    root->addSubview(label);
    c.slider = os::make<ZVRangeSlider>(os::Rect(40, height - 82, width - 80, 70));
    c.slider->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    c.slider->setAccessibilityLabel(std::string(caption) + " Range");
    root->addSubview(c.slider);
    c.setView(root);
}

}  // namespace

// The notification center holds this object as an observer from viewDidLoad() on, so the
// registration has to end with it.
ZHAvailableFacetRangeController::~ZHAvailableFacetRangeController() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZHAvailableFacetRangeController::setUpSlider(const os::Color& labelColor) {
    if (!slider) return;
    slider->setThumbImage(os::ImageRegistry::imageNamed("slider_pull_tool.png"));
    slider->setMaxThumbImage(os::ImageRegistry::imageNamed("slider_pull_tool.png"));
    slider->setMarkerImage(os::ImageRegistry::imageNamed("10k_marker.png"));
    slider->setOutRangeTrackImage(os::ImageRegistry::imageNamed("slider_grey_background.png"));
    slider->setInRangeTrackImage(os::ImageRegistry::imageNamed("slider_green.png"));
    slider->setTextColor(labelColor);
    slider->setAcceptOnlyNonFractionValues(true);
}

void ZHAvailableFacetRangeController::viewDidLoad() {
    ZHAvailableFacetsController::viewDidLoad();
    // The handler keeps only a weak reference, so the registration does not hold the drawer alive.
    // Passing the slider as the sender keeps one drawer from reacting to the other's drags.
    os::Weak<ZHAvailableFacetRangeController> weak = self<ZHAvailableFacetRangeController>();
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification&) { if (auto d = weak.lock()) d->rangeValueUpdateFinish(); },
        kZVRangeSliderRangeUpdated, slider);
}

void ZHAvailableFacetRangeController::setFinderResult(const os::Ref<ZHFinderResult>& result) {
    ZHAvailableFacetsController::setFinderResult(result);
    os::Ref<ZHFacet> found;
    // The first selected facet of the drawer's own type wins. With no such facet, or a null
    // result, the drawer falls back to its default, so an earlier choice does not linger. The
    // thumbs do not move until reload().
    if (result)
        for (const auto& f : result->selectedFacets())
            if (f && f->facetType() == facetType()) {
                found = f;
                break;
            }
    selectedFacetRange_ = found ? found : defaultFacet();
}

void ZHAvailableFacetRangeController::reload() {
    if (!slider || !selectedFacetRange_) return;
    auto value = slider->rangeValue();
    float min = static_cast<float>(selectedFacetRange_->min().value_or(0));
    float max = static_cast<float>(selectedFacetRange_->max().value_or(0));
    // A facet with neither bound says nothing about the thumbs, so they stay where they are.
    // Otherwise they are set only when they differ from the facet, and without animation.
    if (!selectedFacetRange_->min() && !selectedFacetRange_->max()) return;
    if (min != value.start || max != value.end) slider->setRangeValueAnimated({min, max}, false);
}

void ZHAvailableFacetRangeController::rangeValueUpdateFinish() {
    if (!slider) return;
    auto value = slider->rangeValue();
    auto facet = ZHFacet::facetRangeWithFacetTypeMinMax(facetType(), value.start, value.end);
    // The old facet is kept before it is overwritten, since the delegate needs both to swap them
    // in one change.
    auto removed = selectedFacetRange_;
    selectedFacetRange_ = facet;
    if (auto d = delegate()) d->availableFacetsControllerFacetAddedRemoved(*this, facet, removed);
}

// ---- Price ----

void ZHPriceDrawer::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "PriceDrawer",
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHPriceDrawer>(); },
                                   .view = [](os::ViewController& c) {
                                       buildRangeView(static_cast<ZHAvailableFacetRangeController&>(c), "Price", 130, false);
                                   }});
}

// Values below the open maximum are shown in thousands without decimals: 25000 gives "$25k".
std::string ZHPriceDrawer::markerLabel(float value) {
    if (value >= ZHFacet::kOpenPriceMaximum) return "80k+";
    char text[32];
    std::snprintf(text, sizeof text, "$%.0fk", value / 1000.0);
    return text;
}

os::Ref<ZHFacet> ZHPriceDrawer::defaultFacet() const {
    auto f = ZHFacet::initWithFacetTypeName(ZHFacetTypePrice, "default");
    f->setMin(0);
    f->setMax(ZHFacet::kOpenPriceMaximum);
    return f;
}

void ZHPriceDrawer::viewDidLoad() {
    setUpSlider(os::Color::black());
    if (slider) {
        slider->setMarkerIncrementImage(os::ImageRegistry::imageNamed("5k_marker.png"));
        slider->setMarkerFormatterUsingFontWriteMarkerOnTrack(markerLabel, os::Font::fontWithName("Helvetica", 15), false);
        slider->setShowsMarkerLabels(true);
        // The scale runs from 0 to 80000 in steps of 5000, and the thumbs may use all of it.
        slider->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 2, 0, 80000);
    }
    selectedFacetRange_ = defaultFacet();
    ZHAvailableFacetRangeController::viewDidLoad();
}

// ---- Year ----

void ZHYearDrawer::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "YearDrawer",
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHYearDrawer>(); },
                                   .view = [](os::ViewController& vc) {
                                       auto& c = static_cast<ZHYearDrawer&>(vc);
                                       buildRangeView(c, "Year", 150, true);
                                       c.showNewCarSegments = os::make<os::SegmentedControl>(
                                           std::vector<std::string>{"New Cars Only", "Model Years"});
                                       // Placed from the right edge: on a view 1024 wide the
                                       // control starts at 694 and ends at 994. The flexible left
                                       // margin keeps that gap of 30 when the width changes.
                                       c.showNewCarSegments->setFrame(os::Rect(c.view()->bounds().size.width - 330, 10, 300, 30));
                                       c.showNewCarSegments->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
                                       c.showNewCarSegments->setSelectedSegmentIndex(0);
                                       c.view()->addSubview(c.showNewCarSegments);
                                   }});
}

os::Ref<ZHFacet> ZHYearDrawer::defaultFacet() const { return ZHFacet::newCarOnlyFacet(); }

void ZHYearDrawer::viewDidLoad() {
    setUpSlider(os::Color::white());
    int next = ZHStyle::currentYear() + 1;
    if (slider) {
        slider->setMarkerFormatterUsingFontWriteMarkerOnTrack(
            [](float v) { return std::to_string(static_cast<int>(std::lround(v))); }, os::Font::fontWithName("Helvetica", 15), true);
        slider->setShowsMarkerLabels(true);
    }
    // The range to return to must exist before configureYears(), which clamps it to the scale.
    // With a current year of 2024 it starts as 2008 to 2025, while the selected facet starts as
    // new cars only.
    lastSelectedFacetRange_ = ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, kStartYear, next);
    configureYears(kFirstYear, static_cast<float>(next));
    selectedFacetRange_ = ZHFacet::newCarOnlyFacet();
    if (showNewCarSegments) {
        os::Weak<ZHYearDrawer> weak = self<ZHYearDrawer>();
        showNewCarSegments->addTarget(
            this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto d = weak.lock()) d->showNewCarSegmentsChanged(); },
            os::ControlEventValueChanged);
    }
    ZHAvailableFacetRangeController::viewDidLoad();
    updateAlpha();
}

// Takes the scale from the names of the first and last items, so the list has to run from the
// oldest year to the newest. An empty list, a name that does not read as a number (taken as 0) or
// a descending pair leaves the present scale alone.
void ZHYearDrawer::setItems(ZHFacetList items) {
    ZHAvailableFacetRangeController::setItems(items);
    if (items.empty() || !slider || !items.front() || !items.back()) return;
    auto number = [](const std::string& s) {
        try {
            return std::stof(s);
        } catch (...) {
            return 0.0f;
        }
    };
    float first = number(items.front()->name()), last = number(items.back()->name());
    if (first <= 0 || last < first) return;
    // The last year is compared with lastYear_ because the slider's own maximum is one year
    // higher.
    if (first != slider->minimumValue() || last != lastYear_) configureYears(first, last);
}

// The years are written in the track's segments, so the scale ends one year past the last: the
// last year gets a segment, and the thumbs' range reads the years whose segments lie between them.
void ZHYearDrawer::configureYears(float first, float last) {
    lastYear_ = last;
    // For 2001 to 2025 the scale is 2001 to 2026 and the thumbs are held to 2008 to 2025. If the
    // first year is 2012, the thumbs start there instead.
    if (slider)
        slider->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(
            first, last + 1, 1, 1, std::max<float>(first, kStartYear), last);
    if (!lastSelectedFacetRange_) return;
    // Needs first <= last, as std::clamp requires. A missing bound takes the matching end of the
    // scale; a remembered 2008 to 2025 on a scale of 2010 to 2020 becomes 2010 to 2020.
    auto within = [&](std::optional<double> v, float fallback) {
        return std::clamp(static_cast<float>(v.value_or(fallback)), first, last);
    };
    float min = within(lastSelectedFacetRange_->min(), first), max = within(lastSelectedFacetRange_->max(), last);
    if (min != lastSelectedFacetRange_->min() || max != lastSelectedFacetRange_->max())
        lastSelectedFacetRange_ = ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, min, max);
}

// Dims the slider to 0.3 unless the second segment, the model years, is chosen. Only the opacity
// changes, so a drag can still arrive while dimmed; rangeValueUpdateFinish() handles that case.
void ZHYearDrawer::updateAlpha() {
    if (slider && showNewCarSegments) slider->setAlpha(showNewCarSegments->selectedSegmentIndex() == 1 ? 1 : 0.3);
}

void ZHYearDrawer::reload() {
    auto newFacet = ZHFacet::newCarOnlyFacet();
    // Facets are told apart by hash, not by pointer, since newCarOnlyFacet() is called afresh
    // here. Any other facet is a year range, so the model years segment is chosen and the thumbs
    // follow; for new cars only the thumbs keep their place.
    if (selectedFacetRange_ && selectedFacetRange_->hash() != newFacet->hash()) {
        if (showNewCarSegments && showNewCarSegments->selectedSegmentIndex() == 0) showNewCarSegments->setSelectedSegmentIndex(1);
        ZHAvailableFacetRangeController::reload();
    }
    updateAlpha();
}

void ZHYearDrawer::rangeValueUpdateFinish() {
    // The base call comes first and swaps the facets with the delegate. A drag made under "New
    // Cars Only" thereby replaces that facet with a year range, and the segment and opacity then
    // catch up.
    ZHAvailableFacetRangeController::rangeValueUpdateFinish();
    if (showNewCarSegments && showNewCarSegments->selectedSegmentIndex() == 0) {
        showNewCarSegments->setSelectedSegmentIndex(1);
        updateAlpha();
    }
}

void ZHYearDrawer::showNewCarSegmentsChanged() {
    os::Ref<ZHFacet> next;
    if (showNewCarSegments && showNewCarSegments->selectedSegmentIndex() == 1) {
        next = lastSelectedFacetRange_;
    } else {
        // Leaving the model years stores the current range, so that choosing them again brings
        // back the same years.
        lastSelectedFacetRange_ = selectedFacetRange_;
        next = ZHFacet::newCarOnlyFacet();
    }
    auto removed = selectedFacetRange_;
    selectedFacetRange_ = next;
    if (auto d = delegate()) d->availableFacetsControllerFacetAddedRemoved(*this, next, removed);
    updateAlpha();
}
