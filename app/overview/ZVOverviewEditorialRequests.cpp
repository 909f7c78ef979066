/*
 * Answers whether a vehicle has an editorial review by asking for the review first and, only if
 * there is one, for its grade. Each path through the code ends in the same finish closure, which
 * passes the result to the main queue.
 */
#include "app/overview/ZVOverviewEditorialRequests.h"

#include "app/core/ZCDownloadQueueItem.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZVServices.h"
#include "os/base/Log.h"
#include "os/runtime/DispatchQueue.h"
#include "os/text/PercentEncoding.h"

namespace {

// A path segment from the vehicle: percent-escaped, so no value can add segments or a query.
std::string segment(const std::optional<std::string>& v) { return os::percentEncode(v.value_or(""), os::AsciiSet::unreserved()); }

}  // namespace

// A registered service takes precedence; otherwise each call creates a new request object.
std::shared_ptr<ZVOverviewEditorial> zvOverviewEditorial() {
    if (auto editorial = zvService<ZVOverviewEditorial>()) return editorial;
    return std::make_shared<ZVOverviewEditorialRequests>();
}

ZVOverviewEditorialRequests::ZVOverviewEditorialRequests()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

void ZVOverviewEditorialRequests::loadEditorialReviewForVehicleWithCallbackAndCancellationKey(
    const os::Ref<ZVVehicle>& vehicle, Callback callback, ZCDownloadDelegate::Key key) {
    // Delivery is asynchronous even for a null vehicle, so the callback never runs inside the
    // caller's own call. An empty callback is tolerated.
    auto finish = [callback](Result result) {
        os::DispatchQueue::main()->async([callback, result] { if (callback) callback(result); });
    };
    if (!vehicle) {
        finish({});
        return;
    }
    std::string base = segment(vehicle->reviewMakeNiceName()) + "/" + segment(vehicle->reviewModelNiceName()) + "/" +
                       segment(vehicle->year());
    std::string sub = segment(vehicle->submodelParam());
    std::string editorial = "/mobilerest/mobile-rest-reviews/" + base + "/" + sub + "/editorial";
    std::string grade = "/api/vehicle/v2/grade/" + base + "?submodel=" + sub;
    // The closure captures the delegate and not this, so the second request can start even if the
    // request object is already gone.
    auto delegate = downloadDelegate_;
    downloadDelegate_->requestWithPathCallbackAndCancellation(
        editorial,
        [finish, delegate, grade](const os::Ref<ZCDownloadQueueItem>& item) {
            auto body = item->isSuccessful() ? item->jsonDictionary() : std::nullopt;
            if (!body || !body->find("editorial")) {
                os::log(os::LogLevel::Info, "no editorial review");
                Result none;
                // Status 503 or a negative one sets failed; a 404, or a 200 without the editorial
                // key, means there is no review.
                none.failed = item->status() < 0 || item->status() >= 500;
                finish(none);
                return;
            }
            delegate->requestWithPathAndCallback(grade, [finish](const os::Ref<ZCDownloadQueueItem>& g) {
                // The review is already known to exist, so a failed grade request or a grade that
                // is not text still reports it, just without a grade.
                Result result{true, std::nullopt};
                if (g->isSuccessful())
                    if (auto d = g->jsonDictionary())
                        if (auto* v = d->find("grade"); v && v->isText()) result.editorialGrade = *v->text();
                finish(result);
            });
        },
        key);
}
