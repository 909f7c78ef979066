#pragma once
// The sales-tax rate of a ZIP code (a fraction, handed on as its decimal text), from the
// calculator API. Callbacks run on the main queue.

#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"

class ZVSalesTaxService : public os::Object {
public:
    using Callback = std::function<void(std::optional<std::string> rate)>;
    static constexpr const char* kPath = "/calculators/rest/calculator/getcalculatorresults/";

    ZVSalesTaxService();
    static os::Ref<ZVSalesTaxService> sharedInstance();

    const os::Ref<ZCDownloadDelegate>& downloadDelegate() const { return downloadDelegate_; }
    // The callback may be null (the reply is then dropped).
    void calculateSalesTaxCallback(const std::optional<std::string>& zip, Callback callback);
    // The reply handler: a failure, a body that is no object or a value that is no number give null.
    void calculateSalesTaxCallbackCallback(const os::Ref<ZCDownloadQueueItem>& item, Callback callback);

    // The value under `key` of a successful reply as its text, else none.
    static std::optional<std::string> rateText(const os::Ref<ZCDownloadQueueItem>& item, const char* key);
    static std::optional<std::string> rateTextOfReply(const os::Value& reply, const char* key);

    std::string className() const override { return "ZVSalesTaxService"; }

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
