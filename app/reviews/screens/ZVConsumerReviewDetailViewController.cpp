/*
 * Shows one consumer review in a scroll view: its heading lines, a bar per rated category and the
 * full text, with an ad strip at the bottom. buildView makes the views; viewDidLoad fills in what
 * the review already holds and then requests its details, whose callback colours and sets the
 * bars. The vehicle and the review are separate inputs and each may be missing: without a review
 * the screen shows the vehicle line and loads nothing. The review text's height decides how far
 * the page scrolls, so it is laid out anew after the text is set.
 */
#include "app/reviews/screens/ZVConsumerReviewDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "app/core/ZCInjected.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/screens/ZVReviewText.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/ui/Label.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/ProgressView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextView.h"

namespace {

constexpr double kDetailAdHeight = 50;

// The category doubles as the index into bars_, so it has to stay within 0 to 7.
struct BarRow {
    std::int32_t category;
    const char* title;
};
// The seven bars in screen order; fuel economy (2) has none.
constexpr BarRow kBarRows[] = {{0, "Performance"},     {1, "Comfort"},         {3, "Fun To Drive"},
                               {4, "Interior Design"}, {5, "Exterior Design"}, {6, "Build Quality"},
                               {7, "Reliability"}};

os::TextAttributes detailHeading() {
    os::TextAttributes a;
    a.font = os::Font::fontWithName("HelveticaNeue-Bold", 17);
    a.color = os::Color::withRGBA(0.6, 0.6, 0.6, 1);
    return a;
}

os::TextAttributes detailBody() {
    os::TextAttributes a;
    a.font = os::Font::fontWithName("HelveticaNeue", 13);
    a.color = os::Color::withRGBA(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1);
    return a;
}

os::Ref<os::Label> detailLabel(const os::Rect& frame, double size, bool bold, unsigned hex) {
    auto l = zclabel::make(frame, size, bold, hex);
    l->setLineBreakMode(os::LineBreakMode::TruncateTail);
    l->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    return l;
}

}  // namespace

void ZVConsumerReviewDetailViewController::registerScene(const std::string& storyboard, const std::string& identifier) {
    zcscene::registerCodeScene<ZVConsumerReviewDetailViewController>(
        storyboard, identifier, [](ZVConsumerReviewDetailViewController& screen, const os::Rect&) { screen.buildView(); });
}

os::Ref<ZVReviewsRepository> ZVConsumerReviewDetailViewController::reviewsRepository() {
    return zcinject::orShared(reviewsRepository_);
}

os::Ref<ZCTrackingService> ZVConsumerReviewDetailViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

// Checks the range before indexing bars_, and refuses 2 because that slot never gets a bar. The
// weak reference can also yield null, so callers test the result.
os::Ref<os::ProgressView> ZVConsumerReviewDetailViewController::progressViewForCategory(std::int32_t category) const {
    if (category < 0 || category > 7 || category == 2) return nullptr;
    return bars_[category].lock();
}

void ZVConsumerReviewDetailViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width, H = bounds.size.height - 64;
    auto root = makeRootView(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::white());
    auto me = self<ZVConsumerReviewDetailViewController>();

    auto scroll = os::make<os::ScrollView>(os::Rect(0, 0, W, H));
    scroll->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    scroll->setAccessibilityLabel("Consumer Review");
    scroll->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(me, static_cast<os::ScrollViewDelegate*>(this)));
    root->addSubview(scroll);

    auto ymm = detailLabel(os::Rect(14, 10, W - 28, 22), 17, true, 0x333333);
    auto trim = detailLabel(os::Rect(14, 32, W - 28, 18), 13, false, 0x666666);
    // Author and date split one line at 65 percent: at width 320 the author gets 189.8 and the
    // date the other 102.2, ending at 306.
    auto author = detailLabel(os::Rect(14, 52, (W - 28) * 0.65, 16), 11, true, 0x666666);
    auto date = detailLabel(os::Rect(14 + (W - 28) * 0.65, 52, (W - 28) * 0.35, 16), 11, false, 0x999999);
    date->setTextAlignment(os::TextAlignment::Right);
    auto average = detailLabel(os::Rect(14, 76, 176, 22), 15, true, 0x333333);
    average->setAutoresizingMask(0);
    auto stars = detailLabel(os::Rect(192, 74, 110, 24), 20, false, 0xFF9900);
    stars->setAutoresizingMask(0);
    for (const auto& v : {ymm, trim, author, date, average, stars}) scroll->addSubview(v);

    // Seven rows of 22 plus 4 above and below make 162; an added entry in kBarRows needs a larger
    // 7 here.
    auto box = os::make<os::View>(os::Rect(0, 106, W, 8 + 22.0 * 7));
    box->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    double y = 4;
    for (const auto& row : kBarRows) {
        auto title = detailLabel(os::Rect(14, y, 128, 18), 12, false, 0x555555);
        title->setText(row.title);
        auto bar = os::make<os::ProgressView>(os::Rect(148, y + 7, W - 148 - 14, 5));
        bar->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        bar->setAccessibilityLabel(std::string(row.title) + " Rating");
        box->addSubview(title);
        box->addSubview(bar);
        // Each bar is kept twice, by category for filling in ratings and in screen order for the
        // height constraints.
        bars_[row.category] = bar;
        progressViews_.push_back(bar);
        y += 22;
    }
    scroll->addSubview(box);

    auto text = os::make<os::TextView>(os::Rect(8, box->frame().maxY() + 6, W - 16, 100));
    text->setEditable(false);
    // With its own scrolling off, the text view must be as tall as its text; layoutContent
    // replaces the 100 given above once there is a review.
    text->setScrollEnabled(false);
    text->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    scroll->addSubview(text);

    auto ad = ZCAdView::addStrip(*root, os::Rect(0, H - kDetailAdHeight, W, kDetailAdHeight), me, "Consumer Review Ad");

    setView(root);
    scrollView_ = scroll;
    yearMakeModelLabel_ = ymm;
    trimLabel_ = trim;
    authorNameLabel_ = author;
    reviewDateLabel_ = date;
    averageRatingLabel_ = average;
    starRatingLabel_ = stars;
    ratingsBox_ = box;
    reviewTextView_ = text;
    adView_ = ad;
}

void ZVConsumerReviewDetailViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    for (const auto& bar : progressViews_)
        bar->addConstraint(os::LayoutConstraint::constraintWithItem(bar, os::LayoutAttribute::Height, os::LayoutRelation::Equal,
                                                                   nullptr, os::LayoutAttribute::NotAnAttribute, 1, 5));
    if (auto scroll = scrollView()) {
        auto ad = adView();
        scroll->setContentInset(os::EdgeInsets{0, 0, ad ? ad->frame().size.height : 0, 0});
    }
    // Goes before the request so that the text is on screen while the details load.
    populateReview();
    if (!review_) return;
    os::Weak<ZVConsumerReviewDetailViewController> weak = self<ZVConsumerReviewDetailViewController>();
    // The callback holds the screen weakly, so a load that ends after it closes has no effect on
    // it.
    reviewsRepository()->loadConsumerReviewDetailsForReviewWithCallBack(review_, [weak] {
        if (auto self = weak.lock()) self->populateRatings();
    });
}

void ZVConsumerReviewDetailViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

// Joins the parts with blank lines, headings in one style and bodies in the other. The two extra
// sections drop out when absent or exactly N/A: favourites of N/A with improvements of More room
// leave the title, the body and the Suggested Improvements section.
os::AttributedString ZVConsumerReviewDetailViewController::reviewText(const ZVReview& review) {
    os::AttributedString text;
    text.append(review.userReviewTitle().value_or(""), detailHeading());
    text.append("\n\n" + review.userReviewBody().value_or(""), detailBody());
    auto section = [&text](const std::optional<std::string>& value, const char* heading) {
        if (!value || *value == "N/A") return;
        text.append(std::string("\n\n") + heading, detailHeading());
        text.append("\n\n" + *value, detailBody());
    };
    section(review.crrFavoriteFeatures(), "Favorite Features");
    section(review.crrSuggestedImprovements(), "Suggested Improvements");
    return text;
}

