/*
 * Builds the safety table's cells in code, each from a static prototype method that takes the row
 * width. The two row types pass their own result label to the shared buildRow, while the header
 * lays out its chips itself. Both paths fill the weak label fields before calling awakeFromNib,
 * because the overrides there reach the chips through those fields to round them. The cell's
 * content view is what holds the labels, so one taken out of it may leave its field empty.
 */
#include "app/reviews/safety/ZVSafetyRatingCells.h"

#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/gfx/Font.h"
#include "os/ui/Layer.h"

namespace {

os::Ref<os::Label> safetyLabel(const os::Rect& frame, double size, bool bold, unsigned hex) {
    auto l = zclabel::make(frame, size, bold, hex);
    l->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return l;
}

// Clipping goes with the radius so that the background colour follows the rounded corners. A null
// label, from a weak field whose chip is gone, is skipped.
void roundChip(const os::Ref<os::Label>& l) {
    if (!l) return;
    l->layer()->setCornerRadius(4.0);
    l->layer()->setMasksToBounds(true);
}

}  // namespace

void ZVSafetyTestTableViewCell::buildRow(double width, const char* reuseIdentifier, double resultSpace,
                                         const os::Ref<os::Label>& result) {
    setFrame(os::Rect(0, 0, width, 44));
    setReuseIdentifier(reuseIdentifier);
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    // At width 320 with 120 kept for the result, the title runs from 14 to 200 and the stars start
    // at 206, so the two don't overlap.
    auto title = safetyLabel(os::Rect(14, 12, width - 14 - resultSpace, 20), 14, false, 0x333333);
    title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    result->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    contentView()->addSubview(title);
    contentView()->addSubview(result);
    testCategoryLabel_ = title;
    resultLabel_ = result;
    setFromNib(true);
    awakeFromNib();
}

os::Ref<NHTSARatingTableViewCell> NHTSARatingTableViewCell::prototype(double width) {
    auto cell = os::make<NHTSARatingTableViewCell>();
    auto stars = safetyLabel(os::Rect(width - 114, 10, 100, 24), 18, false, 0xFFCC32);
    stars->setTextAlignment(os::TextAlignment::Right);
    cell->buildRow(width, "NHTSATableViewCell", 120, stars);
    return cell;
}

os::Ref<IIHSRatingTableViewCell> IIHSRatingTableViewCell::prototype(double width) {
    auto cell = os::make<IIHSRatingTableViewCell>();
    auto chip = safetyLabel(os::Rect(width - 100, 9, 86, 26), 13, true, 0xFFFFFF);
    chip->setTextAlignment(os::TextAlignment::Center);
    cell->buildRow(width, "IIHSTableViewCell", 110, chip);
    return cell;
}

void IIHSRatingTableViewCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    if (auto chip = ratingLabel()) {
        chip->layer()->setMasksToBounds(true);
        chip->layer()->setCornerRadius(4.0);
    }
}

os::Ref<IIHSHeaderTableViewCell> IIHSHeaderTableViewCell::prototype(double width) {
    auto cell = os::make<IIHSHeaderTableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, 60));
    cell->setReuseIdentifier("IIHSHeaderView");
    cell->contentView()->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    auto title = safetyLabel(os::Rect(14, 6, width - 28, 20), 14, true, 0x333333);
    title->setText("IIHS CRASH TEST RATINGS");
    cell->contentView()->addSubview(title);
    struct Legend {
        const char* text;
        os::Color colour;
        // Pointer to the member that receives the chip, which lets one loop fill four different
        // fields.
        os::Weak<os::Label> IIHSHeaderTableViewCell::*outlet;
    };
    const Legend legends[] = {{"Good", os::Color::fromRGB255(88, 162, 0), &IIHSHeaderTableViewCell::goodView_},
                              {"Acceptable", os::Color::fromRGB255(255, 204, 50), &IIHSHeaderTableViewCell::acceptableView_},
                              {"Marginal", os::Color::fromRGB255(255, 102, 51), &IIHSHeaderTableViewCell::marginalView_},
                              {"Poor", os::Color::fromRGB255(191, 45, 55), &IIHSHeaderTableViewCell::poorView_}};
    // Two margins of 14 and three gaps of 6 come off the width before it is split: 320 leaves 274,
    // so each chip is 68.5 wide and the last one ends at 306.
    double chipWidth = (width - 28 - 3 * 6) / 4;
    double x = 14;
    for (const auto& legend : legends) {
        auto chip = safetyLabel(os::Rect(x, 30, chipWidth, 22), 10, true, 0xFFFFFF);
        chip->setText(legend.text);
        chip->setTextAlignment(os::TextAlignment::Center);
        chip->setBackgroundColor(legend.colour);
        cell->contentView()->addSubview(chip);
        (*cell).*(legend.outlet) = chip;
        x += chipWidth + 6;
    }
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

void IIHSHeaderTableViewCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    for (const auto& chip : {goodView(), acceptableView(), marginalView(), poorView()}) roundChip(chip);
}
