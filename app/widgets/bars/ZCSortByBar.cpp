/*
 * Builds two sets of list controls, already wired to the caller's target and action. The sort pair
 * comes back without a parent, so the caller adds both views itself; the footer already holds its
 * button and spinner, so adding its view is enough. The returned references let the caller retitle
 * a button or run the spinner later.
 */
#include "app/widgets/bars/ZCSortByBar.h"

#include "os/gfx/Font.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"

ZCSortByControls ZCSortByControls::make(const os::Rect& labelFrame, os::Color captionColor, const os::Rect& buttonFrame,
                                        const std::string& buttonTitle, const void* target, os::Control::Action action) {
    auto label = os::make<os::Label>(labelFrame);
    label->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    label->setFont(os::Font::systemFont(14));
    label->setTextColor(captionColor);
    label->setText("Sort by:");
    auto button = os::make<os::Button>(buttonFrame);
    button->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    button->setTitleForState(buttonTitle, os::ControlStateNormal);
    button->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
    button->titleLabel()->setFont(os::Font::boldSystemFont(15));
    button->setAccessibilityLabel("Sort");
    button->addTarget(target, std::move(action), os::ControlEventTouchUpInside);
    return {label, button};
}

ZCLoadMoreFooter ZCLoadMoreFooter::make(double width, const void* target, os::Control::Action action) {
    auto footer = os::make<os::View>(os::Rect(0, 0, width, 60));
    footer->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // In a footer 768 wide the button starts at 284 and ends at 484. The two flexible margins
    // share any later change of width, which keeps it centred.
    auto more = os::make<os::Button>(os::Rect((width - 200) / 2, 10, 200, 40));
    more->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    more->setTitleForState(std::string("Load More"), os::ControlStateNormal);
    more->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
    more->titleLabel()->setFont(os::Font::boldSystemFont(16));
    more->setAccessibilityLabel("Load More");
    more->addTarget(target, std::move(action), os::ControlEventTouchUpInside);
    auto indicator = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // The centre lies 20 points past the button's right edge, at half the footer's height: 504, 30
    // for a width of 768.
    indicator->setCenter(os::Point{more->frame().origin.x + more->frame().size.width + 20, 30});
    indicator->setHidesWhenStopped(true);
    // Hidden by hand because it has not run yet; later stops hide it through the setting above.
    indicator->setHidden(true);
    footer->addSubview(more);
    footer->addSubview(indicator);
    return {footer, more, indicator};
}
