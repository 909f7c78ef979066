#pragma once
// The finder's catalogue requests: the styles-and-facets query of a facet selection and the reload
// of styles from their stored form.
#include <functional>
#include <optional>
#include <vector>

#include "app/core/ZHDownloadScheduler.h"
#include "app/finder/model/ZHFinderResult.h"

class ZHStyle;

class ZHFinderRepository : public ZHDownloadScheduler {
public:
    static constexpr const char* kStylesAndFacetsPath = "/mobilerest/mobile-rest-model/stylesandfacets?";
    static constexpr const char* kStylesPath = "/mobilerest/mobile-rest-model/styles";

    using ResultCompletion = std::function<void(os::Ref<ZHFinderResult> result, std::optional<os::Error> error)>;
    using StylesCallback =
        std::function<void(std::optional<std::vector<os::Ref<ZHStyle>>> styles, std::optional<os::Error> error)>;

    ZHFinderRepository();
    static os::Ref<ZHFinderRepository> sharedInstance();

    // Cancels the repository's earlier queries first. The completion runs off the main thread; a
    // cancelled query calls nothing.
    void finderResultWithResultFacetsOnlyCompletion(const os::Ref<ZHFinderResult>& result, bool facetsOnly,
                                                    ResultCompletion completion);
    void finderResultWithResultCompletion(const os::Ref<ZHFinderResult>& result, ResultCompletion completion) {
        finderResultWithResultFacetsOnlyCompletion(result, false, std::move(completion));
    }
    // POSTs the styles' stored forms; the callback runs on the main queue (at once, on the calling
    // thread, when the request cannot be built). A cancelled request calls nothing.
    void loadStylesKeyCallback(const std::vector<os::Ref<ZHStyle>>& styles, const Key& key, StylesCallback callback);
    os::URLRequest loadStylesRequest(const std::vector<os::Ref<ZHStyle>>& styles, std::optional<os::Error>* error) const;

    std::string className() const override { return "ZHFinderRepository"; }
};
