/*
 * Builds the dealer sales review row, fills it from its review and works out the height it needs.
 * Measuring uses the labels' current widths, so updateWidth has to run before idealHeight. The
 * sizes idealHeight returns are meant for cellSize_, from which layoutSubviews sizes the title and
 * body while it stacks the other views between them.
 */
#include "app/reviews/views/ZVDealerSalesReviewCell.h"

#include <algorithm>

#include "app/core/ZCNibUtil.h"
#include "app/reviews/views/ZVDealerSalesReviewTableController.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/ui/Nib.h"

namespace {

os::Ref<os::Label> label(const os::Rect& frame, double size, bool bold, unsigned hex, long lines = 1) {
    auto l = zclabel::make(frame, size, bold, hex);
    l->setNumberOfLines(lines);
    return l;
}

}  // namespace

os::Ref<ZVDealerSalesReviewCell> ZVDealerSalesReviewCell::makeCell(bool pad) {
    auto cell = os::make<ZVDealerSalesReviewCell>();
    cell->pad_ = pad;
    double width = pad ? 480 : 320;
    cell->setFrame(os::Rect(0, 0, width, 160));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    // On the phone w is 280: the author takes x 20 to 210 and the date 210 to 300, which leaves a
    // margin of 20 on both sides.
    double w = width - 40;
    auto title = label(os::Rect(20, 12, w, 20), 15, true, 0x333333, 0);
    auto author = label(os::Rect(20, 34, w - 90, 16), 12, true, 0x666666);
    auto date = label(os::Rect(20 + w - 90, 34, 90, 16), 12, false, 0x999999);
    date->setTextAlignment(os::TextAlignment::Right);
    auto rating = os::make<ZVRatingView>(os::Rect(20, 55, 100, 13));
    auto recommendedTitle = label(os::Rect(20, 73, 180, 16), 12, false, 0x666666);
    recommendedTitle->setText("Recommends this dealer?");
    auto recommended = label(os::Rect(204, 73, 60, 16), 12, true, 0x333333);
    auto body = label(os::Rect(20, 91, w, 50), 14, false, 0x333333, 0);
    // The card follows the table's width: the texts widen and the date keeps to the right edge.
    for (const auto& l : {title, author, body}) l->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    date->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    // The element type is spelled out because labels and the rating view have different types,
    // from which a bare brace list could not be deduced.
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{title, author, date, rating, recommendedTitle, recommended, body})
        content->addSubview(v);
    cell->titleLabel_ = title;
    cell->authorLabel_ = author;
    cell->dateLabel_ = date;
    cell->overallRating_ = rating;
    cell->overallRecommendedTitle_ = recommendedTitle;
    cell->overallRecommended_ = recommended;
    cell->bodyLabel_ = body;
    rating->setRating(0);
    return cell;
}

void ZVDealerSalesReviewCell::registerNibs() {
    for (bool pad : {false, true}) {
        std::string name = std::string(kNibName) + (pad ? "_iPad" : "_iPhone");
        // A name already registered is skipped, so calling this more than once is harmless.
        if (os::Nib::hasNib(name)) continue;
        // Each load makes a new cell. If the owner is the table controller, the cell is also set
        // as its reviewCell, as a nib outlet would be; any other owner gets it only in the
        // returned list.
        os::Nib::registerNib(name, [pad](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            auto cell = makeCell(pad);
            if (auto controller = std::dynamic_pointer_cast<ZVDealerSalesReviewTableController>(owner)) controller->setReviewCell(cell);
            return {cell};
        });
    }
}

// Missing texts are written as "" because a reused row would otherwise keep those of its last
// review. The sizes are not measured again here, so cellSize_ has to belong to the same review.
void ZVDealerSalesReviewCell::updateCellContent() {
    if (!review_) return;
    if (auto l = dateLabel()) l->setText(review_->formattedDate().value_or(""));
    if (auto l = titleLabel()) l->setText(review_->userReviewTitle().value_or(""));
    if (auto l = authorLabel()) l->setText(review_->author() ? review_->author()->name().value_or("") : "");
    overallRating_->setRating(review_->overallRating());
    if (auto l = overallRecommended()) l->setText(review_->drrDealerRecommended() ? "Yes" : "No");
    if (auto l = bodyLabel()) l->setText(review_->userReviewBody().value_or(""));
    setNeedsLayout();
}

// Takes the table's width, not the cell's: 320 gives a cell of 280, and a label at x 20 gets 320 -
// 2 * 20 = 280. The labels come after the cell's frame because resizing the cell can stretch them
// through their flexible width.
void ZVDealerSalesReviewCell::updateWidth(float width) {
    os::Rect f = frame();
    setFrame(os::Rect(f.origin.x, f.origin.y, width - 40, f.size.height));
    // The title and body are measured at the width they get in a row of the table: its width less
    // their margins.
    for (const auto& l : {titleLabel(), bodyLabel()}) {
        if (!l) continue;
        os::Rect lf = l->frame();
        l->setFrame(os::Rect(lf.origin.x, lf.origin.y, std::max(0.0, width - 2 * lf.origin.x), lf.size.height));
    }
}

