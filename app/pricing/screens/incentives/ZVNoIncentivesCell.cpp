/*
 * Builds the row with the empty-state message and registers that builder under the nib name.
 */
#include "app/pricing/screens/incentives/ZVNoIncentivesCell.h"

#include <mutex>

#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

os::Ref<ZVNoIncentivesCell> ZVNoIncentivesCell::cell() {
    auto cell = os::make<ZVNoIncentivesCell>(os::Rect(0, 0, 320, 120));
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto label = os::make<os::Label>(os::Rect(20, 20, 280, 60));
    label->setText(kText);
    // Zero lifts the line limit, so the message can wrap on narrow screens.
    label->setNumberOfLines(0);
    label->setTextAlignment(os::TextAlignment::Center);
    label->setTextColor(os::Color::withWhite(0.4));
    label->setFont(os::Font::systemFont(14));
    // Keeps the 20 point side margins as the row widens: at a width of 375 the label grows from
    // 280 to 335.
    label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    cell->contentView()->addSubview(label);
    return cell;
}

void ZVNoIncentivesCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs(kNibName, [] { return cell(); });
    });
}

// Changes only the width; origin and height stay.
void ZVNoIncentivesCell::updateWidth(double width) {
    auto f = frame();
    setFrame(os::Rect(f.origin.x, f.origin.y, width, f.size.height));
}
