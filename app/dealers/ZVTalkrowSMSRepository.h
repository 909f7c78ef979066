#pragma once
// Asks the texting service for the number that receives texts for a dealer's rooftop and
// writes it into the dealer (`talkRowPhoneNumber`): the number, or "" when the service has none.
// A lookup without a usable answer leaves the dealer as it was. The dealer is written on the
// main queue and the completion runs there afterwards, exactly once per lookup, whatever the
// outcome. A listing without a dealer, or a dealer without a location id, sends nothing.
#include <functional>
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCSessionNetwork;
class ZVDealer;
class ZVVehicleInventory;

class ZVTalkrowSMSRepository : public os::Object {
public:
    // The application setting holding the service's scheme and host.
    static constexpr const char* kBaseURLSetting = "Talkrow SMS Base URL";
    static constexpr const char* kRooftopPath = "/v1/zemvale/dealer-rooftops/";

    using Callback = std::function<void()>;

    static os::Ref<ZVTalkrowSMSRepository> newInstance();
    ZVTalkrowSMSRepository();

    const os::Ref<ZCSessionNetwork>& urlSession() const { return urlSession_; }
    // The setting's address followed by kRooftopPath.
    const std::string& talkRowSMSBaseURL() const { return talkRowSMSBaseURL_; }

    // GET <rooftop>/<location id>?vin=&stock=&inv_id= for the listing's dealer ("nil" for no
    // stock number; no location id addresses the rooftop resource itself).
    void getTalkrowSMSNumberForInventoryCallback(const os::Ref<ZVVehicleInventory>& inventory, Callback callback);
    // GET <rooftop>/<location id>, without a query.
    void getTalkrowSMSNumberForDealerCallback(const os::Ref<ZVDealer>& dealer, Callback callback);

    std::string className() const override { return "ZVTalkrowSMSRepository"; }

private:
    void lookUp(const std::string& url, const std::optional<os::Dictionary>& parameters, os::Ref<ZVDealer> dealer,
                Callback callback);

    const os::Ref<ZCSessionNetwork> urlSession_;
    const std::string talkRowSMSBaseURL_;
};