void ZVConsumerReviewDetailViewController::populateReview() {
    if (vehicle_)
        if (auto l = yearMakeModelLabel())
            l->setText(vehicle_->year().value_or("") + " " + vehicle_->make().value_or("") + " " +
                       vehicle_->model().value_or(""));
    if (!review_) return;
    if (auto l = trimLabel()) l->setText(zvreviews::trimText(*review_));
    if (auto l = authorNameLabel()) l->setText(zvreviews::authorText(*review_));
    if (auto l = reviewDateLabel()) l->setText(review_->formattedDate().value_or(""));
    char average[64];
    // One decimal is kept, so 4.27 reads Average Rating 4.3.
    std::snprintf(average, sizeof average, "%.1f", static_cast<double>(review_->overallRating()));
    if (auto l = averageRatingLabel()) l->setText(std::string("Average Rating ") + average);
    if (auto l = starRatingLabel()) l->setText(zvreviews::starText(review_->overallRating()));
    if (auto t = reviewTextView()) t->setAttributedText(reviewText(*review_));
    layoutContent();
}

void ZVConsumerReviewDetailViewController::layoutContent() {
    auto scroll = scrollView();
    auto text = reviewTextView();
    if (!scroll || !text) return;
    double width = scroll->bounds().size.width - 16;
    text->setFrame(os::Rect(8, text->frame().origin.y, width, 10));
    double height = std::ceil(text->textSize().height) + 16;
    text->setFrame(os::Rect(8, text->frame().origin.y, width, height));
    scroll->setContentSize({scroll->bounds().size.width, text->frame().maxY() + 12});
}

// Splits the 0 to 5 scale into thirds, at about 1.67 and 3.33: 1 is red, 3 yellow and 4 green. A
// value on a boundary takes the upper colour.
os::Color ZVConsumerReviewDetailViewController::barColorForRating(float value) {
    if (value < 5.0f / 3.0f) return os::Color::fromRGB255(191, 45, 45);
    if (value < 10.0f / 3.0f) return os::Color::fromRGB255(255, 205, 50);
    return os::Color::fromRGB255(88, 162, 0);
}

// Repeated ratings for a category overwrite each other, so the last one in the list stays.
void ZVConsumerReviewDetailViewController::populateRatings() {
    if (!review_) return;
    for (const auto& rating : review_->consumerRatings()) {
        if (!rating) continue;
        std::int32_t category = rating->category();
        // Fuel economy has to be skipped before the fallback below, which would otherwise write it
        // to the Performance bar.
        if (category == 2) continue;
        auto bar = progressViewForCategory(category);
        if (!bar) bar = progressViewForCategory(0);
        if (!bar) continue;
        float value = rating->value();
        bar->setProgressTintColor(barColorForRating(value));
        // Progress is the share of 5, so 4 fills 0.8 of the bar; NaN and infinity leave it empty.
        bar->setProgress(std::isfinite(value) ? value / 5.0f : 0.0f, true);
    }
}

void ZVConsumerReviewDetailViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post("ZV_SWIPE_NOTIFICATION", self<os::Object>());
}

void ZVConsumerReviewDetailViewController::trackScreen() {
    // A missing vehicle is named as publication state 0.
    std::string page = std::string(zvreviews::publicationWord(vehicle_ ? vehicle_->publicationState() : 0)) +
                       "_model_mydp_consumer_review_details";
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(page), ZCTrackingName("page_enter"), ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr,
        std::nullopt));
}
