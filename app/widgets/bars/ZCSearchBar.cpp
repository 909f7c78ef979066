/*
 * Strips the stock search bar after each layout pass and paints a background by style. The base
 * class lays out first, then the subviews are hidden or cleared so that what drawRect paints shows
 * through.
 */
#include "app/widgets/bars/ZCSearchBar.h"

#include <typeinfo>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/SegmentedControl.h"

void ZCSearchBar::layoutSubviews() {
    os::SearchBar::layoutSubviews();
    for (const auto& sub : subviews()) {
        if (sub->className() == "UISearchBarBackground") sub->setHidden(true);
        else if (typeid(*sub) == typeid(os::SegmentedControl)) sub->setHidden(true);
        else sub->setBackgroundColor(os::Color::clear());
    }
    // Repeated on each pass, so a button disabled since the last one is enabled again.
    enableCancelButton();
}

void ZCSearchBar::enableCancelButton() {
    for (const auto& sub : subviews())
        if (auto button = std::dynamic_pointer_cast<os::Button>(sub)) button->setEnabled(true);
}

void ZCSearchBar::drawRect(os::Context& context, const os::Rect& rect) {
    const auto b = bounds();
    if (barStyle() == os::BarStyle::Default) {
        if (auto image = os::ImageRegistry::imageNamed("search-background.png")) context.drawImage(*image, b);
        context.setStrokeColor(os::Color::black());
        context.setLineWidth(2.0);
        context.strokeLineSegments({{0, b.maxY()}, {b.maxX(), b.maxY()}});
    } else if (barStyle() == os::BarStyle::BlackTranslucent) {
        context.setFillColor(os::Color::clear());
        context.fillRect(b);
    } else {
        os::SearchBar::drawRect(context, rect);
    }
}
