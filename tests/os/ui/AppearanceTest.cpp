/*
 * Sets default looks for a class of view and checks which instances pick them up once they are in
 * a window. A rule may be limited to views inside a given container class or under a given owning
 * controller, so where a view sits when it enters the window decides what it gets. The rules and
 * the registered images are process-wide state, which is why the slider test resets both on each
 * pass. The last test covers looking up images by name and names by image.
 */
#include "os/ui/Appearance.h"

#include <gtest/gtest.h>

#include "os/gfx/Image.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Slider.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

// Adds nothing to View. It exists as a distinct type for the containment rule to match.
class ReviewContainer : public os::View {};

TEST(Appearance, AppliesToViewsMadeAfterItWasSetWhenTheyEnterAWindow) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    // Made before any rule is set, so it stays plain even though it enters the window after the
    // rules exist.
    auto before = os::make<os::SegmentedControl>();
    os::TextAttributes normal;
    normal.color = os::Color::fromHex(0x333333);
    normal.font = os::Font::fontWithName("HelveticaNeue-Bold", 13);
    os::Appearance::forClass<os::SegmentedControl>().set("titleTextAttributes", normal, os::ControlStateNormal);
    // Applies to segmented controls that have a ReviewContainer above them. The control added
    // straight to the window keeps the zero offset.
    os::Appearance::forClass<os::SegmentedControl>().whenContainedIn<ReviewContainer>().set(
        "contentPositionAdjustment", os::Size{0, 2}, 0, static_cast<int>(os::SegmentedControlSegment::Any));
    auto after = os::make<os::SegmentedControl>();
    window->addSubview(before);
    window->addSubview(after);
    EXPECT_FALSE(before->titleTextAttributesForState(os::ControlStateNormal));
    ASSERT_TRUE(after->titleTextAttributesForState(os::ControlStateNormal));
    EXPECT_EQ(after->titleTextAttributesForState(os::ControlStateNormal)->font->fontName(), "HelveticaNeue-Bold");
    EXPECT_EQ(after->contentPositionAdjustment(os::SegmentedControlSegment::Any), (os::Size{0, 0}));

    auto container = os::make<ReviewContainer>();
    auto inside = os::make<os::SegmentedControl>();
    container->addSubview(inside);
    // The control is already inside its container when both enter the window, so the container is
    // there to be found when the rules are matched.
    window->addSubview(container);
    EXPECT_EQ(inside->contentPositionAdjustment(os::SegmentedControlSegment::Any), (os::Size{0, 2}));
    // The two set calls leave two records, one for the plain rule and one for the contained rule.
    EXPECT_EQ(os::Appearance::records().size(), 2u);
}

TEST(Appearance, ContainmentByTheOwningControllersClass) {
    // A responder that is not a view, so it can match by ownership and not by being a superview.
    class EditorialController : public os::Responder {};
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    os::Appearance::forClass<os::SegmentedControl>().whenContainedIn<EditorialController>().set(
        "tintColor", os::Color::clear());
    auto controller = os::make<EditorialController>();
    auto root = os::make<os::View>();
    // This link is what ties the views under root to the controller. The control outside root has
    // no such owner and keeps its tint.
    root->setOwningController(controller);
    auto inside = os::make<os::SegmentedControl>();
    auto outside = os::make<os::SegmentedControl>();
    root->addSubview(inside);
    window->addSubview(root);
    window->addSubview(outside);
    EXPECT_EQ(inside->tintColor(), os::Color::clear());
    EXPECT_NE(outside->tintColor(), os::Color::clear());
}

TEST(Appearance, SliderThumbOnlyWhenTheImageExists) {
    // The caller sets the proxy only when the named image is there.
    for (bool registered : {false, true}) {
        // Both stores outlive a pass, so without the resets an earlier rule or image could decide
        // the result.
        os::Appearance::reset();
        os::ImageRegistry::reset();
        if (registered) os::ImageRegistry::registerPlaceholder("TestOnlySliderHandle", {28, 28});
        if (auto handle = os::ImageRegistry::imageNamed("TestOnlySliderHandle"))
            os::Appearance::forClass<os::Slider>().set("thumbImage", handle, os::ControlStateNormal);
        auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
        auto slider = os::make<os::Slider>(Rect(0, 0, 200, 31));
        window->addSubview(slider);
        // Without the image no rule was set, so the thumb has to be null. With it, the slider
        // takes the image from the rule.
        EXPECT_EQ(slider->thumbImageForState(os::ControlStateNormal) != nullptr, registered);
    }
}

TEST(ImageRegistry, NamedImagesWithOrWithoutExtensionAndNilWhenMissing) {
    EXPECT_EQ(os::ImageRegistry::imageNamed("NoSuchImage"), nullptr);
    EXPECT_EQ(os::ImageRegistry::imageNamed(""), nullptr);
    auto image = os::ImageRegistry::registerPlaceholder("Placeholder_Car", {40, 30});
    // The extension is ignored in the lookup, and both spellings return the very same image
    // object.
    EXPECT_EQ(os::ImageRegistry::imageNamed("Placeholder_Car.png"), image);
    EXPECT_EQ(os::ImageRegistry::imageNamed("Placeholder_Car"), image);
    EXPECT_EQ(os::ImageRegistry::nameOfImage(image), "Placeholder_Car");
    // An image that was never registered has no name to give back.
    EXPECT_EQ(os::ImageRegistry::nameOfImage(os::Image::filled({1, 1}, os::Color::red())), std::nullopt);
}

}  // namespace
