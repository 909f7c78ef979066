/*
 * Shows one incentive as a row that can be collapsed or expanded. Sizing and display are separate
 * steps: calculateSizesForIncentive() measures the texts and returns frames plus both heights, and
 * updateCellContentAndIncentive() takes such a size with the incentive, sets the texts and asks
 * for layout, which applies the frames. Measuring uses the labels' current widths, so the width
 * has to be set before it. Offers whose group type is 4 have no restrictions block and show their
 * details in place of comments.
 */
#include "app/pricing/screens/incentives/ZVIncentiveCell.h"

#include <cmath>
#include <mutex>

#include "app/core/ZCDateFormats.h"
#include "app/core/ZCNibUtil.h"
#include "app/core/ZCUtil.h"
#include "app/pricing/ZVIncentive.h"
#include "app/pricing/ZVIncentiveGroup.h"
#include "app/pricing/screens/cells/ZVCellNibs.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/gfx/TextLayout.h"
#include "os/text/DateFormatter.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

namespace {
const os::Color kCaption = os::Color::withWhite(0.45);
const os::Color kText = os::Color::withWhite(0.15);

// The formatter is built on the first call and shared by all cells, as is the one in display().
os::Ref<os::DateFormatter> parser() {
    static os::Ref<os::DateFormatter> f = zcdateformat::withPattern("yyyy-MM-dd");
    return f;
}
os::Ref<os::DateFormatter> display() {
    static os::Ref<os::DateFormatter> f =
        zcdateformat::withStyles(os::DateFormatter::Style::Medium, os::DateFormatter::Style::None);
    return f;
}
// The kind of the offer's group; 4 is the other offers.
long groupTypeOf(const ZVIncentive& incentive) {
    auto group = incentive.parent();
    // An offer without a group gets -1, which differs from 4, so it is laid out with restrictions
    // and comments.
    return group ? group->type() : -1;
}
}  // namespace

double ZVIncentiveCell::margin() { return ZCUtil::isiPad() ? 12 : 18; }

std::string ZVIncentiveCell::expirationText(const std::optional<std::string>& endDate) {
    if (!endDate) return "";
    auto date = parser()->dateFromString(*endDate);
    // A date that does not match the pattern gives an empty string, just like a missing one, so
    // raw input never reaches the label.
    return date ? display()->stringFromDate(*date) : "";
}

os::Ref<os::Label> ZVIncentiveCell::addLabel(const os::Rect& frame, double fontSize, bool bold, const os::Color& color,
                                             const char* text, long lines) {
    auto label = zclabel::make(frame, fontSize, bold, color);
    label->setNumberOfLines(lines);
    if (text) label->setText(text);
    contentView()->addSubview(label);
    return label;
}

// The y positions and text heights here are provisional, but the x positions, the widths, the
// caption heights and the title's top edge are read back when sizes are calculated. Changing them
// changes the measured heights.
void ZVIncentiveCell::buildCommon() {
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    const double w = frame().size.width;
    title_ = addLabel(os::Rect(15, 10, w - 30, 20), 14, true, kText, nullptr, 0);
    expirationLabel_ = addLabel(os::Rect(15, 32, 62, 16), 12, false, kCaption, "Expires:");
    expirationDate_ = addLabel(os::Rect(77, 32, 160, 16), 12, false, kText);
    restrictionsLabel_ = addLabel(os::Rect(15, 60, 120, 16), 12, true, kCaption, "Restrictions:");
    restrictions_ = addLabel(os::Rect(15, 78, w - 30, 16), 12, false, kText, nullptr, 0);
    commentsLabel_ = addLabel(os::Rect(15, 100, 120, 16), 12, true, kCaption, "Comments:");
    comments_ = addLabel(os::Rect(15, 118, w - 30, 16), 12, false, kText, nullptr, 0);
    separator_ = os::make<os::View>(os::Rect(15, frame().size.height - 1, w - 15, 1));
    separator_->setBackgroundColor(os::Color::withWhite(0.85));
    // The flexible top margin keeps the line at the bottom edge when the row grows, so
    // layoutSubviews() need not move it. It starts at x = 15 and, being w - 15 wide, ends at the
    // right edge.
    separator_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    contentView()->addSubview(separator_);
}

os::Ref<ZVIncentiveCell> ZVIncentiveCell::cell() {
    auto cell = os::make<ZVIncentiveCell>(os::Rect(0, 0, kWidth, 60));
    cell->buildCommon();
    return cell;
}

void ZVIncentiveCell::registerNibs() {
    static std::once_flag once;
    std::call_once(once, [] {
        // No owner type is given, so no outlet is filled: whoever loads the nib takes the cell
        // from the returned objects.
        zvRegisterCellNibs(kNibName, [] { return cell(); });
    });
}

os::Size ZVIncentiveCell::labelSizeWithText(const os::Ref<os::Label>& label, const std::string& text) {
    // The width is fixed to the label's and the height is practically unlimited. The line fragment
    // option makes the measurement cover wrapped lines instead of a single one.
    os::Rect r = os::boundingRectWithSize(os::AttributedString(text), os::Size{label->frame().size.width, 1e7},
                                          os::UsesLineFragmentOrigin, label->font());
    return os::Size{std::ceil(r.size.width), std::ceil(r.size.height)};
}

void ZVIncentiveCell::moveViewToY(const os::Ref<os::View>& view, double y) {
    if (!view) return;
    auto f = view->frame();
    view->setFrame(os::Rect(f.origin.x, y, f.size.width, f.size.height));
}

// Reverses the offset used in sizing, where a text starts one caption height plus 2 below the
// block's top. For a text at y = 81 and a caption 16 high, the caption goes to 81 - 2 - 16 = 63.
void ZVIncentiveCell::placeCaption(const os::Ref<os::Label>& caption, const os::Rect& textFrame) {
    if (caption) moveViewToY(caption, textFrame.origin.y - 2 - caption->frame().size.height);
}

