/*
 * Paints the selection of a segmented control by giving each segment a picture chosen by comparing
 * its index with the selected one, and clears the control's own background so that it does not
 * cover or frame them. The two single-picture functions share one loop, with cropping on or off;
 * the list version takes a picture per segment and crops nothing. Nothing here watches the
 * control, so an update has to be run again after the selection changes.
 */
#include "app/widgets/categories/SegmentedControlSelection.h"

#include <cmath>

#include "app/core/ImageRetina.h"
#include "os/ui/Control.h"

void updateHighlightsWithSelectedImageAndUnselectedImage(os::SegmentedControl& control, const os::Ref<os::Image>& selected,
                                                         const os::Ref<os::Image>& unselected) {
    updateHighlightsWithSelectedImageAndUnselectedImageCropImages(control, selected, unselected, true);
}

void updateHighlightsWithSelectedImageAndUnselectedImageCropImages(os::SegmentedControl& control,
                                                                   const os::Ref<os::Image>& selected,
                                                                   const os::Ref<os::Image>& unselected, bool crop) {
    const long n = control.numberOfSegments();
    if (n == 0) return;
    // Fallback width for segments without one of their own: an equal share of the control, less 2
    // points from three segments on.
    double base = control.frame().size.width / static_cast<double>(n);
    if (n >= 3) base -= 2;
    for (long i = 0; i < n; ++i) {
        auto image = i == control.selectedSegmentIndex() ? selected : unselected;
        if (crop) {
            double width = control.widthForSegmentAtIndex(i);
            // A width below 1 counts as not set. For 320 points and 4 segments the fallback is 80
            // - 2 = 78, and the last segment gets 79.
            if (width < 1) width = base + (n >= 3 && i == n - 1 ? 1 : 0);
            // `image` is this pass's own reference, so each segment crops the full picture, not
            // one already cropped for its neighbour.
            image = cropAtCenterWithWidth(image, std::round(width));
        }
        control.setTintColor(os::Color::clear());
        control.setImageForSegmentAtIndex(image, i);
    }
}

void updateHighlightsWithSelectedImagesAndUnselectedImages(os::SegmentedControl& control,
                                                           const std::vector<os::Ref<os::Image>>& selected,
                                                           const std::vector<os::Ref<os::Image>>& unselected) {
    for (long i = 0; i < control.numberOfSegments(); ++i) {
        const auto& list = i == control.selectedSegmentIndex() ? selected : unselected;
        // The lists may differ in length, so the bound comes from the list chosen for this
        // segment: with 3 selected and 2 unselected images, segment 2 changes only while it is
        // selected.
        if (static_cast<std::size_t>(i) >= list.size()) continue;
        control.setImageForSegmentAtIndex(list[static_cast<std::size_t>(i)], i);
    }
}

void makeBackgroundTransparent(os::SegmentedControl& control) { makeBackgroundTransparentKeepingDivider(control, true); }

void makeBackgroundTransparentKeepingDivider(os::SegmentedControl& control, bool keepDivider) {
    auto clear = imageWithColor(os::Color::clear());
    // Background and divider images are set per bar metrics, so both are covered; otherwise the
    // stock look would return in the other one.
    for (auto metrics : {os::BarMetrics::Default, os::BarMetrics::Compact}) {
        control.setBackgroundImageForState(clear, os::ControlStateNormal, metrics);
        control.setBackgroundImageForState(clear, os::ControlStateSelected, metrics);
        if (keepDivider) continue;
        // The two states are those of the neighbours on either side of the divider. Both selected
        // is left out because the control has a single selected index.
        control.setDividerImage(clear, os::ControlStateNormal, os::ControlStateNormal, metrics);
        control.setDividerImage(clear, os::ControlStateNormal, os::ControlStateSelected, metrics);
        control.setDividerImage(clear, os::ControlStateSelected, os::ControlStateNormal, metrics);
    }
}
