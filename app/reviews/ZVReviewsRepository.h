#pragma once
// The review service's client: a vehicle's editorial review and letter grade, pages of owner
// reviews, one owner review's category ratings, pages of a dealer's sales reviews and a combined
// first page. The data lives in the vehicle's or dealer's ZVReviews. A reply is read on the
// download thread and applied on the main queue; every callback runs there afterwards, never
// inside the call, at most once, and never for a request cancelled by its key.

#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/reviews/ZVConsumerReviewSortOrder.h"
#include "app/vehicles/reviews/ZVReviews.h"

class ZVDealer;
class ZVVehicle;

class ZVReviewsRepository : public os::Object {
public:
    using Callback = std::function<void()>;
    using Key = ZCDownloadDelegate::Key;

    ZVReviewsRepository();
    static os::Ref<ZVReviewsRepository> sharedInstance();

    // "HIGHEST_RATING", "LOWEST_RATING", "DATE"; nullopt for any other order.
    static std::optional<std::string> sortOrderToString(std::int32_t sortOrder);

    // The editorial review, then the grade (no key). A review already held without a grade asks
    // for the grade alone.
    void loadEditorialReviewForVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle,
                                                                     Callback callback, Key key);
    // The same, telling the callback whether the review could not be asked for (no connection, a
    // server error), which is not the same as a vehicle without one.
    using FailureCallback = std::function<void(bool failed)>;
    void loadEditorialReviewForVehicleReportingFailure(const os::Ref<ZVVehicle>& vehicle, FailureCallback callback,
                                                       Key key);
    // A page below the one loaded last is answered without a request.
    void loadConsumerReviewForVehiclePagePageSizeSortOrderWithCallbackAndCancellationKey(
        const os::Ref<ZVVehicle>& vehicle, long page, long pageSize, std::int32_t sortOrder, Callback callback, Key key);
    // The callback may be empty.
    void loadConsumerReviewDetailsForReviewWithCallBack(const os::Ref<ZVReview>& review, Callback callback);
    void loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
        const os::Ref<ZVDealer>& dealer, long page, long pageSize, std::int32_t sortOrder, Callback callback, Key key);
    void loadReviewIndexForVehiclePageSizeSortOrderWithCallbackAndCancellationKey(
        const os::Ref<ZVVehicle>& vehicle, long pageSize, std::int32_t sortOrder, Callback callback, Key key);

    // Cancels every request made with that key; their callbacks never run.
    void cancelRequestsWithKey(const Key& key);

    // The completion steps, run by the request completions on the download thread.
    void loadedReviewsForVehicleWithDtoWithGradeAndCallback(const os::Ref<ZVVehicle>& vehicle, const os::Value& dto,
                                                            std::optional<std::string> grade, Callback callback);
    void loadedReviewsForVehicleWithPageWithDtoAndCallback(const os::Ref<ZVVehicle>& vehicle, long page,
                                                           const os::Value& dto, Callback callback);
    void loadedReviewsForDealerWithPageWithDtoAndCallback(const os::Ref<ZVDealer>& dealer, long page,
                                                          const os::Value& dto, Callback callback);
    void loadedReviewDetailsForReviewWithDtoAndCallback(const os::Ref<ZVReview>& review, const os::Value& dto,
                                                        Callback callback);

    // The request paths, with every value encoded as a path segment or query value; nullopt when
    // a value the path needs is missing.
    static std::optional<std::string> editorialPath(const ZVVehicle& vehicle);
    static std::optional<std::string> gradePath(const ZVVehicle& vehicle);
    static std::optional<std::string> consumerReviewPath(const ZVVehicle& vehicle, long page);
    static std::optional<std::string> reviewDetailsPath(const ZVReview& review);
    static std::optional<std::string> dealerReviewPath(const ZVDealer& dealer, long page);
    static std::optional<std::string> reviewIndexPath(const ZVVehicle& vehicle);

    std::string className() const override { return "ZVReviewsRepository"; }

private:
    void loadGrade(const os::Ref<ZVVehicle>& vehicle, Callback callback);

    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
