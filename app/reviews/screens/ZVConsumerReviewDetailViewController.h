#pragma once
// One owner review on the phone: vehicle, trim, author and date, the overall rating as a number
// and as stars, the review text with favourite features and suggested improvements, and seven
// category bars filled when the review's details arrive.
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/reviews/ZVReview.h"
#include "os/gfx/AttributedString.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class Label;
class ProgressView;
class ScrollView;
class TextView;
}  // namespace os

class ZCAdView;
class ZCTrackingService;
class ZVReviewsRepository;

class ZVConsumerReviewDetailViewController : public os::ViewController, public os::ScrollViewDelegate {
public:
    const os::Ref<ZVReview>& review() const { return review_; }
    void setReview(os::Ref<ZVReview> r) { review_ = std::move(r); }
    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) { vehicle_ = std::move(v); }
    os::Ref<ZVReviewsRepository> reviewsRepository();
    void setReviewsRepository(os::Ref<ZVReviewsRepository> r) { reviewsRepository_ = std::move(r); }
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }

    os::Ref<os::ScrollView> scrollView() const { return scrollView_.lock(); }
    os::Ref<os::Label> yearMakeModelLabel() const { return yearMakeModelLabel_.lock(); }
    os::Ref<os::Label> trimLabel() const { return trimLabel_.lock(); }
    os::Ref<os::Label> authorNameLabel() const { return authorNameLabel_.lock(); }
    os::Ref<os::Label> reviewDateLabel() const { return reviewDateLabel_.lock(); }
    os::Ref<os::Label> averageRatingLabel() const { return averageRatingLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }
    os::Ref<os::TextView> reviewTextView() const { return reviewTextView_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }
    // Categories 0, 1, 3, 4, 5, 6, 7 (performance ... reliability); nullptr for any other.
    os::Ref<os::ProgressView> progressViewForCategory(std::int32_t category) const;
    const std::vector<os::Ref<os::ProgressView>>& progressViews() const { return progressViews_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    void trackScreen();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The bar tint for a rating: red below 5/3, amber below 10/3, green from there (thresholds in
    // single precision).
    static os::Color barColorForRating(float value);
    // Title, text, favourite features and suggested improvements in the two styles.
    static os::AttributedString reviewText(const ZVReview& review);

    static void registerScene(const std::string& storyboard, const std::string& identifier);
    std::string className() const override { return "ZVConsumerReviewDetailViewController"; }

private:
    void buildView();
    void populateReview();
    void populateRatings();
    void layoutContent();

    os::Ref<ZVReview> review_;
    os::Ref<ZVVehicle> vehicle_;
    os::Ref<ZVReviewsRepository> reviewsRepository_;
    os::Ref<ZCTrackingService> trackingService_;

    os::Weak<os::ScrollView> scrollView_;
    os::Weak<os::Label> yearMakeModelLabel_, trimLabel_, authorNameLabel_, reviewDateLabel_, averageRatingLabel_,
        starRatingLabel_;
    os::Weak<os::TextView> reviewTextView_;
    os::Weak<ZCAdView> adView_;
    // Bars by category (index 2, fuel economy, has none).
    os::Weak<os::ProgressView> bars_[8];
    std::vector<os::Ref<os::ProgressView>> progressViews_;
    os::Weak<os::View> ratingsBox_;
};