os::Ref<ZVIncentiveCellSize> ZVIncentiveCell::calculateSizesForIncentive(const os::Ref<ZVIncentive>& incentive) {
    auto size = ZVIncentiveCellSize::incentiveCellSize();
    // Without an incentive the size object is returned just as it was created.
    if (!incentive) return size;
    const double m = margin(), t = title_->frame().origin.y;
    const bool other = groupTypeOf(*incentive) == 4;
    auto titleSize = labelSizeWithText(title_, incentive->title().value_or(""));
    size->titleFrame = os::Rect(title_->frame().origin.x, t, title_->frame().size.width, titleSize.height);
    const auto ef = expirationLabel_->frame();
    size->expirationFrame = os::Rect(ef.origin.x, t + titleSize.height + 2, ef.size.width, ef.size.height);
    // On a phone, with the title at 10 and 17 high, the expiration line starts at 10 + 17 + 2 = 29
    // and the collapsed height is 29 + 16 + 18 = 63.
    size->collapsedHeight = static_cast<float>(size->expirationFrame.origin.y + size->expirationFrame.size.height + m);
    double bottom = size->collapsedHeight;
    if (!other) {
        // Continuing from 63, the restrictions text starts at 63 + 16 + 2 = 81; if it is 30 high,
        // the next block begins at 81 + 30 + 18 = 129. For type 4 this block is skipped and the
        // comments start straight from the collapsed height.
        auto r = labelSizeWithText(restrictions_, incentive->restrictions().value_or(""));
        size->restrictionsFrame = os::Rect(restrictionsLabel_->frame().origin.x,
                                           size->collapsedHeight + restrictionsLabel_->frame().size.height + 2, restrictions_->frame().size.width, r.height);
        bottom = size->restrictionsFrame.origin.y + size->restrictionsFrame.size.height + m;
    }
    auto c = labelSizeWithText(comments_, (other ? incentive->details() : incentive->comments()).value_or(""));
    size->commentsFrame = os::Rect(comments_->frame().origin.x, bottom + commentsLabel_->frame().size.height + 2, comments_->frame().size.width, c.height);
    // The bottom space is the title's top edge, not margin(). From 129 the comments start at 147,
    // and with 15 points of text the expanded height is 147 + 15 + 10 = 172.
    size->expandedHeight = static_cast<float>(size->commentsFrame.origin.y + size->commentsFrame.size.height + t);
    return size;
}

void ZVIncentiveCell::updateCellContentAndIncentive(const os::Ref<ZVIncentiveCellSize>& size,
                                                   const os::Ref<ZVIncentive>& incentive) {
    // The size is stored even when the incentive is null; the texts then stay as they were. It
    // should be the one measured for this same incentive, since layout does not measure again.
    cellSize_ = size;
    if (!incentive) return;
    title_->setText(incentive->title().value_or(""));
    expirationDate_->setText(expirationText(incentive->endDate()));
    const bool open = incentive->isOpen();
    const bool other = groupTypeOf(*incentive) == 4;
    // Being open only decides visibility here; texts are set and frames applied for a closed row
    // as well.
    restrictionsLabel_->setHidden(!open || other);
    restrictions_->setHidden(!open || other);
    restrictions_->setText(incentive->restrictions().value_or(""));
    commentsLabel_->setHidden(!open);
    comments_->setHidden(!open);
    commentsLabel_->setText(other ? "Details:" : "Comments:");
    comments_->setText((other ? incentive->details() : incentive->comments()).value_or(""));
    setNeedsLayout();
}

void ZVIncentiveCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // Until a size has been supplied, the frames from buildCommon() stay in force.
    if (!cellSize_) return;
    title_->setFrame(cellSize_->titleFrame);
    moveViewToY(expirationLabel_, cellSize_->expirationFrame.origin.y);
    // Only y changes, so the date stays beside its caption on the same line.
    moveViewToY(expirationDate_, cellSize_->expirationFrame.origin.y);
    restrictions_->setFrame(cellSize_->restrictionsFrame);
    placeCaption(restrictionsLabel_, cellSize_->restrictionsFrame);
    comments_->setFrame(cellSize_->commentsFrame);
    placeCaption(commentsLabel_, cellSize_->commentsFrame);
}

void ZVIncentiveCell::prepareForReuse() {
    os::TableViewCell::prepareForReuse();
    if (title_) title_->setText("");
    if (expirationDate_) expirationDate_->setText("");
    if (comments_) comments_->setText("");
}

void ZVIncentiveCell::setShowsSeparator(bool shows) {
    if (separator_) separator_->setHidden(!shows);
}

// Call this before calculating sizes, because the wrapping width is taken from these labels.
void ZVIncentiveCell::updateWidth(double width) {
    auto f = frame();
    setFrame(os::Rect(f.origin.x, f.origin.y, width, f.size.height));
    // The texts that wrap span the cell less its margins, whatever the content view's state.
    for (const auto& label : {title_, restrictions_, comments_}) {
        if (!label) continue;
        auto lf = label->frame();
        // The left inset is repeated on the right: x = 15 in a cell 320 wide leaves 290. A cell
        // narrower than both insets gives width 0, not a negative one.
        label->setFrame(os::Rect(lf.origin.x, lf.origin.y, std::max(0.0, width - 2 * lf.origin.x), lf.size.height));
    }
}

// Lets the wrapping labels follow the content view's width when the cell is resized for measuring;
// their heights are left to the size calculation.
void ZVIncentiveCell::setupResizeMaskForSizing() {
    for (const auto& label : {title_, restrictions_, comments_})
        if (label) label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    contentView()->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
}
