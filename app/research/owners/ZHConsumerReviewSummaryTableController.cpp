/*
 * Fills a table of yearly review averages and keeps the highlighted row, the arrow view and the
 * model's selected average in step. Row numbers drive the work: one helper turns a row into a cell
 * identifier, which decides both height and layout, and another turns it into an average, with
 * rows 0 and 1 sharing average 0. A tap is checked against the model, then stored there, reported
 * to the delegate and marked by the arrow; a refused tap puts the highlight back. The style and
 * table have to be set before reload(), which rebuilds the rows and restores the selection from
 * the model.
 */
#include "app/research/owners/ZHConsumerReviewSummaryTableController.h"

#include "app/finder/model/ZHStyle.h"
#include "app/research/safety/ZHSafetyRatingView.h"

namespace {
constexpr double kSummaryWidth = 300;
constexpr const char* kSummaryTitleCell = "MainReviewTitleCell";
constexpr const char* kSummaryMainCell = "MainReviewSummaryCell";
constexpr const char* kSummaryOtherCell = "OtherYearsCell";
// Caption i stands beside star view i, so this order has to match the order of values[] in
// updateWithAverageReview.
const char* const kSummaryCaptions[] = {"Overall",        "Performance",     "Comfort",       "Fuel Economy", "Fun to Drive",
                                        "Interior Design", "Exterior Design", "Build Quality", "Reliability"};

// A whole value is printed without decimals, so 2014.0 gives "2014"; a fraction keeps the six
// digits of std::to_string, so 3.5 gives "3.500000".
std::string summaryNumber(double v) {
    auto n = static_cast<long long>(v);
    return static_cast<double>(n) == v ? std::to_string(n) : std::to_string(v);
}
}  // namespace

double ZHAverageReviewCell::heightForIdentifier(const std::string& identifier) {
    if (identifier == kSummaryTitleCell) return 56;
    if (identifier == kSummaryMainCell) return 9 * 22 + 14;
    return 56;
}

ZHAverageReviewCell::ZHAverageReviewCell(const std::string& identifier)
    : os::TableViewCell(os::TableViewCellStyle::Default, identifier), identifier_(identifier) {}

// Make cells here rather than with the constructor alone: until buildSubviews has run the labels
// are null and there are no stars, and updateWithAverageReview uses both.
os::Ref<ZHAverageReviewCell> ZHAverageReviewCell::cellWithIdentifier(const std::string& identifier) {
    auto cell = os::make<ZHAverageReviewCell>(identifier);
    cell->buildSubviews();
    return cell;
}

// Runs once per cell, as a second call would append nine more stars and another set of views. Each
// kind of cell gets both labels and all nine stars, hidden where its layout has no use for them,
// so updating needs no case for the kind.
void ZHAverageReviewCell::buildSubviews() {
    const std::string& identifier = identifier_;
    double height = heightForIdentifier(identifier);
    setFrame(os::Rect(0, 0, kSummaryWidth, height));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto content = contentView();
    // Added before the other subviews so that it lies behind the texts. With the selection style
    // set to None, this view is what marks the selected cell.
    selectedBackground_ = os::make<os::ImageView>(os::Rect(4, 2, kSummaryWidth - 8, height - 4));
    selectedBackground_->setBackgroundColor(os::Color::fromHex(0xE3ECF8));
    selectedBackground_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    selectedBackground_->setHidden(true);
    content->addSubview(selectedBackground_);
    bool main = identifier == kSummaryMainCell;
    titleLabel_ = os::make<os::Label>(os::Rect(12, 8, kSummaryWidth - 24, 20));
    titleLabel_->setFont(os::Font::boldSystemFont(identifier == kSummaryTitleCell ? 15 : 14));
    titleLabel_->setLineBreakMode(os::LineBreakMode::TruncateTail);
    numberOfReviewsLabel_ = os::make<os::Label>(os::Rect(12, 30, 150, 18));
    numberOfReviewsLabel_->setFont(os::Font::systemFont(12));
    numberOfReviewsLabel_->setTextColor(os::Color::fromHex(0x6B6F7A));
    for (auto& l : {titleLabel_, numberOfReviewsLabel_}) {
        l->setBackgroundColor(os::Color::clear());
        l->setOpaque(false);
        l->setHidden(main);
        content->addSubview(l);
    }
    for (int i = 0; i < 9; ++i) {
        auto star = os::make<ZHSafetyRatingView>(os::Rect(kSummaryWidth - 112, main ? 7 + 22 * i : 28, 100, 20));
        star->setFont(os::Font::systemFont(16));
        star->setTextColor(os::Color::fromHex(0xF2A900));
        star->setTextAlignment(os::TextAlignment::Right);
        // The main cell shows all nine stars, an other-year cell just the overall one at i == 0,
        // and the title cell none.
        star->setHidden(!main && !(i == 0 && identifier == kSummaryOtherCell));
        content->addSubview(star);
        stars_.push_back(star);
        if (!main) continue;
        auto caption = os::make<os::Label>(os::Rect(12, 7 + 22 * i, 160, 20));
        caption->setFont(os::Font::systemFont(13));
        caption->setText(kSummaryCaptions[i]);
        caption->setBackgroundColor(os::Color::clear());
        content->addSubview(caption);
    }
    separator_ = os::make<os::View>(os::Rect(8, height - 1, kSummaryWidth - 16, 1));
    separator_->setBackgroundColor(os::Color::fromHex(0xD5D8DF));
    separator_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    content->addSubview(separator_);
}