void ZVDealerSalesReviewCell::setupResizeMaskForSizing() {
    for (const auto& l : {titleLabel(), bodyLabel()})
        if (l) l->setAutoresizingMask(os::AutoresizingFlexibleWidth);
}

// Measures with a separate label of the same font and no line limit, so the visible one is left
// unchanged. Absent text takes no space.
os::Size ZVDealerSalesReviewCell::labelSizeWithText(const os::Ref<os::Label>& label, const std::optional<std::string>& text) {
    if (!label || !text) return {0, 0};
    auto probe = os::make<os::Label>(os::Rect(0, 0, label->frame().size.width, 10));
    probe->setFont(label->font());
    probe->setNumberOfLines(0);
    probe->setText(*text);
    return probe->sizeThatFits(os::Size{label->frame().size.width, 1e6});
}

os::Size ZVDealerSalesReviewCell::sizeTitleLabel() {
    return labelSizeWithText(titleLabel(), review_ ? review_->userReviewTitle() : std::nullopt);
}

os::Size ZVDealerSalesReviewCell::sizeBodyLabel() {
    auto body = review_ ? review_->userReviewBody() : std::nullopt;
    os::Size whole = labelSizeWithText(bodyLabel(), body);
    if (review_ && review_->expanded()) return whole;
    // The line breaks force exactly three lines in the body's font. If those are 51 high, a
    // collapsed body of 170 is held to 51 while one of 34 keeps its 34; an expanded review has
    // already returned its whole size.
    os::Size three = labelSizeWithText(bodyLabel(), std::string("A\nB\nC"));
    return {whole.width, std::min(whole.height, three.height)};
}

os::Ref<ZVDealerSalesReviewCellSize> ZVDealerSalesReviewCell::idealHeight() {
    auto size = ZVDealerSalesReviewCellSize::dealerSalesReviewCellSize();
    size->titleSize = sizeTitleLabel();
    size->bodySize = sizeBodyLabel();
    auto title = titleLabel();
    double titleY = title ? title->frame().origin.y : 0;
    double author = authorLabel() ? authorLabel()->frame().size.height : 0;
    double rating = overallRating_->frame().size.height;
    double recommended = overallRecommended() ? overallRecommended()->frame().size.height : 0;
    // The gaps must match those in layoutSubviews. On the phone, with a title of 20 at y 12 and a
    // body of 51, this is 24 + 20 + 2 + 16 + 5 + 13 + 5 + 16 + 2 + 51 + 5 = 159; the pad adds 5.
    size->totalHeight = static_cast<float>(2 * titleY + size->titleSize.height + 2 + author + 5 + rating + 5 + recommended + 2 +
                                           (pad_ ? 5 : 0) + size->bodySize.height + 5);
    return size;
}

// Leaves the label only as wide as its measured text. A later measurement needs updateWidth first
// to give it the full width again.
void ZVDealerSalesReviewCell::updateTitleLabelFrame() {
    auto title = titleLabel();
    if (!title || !cellSize_) return;
    title->setFrame(os::Rect(title->frame().origin, cellSize_->titleSize));
}

void ZVDealerSalesReviewCell::updateBodyLabelFrame() {
    auto body = bodyLabel();
    auto recommended = overallRecommended();
    if (!body || !cellSize_) return;
    // Depends on the recommended label's final place, so layoutSubviews calls this last.
    double y = recommended ? recommended->frame().maxY() + 2 : body->frame().origin.y;
    body->setFrame(os::Rect(os::Point{body->frame().origin.x, y}, cellSize_->bodySize));
}

// Stacks from top to bottom, each view starting from the bottom of the one before, so the order of
// the steps matters. A title of 20 at y 12 puts the author at 34, the rating at 55, the
// recommendation at 73 and the body at 91, the same places makeCell gives them.
void ZVDealerSalesReviewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    updateTitleLabelFrame();
    auto title = titleLabel();
    auto author = authorLabel();
    if (!title || !author) return;
    // Changes only y, so the x and width that autoresizing gave each view are kept.
    auto move = [](const os::Ref<os::View>& v, double y) {
        if (v) v->setFrame(os::Rect(v->frame().origin.x, y, v->frame().size.width, v->frame().size.height));
    };
    move(author, title->frame().maxY() + 2);
    move(dateLabel(), author->frame().origin.y);
    move(overallRating_, author->frame().maxY() + 5);
    move(overallRecommended(), overallRating_->frame().maxY() + 5);
    if (auto r = overallRecommended()) move(overallRecommendedTitle(), r->frame().origin.y);
    updateBodyLabelFrame();
}
