#pragma once
// What the phone's section drawer tells its owner.
#include <string>

// Closing styles, reported with the drawer's exit event.
inline constexpr const char* kDrawerClosingStyleNavigationBar = "navigationBar";
inline constexpr const char* kDrawerClosingStyleSelectedIndex = "selectedIndex";
inline constexpr const char* kDrawerClosingStyleOuterArea = "outerArea";

class ZVNavigationDrawerViewControllerDelegate {
public:
    virtual ~ZVNavigationDrawerViewControllerDelegate() = default;
    // The shopper chose row `index`.
    virtual void navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(long index) = 0;
    // The drawer asks to be closed (sent only while it is open).
    virtual void closeNavigationDrawerWithClosingStyle(const std::string& style) = 0;
};
