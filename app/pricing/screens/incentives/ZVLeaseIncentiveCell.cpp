/*
 * Builds, measures, fills and lays out the row for a lease offer. Sizes are calculated on a
 * separate sizing cell, handed to the displayed cell with the incentive, and applied in
 * layoutSubviews. Measuring and layout add up the same heights and margins independently, so they
 * have to be changed together. The four amount rows have no frames in the size object; layout
 * stacks them below the expiry line.
 */
#include "app/pricing/screens/incentives/ZVLeaseIncentiveCell.h"

#include <mutex>

#include "app/core/NumberFormatterPrice.h"
#include "app/pricing/ZVIncentive.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

os::Ref<ZVLeaseIncentiveCell> ZVLeaseIncentiveCell::leaseCell() {
    auto cell = os::make<ZVLeaseIncentiveCell>(os::Rect(0, 0, kWidth, 60));
    // Creates the labels shared with the base cell, which measuring, filling and layout use
    // without null checks.
    cell->buildCommon();
    const os::Color caption = os::Color::withWhite(0.45), value = os::Color::withWhite(0.15);
    // The y of 0 is a placeholder that layoutSubviews replaces, but the height of 18 counts: the
    // four value labels add 72 to the opened row.
    auto pair = [&](const char* text, os::Ref<os::Label>& label, os::Ref<os::Label>& valueLabel) {
        label = cell->addLabel(os::Rect(15, 0, 130, 18), 12, false, caption, text);
        valueLabel = cell->addLabel(os::Rect(150, 0, 120, 18), 12, true, value);
    };
    pair("Down Payment:", cell->downPaymentLabel_, cell->downPaymentValueLabel_);
    pair("Security Deposit:", cell->securityDepositLabel_, cell->securityDepositValueLabel_);
    pair("Lease Cash:", cell->leaseCashLabel_, cell->leaseCashValueLabel_);
    pair("Annual Mileage:", cell->annualMileageLabel_, cell->annualMileageValueLabel_);
    cell->decimal_ = os::make<os::NumberFormatter>();
    cell->decimal_->setNumberStyle(os::NumberFormatter::Style::Decimal);
    return cell;
}

void ZVLeaseIncentiveCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs(kNibName, [] { return leaseCell(); });
    });
}

// Works down the row from the title's top. With a margin of 18, a title at 10 that is 20 high and
// an expiry line of 15, the expiry sits at 32 and the closed height is 32 + 15 + 18 = 65. Both
// heights are always calculated, whatever the open state. A null incentive gives a size of all
// zeros.
os::Ref<ZVIncentiveCellSize> ZVLeaseIncentiveCell::calculateSizesForIncentive(const os::Ref<ZVIncentive>& incentive) {
    auto size = ZVIncentiveCellSize::incentiveCellSize();
    if (!incentive) return size;
    const double m = margin(), t = title_->frame().origin.y;
    auto titleSize = labelSizeWithText(title_, incentive->title().value_or(""));
    size->titleFrame = os::Rect(title_->frame().origin.x, t, title_->frame().size.width, titleSize.height);
    const auto ef = expirationLabel_->frame();
    size->expirationFrame = os::Rect(ef.origin.x, t + titleSize.height + 2, ef.size.width, ef.size.height);
    size->collapsedHeight = static_cast<float>(size->expirationFrame.origin.y + size->expirationFrame.size.height + m);
    // Continuing those numbers, four value rows of 18 and another margin put the bottom at 65 + 72
    // + 18 = 155.
    double bottom = size->collapsedHeight + downPaymentValueLabel_->frame().size.height +
                    securityDepositValueLabel_->frame().size.height + leaseCashValueLabel_->frame().size.height +
                    annualMileageValueLabel_->frame().size.height + m;
    auto r = labelSizeWithText(restrictions_, incentive->restrictions().value_or(""));
    // Leaves room for the caption and 2 points above the text: a caption of 15 puts the
    // restrictions at 155 + 15 + 2 = 172. The comments below follow the same pattern.
    size->restrictionsFrame = os::Rect(restrictions_->frame().origin.x, bottom + restrictionsLabel_->frame().size.height + 2,
                                       restrictions_->frame().size.width, r.height);
    bottom = size->restrictionsFrame.origin.y + m + size->restrictionsFrame.size.height;
    auto c = labelSizeWithText(comments_, incentive->comments().value_or(""));
    size->commentsFrame = os::Rect(comments_->frame().origin.x, bottom + commentsLabel_->frame().size.height + 2, comments_->frame().size.width, c.height);
    // The bottom padding repeats the title's top offset rather than the margin.
    size->expandedHeight = static_cast<float>(size->commentsFrame.origin.y + size->commentsFrame.size.height + t);
    return size;
}

