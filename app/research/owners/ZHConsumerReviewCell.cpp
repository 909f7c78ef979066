/*
 * Builds, measures and lays out a table cell for one consumer review: title, stars, author line
 * and body, plus favorite features and suggested improvements when expanded. Measuring and drawing
 * are separate steps that share the same labels. A caller sets the width with updateWidth, gets a
 * size object from idealSizeForReviewExpanded, and hands it to updateLayoutWithSizeExpanded, which
 * stores it and fills in the texts. The next layout pass places the labels from the stored size.
 * estimatedHeightForReviewExpanded is the cheaper route, working from character counts instead of
 * text layout.
 */
#include "app/research/owners/ZHConsumerReviewCell.h"

#include <algorithm>
#include <cmath>

#include "app/core/ZCDateFormats.h"
#include "app/research/owners/ZHConsumerReviewTableController.h"
#include "app/research/safety/ZHSafetyRatingView.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/TextLayout.h"
#include "os/text/DateFormatter.h"
#include "os/ui/Nib.h"

namespace {
constexpr double kReviewCellWidth = 728, kReviewTextX = 20, kReviewStarWidth = 100;

const os::DateFormatter& reviewDateFormatter() {
    // Built on first use and then reused, with one instance per thread so that no formatter is
    // shared between threads.
    thread_local const os::Ref<os::DateFormatter> formatter =
        zcdateformat::withStyles(os::DateFormatter::Style::Short, os::DateFormatter::Style::Short);
    return *formatter;
}

os::Ref<os::Label> reviewLabel(os::View& parent, const os::Rect& frame, const os::Font& font, const os::Color& color) {
    auto label = os::make<os::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    // Zero lifts the line limit, so long reviews wrap at the label's width instead of being cut to
    // one line.
    label->setNumberOfLines(0);
    label->setBackgroundColor(os::Color::clear());
    label->setOpaque(false);
    parent.addSubview(label);
    return label;
}
// Owner reviews carry their text as "body"; the shared review field is the fallback.
std::optional<std::string> reviewBody(const ZHConsumerReview& review) {
    // The fallback applies only when body() holds no value; a body that is present but empty is
    // still used.
    return review.body() ? review.body() : review.userReviewBody();
}
}  // namespace

void ZHConsumerReviewCell::registerNib() {
    // Makes repeated calls harmless: the factory is registered once per nib name.
    if (os::Nib::hasNib(kNibName)) return;
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto cell = makeCell();
        // A review table controller that loads the nib also receives the cell directly. For
        // another owner the cast gives null and the cell is only returned in the list.
        if (auto controller = std::dynamic_pointer_cast<ZHConsumerReviewTableController>(owner)) controller->setReviewCell(cell);
        return {cell};
    });
}

// The way to get a usable cell: the constructor creates no subviews, and the sizing and layout
// methods dereference the labels without testing them.
os::Ref<ZHConsumerReviewCell> ZHConsumerReviewCell::makeCell() {
    auto cell = os::make<ZHConsumerReviewCell>();
    cell->buildSubviews();
    return cell;
}

ZHConsumerReviewCell::ZHConsumerReviewCell()
    : os::TableViewCell(os::TableViewCellStyle::Default, std::string(kReuseIdentifier)) {}

