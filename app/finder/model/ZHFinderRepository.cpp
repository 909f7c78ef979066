#include "app/finder/model/ZHFinderRepository.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/DispatchQueue.h"

ZHFinderRepository::ZHFinderRepository() : ZHDownloadScheduler(ZCNetworkConfiguration::baseUrlString()) {}

os::Ref<ZHFinderRepository> ZHFinderRepository::sharedInstance() { return os::sharedSingleton<ZHFinderRepository>(); }

void ZHFinderRepository::finderResultWithResultFacetsOnlyCompletion(const os::Ref<ZHFinderResult>& result,
                                                                    bool facetsOnly, ResultCompletion completion) {
    auto me = self<ZHFinderRepository>();
    cancelDownloadsForKey(me);
    if (!result) return;
    int idiom = os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad ? 1 : 0;
    std::string query = result->queryStringForPlatformFacetsOnly(idiom, facetsOnly);
    auto request = requestForPathCacheEncode(std::string(kStylesAndFacetsPath) + query, true, false);
    ZHFacetList selected = result->selectedFacets();
    downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::High, true, me,
        [selected, facetsOnly, completion](const os::Ref<ZHDownload>& download) {
            if (download->localCancelFlag()) return;
            auto error = download->error();
            os::Ref<ZHFinderResult> reply;
            auto item = download->item();
            if (!error && item && item->dictionary())
                reply = ZHFinderResult::initWithDictionaryAndSelectedFacetsFacetsOnly(*item, selected, facetsOnly);
            else if (!error)
                error = os::Error("ZHFinderRepository", 2);  // a reply that is no object
            if (completion) completion(reply, error);
        });
}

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
            auto item = download->item();
            std::optional<std::vector<os::Ref<ZHStyle>>> result;
            if (!error && item && item->dictionary()) result = ZHFinderResult::initWithDictionary(*item)->styles();
            if (!callback) return;
            os::DispatchQueue::main()->async([callback, result = std::move(result), error] { callback(result, error); });
        });
}