// A null average, or one without a year, shows "Fetching"; a missing total shows "...". A total of
// 0 is a present value and reads "(0 total reviews)".
void ZHAverageReviewCell::updateWithAverageReview(const os::Ref<ZHAverageConsumerReview>& average) {
    auto year = average ? average->year() : std::nullopt;
    titleLabel_->setText(year ? summaryNumber(*year) + " Average Consumer Rating" : "Fetching");
    auto total = average ? average->totalCount() : std::nullopt;
    numberOfReviewsLabel_->setText(total ? "(" + summaryNumber(*total) + " total reviews)" : "...");
    using N = ZHAverageConsumerReview::Number;
    // Starts out empty, so a null average clears the stars a reused cell still shows from its last
    // row.
    N values[9] = {};
    if (average)
        values[0] = average->ratingOverall(), values[1] = average->ratingPerformance(), values[2] = average->ratingComfort(),
        values[3] = average->ratingFuel(), values[4] = average->ratingFun(), values[5] = average->ratingInterior(),
        values[6] = average->ratingExterior(), values[7] = average->ratingBuildQuality(),
        values[8] = average->ratingReliability();
    for (int i = 0; i < 9; ++i) stars_[i]->setRating(values[i]);
    // The main cell hides its title label, but the text set on it still serves as the
    // accessibility label.
    setAccessibilityLabel(titleLabel_->text());
}

void ZHAverageReviewCell::showsSeparator(bool shows) { separator_->setHidden(!shows); }

// The background appears or vanishes at once; `animated` affects just the base class call.
void ZHAverageReviewCell::setSelectedAnimated(bool selected, bool animated) {
    os::TableViewCell::setSelectedAnimated(selected, animated);
    selectedBackground_->setHidden(!selected);
}

void ZHConsumerReviewSummaryTableController::setTable(const os::Ref<os::TableView>& table) {
    table_ = table;
    if (!table) return;
    table->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    table->setDataSource(self<ZHConsumerReviewSummaryTableController>());
    table->setDelegate(self<ZHConsumerReviewSummaryTableController>());
}

// Row 0 (title) and row 1 (main year) both give average 0; from there the index is the row less
// one, so row 3 gives average 2.
os::Ref<ZHAverageConsumerReview> ZHConsumerReviewSummaryTableController::averageForRow(long row) const {
    if (!style_ || !style_->consumerReviews()) return nullptr;
    return style_->consumerReviews()->averageForIndex(static_cast<int>(row <= 1 ? 0 : row - 1));
}

long ZHConsumerReviewSummaryTableController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    int count = style_ && style_->consumerReviews() ? style_->consumerReviews()->averageCount() : 0;
    // One extra row for the title: three averages make four rows. Without averages the title is
    // left out too.
    return count > 0 ? count + 1 : 0;
}

