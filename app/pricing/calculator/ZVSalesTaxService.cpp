/*
 * Fetches a ZIP code's sales-tax rate and passes it on as text. The request's handler extracts the
 * rate with rateText and then queues the callback on the main queue. The two static readers hold
 * no state and also serve ZVDefaultFinanceRateService, so a change to them affects both rates.
 */
#include "app/pricing/calculator/ZVSalesTaxService.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

ZVSalesTaxService::ZVSalesTaxService()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVSalesTaxService> ZVSalesTaxService::sharedInstance() { return os::sharedSingleton<ZVSalesTaxService>(); }

void ZVSalesTaxService::calculateSalesTaxCallback(const std::optional<std::string>& zip, Callback callback) {
    os::Dictionary params{{"salesTaxRate", os::Value("zipcode:" + zip.value_or(""))}};
    // Held by the handler because the reply arrives after this method has returned.
    auto self = this->self<ZVSalesTaxService>();
    downloadDelegate_->requestWithPathParamsAndCallback(kPath, params, [self, callback](const os::Ref<ZCDownloadQueueItem>& item) {
        self->calculateSalesTaxCallbackCallback(item, callback);
    });
}

void ZVSalesTaxService::calculateSalesTaxCallbackCallback(const os::Ref<ZCDownloadQueueItem>& item, Callback callback) {
    auto rate = rateText(item, "salesTaxRate");
    if (!callback) return;
    // The callback and rate are copied into the block, which runs after this handler's locals are
    // gone.
    os::DispatchQueue::main()->async([callback, rate] { callback(rate); });
}

std::optional<std::string> ZVSalesTaxService::rateText(const os::Ref<ZCDownloadQueueItem>& item, const char* key) {
    // A missing item, a failed request and a body without a dictionary all end as no rate; the
    // caller can't tell them apart.
    if (!item || !item->isSuccessful()) return std::nullopt;
    auto body = item->jsonDictionary();
    if (!body) return std::nullopt;
    return rateTextOfReply(os::Value(std::move(*body)), key);
}

std::optional<std::string> ZVSalesTaxService::rateTextOfReply(const os::Value& reply, const char* key) {
    // Checked here as well, since this method can be called directly with any kind of value.
    if (!reply.isDictionary()) return std::nullopt;
    const os::Value* value = reply.find(key);
    // A rate of another kind (a text, a list) reads as absent.
    if (!value || !value->isNumber()) return std::nullopt;
    return value->stringValue();
}
