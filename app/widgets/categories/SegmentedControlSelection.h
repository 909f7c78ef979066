#pragma once
// Segment images that show the selection, and a transparent background for segmented controls.
#include <vector>

#include "os/gfx/Image.h"
#include "os/ui/SegmentedControl.h"

void updateHighlightsWithSelectedImageAndUnselectedImage(os::SegmentedControl& control, const os::Ref<os::Image>& selected,
                                                         const os::Ref<os::Image>& unselected);
// With `crop`, each image is cut around its centre to its segment's width.
void updateHighlightsWithSelectedImageAndUnselectedImageCropImages(os::SegmentedControl& control,
                                                                   const os::Ref<os::Image>& selected,
                                                                   const os::Ref<os::Image>& unselected, bool crop);
// One image a segment; a missing image leaves that segment as it is.
void updateHighlightsWithSelectedImagesAndUnselectedImages(os::SegmentedControl& control,
                                                           const std::vector<os::Ref<os::Image>>& selected,
                                                           const std::vector<os::Ref<os::Image>>& unselected);
void makeBackgroundTransparent(os::SegmentedControl& control);
void makeBackgroundTransparentKeepingDivider(os::SegmentedControl& control, bool keepDivider);
