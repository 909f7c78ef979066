/*
 * Turns a lead into a JSON body and posts it to the path that fits its listing.
 * addLeadWithCallback drives the rest: it validates, picks the path, builds the body, stores the
 * certificate address on the lead and then posts. The body and the address are built from the lead
 * together with the current location and, for the body, the session, so the same lead can give
 * different results at different times.
 */
#include "app/leads/ZCLeadRepository.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCSessionNetwork.h"
#include "app/core/ZCTextUtil.h"
#include "app/core/ZCUtil.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVLead.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "os/base/Log.h"
#include "os/json/JSONWriter.h"
#include "os/net/URLError.h"

namespace {

// Without a user location or ZIP code the result is nullopt: the body then leaves out "zipcode",
// while the certificate address keeps an empty "zip=".
std::optional<std::string> userZipCode() {
    auto location = ZVLocationService::sharedInstance()->userLocation();
    return location ? location->zipCode() : std::nullopt;
}

// An absent value leaves the key out, but a present empty string is still written, unlike in the
// overload below.
void putText(os::Dictionary& d, const char* key, const std::optional<std::string>& value) {
    if (value) d.set(key, os::Value(*value));
}

// An empty string counts as absent here, so the key is left out.
void putText(os::Dictionary& d, const char* key, const std::string& value) {
    if (!value.empty()) d.set(key, os::Value(value));
}

// The phone number is judged by its digits alone: "(555) 010-0123" has 10 and passes, 11 digits
// pass only with a leading 1. A number that yields no digits fails on length.
bool isValidLead(const ZVLead& lead) {
    if (lead.firstName().empty() || lead.lastName().empty() || lead.email().empty()) return false;
    auto digits = ZCTextUtil::niceNamePhoneNumber(lead.phoneNumber()).value_or("");
    return digits.size() == 10 || (digits.size() == 11 && digits[0] == '1');
}

std::string queryValue(const std::optional<std::string>& value) {
    return ZCNetworkUtil::encodeQueryValue(value.value_or(""));
}

}  // namespace

// The guaranteed price matters only for new listings and the SecondGo flag only for the others.
std::string ZCLeadRepository::pathForInventory(const ZVVehicleInventory& inventory) {
    if (inventory.isNew()) return inventory.isPriceGuaranteed() ? "/api/lead/v1/newdealanchor" : "/api/lead/v1/new";
    return inventory.isSecondGoInventory ? "/api/lead/v1/secondgo" : "/api/lead/v1/used";
}

// "1 555 010 0123" gives digits "15550100123", area "555", prefix "010" and suffix "0123". The
// leading 1 is dropped from the parts but kept in digits.
ZCLeadRepository::PhoneParts ZCLeadRepository::splitPhoneNumber(const std::string& phone) {
    PhoneParts parts;
    parts.digits = ZCTextUtil::niceNamePhoneNumber(phone).value_or("");
    std::string local = parts.digits;
    if (local.size() == 11 && local[0] == '1') local.erase(0, 1);
    // substr throws when the start lies past the end, so short numbers give empty parts instead:
    // "5550" splits into "555", "0" and "".
    auto piece = [&local](std::size_t from, std::size_t count) {
        return from < local.size() ? local.substr(from, count) : std::string();
    };
    parts.area = piece(0, 3);
    parts.prefix = piece(3, 3);
    parts.suffix = piece(6, std::string::npos);
    return parts;
}

