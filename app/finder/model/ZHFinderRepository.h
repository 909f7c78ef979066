#pragma once
// The finder's catalogue requests: the styles-and-facets query of a facet selection and the reload
// of styles from their stored form.
#include <functional>
#include <optional>
#include <vector>

#include "app/core/ZHDownloadScheduler.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHYearTrimResult.h"

class ZHFinderRepository : public ZHDownloadScheduler {
public:
    static constexpr const char* kStylesAndFacetsPath = "/mobilerest/mobile-rest-model/stylesandfacets?";
    static constexpr const char* kStylesPath = "/mobilerest/mobile-rest-model/styles";
    static constexpr const char* kDetailVersion3Setting = "Use Detail Version 3.0";
    static constexpr int kCrrPageSize = 25;

    using ResultCompletion = std::function<void(os::Ref<ZHFinderResult> result, std::optional<os::Error> error)>;
    using StyleCallback = std::function<void(os::Ref<ZHStyle> style, std::optional<os::Error> error)>;
    using YearTrimCallback = std::function<void(os::Ref<ZHYearTrimResult> result, std::optional<os::Error> error)>;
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
    // A new result with the selection, styles and facets asked for.
    void finderResultWithSelectedFacetsCompletion(const ZHFacetList& facets, ResultCompletion completion);

    // The tablet detail of one style, under the caller's key; main queue. The new style keeps the
    // submodel identifier and name of the style asked for.
    void loadStyleKeyPriorityWidthCallback(const os::Ref<ZHStyle>& style, const Key& key, long width,
                                           StyleCallback callback);
    std::string loadStylePath(const ZHStyle& style, long width) const;
    // One page (from 0) of owner reviews merged into the style's owner-review record, under the key
    // of the page that asks; main queue. Nothing is asked without a callback.
    void loadCrrForSortByPageSizeKeyCallback(const os::Ref<ZHStyle>& style, const std::string& sort, int page,
                                             int size, const Key& key, StyleCallback callback);
    std::string loadCrrPath(const ZHStyle& style, const std::string& sort, int page) const;
    // The years and trims of a submodel; cancels the key's earlier requests; main queue. A failed
    // request calls nobody.
    void loadAvailableTrimYearForModelYearId(std::optional<std::int64_t> modelYearId, std::int32_t publicationState,
                                             const std::optional<std::string>& subModelIdentifier, const Key& key,
                                             bool skipOtherYears, bool includeStyleFeatures, YearTrimCallback callback,
                                             std::function<void()> failed = {});
    static std::string trimPath(std::optional<std::int64_t> modelYearId, std::int32_t publicationState,
                                const std::optional<std::string>& subModelIdentifier, bool skipOtherYears,
                                bool includeStyleFeatures);

    // POSTs the styles' stored forms; the callback runs on the main queue (at once, on the calling
    // thread, when the request cannot be built). A cancelled request calls nothing.
    void loadStylesKeyCallback(const std::vector<os::Ref<ZHStyle>>& styles, const Key& key, StylesCallback callback);
    os::URLRequest loadStylesRequest(const std::vector<os::Ref<ZHStyle>>& styles, std::optional<os::Error>* error) const;

    std::string className() const override { return "ZHFinderRepository"; }
};