void ZHConsumerReviewCell::buildSubviews() {
    setFrame(os::Rect(0, 0, kReviewCellWidth, 160));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto& content = *contentView();
    double textWidth = kReviewCellWidth - 2 * kReviewTextX;
    auto dark = os::Color::fromHex(0x222222), grey = os::Color::fromHex(0x6B6F7A), blue = os::Color::fromHex(0x1F4E8C);
    // With a text width of 728 - 40 = 688, the title gets 688 - 100 - 10 = 578 and ends at 598.
    // The stars start at 608, which leaves the gap of 10.
    titleLabel_ = reviewLabel(content, os::Rect(kReviewTextX, 12, textWidth - kReviewStarWidth - 10, 20),
                              os::Font::boldSystemFont(16), dark);
    star_ = os::make<ZHSafetyRatingView>(os::Rect(kReviewCellWidth - kReviewTextX - kReviewStarWidth, 12, kReviewStarWidth, 20));
    star_->setFont(os::Font::systemFont(18));
    star_->setTextColor(os::Color::fromHex(0xF2A900));
    star_->setTextAlignment(os::TextAlignment::Right);
    star_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    // Called by hand because this view is made in code, not loaded from a nib.
    star_->awakeFromNib();
    content.addSubview(star_);
    userLabel_ = reviewLabel(content, os::Rect(kReviewTextX, 34, textWidth, 16), os::Font::systemFont(13), grey);
    // The vehicle and review captions are fixed and hidden in this layout.
    staticVehicle_ = reviewLabel(content, os::Rect(kReviewTextX, 0, 0, 0), os::Font::systemFont(13), grey);
    vehicleLabel_ = reviewLabel(content, os::Rect(kReviewTextX, 0, 0, 0), os::Font::systemFont(13), grey);
    staticReview_ = reviewLabel(content, os::Rect(kReviewTextX, 0, 0, 0), os::Font::systemFont(13), grey);
    for (auto& l : {staticVehicle_, vehicleLabel_, staticReview_}) l->setHidden(true);
    bodyLabel_ = reviewLabel(content, os::Rect(kReviewTextX, 60, textWidth, 18), os::Font::systemFont(14), dark);
    // The y of 0 here and below is a placeholder; updateFrames stacks these labels under the body
    // once its height is known.
    staticFavorite_ = reviewLabel(content, os::Rect(kReviewTextX, 0, textWidth, 18), os::Font::boldSystemFont(14), blue);
    staticFavorite_->setText("Favorite Features");
    favoriteLabel_ = reviewLabel(content, os::Rect(kReviewTextX, 0, textWidth, 18), os::Font::systemFont(14), dark);
    staticImprovements_ = reviewLabel(content, os::Rect(kReviewTextX, 0, textWidth, 18), os::Font::boldSystemFont(14), blue);
    staticImprovements_->setText("Suggested Improvements");
    improvementsLabel_ = reviewLabel(content, os::Rect(kReviewTextX, 0, textWidth, 18), os::Font::systemFont(14), dark);
    separator_ = os::make<os::View>(os::Rect(kReviewTextX, 159, textWidth, 1));
    separator_->setBackgroundColor(os::Color::fromHex(0xD5D8DF));
    // The flexible top margin keeps the line on the bottom edge, 1 high at y 159 of 160, when the
    // cell grows taller.
    separator_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    content.addSubview(separator_);
}

// A missing name or date becomes an empty string, while the " on " between them stays.
std::string ZHConsumerReviewCell::authorLine(const ZHConsumerReview& review) {
    std::string date = review.date() ? reviewDateFormatter().stringFromDate(*review.date()) : std::string();
    return review.authorName().value_or("") + " on " + date;
}

os::Size ZHConsumerReviewCell::labelSizeWithText(const os::Label& label, const std::optional<std::string>& text) {
    // A missing text takes no space, while an empty string is still measured by the label.
    if (!text) return {0, 0};
    // Laid out as the label draws it, at the width the cell gives the label.
    return label.textSizeForWidth(*text, label.frame().size.width);
}

