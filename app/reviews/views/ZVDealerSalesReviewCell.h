/*
 * Declares the table cell that shows one dealer sales review. The owner sets the review and a
 * measured size, then calls updateCellContent to fill the card. The same class also does the
 * measuring: a card kept off screen is prepared once with setupResizeMaskForSizing, given the
 * table's width and a review, and asked for idealHeight. The sizes it returns are handed to the
 * visible card through setCellSize, so measuring comes before display.
 */
#pragma once
// A dealer sales review card: author and date, title, overall stars, whether the reviewer
// recommends the dealer, and the text, collapsed to three lines until the card is tapped.
#include "app/reviews/views/ZVDealerSalesReviewCellSize.h"
#include "app/vehicles/reviews/ZVReview.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

class ZVRatingView;

class ZVDealerSalesReviewCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVDealerSalesReviewCell";
    static constexpr const char* kReuseIdentifier = "ConsumerReviewCell";
    // The phone and tablet nibs; each hands its cell to the owner's `reviewCell`.
    static void registerNibs();
    static os::Ref<ZVDealerSalesReviewCell> makeCell(bool pad);

    // The labels are held weakly, so each of these getters returns null once its label is gone,
    // and callers must check before use.
    os::Ref<os::Label> authorLabel() const { return authorLabel_.lock(); }
    os::Ref<os::Label> titleLabel() const { return titleLabel_.lock(); }
    os::Ref<os::Label> dateLabel() const { return dateLabel_.lock(); }
    os::Ref<os::Label> overallRecommended() const { return overallRecommended_.lock(); }
    os::Ref<os::Label> overallRecommendedTitle() const { return overallRecommendedTitle_.lock(); }
    const os::Ref<ZVRatingView>& overallRating() const { return overallRating_; }
    os::Ref<os::Label> bodyLabel() const { return bodyLabel_.lock(); }
    // The size object is shared with the table controller's per-row cache rather than copied, and
    // is null when the row has not been measured yet.
    const os::Ref<ZVDealerSalesReviewCellSize>& cellSize() const { return cellSize_; }
    void setCellSize(os::Ref<ZVDealerSalesReviewCellSize> s) { cellSize_ = std::move(s); }
    const os::Ref<ZVReview>& review() const { return review_; }
    void setReview(os::Ref<ZVReview> r) { review_ = std::move(r); }

    void updateCellContent();
    void updateWidth(float width);
    void setupResizeMaskForSizing();
    os::Ref<ZVDealerSalesReviewCellSize> idealHeight();
    os::Size sizeTitleLabel();
    os::Size sizeBodyLabel();
    static os::Size labelSizeWithText(const os::Ref<os::Label>& label, const std::optional<std::string>& text);
    void updateTitleLabelFrame();
    void updateBodyLabelFrame();
    void layoutSubviews() override;
    std::string className() const override { return "ZVDealerSalesReviewCell"; }

private:
    bool pad_ = false;
    os::Weak<os::Label> authorLabel_, titleLabel_, dateLabel_, overallRecommended_, overallRecommendedTitle_, bodyLabel_;
    os::Ref<ZVRatingView> overallRating_;
    os::Ref<ZVDealerSalesReviewCellSize> cellSize_;
    os::Ref<ZVReview> review_;
};
