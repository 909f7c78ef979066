#pragma once
// One review: the editorial review of a vehicle (letter grade and HTML sections), an owner review
// of a vehicle, or a sales review of a dealer.

#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/reviews/ZVReviewAuthor.h"
#include "app/vehicles/reviews/ZVReviewRating.h"
#include "os/base/Value.h"

class ZVStyle;
class ZVVehicle;

class ZVReview : public os::Object {
public:
    using Text = std::optional<std::string>;

    // consumer: an owner or dealer review (YES) or the editorial review (NO); fixed at creation.
    explicit ZVReview(bool consumer = false) : isUserReview_(consumer) {}
    static os::Ref<ZVReview> review(bool consumer) { return os::make<ZVReview>(consumer); }

    os::Ref<ZVVehicle> vehicle() const { return vehicle_.lock(); }
    void setVehicle(const os::Ref<ZVVehicle>& v) { vehicle_ = v; }
    bool isUserReview() const { return isUserReview_; }

    // Editorial sections (HTML).
    const Text& pros() const { return pros_; }
    void setPros(Text v) { pros_ = std::move(v); }
    const Text& cons() const { return cons_; }
    void setCons(Text v) { cons_ = std::move(v); }
    const Text& body() const { return body_; }
    void setBody(Text v) { body_ = std::move(v); }
    const Text& interior() const { return interior_; }
    void setInterior(Text v) { interior_ = std::move(v); }
    const Text& driving() const { return driving_; }
    void setDriving(Text v) { driving_ = std::move(v); }
    const Text& whatsNew() const { return whatsNew_; }
    void setWhatsNew(Text v) { whatsNew_ = std::move(v); }
    const Text& powerTrain() const { return powerTrain_; }
    void setPowerTrain(Text v) { powerTrain_ = std::move(v); }
    const Text& fvWhatZemvaleSays() const { return fvWhatZemvaleSays_; }
    void setFvWhatZemvaleSays(Text v) { fvWhatZemvaleSays_ = std::move(v); }
    const Text& whatZemvaleSays() const { return whatZemvaleSays_; }
    void setWhatZemvaleSays(Text v) { whatZemvaleSays_ = std::move(v); }
    const Text& safety() const { return safety_; }
    void setSafety(Text v) { safety_ = std::move(v); }
    const Text& introduction() const { return introduction_; }
    void setIntroduction(Text v) { introduction_ = std::move(v); }
    const Text& editorialBody() const { return editorialBody_; }
    void setEditorialBody(Text v) { editorialBody_ = std::move(v); }
    // nullopt until the grade service has answered.
    const Text& editorialGrade() const { return editorialGrade_; }
    void setEditorialGrade(Text v) { editorialGrade_ = std::move(v); }

    // Owner and dealer reviews.
    const os::Ref<ZVStyle>& style() const { return style_; }
    void setStyle(os::Ref<ZVStyle> v) { style_ = std::move(v); }
    const os::Ref<ZVReviewAuthor>& author() const { return author_; }
    void setAuthor(os::Ref<ZVReviewAuthor> v) { author_ = std::move(v); }
    const std::optional<os::Date>& date() const { return date_; }
    // A new date also sets formattedDate (short date style, no time); the same date does nothing.
    void setDate(std::optional<os::Date> date);
    const Text& formattedDate() const { return formattedDate_; }
    void setFormattedDate(Text v) { formattedDate_ = std::move(v); }
    const Text& reviewId() const { return reviewId_; }
    void setReviewId(Text v) { reviewId_ = std::move(v); }
    const Text& userReviewBody() const { return userReviewBody_; }
    void setUserReviewBody(Text v) { userReviewBody_ = std::move(v); }
    const Text& userReviewTitle() const { return userReviewTitle_; }
    void setUserReviewTitle(Text v) { userReviewTitle_ = std::move(v); }
    const Text& crrSuggestedImprovements() const { return crrSuggestedImprovements_; }
    void setCrrSuggestedImprovements(Text v) { crrSuggestedImprovements_ = std::move(v); }
    const Text& crrFavoriteFeatures() const { return crrFavoriteFeatures_; }
    void setCrrFavoriteFeatures(Text v) { crrFavoriteFeatures_ = std::move(v); }
    // Empty until the review's details have been loaded.
    const std::vector<os::Ref<ZVReviewRating>>& consumerRatings() const { return consumerRatings_; }
    void setConsumerRatings(std::vector<os::Ref<ZVReviewRating>> v) { consumerRatings_ = std::move(v); }
    bool drrDealerRecommended() const { return drrDealerRecommended_; }
    void setDrrDealerRecommended(bool v) { drrDealerRecommended_ = v; }
    bool drrDidPurchaseFromDealer() const { return drrDidPurchaseFromDealer_; }
    void setDrrDidPurchaseFromDealer(bool v) { drrDidPurchaseFromDealer_ = v; }
    // Stars, 0 to 5.
    float overallRating() const { return overallRating_; }
    void setOverallRating(float v) { overallRating_ = v; }
    // A dealer sales-review card shown in full (true) or cut to three lines.
    bool expanded() const { return expanded_; }
    void setExpanded(bool v) { expanded_ = v; }

    // editorialBody is non-empty.
    bool hasEditorialContent() const { return editorialBody_ && !editorialBody_->empty(); }

    // "ZVReview<address> " and the review text (userReviewBody or editorialBody).
    std::string description() const override;
    std::string className() const override { return "ZVReview"; }

private:
    os::Weak<ZVVehicle> vehicle_;
    bool isUserReview_;
    Text pros_, cons_, body_, interior_, driving_, whatsNew_, powerTrain_, fvWhatZemvaleSays_, whatZemvaleSays_,
        safety_, introduction_, editorialBody_, editorialGrade_;
    os::Ref<ZVStyle> style_;
    os::Ref<ZVReviewAuthor> author_;
    std::optional<os::Date> date_;
    Text formattedDate_, reviewId_, userReviewBody_, userReviewTitle_, crrSuggestedImprovements_, crrFavoriteFeatures_;
    std::vector<os::Ref<ZVReviewRating>> consumerRatings_;
    bool drrDealerRecommended_ = false, drrDidPurchaseFromDealer_ = false;
    float overallRating_ = 0;
    bool expanded_ = false;
};
