/*
 * Loads editorial, consumer and dealer reviews over the network and stores them on the vehicle,
 * dealer or review they belong to. A load method first checks whether a request is needed and
 * possible, then builds a path, downloads, decodes the reply through ZVReviewsAssembler and
 * applies the result on the main queue before calling back. The callback carries no data, so
 * callers read the results from the object they passed in. Vehicle results are also saved with the
 * recent vehicles. Consumer and dealer pages share the templates loadReviewPage and
 * applyReviewPage.
 */
#include "app/reviews/ZVReviewsRepository.h"

#include "app/core/ZCDownloadQueueItem.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/reviews/ZVReviewsAssembler.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace {

constexpr const char* kEditorialCallbackMessage = "**** Warning loadReviewIndexForVehicle:withCallback: requires a callback.";
constexpr const char* kPageCallbackMessage = "loadConsumerReviewForVehicle:page:pageSizewithCallback: requires a callback.";
constexpr const char* kReviewsBase = "/mobilerest/mobile-rest-reviews/";

// Queues the callback instead of calling it directly, so a caller gets it after the load method
// has returned to the main queue, even when no request was needed. An empty callback is ignored.
void later(const ZVReviewsRepository::Callback& callback) {
    if (callback) os::DispatchQueue::main()->async(callback);
}

// The reply as a JSON object; a failed download or a body of another kind is logged and gives nullopt.
std::optional<os::Value> replyObject(const os::Ref<ZCDownloadQueueItem>& item) {
    if (!item->isSuccessful()) {
        item->logFailure();
        return std::nullopt;
    }
    auto d = item->jsonDictionary();
    if (!d) {
        os::log(os::LogLevel::Warn, "Review service reply is not a JSON object (HTTP " + std::to_string(item->status()) + ")");
        return std::nullopt;
    }
    return os::Value(std::move(*d));
}

// An empty value counts as missing, because it would leave two slashes in a row and shift the
// meaning of the path. Parts are encoded one by one, before the separating slashes are added.
std::optional<std::string> segment(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    return ZCNetworkUtil::encodePathSegment(*value);
}

// "make/model/year/submodel" of the review names, encoded.
std::optional<std::string> reviewVehicle(const ZVVehicle& v) {
    auto make = segment(v.reviewMakeNiceName()), model = segment(v.reviewModelNiceName()), year = segment(v.year()),
         sub = segment(v.submodel());
    if (!make || !model || !year || !sub) return std::nullopt;
    return *make + "/" + *model + "/" + *year + "/" + *sub;
}

ZCDownloadDelegate::Parameters pageParameters(long pageSize, std::int32_t sortOrder) {
    os::Dictionary d;
    d.set("pageSize", os::Value(pageSize));
    // An order without a name leaves the parameter out, so the service's own order applies.
    if (auto sort = ZVReviewsRepository::sortOrderToString(sortOrder)) d.set("sort", os::Value(*sort));
    return d;
}

struct PageRequest {
    long page, pageSize;
    std::int32_t sortOrder;
};

// One page of the reviews of `owner` (a vehicle or a dealer). Without an owner, for a page loaded
// already, without a path or on a failed reply the callback comes on the main queue; otherwise
// `loaded` gets the reply.
template <class Owner>
void loadReviewPage(ZCDownloadDelegate& delegate, const os::Ref<ZVReviewsRepository>& self, const os::Ref<Owner>& owner,
                    PageRequest request, const ZVReviewsRepository::Callback& callback,
                    const ZVReviewsRepository::Key& key,
                    std::optional<std::string> (*pathOf)(const Owner&, long),
                    void (ZVReviewsRepository::*loaded)(const os::Ref<Owner>&, long, const os::Value&,
                                                        ZVReviewsRepository::Callback)) {
    if (!callback) {
        os::log(os::LogLevel::Error, kPageCallbackMessage);
        return;
    }
    if (!owner) return later(callback);
    // The comparison is strict: with 2 as the last page loaded, page 1 calls back without a
    // request, while pages 2 and 3 are fetched. An owner without reviews counts as being at 0.
    long last = owner->reviews() ? owner->reviews()->lastPageLoaded() : 0;
    if (request.page < last) return later(callback);
    auto path = pathOf(*owner, request.page);
    if (!path) return later(callback);
    delegate.requestWithPathParamsCallbackAndCancellation(
        *path, pageParameters(request.pageSize, request.sortOrder),
        [self, owner, page = request.page, loaded, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            auto dto = replyObject(item);
            if (!dto) return later(callback);
            (self.get()->*loaded)(owner, page, *dto, callback);
        },
        key);
}

