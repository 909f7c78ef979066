/*
 * Asks the calculator API for a ZIP code's finance rate and hands the answer to a callback. The
 * request uses the path and the reply parsing of ZVSalesTaxService; the parameter name and reply
 * key "financeRate" are what set it apart.
 */
#include "app/pricing/calculator/ZVDefaultFinanceRateService.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/calculator/ZVSalesTaxService.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

ZVDefaultFinanceRateService::ZVDefaultFinanceRateService()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVDefaultFinanceRateService> ZVDefaultFinanceRateService::sharedInstance() {
    return os::sharedSingleton<ZVDefaultFinanceRateService>();
}

void ZVDefaultFinanceRateService::calculateDefaultFinanceRateCallback(const std::optional<std::string>& zip,
                                                                      Callback callback) {
    // ZIP 98101 is sent as "zipcode:98101"; without a ZIP the request still goes out, with nothing
    // after the colon.
    os::Dictionary params{{"financeRate", os::Value("zipcode:" + zip.value_or(""))}};
    // Captured by the reply handler, which calls back into this service after the method has
    // returned.
    auto self = this->self<ZVDefaultFinanceRateService>();
    downloadDelegate_->requestWithPathParamsAndCallback(
        ZVSalesTaxService::kPath, params,
        [self, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            self->calculateDefaultFinanceRateCallbackCallback(item, callback);
        });
}

void ZVDefaultFinanceRateService::calculateDefaultFinanceRateCallbackCallback(const os::Ref<ZCDownloadQueueItem>& item,
                                                                              Callback callback) {
    auto rate = ZVSalesTaxService::rateText(item, "financeRate");
    if (!callback) return;
    // Queued even when rate is empty, so a caller that is waiting hears of a failure too.
    os::DispatchQueue::main()->async([callback, rate] { callback(rate); });
}
