/*
 * Builds and updates the row of one vehicle condition. The cell is constructed first and its
 * subviews are added by setUp(), after which setConditionSelected() fills in the texts and the
 * selection marks. Loading the registered nib connects the cell to the table controller, which
 * becomes its delegate and receives taps on the info button. The layout pass then fits the
 * description's height to its text.
 */
#include "app/pricing/screens/table/ZVConditionCell.h"

#include <cmath>
#include <mutex>

#include "app/core/ZCUtil.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"

namespace {
constexpr double kHeight = 78;
// Shared by setUp() and layoutSubviews(), so the description keeps its place when it is resized.
constexpr double kDescriptionTop = 29;
const os::Color kGreen = os::Color::withRGBA(0.2, 0.6, 0.0);
}  // namespace

ZVConditionCell::ZVConditionCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

os::Ref<ZVConditionCell> ZVConditionCell::cell() {
    auto cell = os::make<ZVConditionCell>();
    cell->setUp();
    return cell;
}

void ZVConditionCell::setUp() {
    const bool pad = ZCUtil::isiPad();
    const double w = pad ? 540 : 320, left = pad ? 48 : 44;
    setFrame(os::Rect(0, 0, w, kHeight));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    // An inset of 10000 is far wider than the row, which pushes the separator line out of sight.
    setSeparatorInset(os::EdgeInsets{0, 10000, 0, 0});
    auto content = contentView();

    // Added to the content view first, so the circle, the texts and the button lie on top of the
    // tint.
    highlightBackground_ = os::make<os::View>(os::Rect(0, 0, w, kHeight));
    highlightBackground_->setBackgroundColor(os::Color::withRGBA(0.2, 0.6, 0.0, 0.08));
    highlightBackground_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    highlightBackground_->setHidden(true);
    content->addSubview(highlightBackground_);

    // A radius of half the side makes the square a disc, and a top of 29 centres its 20 points in
    // the row height of 78.
    circle_ = os::make<os::View>(os::Rect(pad ? 16 : 12, 29, 20, 20));
    circle_->setBackgroundColor(os::Color::white());
    circle_->layer()->setCornerRadius(10);
    circle_->layer()->setBorderWidth(1);
    circle_->layer()->setBorderColor(os::Color::withWhite(0.6));
    content->addSubview(circle_);
    // A child of the circle, so hiding the circle hides the mark too, whatever its own state is.
    checkmark_ = os::make<os::View>(os::Rect(5, 5, 10, 10));
    checkmark_->setBackgroundColor(kGreen);
    checkmark_->layer()->setCornerRadius(5);
    checkmark_->setHidden(true);
    circle_->addSubview(checkmark_);

    // On the phone this is 320 - 44 - 40 = 236, so the text ends at 280, 7 points before the info
    // button at 287.
    const double textWidth = w - left - 40;
    conditionNameLabel_ = os::make<os::Label>(os::Rect(left, 9, textWidth, 18));
    conditionNameLabel_->setFont(os::Font::boldSystemFont(pad ? 15 : 14));
    conditionNameLabel_->setTextColor(os::Color::black());
    conditionNameLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(conditionNameLabel_);
    conditionDescriptionLabel_ = os::make<os::Label>(os::Rect(left, kDescriptionTop, textWidth, 44));
    conditionDescriptionLabel_->setFont(os::Font::systemFont(pad ? 12 : 11));
    conditionDescriptionLabel_->setTextColor(os::Color::withWhite(0.33));
    conditionDescriptionLabel_->setNumberOfLines(3);
    conditionDescriptionLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    conditionDescriptionLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(conditionDescriptionLabel_);

    infoButton_ = os::Button::buttonWithType(os::ButtonType::InfoDark);
    infoButton_->setAccessibilityLabel("Condition Info");
    infoButton_->setFrame(os::Rect(w - 33, 28, 22, 22));
    infoButton_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    // The cell owns the button and the button keeps this handler; a strong reference here would
    // form a cycle and the cell would not be freed.
    os::Weak<ZVConditionCell> weak = self<ZVConditionCell>();
    infoButton_->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto cell = weak.lock()) cell->didTapTooltip();
    }, os::ControlEventTouchUpInside);
    content->addSubview(infoButton_);
}

void ZVConditionCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs<ZVNewAndUsedTableController>(
            kNibName, [] { return cell(); },
            [](const os::Ref<ZVNewAndUsedTableController>& controller, const os::Ref<ZVConditionCell>& cell) {
                // The pointer shares ownership with the controller while pointing at its delegate
                // base; the cell stores it weakly, so it does not keep the controller alive.
                cell->setDelegate(std::shared_ptr<ZVConditionCellDelegate>(controller, controller.get()));
                controller->setConditionCell(cell);
            });
    });
}

// Sets the texts and the three visibility flags on each call, so a recycled cell carries nothing
// over from its former row. A null condition gives empty texts and a visible circle.
void ZVConditionCell::setConditionSelected(const os::Ref<ZVGRPCondition>& condition, bool selected) {
    conditionNameLabel_->setText(condition ? condition->name() : std::string());
    conditionDescriptionLabel_->setText(condition ? condition->description() : std::string());
    checkmark_->setHidden(!selected);
    highlightBackground_->setHidden(!selected);
    circle_->setHidden(condition && condition->conditionId() == "DAMAGED");
}

void ZVConditionCell::didTapTooltip() {
    if (auto d = delegate()) d->didTapTooltip(self<ZVConditionCell>());
}

void ZVConditionCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    auto f = conditionDescriptionLabel_->frame();
    // The description may use the row height less its top and a margin of 4: 78 - 29 - 4 = 45.
    const double room = contentView()->bounds().size.height - kDescriptionTop - 4;
    auto text = os::sizeWithFont(conditionDescriptionLabel_->text(), conditionDescriptionLabel_->font(), os::Size{f.size.width, room});
    // Rounded up, since a fractional height cut down could clip the last line: 26.3 becomes 27.
    conditionDescriptionLabel_->setFrame(os::Rect(f.origin.x, kDescriptionTop, f.size.width, std::ceil(text.height)));
}