// Height and cell creation both go through this mapping, so a row's height agrees with the layout
// built for it.
static const char* summaryIdentifierForRow(long row) {
    return row == 0 ? kSummaryTitleCell : row == 1 ? kSummaryMainCell : kSummaryOtherCell;
}

os::Ref<os::TableViewCell> ZHConsumerReviewSummaryTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                                 const os::IndexPath& path) {
    std::string identifier = summaryIdentifierForRow(path.row);
    // Each layout has its own reuse identifier, so a dequeued cell already has the right subviews
    // and needs new values alone.
    auto cell = std::dynamic_pointer_cast<ZHAverageReviewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = ZHAverageReviewCell::cellWithIdentifier(identifier);
    cell->updateWithAverageReview(averageForRow(path.row));
    cell->showsSeparator(true);
    return cell;
}

std::optional<double> ZHConsumerReviewSummaryTableController::tableViewHeightForRowAtIndexPath(os::TableView&,
                                                                                              const os::IndexPath& path) {
    return ZHAverageReviewCell::heightForIdentifier(summaryIdentifierForRow(path.row));
}

void ZHConsumerReviewSummaryTableController::reload() {
    auto table = this->table();
    if (!table) return;
    // Reloaded before selecting, so that the row chosen below exists for the current averages.
    table->reloadData();
    auto reviews = style_ ? style_->consumerReviews() : nullptr;
    if (!reviews) return;
    int index = reviews->indexForAverage(reviews->selectedAverage());
    // Average index 2 is row 3, past the title row. With no selected average, highlight and arrow
    // are not touched here.
    if (reviews->selectedAverage() && index < reviews->averageCount()) selectReviewRow(index + 1);
}

// Moves the highlight and the arrow without writing the selected average or calling didSelectYear
// itself.
void ZHConsumerReviewSummaryTableController::selectReviewRow(long row) {
    auto table = this->table();
    if (!table) return;
    auto path = os::IndexPath::forRowInSection(row, 0);
    table->selectRowAtIndexPath(path, false, os::TableViewScrollPosition::Middle);
    updateSelectionArrowWithIndexPath(path);
}

void ZHConsumerReviewSummaryTableController::updateSelectionArrowWithIndexPath(const os::IndexPath& path) {
    auto arrow = selectionArrow();
    auto table = this->table();
    if (path.row == 0 || !arrow || !table || !arrow->superview()) return;
    // The arrow lives outside the table's coordinates, so the row's origin is converted to those
    // of the arrow's superview. Just y changes: a row starting at 100 there puts the arrow at 115.
    auto origin = table->convertPointToView(table->rectForRowAtIndexPath(path).origin, arrow->superview());
    auto f = arrow->frame();
    arrow->setFrame(os::Rect(f.origin.x, origin.y + 15, f.size.width, f.size.height));
    arrow->setHidden(false);
}

void ZHConsumerReviewSummaryTableController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto reviews = style_ ? style_->consumerReviews() : nullptr;
    if (path.row == 0 || !reviews) return;
    auto average = averageForRow(path.row);
    // The table has already moved its highlight to the tapped row, so the row of the model's
    // selection is worked out here to go back to.
    long previous = reviews->indexForAverage(reviews->selectedAverage()) + 1;
    if (!average || average == reviews->selectedAverage()) {
        table.selectRowAtIndexPath(os::IndexPath::forRowInSection(previous, 0), false, os::TableViewScrollPosition::None);
        return;
    }
    // An unknown total counts as no reviews. The highlight returns with animation and scrolls to
    // the middle, while the model and arrow stay as they were.
    if (!average->totalCount() || *average->totalCount() == 0) {
        table.selectRowAtIndexPath(os::IndexPath::forRowInSection(previous, 0), true, os::TableViewScrollPosition::Middle);
        return;
    }
    // Stored before the delegate is called, so a delegate that reads the selected average finds
    // the new one.
    reviews->setSelectedAverage(average);
    if (auto d = delegate_.lock()) d->didSelectYear(average);
    updateSelectionArrowWithIndexPath(path);
}
