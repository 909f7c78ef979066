/*
 * Looks up a dealer's texting number and stores it in the dealer. Both public methods check their
 * input, then either finish without a request or meet in lookUp. The reply is parsed where it
 * arrives; a single main-queue block then writes the dealer and runs the completion, in that
 * order, so the completion can read the new number.
 */
#include "app/dealers/ZVTalkrowSMSRepository.h"

#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/core/ZCSessionNetwork.h"
#include "app/dealers/ZVTalkrowSMSAssembler.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Bundle.h"

namespace {

std::string rooftopAddress() {
    std::string base;
    if (auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey(ZVTalkrowSMSRepository::kBaseURLSetting);
        value && value->text())
        base = ZCNetworkConfiguration::withLocalBase(*value->text());
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now because kRooftopPath begins with one: "host//" becomes
    // "host/v1/zemvale/dealer-rooftops/".
    return base + ZVTalkrowSMSRepository::kRooftopPath;
}

// Queues the completion even when nothing is sent, so a caller is not called back from inside its
// own call. An empty callback is accepted.
void finishOnMain(ZVTalkrowSMSRepository::Callback callback) {
    os::DispatchQueue::main()->async([callback = std::move(callback)] {
        if (callback) callback();
    });
}

}  // namespace

os::Ref<ZVTalkrowSMSRepository> ZVTalkrowSMSRepository::newInstance() { return os::make<ZVTalkrowSMSRepository>(); }

// The address is worked out once here; a setting changed later affects only repositories created
// afterwards.
ZVTalkrowSMSRepository::ZVTalkrowSMSRepository()
    : urlSession_(ZCSessionNetwork::newInstance()), talkRowSMSBaseURL_(rooftopAddress()) {}

void ZVTalkrowSMSRepository::getTalkrowSMSNumberForInventoryCallback(const os::Ref<ZVVehicleInventory>& inventory,
                                                                     Callback callback) {
    auto dealer = inventory ? inventory->dealer() : nullptr;
    if (!dealer) {
        finishOnMain(std::move(callback));
        return;
    }
    std::string url = talkRowSMSBaseURL_;
    if (dealer->locationId()) url += ZCNetworkUtil::encodePathSegment(dealer->locationId()->text());
    // The three keys are sent even when the listing lacks their values.
    os::Dictionary parameters{{"vin", inventory->vin.value_or("")},
                              {"stock", inventory->stockNumber.value_or("nil")},
                              {"inv_id", inventory->inventoryId.value_or("")}};
    lookUp(url, parameters, std::move(dealer), std::move(callback));
}

void ZVTalkrowSMSRepository::getTalkrowSMSNumberForDealerCallback(const os::Ref<ZVDealer>& dealer,
                                                                  Callback callback) {
    // A missing location id ends this lookup, whereas the listing lookup goes on with the bare
    // rooftop address.
    if (!dealer || !dealer->locationId()) {
        finishOnMain(std::move(callback));
        return;
    }
    lookUp(talkRowSMSBaseURL_ + ZCNetworkUtil::encodePathSegment(dealer->locationId()->text()), std::nullopt, dealer,
           std::move(callback));
}

void ZVTalkrowSMSRepository::lookUp(const std::string& url, const std::optional<os::Dictionary>& parameters,
                                    os::Ref<ZVDealer> dealer, Callback callback) {
    // The reply handler owns the dealer and the completion and does not capture the repository, so
    // both last until the reply. It is mutable so that it can move them on to the main queue.
    urlSession_->getDataWithBaseURLParametersCallback(
        url, parameters,
        [dealer = std::move(dealer), callback = std::move(callback)](std::optional<os::Data> data,
                                                                      std::optional<os::Error>) mutable {
            // Read where the reply arrives; the dealer changes on the main queue, then the caller hears.
            std::optional<std::string> number;
            if (data) {
                // The local number is captured by reference and read straight after this call, so
                // the parser has to call back before it returns.
                ZCJSONUtility::createDictionaryFromDataCallback(
                    data, [&number](std::optional<os::Dictionary> json, std::optional<os::Error>) {
                        // A parsed reply without a number yields an empty text, which is still
                        // written to the dealer. Only an absent or unparsable reply leaves this
                        // unset, and the dealer untouched.
                        if (json) number = ZVTalkrowSMSAssembler().createSMSNumber(*json);
                    });
            }
            os::DispatchQueue::main()->async(
                [dealer = std::move(dealer), callback = std::move(callback), number = std::move(number)] {
                    if (number) dealer->setTalkRowPhoneNumber(number);
                    if (callback) callback();
                });
        });
}
