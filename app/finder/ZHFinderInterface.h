#pragma once
// The storyboards, scenes and nibs of the finder screens, tablet and phone, named in one place.
// Each scene is registered by the screen that builds it.
namespace zhfinder {

inline constexpr const char* kTabletStoryboard = "iPad";
inline constexpr const char* kTabletScenes[] = {"Finder",     "Facets",         "MakeDrawer", "TypeDrawer",
                                                "FeaturesDrawer", "PriceDrawer", "YearDrawer", "Sort",
                                                "FinderBreadcrumbs", "SavedInventoryDetailController"};
inline constexpr const char* kPhoneStoryboard = "iPhone_Flexible";
inline constexpr const char* kPhoneResultsScene = "FinderResults";
inline constexpr const char* kPhoneFacetScenes[] = {"FacetsEdit", "MakeDrawer", "TypeDrawer",
                                                    "FeaturesDrawer", "PriceDrawer", "YearDrawer"};
inline constexpr const char* kTabletNibs[] = {"ZHBreadcrumb", "ZHClusterTile", "MyCalloutView"};
// Named in the platform form ("_iPad" or "_iPhone" appended).
inline constexpr const char* kInventoryCardNib = "ZVVehicleInventoryCard";
inline constexpr const char* kPhoneNibs[] = {"ZVFacetMakeCell", "ZVFacetTypeCell", "ZVFacetFeatureCell",
                                             "ZVFacetModelCell", "ZVZipSelectionController"};

}  // namespace zhfinder
