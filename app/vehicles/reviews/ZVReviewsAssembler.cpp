/*
 * Reads review JSON into models and merges them into the collection of a vehicle or dealer. The
 * prepare methods build PreparedReview objects without touching a collection; the apply methods
 * then create the collection if needed and pass the objects to merge, which updates reviews by id
 * or adds them. Totals and the paging flag are set only after the merge, because the dealer's flag
 * depends on the merged count. One table of keys drives both the reading and the writing of
 * editorial reviews.
 */
#include "app/vehicles/reviews/ZVReviewsAssembler.h"

#include <cmath>
#include <string_view>

#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/base/Singleton.h"

namespace {

// Ties a JSON key to the getter and setter of one text, so that createEditorialReview and
// writeReview work from the same row and a new section needs only one entry.
struct Section {
    const char* key;
    const std::optional<std::string>& (ZVReview::*get)() const;
    void (ZVReview::*set)(std::optional<std::string>);
};

// The editorial object's keys, in the order the writer adds them.
const Section kSections[] = {
    {"pro", &ZVReview::pros, &ZVReview::setPros},
    {"con", &ZVReview::cons, &ZVReview::setCons},
    {"interior", &ZVReview::interior, &ZVReview::setInterior},
    {"introduction", &ZVReview::introduction, &ZVReview::setIntroduction},
    {"driving", &ZVReview::driving, &ZVReview::setDriving},
    {"powertrain", &ZVReview::powerTrain, &ZVReview::setPowerTrain},
    {"whatsNew", &ZVReview::whatsNew, &ZVReview::setWhatsNew},
    {"fvZemvaleSays", &ZVReview::fvWhatZemvaleSays, &ZVReview::setFvWhatZemvaleSays},
    {"zemvaleSays", &ZVReview::whatZemvaleSays, &ZVReview::setWhatZemvaleSays},
    {"safety", &ZVReview::safety, &ZVReview::setSafety},
    {"body", &ZVReview::body, &ZVReview::setBody},
    {"review", &ZVReview::editorialBody, &ZVReview::setEditorialBody},
};

// Returns the position of an exact, case-sensitive match, and that position is the code. The order
// of each name list is therefore part of its meaning.
template <std::size_t N>
std::optional<std::int32_t> lookup(const std::optional<std::string>& name, const char* const (&names)[N]) {
    if (!name) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i)
        if (*name == names[i]) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

// Treats absent and empty text alike, so the result always holds a non-empty text.
std::optional<std::string> orNotAvailable(std::optional<std::string> text) {
    if (!text || text->empty()) return std::string("N/A");
    return text;
}

}  // namespace

os::Ref<ZVReviewsAssembler> ZVReviewsAssembler::sharedInstance() { return os::sharedSingleton<ZVReviewsAssembler>(); }

std::optional<std::int32_t> ZVReviewsAssembler::hasKidsFromEnumName(const std::optional<std::string>& name) {
    // An empty optional equals no string, so an absent name falls through to nullopt, just like an
    // unknown one.
    if (name == "YES") return 1;
    if (name == "NO") return 0;
    return std::nullopt;
}

std::int32_t ZVReviewsAssembler::milesPerYearFromEnumName(const std::optional<std::string>& name) {
    static const char* const kNames[] = {"TO_10K", "BETWEEN_10K_15K", "BETWEEN_15K_20K", "OVER_20K"};
    // "OVER_20K" is at position 3, which ZVReviewAuthor shows as "Over 20,000". An absent or
    // unknown name gives 4, the "N/A" entry of that table.
    return lookup(name, kNames).value_or(4);
}

std::int32_t ZVReviewsAssembler::drivingTerrainFromEnumName(const std::optional<std::string>& name) {
    static const char* const kNames[] = {"CITY", "HIGHWAY", "MIXED"};
    // The fallback 3 is the "N/A" entry after the three terrain names.
    return lookup(name, kNames).value_or(3);
}

std::int32_t ZVReviewsAssembler::authorHeightFromEnumName(const std::optional<std::string>& name) {
    static const char* const kNames[] = {"UNDER52", "BETWEEN_52_511", "OVER6"};
    // The positions match the height texts in ZVReviewAuthor, where 3 is "N/A".
    return lookup(name, kNames).value_or(3);
}

std::int32_t ZVReviewsAssembler::authorAgeFromEnumName(const std::optional<std::string>& name) {
    static const char* const kNames[] = {"UNDER_30", "BETWEEN_30_45", "BETWEEN_46_60", "OVER_60"};
    // "BETWEEN_46_60" gives 2, shown as "Between 46 and 60"; the fallback 4 is "N/A".
    return lookup(name, kNames).value_or(4);
}

