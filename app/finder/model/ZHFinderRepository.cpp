/*
 * Builds the finder's requests, hands them to the inherited download scheduler and turns the
 * replies into results, styles, reviews and trims. Each download runs under a key by which it can
 * be cancelled, and a cancelled one ends without calling back. Replies are read in the download
 * callback; styles, reviews and trims are then delivered on the main queue, while a finder result
 * is passed on straight from that callback. Error code 1 stands for a request without a URL and 2
 * for a reply that is no JSON object.
 */
#include "app/finder/model/ZHFinderRepository.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "os/storage/Bundle.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/json/JSONWriter.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/runtime/DispatchQueue.h"

ZHFinderRepository::ZHFinderRepository() : ZHDownloadScheduler(ZCNetworkConfiguration::baseUrlString()) {}

os::Ref<ZHFinderRepository> ZHFinderRepository::sharedInstance() { return os::sharedSingleton<ZHFinderRepository>(); }

void ZHFinderRepository::finderResultWithResultFacetsOnlyCompletion(const os::Ref<ZHFinderResult>& result,
                                                                    bool facetsOnly, ResultCompletion completion) {
    auto me = self<ZHFinderRepository>();
    // The repository itself is the key of finder searches, so a new search drops the one still
    // under way and its late reply cannot replace the newer result. With a null result the call
    // does just this and starts nothing.
    cancelDownloadsForKey(me);
    if (!result) return;
    // 1 for a tablet, 0 for any other device.
    int idiom = os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad ? 1 : 0;
    std::string query = result->queryStringForPlatformFacetsOnly(idiom, facetsOnly);
    auto request = requestForPathCacheEncode(std::string(kStylesAndFacetsPath) + query, true, false);
    // The list is copied before the request goes out, so the reply is matched with the facets
    // selected at that moment even if the result's own list changes meanwhile.
    ZHFacetList selected = result->selectedFacets();
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::High, true, me,
        [selected, facetsOnly, completion](const os::Ref<ZHDownload>& download) {
            // Neither a reply nor an error is reported for a cancelled search, so a caller must
            // not wait for its completion to clear a busy state.
            if (download->localCancelFlag()) return;
            auto error = download->error();
            os::Ref<ZHFinderResult> reply;
            // Read as received: a large reply stays compact and only the styles' detail is converted.
            auto content = download->jsonContent();
            if (!error && content && content->isDictionary())
                reply = ZHFinderResult::initWithDictionaryAndSelectedFacetsFacetsOnly(*content, selected, facetsOnly);
            else if (!error)
                error = os::Error("ZHFinderRepository", 2);  // a reply that is no object
            // Called without a change of queue, unlike the other loads here; a completion that
            // touches the screen has to see to the main queue itself.
            if (completion) completion(reply, error);
        });
}

// A POST whose body is a JSON array with the dictionary form of each style. The error is cleared
// first and set only when the request has no URL.
os::URLRequest ZHFinderRepository::loadStylesRequest(const std::vector<os::Ref<ZHStyle>>& styles,
                                                     std::optional<os::Error>* error) const {
    auto request = requestForPathCacheEncode(kStylesPath, true, false);
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField(std::string("application/json"), "Content-type");
    os::Array body;
    for (const auto& s : styles)
        if (s) body.push_back(s->dictionaryValue());
    auto text = os::JSONWriter::write(os::Value(std::move(body)));
    if (text)
        request.setHTTPBody(std::string_view(text.value()));
    else
        os::log(os::LogLevel::Debug, "error serializing style list form param " + text.error().description());
    if (error) *error = std::nullopt;
    if (!request.url() && error) *error = os::Error("ZHFinderRepository", 1);
    return request;
}

void ZHFinderRepository::loadStylesKeyCallback(const std::vector<os::Ref<ZHStyle>>& styles, const Key& key,
                                               StylesCallback callback) {
    std::optional<os::Error> error;
    auto request = loadStylesRequest(styles, &error);
    if (error) {
        // This failure is reported at once, before the method returns, while the outcome of a
        // download arrives later on the main queue.
        if (callback) callback(std::nullopt, error);
        return;
    }
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::High, true, key, [callback](const os::Ref<ZHDownload>& download) {
            if (download->localCancelFlag()) {
                os::log(os::LogLevel::Info, "Request is cancelled, return");
                return;
            }
            auto error = download->error();
            auto content = download->jsonContent();
            std::optional<std::vector<os::Ref<ZHStyle>>> result;
            // A reply that is no object leaves both the styles and the error empty, so a callback
            // has to test the styles even when no error is given.
            if (!error && content && content->isDictionary()) result = ZHFinderResult::initWithDictionary(*content)->styles();
            if (!callback) return;
            os::DispatchQueue::main()->async([callback, result = std::move(result), error] { callback(result, error); });
        });
}

