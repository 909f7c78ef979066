/*
 * Builds the dealer block in code and fills it from a dealer. loadFromNib() creates two stacked
 * rows, the lower one split into two half-width cells, and stores the views in the public members.
 * updateWithDealer() then writes into those members and can be called again for another dealer.
 */
#include "app/listings/ZVInventoryDetailDealerInfoView.h"

#include "app/core/ZCTextUtil.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

os::Ref<ZVInventoryDetailDealerInfoView> ZVInventoryDetailDealerInfoView::loadFromNib(double width) {
    auto view = os::make<ZVInventoryDetailDealerInfoView>(os::Rect(0, 0, width, 96));
    view->setBackgroundColor(os::Color::white());
    auto label = [](const os::Rect& frame, double size, bool bold) {
        return zclabel::make(frame, size, bold, os::Color::fromRGB255(51, 51, 51));
    };
    // At the default width of 300 a half is 150 and its labels are 136 wide: the left column spans
    // 10 to 146, the right one 154 to 290.
    double half = width / 2;
    view->dealerInfoRow1 = os::make<os::View>(os::Rect(0, 0, width, 36));
    view->dealerName = label(os::Rect(10, 8, width - 20, 20), 16, true);
    view->dealerInfoRow1->addSubview(view->dealerName);
    view->dealerInfoRow2 = os::make<os::View>(os::Rect(0, 36, width, 60));
    view->dealerInfoCell2_1 = os::make<os::View>(os::Rect(0, 0, half, 60));
    view->street = label(os::Rect(10, 4, half - 14, 18), 13, false);
    view->cityState = label(os::Rect(10, 24, half - 14, 18), 13, false);
    view->dealerInfoCell2_1->addSubview(view->street);
    view->dealerInfoCell2_1->addSubview(view->cityState);
    view->dealerInfoCell2_2 = os::make<os::View>(os::Rect(half, 0, half, 60));
    view->distance = label(os::Rect(4, 4, half - 14, 18), 13, false);
    view->phoneNumber = label(os::Rect(4, 24, half - 14, 18), 13, false);
    view->dealerInfoCell2_2->addSubview(view->distance);
    view->dealerInfoCell2_2->addSubview(view->phoneNumber);
    view->dealerInfoRow2->addSubview(view->dealerInfoCell2_1);
    view->dealerInfoRow2->addSubview(view->dealerInfoCell2_2);
    view->addSubview(view->dealerInfoRow1);
    view->addSubview(view->dealerInfoRow2);
    return view;
}

void ZVInventoryDetailDealerInfoView::updateWithDealer(const ZVDealer& dealer) {
    // A view made through the inherited constructor has null labels, so each is tested before use.
    // A missing name becomes empty text, which also clears a previous dealer's name.
    if (dealerName) dealerName->setText(dealer.name().value_or(""));
    if (street) street->setText(dealer.street().value_or(""));
    if (cityState) cityState->setText(dealer.city().value_or("") + ", " + dealer.stateCode().value_or(""));
    if (distance) distance->setText(ZCTextUtil::formatNumberAsWholeWithGrouping(dealer.distance()) + " mi");
    if (phoneNumber) {
        const auto& phone = dealer.phoneNumber();
        // An empty number is treated like a missing one.
        std::string text = phone && !phone->empty() ? *phone : "Not Available";
        // Takes over the label's present font, so the underlined text keeps its size.
        phoneNumber->setAttributedText(os::AttributedString(
            text, {.font = phoneNumber->font(),
                   .color = ZCNamedColorBlue().value_or(os::Color::fromHex(0x0072BC)),
                   .underline = true}));
    }
    // Rounding goes with the clipping below; without it, subviews could draw past the rounded
    // corners.
    layer()->setCornerRadius(6);
    setClipsToBounds(true);
    setNeedsLayout();
}
