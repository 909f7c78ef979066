/*
 * Declares a cell with three layouts chosen by an identifier string, and the controller that feeds
 * such cells to a table. The controller reads averages from the style it holds and reports an
 * accepted choice through the delegate. Table, arrow and delegate are held weakly, so their owners
 * must keep them alive.
 */
#pragma once
// The year averages of the owner-ratings page: a title row, the main year, then the other years,
// with an arrow beside the selected year. Years without reviews cannot be chosen.
#include "app/finder/model/ZHAverageConsumerReview.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"

class ZHSafetyRatingView;
class ZHStyle;

// The identifier given at construction fixes the layout for the cell's life; updates change texts,
// ratings and visibility of the separator and selection.
class ZHAverageReviewCell : public os::TableViewCell {
public:
    // "MainReviewTitleCell", "MainReviewSummaryCell" or "OtherYearsCell".
    explicit ZHAverageReviewCell(const std::string& identifier);
    static os::Ref<ZHAverageReviewCell> cellWithIdentifier(const std::string& identifier);
    void buildSubviews();
    static double heightForIdentifier(const std::string& identifier);

    os::Ref<os::Label> titleLabel() const { return titleLabel_; }
    os::Ref<os::Label> numberOfReviewsLabel() const { return numberOfReviewsLabel_; }
    // overall, performance, comfort, fuel economy, fun to drive, interior, exterior, build quality, reliability
    const std::vector<os::Ref<ZHSafetyRatingView>>& starViews() const { return stars_; }
    const os::Ref<os::ImageView>& selectedBackground() const { return selectedBackground_; }

    // Accepts null and then shows placeholder texts. Needs buildSubviews to have run.
    void updateWithAverageReview(const os::Ref<ZHAverageConsumerReview>& average);
    void showsSeparator(bool shows);
    void setSelectedAnimated(bool selected, bool animated) override;
    std::string className() const override { return "ZHAverageReviewCell"; }

private:
    std::string identifier_;
    os::Ref<os::Label> titleLabel_, numberOfReviewsLabel_;
    std::vector<os::Ref<ZHSafetyRatingView>> stars_;
    os::Ref<os::View> separator_;
    os::Ref<os::ImageView> selectedBackground_;
};

// Told of a tap that changes the year. Taps on the title, the current year or a year without
// reviews do not reach it.
class ZHConsumerReviewSummaryTableControllerDelegate {
public:
    virtual ~ZHConsumerReviewSummaryTableControllerDelegate() = default;
    virtual void didSelectYear(const os::Ref<ZHAverageConsumerReview>& average) = 0;
};

// Has to be owned by an os::Ref before setTable, which passes the table a reference to the
// controller itself.
class ZHConsumerReviewSummaryTableController : public os::Object,
                                               public os::TableViewDataSource,
                                               public os::TableViewDelegate {
public:
    os::Ref<os::TableView> table() const { return table_.lock(); }
    void setTable(const os::Ref<os::TableView>& table);
    os::Ref<os::ImageView> selectionArrow() const { return selectionArrow_.lock(); }
    void setSelectionArrow(const os::Ref<os::ImageView>& v) { selectionArrow_ = v; }
    void setDelegate(const std::shared_ptr<ZHConsumerReviewSummaryTableControllerDelegate>& d) { delegate_ = d; }
    const os::Ref<ZHStyle>& style() const { return style_; }
    // Just stores the style; call reload() afterwards to show its averages.
    void setStyle(os::Ref<ZHStyle> s) { style_ = std::move(s); }

    void reload();
    // `row` counts the title row, so the first average is row 1.
    void selectReviewRow(long row);
    void updateSelectionArrowWithIndexPath(const os::IndexPath& path);

    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::string className() const override { return "ZHConsumerReviewSummaryTableController"; }

private:
    // Null without a style or its reviews.
    os::Ref<ZHAverageConsumerReview> averageForRow(long row) const;

    os::Weak<os::TableView> table_;
    os::Weak<os::ImageView> selectionArrow_;
    std::weak_ptr<ZHConsumerReviewSummaryTableControllerDelegate> delegate_;
    os::Ref<ZHStyle> style_;
};