// Applies a decoded page to its owner on the main queue and records it as the last page loaded.
template <class Owner>
void applyReviewPage(const os::Ref<Owner>& owner, long page, ZVReviewsAssembler::Prepared prepared,
                     void (ZVReviewsAssembler::*apply)(const os::Ref<Owner>&,
                                                       const ZVReviewsAssembler::Prepared&) const,
                     ZVReviewsRepository::Callback done) {
    // The decoded page is moved into shared storage, so the queued closure copies a pointer and
    // not the reviews.
    auto shared = std::make_shared<ZVReviewsAssembler::Prepared>(std::move(prepared));
    os::DispatchQueue::main()->async([owner, page, shared, apply, done] {
        (ZVReviewsAssembler::sharedInstance().get()->*apply)(owner, *shared);
        // This must come after apply: owner->reviews() is used without a check, and an owner that
        // had no reviews before relies on apply to have created them.
        owner->reviews()->setLastPageLoaded(static_cast<std::int32_t>(page));
        if (done) done();
    });
}

// A failed request, a missing grade and a grade that is not text all give nullopt. Callers treat
// that as "no grade" and carry on, so a grade problem never holds back the review itself.
std::optional<std::string> gradeOf(const os::Ref<ZCDownloadQueueItem>& item) {
    auto reply = replyObject(item);
    if (!reply) return std::nullopt;
    const os::Value* grade = reply->find("grade");
    if (grade && grade->text()) return *grade->text();
    return std::nullopt;
}

}  // namespace

ZVReviewsRepository::ZVReviewsRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVReviewsRepository> ZVReviewsRepository::sharedInstance() { return os::sharedSingleton<ZVReviewsRepository>(); }

// Reaches the requests that were started with this key. Grade and review detail requests are sent
// without one and run to their end.
void ZVReviewsRepository::cancelRequestsWithKey(const Key& key) { downloadDelegate_->cancelDownloadsWithKey(key); }

std::optional<std::string> ZVReviewsRepository::sortOrderToString(std::int32_t sortOrder) {
    switch (sortOrder) {
        case ZVConsumerReviewSortOrderHighestRating: return std::string("HIGHEST_RATING");
        case ZVConsumerReviewSortOrderLowestRating: return std::string("LOWEST_RATING");
        case ZVConsumerReviewSortOrderMostRecent: return std::string("DATE");
        default: return std::nullopt;
    }
}

std::optional<std::string> ZVReviewsRepository::editorialPath(const ZVVehicle& vehicle) {
    auto v = reviewVehicle(vehicle);
    if (!v) return std::nullopt;
    return kReviewsBase + *v + "/editorial";
}

// Needs the same four non-empty values as editorialPath, although the submodel goes into the query
// here. loadEditorialReviewForVehicleReportingFailure depends on this: once it has an editorial
// path it uses the grade path without a check, so the conditions of the two must stay in step.
std::optional<std::string> ZVReviewsRepository::gradePath(const ZVVehicle& vehicle) {
    auto make = segment(vehicle.reviewMakeNiceName()), model = segment(vehicle.reviewModelNiceName()),
         year = segment(vehicle.year());
    if (!make || !model || !year || !vehicle.submodel() || vehicle.submodel()->empty()) return std::nullopt;
    return "/api/vehicle/v2/grade/" + *make + "/" + *model + "/" + *year +
           "?submodel=" + ZCNetworkUtil::encodeQueryValue(*vehicle.submodel());
}

