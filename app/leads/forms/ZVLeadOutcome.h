#pragma once
// What the lead forms share: the records an accepted lead leaves (its VIN, the dealer unlocked
// under the price-unlock test, the listing saved, the unlock tooltip armed), kept whether or not
// the form still exists; the web-site pages the forms open outside the application; and the
// price text of a listing with or without a guaranteed price.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/gfx/AttributedString.h"

class ZVVehicleInventory;

struct ZVLeadOutcome {
    static constexpr const char* kWebSiteBaseSetting = "Web Site Base URL";
    static constexpr const char* kProtectionPlanSetting = "Protection Plan Offer URL";
    static constexpr const char* kUnlockPriceToolTipKeyPrefix = "kZVShowUnlockPriceToolTip-";
    static constexpr const char* kSorryTitle = "Sorry";
    static constexpr const char* kSorryMessage = "Could not retrieve your special offer right now. Please try again later.";

    // The VIN among the leads, the dealer unlocked under "new_price_unlock", the listing saved
    // when it is not yet; with `armTooltip` the tooltip key set to YES when nothing is stored under it.
    static void recordAcceptedLead(const os::Ref<ZVVehicleInventory>& listing, bool armTooltip);

    // The web-site base followed by `path`; none without a base.
    static std::optional<std::string> webSiteURL(const std::string& path);
    // The offer disclosures of the listing for the shopper's ZIP code (both encoded); none
    // without a VIN or a ZIP code.
    static std::optional<std::string> disclosuresURL(const ZVVehicleInventory& listing);
    static std::optional<std::string> protectionPlanURL();
    // Opens the address in the system browser; nothing for none or a text that is no URL.
    static void openOutside(const std::optional<std::string>& url);

    // "$18,995" in bold 13: struck through when the make allows it, else grey; plain without a
    // guaranteed price. None without a price.
    static std::optional<os::AttributedString> priceText(const ZVVehicleInventory& listing);
};