std::int32_t ZVReviewsAssembler::authorGenderFromEnumName(const std::optional<std::string>& name) {
    static const char* const kNames[] = {"MALE", "FEMALE"};
    // Only two names are known, so "N/A" is code 2 here.
    return lookup(name, kNames).value_or(2);
}

std::optional<std::int32_t> ZVReviewsAssembler::ratingCategoryFromEnumName(const std::optional<std::string>& name) {
    static const char* const kNames[] = {"PERFORMANCE",     "COMFORT",         "FUEL_ECONOMY",  "FUN_TO_DRIVE",
                                         "INTERIOR_DESIGN", "EXTERIOR_DESIGN", "BUILD_QUALITY", "RELIABILITY"};
    // There is no fallback code, because the category table in ZVReviewRating has no "N/A" entry.
    // The caller has to handle nullopt, and the order here must match that table.
    return lookup(name, kNames);
}

os::Ref<ZVReview> ZVReviewsAssembler::createEditorialReview(const os::Value& dictionary) const {
    auto review = ZVReview::review(false);
    // Calls each row's setter through its member pointer.
    for (const Section& s : kSections) ((*review).*(s.set))(zvjson::text(dictionary, s.key));
    return review;
}

os::Ref<ZVReview> ZVReviewsAssembler::createConsumerReviewForVehicle(const os::Value& dictionary,
                                                                     const os::Ref<ZVVehicle>& vehicle) const {
    auto review = ZVReview::review(true);
    review->setReviewId(zvjson::text(dictionary, "reviewId"));
    // The service's value is divided from milliseconds into seconds, so 1500 becomes 1.5. A
    // missing, infinite or NaN value leaves the date unset.
    if (auto ms = zvjson::number(dictionary, "publicationDate"); ms && std::isfinite(*ms))
        review->setDate(os::Date{*ms / 1000.0});
    // A style can only be looked up in a vehicle. prepareReview passes none, and merge sets the
    // style later.
    if (vehicle) {
        if (auto styleId = zvjson::integer(dictionary, "styleId")) review->setStyle(vehicle->styleWithId(styleId));
    }
    return review;
}

os::Ref<ZVReviewAuthor> ZVReviewsAssembler::createAuthor(const os::Value& review) const {
    auto author = ZVReviewAuthor::reviewAuthor();
    author->setName(zvjson::text(review, "author"));
    // This reply can stay unstated, while the five coded ones below fall back to their "N/A" code.
    // Their setters also fill in the display texts.
    author->setHasKids(hasKidsFromEnumName(zvjson::text(review, "kidsUnderTwelve")));
    author->setMilesPerYear(milesPerYearFromEnumName(zvjson::text(review, "milesPerYear")));
    author->setDrivingTerrain(drivingTerrainFromEnumName(zvjson::text(review, "drivingTerrain")));
    author->setHeight(authorHeightFromEnumName(zvjson::text(review, "authorHeight")));
    author->setAge(authorAgeFromEnumName(zvjson::text(review, "authorAge")));
    author->setGender(authorGenderFromEnumName(zvjson::text(review, "authorGender")));
    return author;
}

os::Ref<ZVReviewRating> ZVReviewsAssembler::createRating(const os::Value& rating) const {
    auto category = ratingCategoryFromEnumName(zvjson::text(rating, "type"));
    // An unknown type ends here, before a rating is built, so setCategory gets only codes 0 to 7.
    if (!category) return nullptr;
    auto r = ZVReviewRating::reviewRating();
    r->setCategory(*category);
    // A rating without a readable value is kept and scored 0.
    r->setValue(static_cast<float>(zvjson::number(rating, "value").value_or(0)));
    return r;
}

os::Ref<ZVReview> ZVReviewsAssembler::createReviewIsConsumerForVehicle(const os::Value* dictionary, bool isConsumer,
                                                                       const os::Ref<ZVVehicle>& vehicle) const {
    if (!dictionary) return nullptr;
    // The vehicle matters only for a consumer review; the editorial branch ignores it.
    return isConsumer ? createConsumerReviewForVehicle(*dictionary, vehicle) : createEditorialReview(*dictionary);
}