namespace {

// Path segments and query values are encoded by separate functions, so the two helpers are not
// interchangeable. Absent text becomes empty, which keeps the number of slashes in a path the
// same.
std::string segment(const std::optional<std::string>& text) { return ZCNetworkUtil::encodePathSegment(text.value_or("")); }
std::string value(const std::optional<std::string>& text) { return ZCNetworkUtil::encodeQueryValue(text.value_or("")); }

// A download's error, or a failure of its own when the reply is no JSON object.
std::optional<os::Error> replyError(const os::Ref<ZHDownload>& download) {
    if (auto error = download->error()) return error;
    auto content = download->jsonContent();
    if (!content || !content->isDictionary()) return os::Error("ZHFinderRepository", 2);
    return std::nullopt;
}

bool useDetailVersion3() {
    auto bundle = os::Bundle::mainBundle();
    auto v = bundle ? bundle->objectForInfoDictionaryKey(ZHFinderRepository::kDetailVersion3Setting) : std::nullopt;
    // A missing setting, or one that is no boolean, counts as off.
    return v && v->boolean().value_or(false);
}

}  // namespace

// Wraps the facets in a fresh result and asks for styles as well as facets. It runs under the same
// key as any other search and so cancels the one before it.
void ZHFinderRepository::finderResultWithSelectedFacetsCompletion(const ZHFacetList& facets,
                                                                  ResultCompletion completion) {
    finderResultWithResultFacetsOnlyCompletion(os::make<ZHFinderResult>(facets), false, std::move(completion));
}

// Style 42 at width 640 gives a path that goes on with "42?submodel=" and has "&priorityWidth=640"
// after the page size. Without a style id the segment before the question mark is empty.
std::string ZHFinderRepository::loadStylePath(const ZHStyle& style, long width) const {
    std::string id = style.styleId() ? std::to_string(*style.styleId()) : std::string();
    std::string base = useDetailVersion3() ? "/mobilerest/mobile-rest-detail/3.0/" : "/mobilerest/mobile-rest-detail/";
    std::string path = base + ZCNetworkUtil::encodePathSegment(id) + "?submodel=" + value(style.subModelIdentifier()) +
                       "&submodelName=" + value(style.subModelName()) + "&crrPageSize=" + std::to_string(kCrrPageSize) +
                       "&priorityWidth=" + std::to_string(width);
    // The list of details goes only with the "3.0" path, so both places ask the same setting.
    if (useDetailVersion3()) path += "&details=LEAD_PHOTO,EDITORIAL_REVIEW,SAFETY,FEATURES,TECHNOLOGY";
    return path;
}

// The callback receives a new style object; the one passed in is not changed. With a null style
// nothing is loaded and the callback is not called.
void ZHFinderRepository::loadStyleKeyPriorityWidthCallback(const os::Ref<ZHStyle>& style, const Key& key, long width,
                                                          StyleCallback callback) {
    if (!style) return;
    auto request = requestForPathCacheEncode(loadStylePath(*style, width), true, false);
    // Taken now and held by the callback, which puts them on the loaded style in place of whatever
    // the reply gave for them.
    auto submodel = style->subModelIdentifier();
    auto submodelName = style->subModelName();
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::High, true, key,
        [callback, submodel, submodelName](const os::Ref<ZHDownload>& download) {
            if (download->localCancelFlag()) {
                os::log(os::LogLevel::Info, "request is cancelled");
                return;
            }
            auto error = replyError(download);
            os::Ref<ZHStyle> loaded;
            if (!error) {
                // Dereferenced only after replyError() has found an object; on an error the loaded
                // style stays null.
                loaded = ZHStyle::initWithDictionary(*download->item());
                loaded->setSubModelIdentifier(submodel);
                loaded->setSubModelName(submodelName);
            }
            if (!callback) return;
            os::DispatchQueue::main()->async([callback, loaded, error] { callback(loaded, error); });
        });
}

std::string ZHFinderRepository::loadCrrPath(const ZHStyle& style, const std::string& sort, int page) const {
    // The year of the selected average comes first, then the style's own year. selectedYear()
    // gives 0 when it has no usable year, so 0 leads to the second choice; with neither, the path
    // carries 0.
    int year = style.consumerReviews() ? style.consumerReviews()->selectedYear() : 0;
    if (year == 0) year = static_cast<int>(style.year().value_or(0));
    // The sort text goes in as it stands, so a caller must encode it first, as
    // loadCrrForSortByPageSizeKeyCallback does.
    return "/mobilerest/mobile-rest-reviews/" + segment(style.reviewMakeNiceName()) + "/" +
           segment(style.reviewModelNiceName()) + "/" + std::to_string(year) + "/" + segment(style.subModelIdentifier()) +
           "/crr/" + std::to_string(page) + "?pageSize=" + std::to_string(kCrrPageSize) + "&sort=" + sort +
           "&submodelName=" + value(style.subModelName());
}

