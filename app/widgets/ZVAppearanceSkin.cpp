/*
 * Writes default pictures, text styles and colours into the appearance proxies of whole control
 * classes, so no single view is touched directly. applySkin records the number and runs the three
 * steps, which do not depend on each other and can also be called alone. A picture that the
 * registry does not find skips just its own setting; the remaining ones still go in.
 */
#include "app/widgets/ZVAppearanceSkin.h"

#include "app/widgets/categories/ColorExtra.h"
#include "os/base/Singleton.h"
#include "os/gfx/Image.h"
#include "os/ui/Appearance.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Control.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/SearchBar.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Slider.h"

os::Ref<ZVAppearanceSkin> ZVAppearanceSkin::sharedInstance() { return os::sharedSingleton<ZVAppearanceSkin>(); }

void ZVAppearanceSkin::applySkin(int skin) {
    skin_ = skin;
    applySkinToSegmentedControl(skin);
    applySkinToUIBarButtonItem();
    applySkinToSlider();
}

void ZVAppearanceSkin::applySkinToSegmentedControl(int skin) {
    // Other skins write nothing here, though applySkin still styles the bar button items and
    // sliders for them.
    if (skin != 0) return;
    auto proxy = os::Appearance::forClass<os::SegmentedControl>();
    // Zero cap insets with tiling: the picture repeats unchanged, so the image itself serves.
    if (auto off = os::ImageRegistry::imageNamed("segmented_control_off.png"))
        proxy.set("backgroundImage", off, os::ControlStateNormal, static_cast<int>(os::BarMetrics::Default));
    if (auto on = os::ImageRegistry::imageNamed("segmented_control_on.png"))
        proxy.set("backgroundImage", on, os::ControlStateSelected, static_cast<int>(os::BarMetrics::Default));
    os::TextAttributes selected;
    selected.color = colorWithHexAlpha(0x333333, 1.0);
    selected.font = os::Font::fontWithName("HelveticaNeue-Bold", 13);
    proxy.set("titleTextAttributes", selected, os::ControlStateSelected);
    os::TextAttributes normal;
    normal.color = os::Color::white();
    normal.font = os::Font::fontWithName("HelveticaNeue-Bold", 13);
    proxy.set("titleTextAttributes", normal, os::ControlStateNormal);
    // The narrowed proxy shifts segment content by 2 vertically inside that controller alone;
    // settings on the plain proxy hold for segmented controls elsewhere too.
    proxy.whenContainedInClassNamed("ZVEditorialReviewController")
        .set("contentPositionAdjustment", os::Size{0, 2}, 0, static_cast<int>(os::SegmentedControlSegment::Any));
    proxy.set("backgroundColor", os::Color::clear());
    proxy.set("tintColor", os::Color::clear());
}

void ZVAppearanceSkin::applySkinToUIBarButtonItem() {
    // Narrowing to search bars leaves the image and title of bar buttons in other places alone.
    auto proxy = os::Appearance::forClass<os::BarButtonItem>().whenContainedIn<os::SearchBar>();
    if (auto image = os::ImageRegistry::imageNamed("SearchBarCancelButton")) proxy.set("image", image);
    proxy.set("title", std::string());
}

void ZVAppearanceSkin::applySkinToSlider() {
    if (auto image = os::ImageRegistry::imageNamed("SliderHandle"))
        os::Appearance::forClass<os::Slider>().set("thumbImage", image, os::ControlStateNormal);
}
