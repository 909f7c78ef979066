#pragma once
// The storyboards, scenes and nibs of the tablet research screens, named in one place, and the
// loading of a nib whose owner takes its top view through a weak outlet that is cleared after
// each load. Each scene is registered by the screen that builds it.
#include <functional>
#include <string>

#include "app/core/ZCNibUtil.h"
#include "os/ui/Nib.h"
#include "os/ui/View.h"

namespace zhresearch {

// Storyboards and their scenes.
inline constexpr const char* kStyleDetailStoryboard = "iPad_StyleDetail";
inline constexpr const char* kStyleScene = "Style";
inline constexpr const char* kYearTrimScene = "YearTrim";
inline constexpr const char* kInventoryDetailScene = "InventoryDetailController";
inline constexpr const char* kTabletStoryboard = "iPad";
inline constexpr const char* kRecentScene = "Recent";
inline constexpr const char* kMediaStoryboard = "iPhone_Flexible";
inline constexpr const char* kMediaGalleryScene = "MediaGalleryNavigationController";

// Nibs loaded by name.
inline constexpr const char* kNibs[] = {
    "ZHStyleGridTile", "ZHTechTab", "ZHYearTile", "ZHPhotoPageTile", "ZHColorsSectionHeader", "ZHInteriorColorTile",
    "ZHExteriorColorTile", "ZHConsumerReviewCell", "ZHNHTSARatingView", "ZHIIHSRatingView", "ZHSelectedOptionCell",
    "ZHSelectedColorCell", "ZHArticleController", "ZHPhotoFlipperEnlargement", "ZHPhotoFlipperThumb"};
// Named in the platform form ("_iPad" or "_iPhone" appended).
inline constexpr const char* kPricingSectionHeaderNib = "ZVPricingSectionHeader";
inline std::string pricingSectionHeaderNibName() { return ZCNibUtil::platformNibName(kPricingSectionHeaderNib); }

// Loads the nib with `owner`, takes the view its builder put in the owner's outlet and clears
// the outlet, so the next load fills it again; nullptr for a missing nib or an empty outlet.
template <class T>
os::Ref<T> loadNibTopView(const std::string& nibName, const os::Ref<os::Object>& owner,
                          const std::function<os::Ref<T>()>& outlet, const std::function<void()>& clearOutlet) {
    auto nib = os::Nib::nibWithName(nibName);
    if (!nib) return nullptr;
    auto objects = nib->instantiateWithOwner(owner);  // alive while the weak outlet is read
    auto view = outlet ? outlet() : nullptr;
    if (clearOutlet) clearOutlet();
    return view;
}

}  // namespace zhresearch