// Copes with a lead that has no listing or a listing without a dealer: the fields that depend on
// them are left out, and the SecondGo flags become false.
os::Dictionary ZCLeadRepository::bodyForLead(const ZVLead& lead) {
    const auto& inventory = lead.inventory();
    auto dealer = inventory ? inventory->dealer() : nullptr;
    auto session = ZCSessionManager::sharedInstance();
    auto phone = splitPhoneNumber(lead.phoneNumber());

    os::Dictionary body;
    putText(body, "zipcode", userZipCode());
    // The key says location, but the value is the dealer id; the dealer's locationId is used only
    // in the certificate address.
    if (dealer && dealer->dealerId()) body.set("locationid", os::Value(dealer->dealerId()->text()));
    putText(body, "cookie", session->userId());
    putText(body, "session", session->sessionId());
    body.set("sourcetype", os::Value(std::string(ZCUtil::isiPad() ? "ma2002" : "ma2001")));
    body.set("bannerCode", os::Value(lead.bannerCode().value_or("undefined")));
    body.set("phone", os::Value(phone.digits));
    body.set("isMobile", os::Value(true));
    body.set("comments", os::Value(std::string()));
    body.set("displayWindowSticker", os::Value(true));
    if (inventory) putText(body, "gpExpirationDate", inventory->guaranteedPriceExpirationDate());

    os::Dictionary user;
    user.set("firstname", os::Value(lead.firstName()));
    user.set("lastname", os::Value(lead.lastName()));
    user.set("email", os::Value(lead.email()));
    user.set("area", os::Value(phone.area));
    user.set("phonePrefix", os::Value(phone.prefix));
    user.set("phoneSuffix", os::Value(phone.suffix));
    body.set("userInfoDto", os::Value(std::move(user)));

    os::Dictionary listing;
    bool secondGo = inventory && inventory->isSecondGoInventory;
    if (inventory) {
        putText(listing, "inventoryId", inventory->inventoryId);
        putText(listing, "gpPrice", inventory->guaranteedPrice());
        putText(listing, "gpExDate", inventory->guaranteedPriceExpirationDate());
    }
    // These three flags move together, true only for a SecondGo listing.
    listing.set("warrantyV2Flag", os::Value(secondGo));
    listing.set("usedExclusiveOffer", os::Value(secondGo));
    listing.set("hasWarranty", os::Value(secondGo));
    listing.set("hasGasCard", os::Value(true));
    body.set("inventoryInfoDto", os::Value(std::move(listing)));
    return body;
}

// Missing values do not shorten the address: each parameter stays, with nothing after its equals
// sign. Text values are encoded for use in a query.
std::string ZCLeadRepository::certificateURLForLead(const ZVLead& lead) {
    const auto& inventory = lead.inventory();
    auto dealer = inventory ? inventory->dealer() : nullptr;
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    std::string radius = settings ? std::to_string(settings->searchRadius()) : std::string();
    std::optional<std::string> locationId, dealerId;
    if (dealer && dealer->locationId()) locationId = dealer->locationId()->text();
    // The dealer id travels as "franchiseId", next to the separate location id.
    if (dealer && dealer->dealerId()) dealerId = dealer->dealerId()->text();
    return ZCNetworkConfiguration::baseUrlString().value_or("") + "/inventory/certificate.html?radius=" + radius +
           "&zip=" + queryValue(userZipCode()) + "&make=" + queryValue(inventory ? inventory->make : std::nullopt) +
           "&locationId=" + queryValue(locationId) + "&franchiseId=" + queryValue(dealerId) +
           "&inventoryId=" + queryValue(inventory ? inventory->inventoryId : std::nullopt) +
           "&inventoryTier=T6&gpcertsrc=email&deal_anchor=true";
}

void ZCLeadRepository::addLeadWithCallback(const os::Ref<ZVLead>& lead, Callback callback) {
    // The listing is checked first because the path below dereferences it. A refused lead calls
    // back at once on the calling thread, and its certificate address is left untouched.
    if (!lead || !lead->inventory() || !isValidLead(*lead)) {
        os::log(os::LogLevel::Error, "Could not submit lead: the lead is incomplete");
        if (callback) callback(std::nullopt, os::Error(kErrorDomain, kInvalidLeadError));
        return;
    }
    std::string path = pathForInventory(*lead->inventory());
    os::Value body(bodyForLead(*lead));
    bool valid = os::JSONWriter::isValidJSONObject(body);
    auto json = os::JSONWriter::write(body);
    // Logs only the validity and the error, keeping the shopper's details out of the log.
    os::log(os::LogLevel::Info, std::string("Lead body is valid JSON: ") + (valid ? "YES" : "NO") +
                                    ", serialization error: " + (json ? std::string("(null)") : json.error().description()));

    // Set before the post so that the address is already on the lead when the callback runs.
    lead->setDealAnchorCertificateURL(certificateURLForLead(*lead));

    std::optional<os::Data> data;
    if (json) data = os::Data(json.value().begin(), json.value().end());
    // The callback holds the lead, which keeps it alive until the reply arrives and lets success
    // hand back the same object.
    ZCSessionNetwork::newInstance()->postDataWithURLParametersUploadDataCallback(
        path, std::nullopt, data,
        [lead, callback = std::move(callback)](std::optional<os::Data> data, std::optional<os::Error> error) {
            // A reply without an HTTP response is no acceptance.
            if (!error && !data) error = os::Error(os::kURLErrorDomain, os::URLErrorCode::BadServerResponse);
            if (error) {
                os::log(os::LogLevel::Error, "Could not submit lead " + error->description());
                if (callback) callback(std::nullopt, error);
                return;
            }
            if (callback) callback(std::vector<os::Ref<ZVLead>>{lead}, std::nullopt);
        });
}