std::optional<std::string> ZVReviewsRepository::consumerReviewPath(const ZVVehicle& vehicle, long page) {
    auto v = reviewVehicle(vehicle);
    if (!v) return std::nullopt;
    return kReviewsBase + *v + "/crr/" + std::to_string(page);
}

std::optional<std::string> ZVReviewsRepository::reviewDetailsPath(const ZVReview& review) {
    auto id = segment(review.reviewId());
    if (!id) return std::nullopt;
    return "/api/vehiclereviews/v2/" + *id + "?fmt=json";
}

// State "CA", location "12" and page 0 give "/mobilerest/mobile-rest-reviews/drr/CA/12/0". Without
// a state or a location there is no path, and the load ends with just the callback.
std::optional<std::string> ZVReviewsRepository::dealerReviewPath(const ZVDealer& dealer, long page) {
    auto state = segment(dealer.stateCode());
    auto location = dealer.locationId() ? segment(dealer.locationId()->text()) : std::nullopt;
    if (!state || !location) return std::nullopt;
    return std::string(kReviewsBase) + "drr/" + *state + "/" + *location + "/" + std::to_string(page);
}

// Built from the vehicle's ordinary make and model names, unlike the editorial and consumer paths,
// which use the review names.
std::optional<std::string> ZVReviewsRepository::reviewIndexPath(const ZVVehicle& vehicle) {
    auto make = segment(vehicle.makeNiceName()), model = segment(vehicle.modelNiceName()), year = segment(vehicle.year()),
         sub = segment(vehicle.submodel());
    if (!make || !model || !year || !sub) return std::nullopt;
    // With the editorial already on the vehicle the index of the consumer reviews is enough;
    // otherwise the general index is requested.
    bool editorial = vehicle.reviews() && vehicle.reviews()->hasEditorial();
    return kReviewsBase + *make + "/" + *model + "/" + *year + "/" + *sub + (editorial ? "/crr/index" : "/index");
}

void ZVReviewsRepository::loadEditorialReviewForVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle,
                                                                                      Callback callback, Key key) {
    if (!callback) {
        os::log(os::LogLevel::Error, kEditorialCallbackMessage);
        return;
    }
    // For callers that do not care why a review is absent: the failure flag is dropped and the
    // callback runs in either case.
    loadEditorialReviewForVehicleReportingFailure(vehicle, [callback](bool) { callback(); }, key);
}

// Asks for as little as the vehicle still lacks: nothing when review and grade are there, the
// grade alone when just the review is, otherwise the review followed by the grade. Reporting true
// is reserved for a review request that failed at the connection or the server.
void ZVReviewsRepository::loadEditorialReviewForVehicleReportingFailure(const os::Ref<ZVVehicle>& vehicle,
                                                                        FailureCallback reporting, Key key) {
    if (!reporting) {
        os::log(os::LogLevel::Error, kEditorialCallbackMessage);
        return;
    }
    // Used on the paths that count as not failed, including a vehicle that is null or lacks the
    // names for a path.
    Callback callback = [reporting] { reporting(false); };
    if (!vehicle) return later(callback);
    if (vehicle->reviews() && vehicle->reviews()->hasEditorial()) {
        // The recents keep no grade: a restored review asks for it alone.
        if (vehicle->reviews()->editorial()->editorialGrade()) return later(callback);
        return loadGrade(vehicle, callback);
    }
    auto path = editorialPath(*vehicle);
    if (!path) return later(callback);
    auto self = this->self<ZVReviewsRepository>();
    auto grade = gradePath(*vehicle);
    // The two requests run one after the other, so a vehicle without a review costs no grade
    // request, and review and grade are applied to the vehicle in one step.
    downloadDelegate_->requestWithPathCallbackAndCancellation(
        *path,
        [self, vehicle, callback, reporting, grade](const os::Ref<ZCDownloadQueueItem>& item) {
            auto dto = replyObject(item);
            if (!dto) {
                // A negative status or one from 500 up is a failure; others mean there is no
                // review to show. So 503 reports true, while 404 reports false, as does a 200
                // whose body is not an object.
                bool failed = item->status() < 0 || item->status() >= 500;
                return later([reporting, failed] { reporting(failed); });
            }
            // The reply has to outlive this closure until the grade arrives, so it moves into
            // shared storage that the second closure holds.
            auto reply = std::make_shared<os::Value>(std::move(*dto));
            self->downloadDelegate_->requestWithPathAndCallback(
                *grade, [self, vehicle, callback, reply](const os::Ref<ZCDownloadQueueItem>& g) {
                    self->loadedReviewsForVehicleWithDtoWithGradeAndCallback(vehicle, *reply, gradeOf(g), callback);
                });
        },
        key);
}

