/*
 * Carries out what follows an accepted lead and builds the addresses and the price text the lead
 * forms use. recordAcceptedLead writes to shared collections and the user defaults, so its effects
 * outlast the form that sent the lead. The address builders return nothing when a setting, VIN or
 * ZIP code is missing, and openOutside accepts that, so callers can chain the two without a check.
 */
#include "app/leads/forms/ZVLeadOutcome.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/leads/ZVDealAnchorConfigurationService.h"
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "os/gfx/Font.h"
#include "os/net/URL.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"

namespace {

// A missing key, a value that is not text and an empty text come back alike, so callers have a
// single case to test.
std::optional<std::string> leadSetting(const char* key) {
    auto v = os::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
    if (!v || !v->text() || v->text()->empty()) return std::nullopt;
    return *v->text();
}

}  // namespace

void ZVLeadOutcome::recordAcceptedLead(const os::Ref<ZVVehicleInventory>& listing, bool armTooltip) {
    if (!listing) return;
    std::string vin = listing->vin.value_or("");
    // The VIN is the key here and for the tooltip below, so a listing without one skips both but
    // can still unlock its dealer and be saved.
    if (!vin.empty()) ZVInventoryLeadsCollection::sharedInstance()->addLeadForVin(vin);
    auto dealer = listing->dealer();
    if (dealer && dealer->dealerId() &&
        ZCABTestingService::sharedInstance()->abTestRecipe(ABTestConstants::CampaignPriceUnlock,
                                                           ABTestConstants::PriceUnlockRecipeB))
        ZVUnlockedDealersCollection_C::sharedInstance()->addUnlockedDealer(dealer->dealerId()->text());
    if (!listing->saved) ZVInventoryRepository::sharedInstance()->addToRemoteSavedInventory(listing, false);
    if (armTooltip && !vin.empty()) {
        auto defaults = os::UserDefaults::standardUserDefaults();
        std::string key = kUnlockPriceToolTipKeyPrefix + vin;
        // A stored value is kept even when it is false, so a later lead on the same VIN does not
        // arm the tooltip again.
        if (!defaults->objectForKey(key)) defaults->setBoolForKey(true, key);
    }
}

std::optional<std::string> ZVLeadOutcome::webSiteURL(const std::string& path) {
    auto base = leadSetting(kWebSiteBaseSetting);
    if (!base) return std::nullopt;
    while (!base->empty() && base->back() == '/') base->pop_back();
    // Trailing slashes are gone from the base by now, so a path that begins with a slash gives a
    // single slash at the joint.
    return *base + path;
}

std::optional<std::string> ZVLeadOutcome::disclosuresURL(const ZVVehicleInventory& listing) {
    std::string vin = listing.vin.value_or("");
    std::optional<std::string> zip;
    if (auto location = ZVLocationService::sharedInstance()->userLocation()) zip = location->zipCode();
    if (vin.empty() || !zip || zip->empty()) return std::nullopt;
    return webSiteURL("/inventory/used/discl-pages/spec-offer-disc.html?vin=" + ZCNetworkUtil::encodeQueryValue(vin) +
                      "&zip=" + ZCNetworkUtil::encodeQueryValue(*zip));
}

std::optional<std::string> ZVLeadOutcome::protectionPlanURL() { return leadSetting(kProtectionPlanSetting); }

void ZVLeadOutcome::openOutside(const std::optional<std::string>& url) {
    if (!url || !os::URL::URLWithString(*url)) return;
    os::Application::sharedApplication()->openURL(*url);
}

std::optional<os::AttributedString> ZVLeadOutcome::priceText(const ZVVehicleInventory& listing) {
    auto price = listing.actualPrice();
    if (!price) return std::nullopt;
    os::TextAttributes attributes;
    attributes.font = os::Font::fontWithName("HelveticaNeue-Bold", 13);
    if (listing.isPriceGuaranteed()) {
        // The two marks exclude each other: a struck price gets no colour of its own, and a make
        // that may not be struck gets grey, 204 / 255 = 0.8 per channel.
        if (ZVDealAnchorConfigurationService::sharedInstance()->isOKToCrossOutPriceForMake(listing.make))
            attributes.strikethrough = true;
        else
            attributes.color = os::Color::withRGBA(204 / 255.0, 204 / 255.0, 204 / 255.0, 1.0);
    }
    return os::AttributedString(formatPrice(price).value_or(""), attributes);
}
