/*
 * Builds the title row as a rounded blue bar with a white label inside it, and fades the two
 * together. The factory gives the bar a provisional place, and each layout pass moves it to the
 * bottom of the row, whose height the wheel decides. An empty title hides the bar entirely, while
 * fading changes only the alpha, so the two ways of hiding do not disturb each other.
 */
#include "app/selection/ZVMMYTitleCell.h"

#include "app/widgets/categories/ColorExtra.h"
#include "os/ui/Layer.h"
#include "os/gfx/Font.h"
#include "os/ui/ViewAnimation.h"

os::Ref<ZVMMYTitleCell> ZVMMYTitleCell::fromNib(double width, double height) {
    auto cell = os::make<ZVMMYTitleCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, height}));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(os::Color::clear());
    cell->contentView()->setBackgroundColor(os::Color::clear());
    cell->labelBgView_ = os::make<os::View>(os::Rect(os::Point{4, 0}, os::Size{width - 8, 30}));
    cell->labelBgView_->setBackgroundColor(os::Color::fromHex(0x0072BC));
    cell->labelBgView_->layer()->setCornerRadius(4);
    cell->titleLabel_ = os::make<os::Label>(cell->labelBgView_->bounds());
    cell->titleLabel_->setFont(os::Font::boldSystemFont(13));
    cell->titleLabel_->setTextColor(os::Color::white());
    cell->titleLabel_->setTextAlignment(os::TextAlignment::Center);
    cell->titleLabel_->setAdjustsFontSizeToFitWidth(true);
    cell->titleLabel_->setMinimumScaleFactor(0.7);
    cell->labelBgView_->addSubview(cell->titleLabel_);
    cell->contentView()->addSubview(cell->labelBgView_);
    cell->setFromNib(true);
    return cell;
}

void ZVMMYTitleCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // The title sits just above the selection slot, at the bottom of the row.
    auto b = contentView()->bounds();
    // The bar ends 10 points above the row's bottom: in a row 100 high it spans 60 to 90.
    labelBgView_->setFrame(os::Rect(os::Point{4, b.size.height - 40}, os::Size{b.size.width - 8, 30}));
    titleLabel_->setFrame(labelBgView_->bounds());
    labelBgView_->setHidden(titleLabel_->text().empty());
}

void ZVMMYTitleCell::setTitle(const std::string& title) {
    titleLabel_->setText(title);
    labelBgView_->setHidden(title.empty());
}

void ZVMMYTitleCell::hideTitle(bool hide) {
    double alpha = hide ? 0 : 1;
    // The animation block holds its own references to both views and so does not depend on the
    // cell.
    auto label = titleLabel_;
    auto bg = labelBgView_;
    // User interaction stays allowed, so the wheel can be dragged during the fade.
    os::ViewAnimation::animateWithDuration(0.2, 0, os::ViewAnimationOptionAllowUserInteraction, [label, bg, alpha] {
        label->setAlpha(alpha);
        bg->setAlpha(alpha);
    });
}
