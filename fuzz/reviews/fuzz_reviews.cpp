// Reads arbitrary bytes as a review reply or stored "reviews" entry and applies it as the vehicle
// document, a dealer page and a review-details reply: no reader may fail, a page applied twice
// adds only the reviews that have no id, and the editorial written out reads back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/reviews/ZVReviewsAssembler.h"
#include "os/json/JSONReader.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_reviews: %s\n", what);
    std::abort();
}

// Review objects of a page that have no text id, and so are added again on every application.
long withoutId(const os::Value& document, const char* key) {
    const os::Value* page = document.find(key);
    if (!page || !page->isDictionary()) return 0;
    const os::Value* reviews = page->find("reviews");
    if (!reviews || !reviews->array()) return 0;
    long n = 0;
    for (const os::Value& r : *reviews->array()) {
        const os::Value* id = r.isDictionary() ? r.find("reviewId") : nullptr;
        if (!id || !id->text()) ++n;
    }
    return n;
}

void checkCollection(const ZVReviews& reviews) {
    std::set<const ZVReview*> seen;
    for (const auto& r : reviews.consumerReviews()) {
        check(r && r->isUserReview(), "a loaded review is no user review");
        check(seen.insert(r.get()).second, "a review object is loaded twice");
        check(r->crrSuggestedImprovements() && !r->crrSuggestedImprovements()->empty(), "improvements without N/A");
        check(r->crrFavoriteFeatures() && !r->crrFavoriteFeatures()->empty(), "favourites without N/A");
    }
    check(!reviews.editorial() || !reviews.editorial()->isUserReview(), "the editorial is a user review");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = os::JSONReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    const os::Value* document = read.ok() ? &read.value() : nullptr;
    auto assembler = ZVReviewsAssembler::sharedInstance();

    auto vehicle = ZVVehicle::vehicle();
    assembler->updateVehicleWithReviews(vehicle, document);
    check(vehicle->reviews() && vehicle->reviews()->vehicle() == vehicle, "no collection pointing at the vehicle");
    long once = vehicle->reviews()->consumerReviewsCount();
    assembler->updateVehicleWithReviews(vehicle, document);
    long extra = document ? withoutId(*document, "crrReviews") : 0;
    check(vehicle->reviews()->consumerReviewsCount() == once + extra, "a page applied twice grew by reviews with ids");
    checkCollection(*vehicle->reviews());

    os::Value written(assembler->writeReviews(vehicle->reviews()));
    auto back = ZVVehicle::vehicle();
    assembler->updateVehicleWithReviews(back, &written);
    check(os::Value(assembler->writeReviews(back->reviews())) == written, "the editorial reads back differently");

    auto dealer = os::make<ZVDealer>();
    assembler->updateDealerWithReviews(dealer, document);
    check(dealer->reviews() != nullptr, "no dealer collection");
    checkCollection(*dealer->reviews());
    check(!dealer->reviews()->moreComing() || dealer->reviews()->totalConsumerReviewCount(), "more coming without a total");

    auto review = ZVReview::review(true);
    assembler->updateReviewWithReviews(*review, document);
    for (const auto& r : review->consumerRatings())
        check(r->category() >= 0 && r->category() <= 7 && r->categoryDisplayName(), "a rating outside the eight categories");
    return 0;
}