// Fills in the grade of a review that is already on the vehicle. The callback runs whether or not
// a grade was found, and without one the next load asks again.
void ZVReviewsRepository::loadGrade(const os::Ref<ZVVehicle>& vehicle, Callback callback) {
    auto path = gradePath(*vehicle);
    if (!path) return later(callback);
    downloadDelegate_->requestWithPathAndCallback(*path, [vehicle, callback](const os::Ref<ZCDownloadQueueItem>& item) {
        auto grade = gradeOf(item);
        os::DispatchQueue::main()->async([vehicle, callback, grade] {
            // Checked again here because the reviews on the vehicle may have changed while the
            // request was under way. The save is needed only when a grade was actually set.
            if (grade && vehicle->reviews() && vehicle->reviews()->editorial()) {
                vehicle->reviews()->editorial()->setEditorialGrade(grade);
                ZVVehicleRepository::sharedInstance()->saveRecentVehicles();
            }
            callback();
        });
    });
}

void ZVReviewsRepository::loadedReviewsForVehicleWithDtoWithGradeAndCallback(const os::Ref<ZVVehicle>& vehicle,
                                                                             const os::Value& dto,
                                                                             std::optional<std::string> grade,
                                                                             Callback callback) {
    auto prepared = std::make_shared<ZVReviewsAssembler::Prepared>(ZVReviewsAssembler::sharedInstance()->prepareVehicleReviews(&dto));
    // The grade is set before the review reaches the vehicle, so no one reading the vehicle on the
    // main queue sees the new review without a grade that did arrive.
    if (grade && prepared->editorial) prepared->editorial->setEditorialGrade(grade);
    os::DispatchQueue::main()->async([vehicle, prepared, callback] {
        // The order matters: applying first lets the save include the new review, and the callback
        // last finds both done.
        ZVReviewsAssembler::sharedInstance()->applyToVehicle(vehicle, *prepared);
        ZVVehicleRepository::sharedInstance()->saveRecentVehicles();
        if (callback) callback();
    });
}

void ZVReviewsRepository::loadConsumerReviewForVehiclePagePageSizeSortOrderWithCallbackAndCancellationKey(
    const os::Ref<ZVVehicle>& vehicle, long page, long pageSize, std::int32_t sortOrder, Callback callback, Key key) {
    // The shared template does the checks and the download; the two function pointers supply what
    // is particular to vehicles, the path and the handler for the reply.
    loadReviewPage(*downloadDelegate_, self<ZVReviewsRepository>(), vehicle, {page, pageSize, sortOrder}, callback, key,
                   &consumerReviewPath, &ZVReviewsRepository::loadedReviewsForVehicleWithPageWithDtoAndCallback);
}

// Serves consumer pages and the review index alike; the index passes -1 as its page.
void ZVReviewsRepository::loadedReviewsForVehicleWithPageWithDtoAndCallback(const os::Ref<ZVVehicle>& vehicle, long page,
                                                                            const os::Value& dto, Callback callback) {
    applyReviewPage(vehicle, page, ZVReviewsAssembler::sharedInstance()->prepareVehicleReviews(&dto),
                    &ZVReviewsAssembler::applyToVehicle, [callback] {
                        // Runs after the page has been applied and its number recorded, so the
                        // saved vehicle includes both.
                        ZVVehicleRepository::sharedInstance()->saveRecentVehicles();
                        if (callback) callback();
                    });
}