ZVReviewsAssembler::PreparedReview ZVReviewsAssembler::prepareReview(const os::Value& object) const {
    // The style id travels beside the review because no vehicle is available at this stage. merge
    // resolves it once it has the collection's vehicle.
    PreparedReview prepared{createConsumerReviewForVehicle(object, nullptr), zvjson::integer(object, "styleId")};
    ZVReview& r = *prepared.review;
    r.setAuthor(createAuthor(object));
    r.setUserReviewTitle(zvjson::text(object, "title"));
    // Only these two texts get "N/A" when absent or empty; title and body are stored as read.
    r.setCrrSuggestedImprovements(orNotAvailable(zvjson::text(object, "suggestedImprovements")));
    r.setCrrFavoriteFeatures(orNotAvailable(zvjson::text(object, "favoriteFeatures")));
    r.setUserReviewBody(zvjson::text(object, "body"));
    // The low 8 bits of the whole number.
    auto recommended = zvjson::integer(object, "dealerRecommended").value_or(0);
    // The unsigned cast makes the mask work for negative numbers too: 1 and -1 give true, while 0
    // and 256 give false because their low 8 bits are zero.
    r.setDrrDealerRecommended((static_cast<std::uint64_t>(recommended) & 0xFF) != 0);
    r.setOverallRating(static_cast<float>(zvjson::number(object, "overallRating").value_or(0)));
    return prepared;
}

ZVReviewsAssembler::Prepared ZVReviewsAssembler::preparePage(const os::Value* page, bool readMoreComing) const {
    Prepared prepared;
    // hasPage stays false here, which tells the apply methods to leave the loaded reviews, the
    // total and the paging flag alone. An existing page with no reviews still sets it.
    if (!page) return prepared;
    prepared.hasPage = true;
    if (const os::Array* reviews = zvjson::array(*page, "reviews")) {
        prepared.reviews.reserve(reviews->size());
        for (const os::Value& object : *reviews) prepared.reviews.push_back(prepareReview(object));
    }
    prepared.totalConsumerReviewCount = zvjson::number(*page, "totalConsumerReviewCount");
    // Vehicle pages carry their own flag. For dealer pages it stays false here, and applyToDealer
    // works it out from the counts.
    if (readMoreComing) {
        const os::Value* more = zvjson::valueForKey(*page, "moreComing");
        // Accepts true or any non-zero number; an absent value or one of another kind counts as
        // false.
        prepared.moreComing = more && ((more->isBool() && *more->boolean()) || (more->isNumber() && *more->number() != 0));
    }
    return prepared;
}

ZVReviewsAssembler::Prepared ZVReviewsAssembler::prepareVehicleReviews(const os::Value* dictionary) const {
    if (!dictionary || !dictionary->isDictionary()) return {};
    // The page and the editorial are independent: either can be absent while the other is still
    // read.
    Prepared prepared = preparePage(zvjson::dictionary(*dictionary, "crrReviews"), true);
    if (const os::Value* editorial = zvjson::dictionary(*dictionary, "editorial"))
        prepared.editorial = createEditorialReview(*editorial);
    return prepared;
}

ZVReviewsAssembler::Prepared ZVReviewsAssembler::prepareDealerReviews(const os::Value* dictionary) const {
    if (!dictionary || !dictionary->isDictionary()) return {};
    return preparePage(zvjson::dictionary(*dictionary, "drrReviews"), false);
}

// Works through the reviews in order and searches the collection anew for each one. If a page
// holds the same id twice, the first is added and the second updates it. A review without an id
// matches nothing and goes to addReview, which rejects only an object that is already loaded.
void ZVReviewsAssembler::merge(const std::vector<PreparedReview>& reviews, ZVReviews& collection) const {
    auto vehicle = collection.vehicle();
    for (const PreparedReview& p : reviews) {
        const ZVReview& from = *p.review;
        auto review = collection.consumerReviewWithId(from.reviewId());
        if (!review) {
            // Not shared yet: the prepared object itself joins the collection.
            if (vehicle && p.styleId) p.review->setStyle(vehicle->styleWithId(p.styleId));
            // The style is set before this call, so the review is complete when it joins. From
            // here on the collection and the prepared page share the object.
            collection.addReview(p.review);
            continue;
        }
        // A review already loaded keeps its date and style.
        review->setAuthor(from.author());
        // Updating in place keeps the object that others may already hold, as well as its position
        // in the list. Each of these fields is overwritten, even with an absent value.
        review->setUserReviewTitle(from.userReviewTitle());
        review->setCrrSuggestedImprovements(from.crrSuggestedImprovements());
        review->setCrrFavoriteFeatures(from.crrFavoriteFeatures());
        review->setUserReviewBody(from.userReviewBody());
        review->setDrrDealerRecommended(from.drrDealerRecommended());
        review->setOverallRating(from.overallRating());
    }
}

