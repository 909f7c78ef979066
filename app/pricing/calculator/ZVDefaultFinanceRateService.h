#pragma once
// The default finance rate of a ZIP code (annual, in percent, handed on as its decimal text),
// from the calculator API. Callbacks run on the main queue; a failed request gives null too.

#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"

class ZVDefaultFinanceRateService : public os::Object {
public:
    using Callback = std::function<void(std::optional<std::string> rate)>;

    ZVDefaultFinanceRateService();
    static os::Ref<ZVDefaultFinanceRateService> sharedInstance();

    const os::Ref<ZCDownloadDelegate>& downloadDelegate() const { return downloadDelegate_; }
    void calculateDefaultFinanceRateCallback(const std::optional<std::string>& zip, Callback callback);
    void calculateDefaultFinanceRateCallbackCallback(const os::Ref<ZCDownloadQueueItem>& item, Callback callback);

    std::string className() const override { return "ZVDefaultFinanceRateService"; }

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