// Accepts an empty callback, unlike the page loads: the ratings are then stored without notice. A
// null review or one without an id ends without a request.
void ZVReviewsRepository::loadConsumerReviewDetailsForReviewWithCallBack(const os::Ref<ZVReview>& review,
                                                                         Callback callback) {
    auto path = review ? reviewDetailsPath(*review) : std::nullopt;
    if (!path) return later(callback);
    auto self = this->self<ZVReviewsRepository>();
    downloadDelegate_->requestWithPathAndCallback(*path, [self, review, callback](const os::Ref<ZCDownloadQueueItem>& item) {
        auto dto = replyObject(item);
        if (!dto) return later(callback);
        self->loadedReviewDetailsForReviewWithDtoAndCallback(review, *dto, callback);
    });
}

void ZVReviewsRepository::loadedReviewDetailsForReviewWithDtoAndCallback(const os::Ref<ZVReview>& review,
                                                                         const os::Value& dto, Callback callback) {
    auto ratings = ZVReviewsAssembler::sharedInstance()->createRatings(&dto);
    // Decoding is finished before the hop, so the main queue just stores the result. The lambda is
    // mutable because a captured value could not be moved out of it otherwise.
    os::DispatchQueue::main()->async([review, ratings = std::move(ratings), callback]() mutable {
        review->setConsumerRatings(std::move(ratings));
        if (callback) callback();
    });
}

void ZVReviewsRepository::loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
    const os::Ref<ZVDealer>& dealer, long page, long pageSize, std::int32_t sortOrder, Callback callback, Key key) {
    loadReviewPage(*downloadDelegate_, self<ZVReviewsRepository>(), dealer, {page, pageSize, sortOrder}, callback, key,
                   &dealerReviewPath, &ZVReviewsRepository::loadedReviewsForDealerWithPageWithDtoAndCallback);
}

void ZVReviewsRepository::loadedReviewsForDealerWithPageWithDtoAndCallback(const os::Ref<ZVDealer>& dealer, long page,
                                                                           const os::Value& dto, Callback callback) {
    // The callback goes through directly, with no save of the recent vehicles in between, since a
    // dealer page changes no vehicle.
    applyReviewPage(dealer, page, ZVReviewsAssembler::sharedInstance()->prepareDealerReviews(&dto),
                    &ZVReviewsAssembler::applyToDealer, callback);
}

void ZVReviewsRepository::loadReviewIndexForVehiclePageSizeSortOrderWithCallbackAndCancellationKey(
    const os::Ref<ZVVehicle>& vehicle, long pageSize, std::int32_t sortOrder, Callback callback, Key key) {
    if (!callback) {
        os::log(os::LogLevel::Error, kEditorialCallbackMessage);
        return;
    }
    if (!vehicle) return later(callback);
    // An index is loaded once per vehicle: while one is present, a call with another page size or
    // sort order does not fetch it again.
    if (vehicle->reviews() && vehicle->reviews()->hasReviewIndex()) return later(callback);
    auto path = reviewIndexPath(*vehicle);
    if (!path) return later(callback);
    os::Dictionary parameters;
    parameters.set("pageSize", os::Value(pageSize));
    // The id and name of the submodel are extras that are sent when known. The submodel in the
    // path is required, and reviewIndexPath gives nothing without it.
    if (vehicle->submodelId()) parameters.set("submodelId", os::Value(*vehicle->submodelId()));
    if (vehicle->submodelName()) parameters.set("submodelName", os::Value(*vehicle->submodelName()));
    if (auto sort = sortOrderToString(sortOrder)) parameters.set("sort", os::Value(*sort));
    auto self = this->self<ZVReviewsRepository>();
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        *path, parameters,
        [self, vehicle, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            auto dto = replyObject(item);
            if (!dto) return later(callback);
            // Recording -1 as the last page means that no consumer page counts as loaded: a later
            // request for page 0 is not below -1 and so goes out.
            self->loadedReviewsForVehicleWithPageWithDtoAndCallback(vehicle, -1, *dto, callback);
        },
        key);
}