void ZVLeaseIncentiveCell::updateCellContentAndIncentive(const os::Ref<ZVIncentiveCellSize>& size,
                                                        const os::Ref<ZVIncentive>& incentive) {
    // Stored before the null check, so layout has a size even when there is no incentive to show.
    cellSize_ = size;
    if (!incentive) return;
    title_->setText(incentive->title().value_or(""));
    // A missing amount is formatted as 0; the literal steps in only when formatPrice returns
    // nothing.
    auto money = [](std::optional<double> n) { return formatPrice(n.value_or(0)).value_or("$0"); };
    downPaymentValueLabel_->setText(money(incentive->leaseCapReduction()));
    securityDepositValueLabel_->setText(money(incentive->securityDeposit()));
    leaseCashValueLabel_->setText(money(incentive->leaseCashAmount()));
    annualMileageValueLabel_->setText(decimal_->stringFromNumber(incentive->annualMileage().value_or(0)));
    comments_->setText(incentive->comments().value_or(""));
    restrictions_->setText(incentive->restrictions().value_or(""));
    expirationDate_->setText(expirationText(incentive->endDate()));
    // Opened, the whole offer shows; closed, only its title and expiry.
    const bool open = incentive->isOpen();
    for (const auto& label : {downPaymentLabel_, downPaymentValueLabel_, securityDepositLabel_, securityDepositValueLabel_,
                              leaseCashLabel_, leaseCashValueLabel_, annualMileageLabel_, annualMileageValueLabel_,
                              restrictionsLabel_, restrictions_, commentsLabel_, comments_})
        label->setHidden(!open);
    // The new frames are applied only in layoutSubviews, so a reused cell needs a fresh pass.
    setNeedsLayout();
}

void ZVLeaseIncentiveCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // Before the first update there is no size, and the labels stay where the builder put them.
    if (!cellSize_) return;
    title_->setFrame(cellSize_->titleFrame);
    const double y0 = cellSize_->expirationFrame.origin.y;
    moveViewToY(expirationLabel_, y0);
    moveViewToY(expirationDate_, y0);
    // Equals the closed height, so the amounts begin just below the closed row: with the numbers
    // above, at 65, 83, 101 and 119. In a closed row they are placed all the same, but are hidden.
    double y = y0 + margin() + expirationLabel_->frame().size.height;
    const std::pair<os::Ref<os::Label>, os::Ref<os::Label>> pairs[] = {
        {downPaymentLabel_, downPaymentValueLabel_}, {securityDepositLabel_, securityDepositValueLabel_},
        {leaseCashLabel_, leaseCashValueLabel_}, {annualMileageLabel_, annualMileageValueLabel_}};
    for (const auto& [caption, value] : pairs) {
        moveViewToY(caption, y);
        moveViewToY(value, y);
        y += value->frame().size.height;
    }
    restrictions_->setFrame(cellSize_->restrictionsFrame);
    placeCaption(restrictionsLabel_, cellSize_->restrictionsFrame);
    comments_->setFrame(cellSize_->commentsFrame);
    placeCaption(commentsLabel_, cellSize_->commentsFrame);
}
