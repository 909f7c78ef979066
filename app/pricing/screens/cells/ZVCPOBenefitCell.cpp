/*
 * Builds a two-label table cell in code and measures it for a given benefit. Showing, measuring
 * and laying out share one text width, and the first two share one fallback text, so the height
 * reported for a row matches what the row later draws. Creation goes through cell(), because the
 * labels are null until setUp() has run.
 */
#include "app/pricing/screens/cells/ZVCPOBenefitCell.h"

#include <cmath>
#include <mutex>

#include "app/pricing/screens/cells/ZVCPOTableController.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Nib.h"

namespace {
constexpr double kTitleTop = 8;
constexpr double kDescriptionTop = 28;
constexpr double kTextWidth = 290;
}  // namespace

ZVCPOBenefitCell::ZVCPOBenefitCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

os::Ref<ZVCPOBenefitCell> ZVCPOBenefitCell::cell() {
    auto cell = os::make<ZVCPOBenefitCell>();
    cell->setUp();
    return cell;
}

void ZVCPOBenefitCell::setUp() {
    setFrame(os::Rect(0, 0, 320, 60));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    titleLabel_ = os::make<os::Label>(os::Rect(15, kTitleTop, kTextWidth, 18));
    titleLabel_->setFont(os::Font::boldSystemFont(14));
    descriptionLabel_ = os::make<os::Label>(os::Rect(15, kDescriptionTop, kTextWidth, 24));
    descriptionLabel_->setFont(os::Font::systemFont(13));
    // Zero lifts the line limit, so the wording wraps to as many lines as layoutSubviews() makes
    // room for.
    descriptionLabel_->setNumberOfLines(0);
    descriptionLabel_->setTextColor(os::Color::withWhite(0.33));
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(descriptionLabel_);
}

void ZVCPOBenefitCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        zvRegisterCellNibs<ZVCPOTableController>(
            kNibName, [] { return ZVCPOBenefitCell::cell(); },
            [](const auto& controller, const auto& cell) { controller->setCpoBenefitCell(cell); });
    });
}

std::string ZVCPOBenefitCell::descriptionText(const os::Ref<ZVCPOBenefit>& benefit) {
    // A null benefit, a missing description and an empty one all end in the same fallback text.
    auto text = benefit ? benefit->benefitDescription() : std::nullopt;
    return text && !text->empty() ? *text : std::string(kNotAvailable);
}

void ZVCPOBenefitCell::setBenefit(const os::Ref<ZVCPOBenefit>& benefit) {
    titleLabel_->setText(benefit ? benefit->name().value_or("") : std::string());
    descriptionLabel_->setText(descriptionText(benefit));
    // The description's height depends on its new text, so the frame is computed again in the next
    // layout pass.
    setNeedsLayout();
}

os::Size ZVCPOBenefitCell::sizeForBenefit(const os::Ref<ZVCPOBenefit>& benefit) const {
    auto text = os::sizeWithFont(descriptionText(benefit), descriptionLabel_->font(), os::Size{kTextWidth, 9999});
    // The title's top edge is reused as the space below the text: a text 30.2 points high gives 31
    // + 28 + 8 = 67. Rounding up keeps the last line from being cut. The labels are only read, so
    // one cell can measure many benefits.
    double height = std::ceil(text.height) + descriptionLabel_->frame().origin.y + titleLabel_->frame().origin.y;
    return os::Size{frame().size.width, height};
}

void ZVCPOBenefitCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    auto text = os::sizeWithFont(descriptionLabel_->text(), descriptionLabel_->font(), os::Size{kTextWidth, 9999});
    descriptionLabel_->setFrame(os::Rect(15, kDescriptionTop, kTextWidth, std::ceil(text.height)));
}