// Measures at the labels' current widths, so call updateWidth first. updateFrames narrows each
// text label to its measured size, and measuring again without restoring the widths would wrap
// text too early.
os::Ref<ZHConsumerReviewCellSize> ZHConsumerReviewCell::idealSizeForReviewExpanded(const ZHConsumerReview& review,
                                                                                    bool expanded, const std::string* author) {
    auto size = ZHConsumerReviewCellSize::consumerReviewCellSize();
    size->titleSize = labelSizeWithText(*titleLabel_, review.title());
    size->authorSize = labelSizeWithText(*userLabel_, author ? *author : authorLine(review));
    size->bodySize = labelSizeWithText(*bodyLabel_, reviewBody(review));
    // With the title at y 12 and heights of 20, 16 and 54 for title, author and body, the total is
    // 12 + 20 + 15 + 16 + 54 + 10 = 127. updateFrames ends the body at 112, so 15 remain below it.
    double total = titleLabel_->frame().origin.y + size->titleSize.height + 15 + size->authorSize.height +
                   size->bodySize.height + 10;
    if (expanded) {
        size->favoritesSize = labelSizeWithText(*favoriteLabel_, review.favoriteFeatures());
        size->improvementsSize = labelSizeWithText(*improvementsLabel_, review.suggestImprovements());
        // Favorites 36 high and improvements 18 high add 28 + 41 + 28 + 23 = 120, taking a
        // collapsed 127 to 247. Keep these terms matched with the gaps in updateFrames, or the
        // last label may run past the cell.
        total += (staticFavorite_->frame().size.height + 10) + (size->favoritesSize.height + 5) +
                 (staticImprovements_->frame().size.height + 10) + (size->improvementsSize.height + 5);
    }
    size->totalHeight = static_cast<float>(total);
    return size;
}

double ZHConsumerReviewCell::estimatedHeightForReviewExpanded(const ZHConsumerReview& review, bool expanded,
                                                              double width) {
    // Zero means the line heights have not been read yet. They are cached after the first call,
    // which relies on the fonts staying as buildSubviews set them.
    if (bodyLine_ == 0) {
        titleLine_ = titleLabel_->font().lineHeight();
        authorLine_ = userLabel_->font().lineHeight();
        bodyLine_ = bodyLabel_->font().lineHeight();
    }
    // The lines a text takes at a typical advance of its font, at the width fitLabelsToWidth gives.
    const double textWidth = std::max(0.0, width - 2 * kReviewTextX);
    auto height = [](const std::optional<std::string>& text, const os::Label& label, double labelWidth, double lineHeight) {
        if (!text || text->empty()) return 0.0;
        // Body text at 14 points advances 14 * 0.56 = 7.84, so a width of 688 holds 87 characters
        // and a text of 200 takes 3 lines. The length is in bytes, so text with multi-byte
        // characters is estimated longer.
        double advance = label.font().pointSize() * (label.font().isBold() ? 0.62 : 0.56);
        // At least one character per line, which prevents a division by zero when the width is
        // narrower than a single advance.
        double perLine = std::max(1.0, std::floor(labelWidth / advance));
        return std::ceil(static_cast<double>(text->size()) / perLine) * lineHeight;
    };
    // Adds up the same parts and gaps as idealSizeForReviewExpanded, with the author counted as a
    // single line. A spacing change in one has to be repeated in the other.
    double total = titleLabel_->frame().origin.y +
                   height(review.title(), *titleLabel_, std::max(0.0, textWidth - kReviewStarWidth - 10), titleLine_) + 15 +
                   authorLine_ + height(review.body() ? review.body() : review.userReviewBody(), *bodyLabel_, textWidth, bodyLine_) +
                   10;
    if (expanded)
        total += (staticFavorite_->frame().size.height + 10) +
                 (height(review.favoriteFeatures(), *favoriteLabel_, textWidth, bodyLine_) + 5) +
                 (staticImprovements_->frame().size.height + 10) +
                 (height(review.suggestImprovements(), *improvementsLabel_, textWidth, bodyLine_) + 5);
    return total;
}

// The size must have been measured for the same review, expanded flag and author, because the
// labels are later framed from it without measuring again. A null review blanks the texts and sets
// the rating to 0.
void ZHConsumerReviewCell::updateLayoutWithSizeExpanded(const os::Ref<ZHConsumerReview>& review,
                                                        os::Ref<ZHConsumerReviewCellSize> size, bool expanded,
                                                        const std::string* author) {
    size_ = std::move(size);
    star_->setShowStarRatings(true);
    star_->setRating(review ? review->ratingOverall() : 0);
    bodyLabel_->setHidden(false);
    for (auto& l : {staticFavorite_, favoriteLabel_, staticImprovements_, improvementsLabel_}) l->setHidden(!expanded);
    // Every text is assigned even when the review lacks it, so a reused cell does not keep words
    // from its previous row.
    titleLabel_->setText(review ? review->title().value_or("") : "");
    userLabel_->setText(!review ? std::string() : author ? *author : authorLine(*review));
    bodyLabel_->setText(review ? reviewBody(*review).value_or("") : "");
    favoriteLabel_->setText(review ? review->favoriteFeatures().value_or("") : "");
    improvementsLabel_->setText(review ? review->suggestImprovements().value_or("") : "");
    setAccessibilityLabel(review ? review->title().value_or("") : "");
    // Frames are not changed here; layoutSubviews places the labels from size_ in the next layout
    // pass.
    setNeedsLayout();
}