void ZVReviewsAssembler::updateConsumerReviewWithConsumerReview(const os::Array* reviews, ZVReviews& collection) const {
    // A null or empty list changes nothing in the collection.
    if (!reviews || reviews->empty()) return;
    std::vector<PreparedReview> prepared;
    prepared.reserve(reviews->size());
    for (const os::Value& object : *reviews) prepared.push_back(prepareReview(object));
    merge(prepared, collection);
}

void ZVReviewsAssembler::applyToVehicle(const os::Ref<ZVVehicle>& vehicle, const Prepared& prepared) const {
    if (!vehicle) return;
    // The collection is created even when nothing was read, so a vehicle has one after this call.
    if (!vehicle->reviews()) vehicle->setReviews(ZVReviews::reviews());
    ZVReviews& reviews = *vehicle->reviews();
    if (prepared.editorial) {
        // The link to the vehicle is set here because createEditorialReview does not know the
        // vehicle.
        prepared.editorial->setVehicle(vehicle);
        // addReview puts a review that is not a user review in the editorial slot, replacing the
        // earlier one.
        reviews.addReview(prepared.editorial);
    }
    if (prepared.hasPage) {
        merge(prepared.reviews, reviews);
        // The newest page wins: if it has no total, an earlier total is cleared.
        reviews.setTotalConsumerReviewCount(prepared.totalConsumerReviewCount);
        reviews.setMoreComing(prepared.moreComing);
    }
}

void ZVReviewsAssembler::applyToDealer(const os::Ref<ZVDealer>& dealer, const Prepared& prepared) const {
    if (!dealer) return;
    // This comes before the page check, so a dealer gets a collection even from a reply without a
    // page.
    if (!dealer->reviews()) dealer->setReviews(ZVReviews::reviews());
    ZVReviews& reviews = *dealer->reviews();
    if (!prepared.hasPage) return;
    // Must run before moreComing is worked out, since the comparison counts the reviews just
    // merged.
    merge(prepared.reviews, reviews);
    reviews.setTotalConsumerReviewCount(prepared.totalConsumerReviewCount);
    // A missing total counts as 0, so nothing more is expected.
    auto total = prepared.totalConsumerReviewCount.value_or(0);
    // A total beyond any count (or not finite) still means more to come.
    reviews.setMoreComing(std::isfinite(total) ? static_cast<double>(reviews.consumerReviewsCount()) < std::trunc(total)
                                               : total > 0);
}

void ZVReviewsAssembler::updateVehicleWithReviews(const os::Ref<ZVVehicle>& vehicle, const os::Value* dictionary) const {
    applyToVehicle(vehicle, prepareVehicleReviews(dictionary));
}

void ZVReviewsAssembler::updateDealerWithReviews(const os::Ref<ZVDealer>& dealer, const os::Value* dictionary) const {
    applyToDealer(dealer, prepareDealerReviews(dictionary));
}

std::vector<os::Ref<ZVReviewRating>> ZVReviewsAssembler::createRatings(const os::Value* dictionary) const {
    std::vector<os::Ref<ZVReviewRating>> ratings;
    // A null dictionary or a missing "ratings" list gives an empty result, not an error.
    if (const os::Array* list = dictionary ? zvjson::array(*dictionary, "ratings") : nullptr) {
        // Ratings of unknown type are left out; the others keep the order of the reply.
        for (const os::Value& element : *list)
            if (auto r = createRating(element)) ratings.push_back(r);
    }
    return ratings;
}

void ZVReviewsAssembler::updateReviewWithReviews(ZVReview& review, const os::Value* dictionary) const {
    // Replaces the whole list, so a null reply or one without ratings empties it.
    review.setConsumerRatings(createRatings(dictionary));
}

std::optional<os::Dictionary> ZVReviewsAssembler::writeReview(const os::Ref<ZVReview>& review) const {
    // Lets writeReviews leave out the "editorial" key when there is no such review.
    if (!review) return std::nullopt;
    os::Dictionary d;
    // Calls the getter from the same rows that createEditorialReview reads with, so both
    // directions use the same keys.
    for (const Section& s : kSections) zvjson::setText(d, ((*review).*(s.get))(), s.key);
    return d;
}

os::Dictionary ZVReviewsAssembler::writeReviews(const os::Ref<ZVReviews>& reviews) const {
    os::Dictionary d;
    // A null collection gives an empty dictionary. Only the editorial is written; consumer
    // reviews, total and paging state are not.
    if (reviews)
        if (auto editorial = writeReview(reviews->editorial())) d.set("editorial", os::Value(std::move(*editorial)));
    return d;
}