// Loads one page of reviews into the style's own record: page 0 replaces the reviews held and
// later pages are appended. Without a style or a callback no request is made. On an error the
// callback gets the style with its reviews untouched.
void ZHFinderRepository::loadCrrForSortByPageSizeKeyCallback(const os::Ref<ZHStyle>& style, const std::string& sort,
                                                             int page, int /*size: pages always hold 25*/,
                                                             const Key& key, StyleCallback callback) {
    if (!style || !callback) return;
    auto request = requestForPathCacheEncode(loadCrrPath(*style, ZCNetworkUtil::encodeQueryValue(sort), page), true, false);
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::High, true, key, [style, page, callback](const os::Ref<ZHDownload>& download) {
            if (download->localCancelFlag()) return;
            auto error = replyError(download);
            if (error) {
                os::DispatchQueue::main()->async([style, callback, error] { callback(style, error); });
                return;
            }
            // Read here; merged into the style's record on the main queue, where the pages read it.
            os::Value crr = os::Dictionary{};
            auto item = download->item();
            // Without "crrReviews" the object stays empty; the merge then keeps the reviews held
            // and only sets "more coming" to false.
            if (const os::Value* d = item ? zvjson::dictionary(*item, "crrReviews") : nullptr) crr = *d;
            os::DispatchQueue::main()->async([style, page, callback, crr] {
                // Looked up inside the main queue block, because a page merged just before may
                // have created the record; a lookup made earlier could miss it and replace it with
                // an empty one.
                auto reviews = style->consumerReviews();
                if (!reviews) {
                    reviews = ZHConsumerReviews::consumerReviewsWithDictionary(nullptr);
                    style->setConsumerReviews(reviews);
                }
                // Averages are appended and the selection is reset at each update, so they are
                // read only once, from a first page while none are held. Reading them again would
                // list the years twice and undo the user's choice of year.
                if (page == 0 && reviews->averages().empty()) reviews->updateCrrAverages(crr);
                reviews->updateCrrsAppend(crr, page > 0);
                callback(style, std::nullopt);
            });
        });
}

std::string ZHFinderRepository::trimPath(std::optional<std::int64_t> modelYearId, std::int32_t publicationState,
                                         const std::optional<std::string>& subModelIdentifier, bool skipOtherYears,
                                         bool includeStyleFeatures) {
    // States 1 and 3 ask for used cars, 2 for certified ones, and any other number, 0 included,
    // for new ones.
    const char* ps = publicationState == 1 || publicationState == 3 ? "USED" : publicationState == 2 ? "CPO" : "NEW";
    // Model year 7 in state 2 gives "7?smId=" followed by the submodel and "&ps=CPO". The two
    // flags differ in letter case: "TRUE" for the first, "true" for the second.
    return "/mobilerest/mobile-rest-trim/" + (modelYearId ? std::to_string(*modelYearId) : std::string()) +
           "?smId=" + value(subModelIdentifier) + "&ps=" + ps + "&skipOtherYears=" + (skipOtherYears ? "TRUE" : "FALSE") +
           "&includeStyleFeatures=" + (includeStyleFeatures ? "true" : "false");
}

void ZHFinderRepository::loadAvailableTrimYearForModelYearId(std::optional<std::int64_t> modelYearId,
                                                             std::int32_t publicationState,
                                                             const std::optional<std::string>& subModelIdentifier,
                                                             const Key& key, bool skipOtherYears,
                                                             bool includeStyleFeatures, YearTrimCallback callback,
                                                             std::function<void()> failed) {
    auto request = requestForPathCacheEncode(
        trimPath(modelYearId, publicationState, subModelIdentifier, skipOtherYears, includeStyleFeatures), true, false);
    // Must come before the new download is queued under the same key, or it would cancel that one
    // too. Other kinds of download under this key are dropped as well.
    cancelDownloadsForKey(key);
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::High, true, key, [publicationState, callback, failed](const os::Ref<ZHDownload>& download) {
            // Without a callback a failure is not reported either, even when a failure function
            // was given.
            if (download->localCancelFlag() || !callback) return;
            // The callback hears only of a result; a caller that must know of a failure says so.
            if (replyError(download)) {
                // Runs on the main queue and is not told which error occurred.
                if (failed) os::DispatchQueue::main()->async(failed);
                return;
            }
            // The requested publication state is handed over with the reply, as the result is
            // built for that state.
            auto result = ZHYearTrimResult::initWithDictionaryPublicationState(*download->item(), publicationState);
            os::DispatchQueue::main()->async([callback, result] { callback(result, std::nullopt); });
        });
}