void ZHConsumerReviewCell::setupResizeMaskForSizing() {
    for (auto& l : {titleLabel_, userLabel_, bodyLabel_, favoriteLabel_, improvementsLabel_})
        l->setAutoresizingMask(os::AutoresizingFlexibleWidth);
}

// Resizes the cell and its labels in one call, keeping origin and height, so the cell can be
// measured straight afterwards.
void ZHConsumerReviewCell::updateWidth(double width) {
    setupResizeMaskForSizing();
    auto f = frame();
    setFrame(os::Rect(f.origin.x, f.origin.y, width, f.size.height));
    fitLabelsToWidth(width);
}

void ZHConsumerReviewCell::fitLabelsToWidth(double width) {
    // The labels follow the new width at once, so that measuring does not wait for a layout pass.
    double textWidth = std::max(0.0, width - 2 * kReviewTextX);
    for (auto& l : {titleLabel_, userLabel_, bodyLabel_, favoriteLabel_, improvementsLabel_, staticFavorite_, staticImprovements_}) {
        auto lf = l->frame();
        // Only the title gives up room for the stars: at 728 it gets 578 while the others get 688.
        // The lower limit of 0 prevents negative widths in very narrow cells.
        double w = l == titleLabel_ ? std::max(0.0, textWidth - kReviewStarWidth - 10) : textWidth;
        l->setFrame(os::Rect(lf.origin.x, lf.origin.y, w, lf.size.height));
    }
}

void ZHConsumerReviewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    // Has to come before updateFrames: it gives the two captions their full width, and
    // updateFrames then cuts the text labels down to their measured sizes.
    fitLabelsToWidth(bounds().size.width);
    updateFrames();
}

// Stacks the labels from top to bottom, each y taken from the bottom edge of the one before, so
// the order of the calls matters. With no stored size, the text labels collapse to zero while the
// captions keep theirs.
void ZHConsumerReviewCell::updateFrames() {
    os::Size zero{0, 0};
    const auto& s = size_;
    auto place = [](const os::Ref<os::Label>& label, double y, os::Size size) {
        label->setFrame(os::Rect(label->frame().origin.x, y, size.width, size.height));
    };
    auto tf = titleLabel_->frame();
    place(titleLabel_, tf.origin.y, s ? s->titleSize : zero);
    place(userLabel_, titleLabel_->frame().maxY(), s ? s->authorSize : zero);
    place(bodyLabel_, userLabel_->frame().maxY() + 10, s ? s->bodySize : zero);
    // Captions keep their own size and only move vertically, since their fixed texts are not part
    // of the measured size.
    auto caption = [](const os::Ref<os::Label>& label, double y) {
        auto f = label->frame();
        label->setFrame(os::Rect(f.origin.x, y, f.size.width, f.size.height));
    };
    // Continuing the 127 example, the author sits at y 32, the body runs from 58 to 112 and this
    // caption lands at 117. The frames below are computed for a collapsed cell too, where the
    // labels are hidden.
    caption(staticFavorite_, bodyLabel_->frame().maxY() + 5);
    place(favoriteLabel_, staticFavorite_->frame().maxY() + 10, s ? s->favoritesSize : zero);
    caption(staticImprovements_, favoriteLabel_->frame().maxY() + 5);
    place(improvementsLabel_, staticImprovements_->frame().maxY() + 10, s ? s->improvementsSize : zero);
}
