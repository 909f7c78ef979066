/*
 * Names events and tags them in the marketing kit. trackEvent drops events without a usable page,
 * tags a screen for page views, gathers attributes through attributesForEvent and then picks the
 * event name. The attributes come from the event itself, the tracking context and the A/B tests,
 * in that order, with the event's extra parameters last. The object's own state is the kit
 * reference, guarded by mutex_; the rest is read afresh for each event.
 */
#include "app/shell/tracking-kits/ZCLocalyticsTracker.h"

#include <cctype>

#include "app/core/ZCLocked.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/tracking/ZCTrackedInventoryDetails.h"
#include "app/tracking/ZCTrackedVehicleDetails.h"
#include "app/tracking/ZCTrackingContext.h"
#include "os/base/Singleton.h"
#include "os/base/Value.h"

namespace {

// An absent value leaves the key out, but a present empty string is still set.
void setIfPresent(os::Dictionary& d, const char* key, const std::optional<std::string>& value) {
    if (value) d.set(key, os::Value(*value));
}

bool hasText(const std::optional<std::string>& s) { return s && !s->empty(); }

std::string numberText(double value) { return os::Value(value).description(); }

std::string lowercase(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 can
    // be negative, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

os::Ref<ZCLocalyticsTracker> ZCLocalyticsTracker::sharedInstance() {
    return os::sharedSingleton<ZCLocalyticsTracker>([] {
        auto tracker = os::make<ZCLocalyticsTracker>();
        tracker->setLocalyticsClass(os::kit::MarketingAnalytics::sharedInstance());
        return tracker;
    });
}

os::Ref<os::kit::MarketingAnalytics> ZCLocalyticsTracker::localyticsClass() const {
    std::lock_guard lock(mutex_);
    // An instance made without setLocalyticsClass uses the shared kit, and setting null brings
    // that fallback back.
    return kit_ ? kit_ : os::kit::MarketingAnalytics::sharedInstance();
}

void ZCLocalyticsTracker::setLocalyticsClass(os::Ref<os::kit::MarketingAnalytics> kit) {
    zclocked::write(mutex_, kit_, std::move(kit));
}

// Types in the table get their short name; others fall through to their own text in lower case, so
// a type with the text "Some_Type" gives "some_type".
std::string ZCLocalyticsTracker::friendlyEventType(const ZCTrackingName& type) {
    struct Entry {
        const ZCTrackingName* type;
        const char* friendly;
    };
    static const Entry table[] = {
        {&kEventTypeUserSelection, "select"},          {&kEventTypeLinkClick, "link"},
        {&kEventTypeUserLogin, "login"},               {&kEventTypeLocationAuthStatus, "loc_status"},
        {&kEventTypeUserNotification, "notification"}, {&kEventTypeContactLiveHelp, "live_help"},
        {&kEventTypeTapstreamConv, "tapstream"},
    };
    for (const auto& e : table)
        if (type == *e.type) return e.friendly;
    return lowercase(type.text());
}

os::Dictionary ZCLocalyticsTracker::attributesForEvent(const ZCTrackingEvent& event) const {
    os::Dictionary a;
    if (const auto& vehicle = event.vehicle()) {
        setIfPresent(a, "make", vehicle->make());
        setIfPresent(a, "model", vehicle->model());
        setIfPresent(a, "submodel", vehicle->submodelName());
        setIfPresent(a, "year", vehicle->year());
        // This casts between two unrelated interfaces. It gives null when the vehicle object does
        // not also implement the details, and then only "style" is missing.
        if (auto* details = dynamic_cast<const ZCTrackedVehicleDetails*>(vehicle.get()))
            setIfPresent(a, "style", details->selectedStyleTrimName());
    }

    // Declared outside the listing block because the talk-row flag and the distances below need it
    // too. It stays empty without a listing, without the details interface or without a dealer.
    std::optional<ZCTrackingDealer> listingDealer;
    if (const auto& inventory = event.inventory()) {
        auto* details = dynamic_cast<const ZCTrackedInventoryDetails*>(inventory.get());
        if (details) {
            setIfPresent(a, "VIN", details->vin());
            listingDealer = details->dealer();
        }
        if (listingDealer) setIfPresent(a, "dealer", listingDealer->name);
        setIfPresent(a, "inventoryId", inventory->inventoryId());
        // The listing's own dealer id is used only when there is no dealer record. A record
        // without an id leaves the key out.
        setIfPresent(a, "dealerId", listingDealer ? listingDealer->dealerId : inventory->dealerId());
    }
    // Unlike the optional keys, this one is set for each event: "NO" covers no listing, no dealer
    // and an absent or empty number alike.
    a.set("inventoryDealerTalkRow",
          os::Value(listingDealer && hasText(listingDealer->talkRowPhoneNumber) ? "YES" : "NO"));
    if (listingDealer) {
        setIfPresent(a, "formattedDistance", listingDealer->formattedDistance);
        if (listingDealer->distance) a.set("distance", os::Value(numberText(*listingDealer->distance)));
    }

    auto location = ZCTrackingContext::userLocation();
    std::optional<ZCTrackingDealer> nearest = location ? location->nearestDealer : std::nullopt;
    if (location) {
        if (location->latitude) a.set("lat", os::Value(numberText(*location->latitude)));
        if (location->longitude) a.set("long", os::Value(numberText(*location->longitude)));
        setIfPresent(a, "zip", location->zipCode);
        if (nearest) setIfPresent(a, "nearDealerId", nearest->dealerId);
    }
    a.set("nearestDealerTalkRow", os::Value(nearest && hasText(nearest->talkRowPhoneNumber) ? "YES" : "NO"));

    auto recent = ZCTrackingContext::recentVehicleNames();
    if (!recent.empty()) {
        std::string joined;
        // The separator goes before each name but the first, so "A", "B" and "C" give "A, B, C".
        for (std::size_t i = 0; i < recent.size(); ++i) joined += (i ? ", " : "") + recent[i];
        a.set("recentSearches", os::Value(joined));
    }

    // The attribute is named after the test's campaign, not after its key in this map. A test
    // without an assigned recipe adds nothing.
    for (const auto& [key, test] : ZCABTestingService::sharedInstance()->abTests()) {
        if (!test) continue;
        std::string recipe = test->assignedRecipe();
        if (!recipe.empty()) a.set(test->campaign(), os::Value(recipe));
    }

    // Extra parameters go in last, so they win over a computed attribute with the same key. Null
    // values are skipped and so cannot blank one out.
    if (const auto& extra = event.extraParams())
        for (const auto& [key, value] : *extra)
            if (!value.isNull()) a.set(key, value);
    return a;
}

void ZCLocalyticsTracker::trackEvent(const os::Ref<ZCTrackingEvent>& event) {
    if (!event) return;
    auto kit = localyticsClass();
    const ZCTrackingName& type = event->eventType();
    // Handled before the page check, so this event goes out even without a page. It keeps the raw
    // type text as its name, not "loc_status", and carries only its extra parameters, or an empty
    // dictionary.
    if (type == kEventTypeLocationAuthStatus) {
        kit->tagEvent(type.text(), event->extraParams().value_or(os::Dictionary{}));
        return;
    }
    const ZCTrackingName& page = event->pageName();
    // The match is case-sensitive and finds "splashscreen" anywhere in the page name.
    if (page.isNone() || page.text().find("splashscreen") != std::string::npos) return;
    const std::string& pageName = page.text();

    if (type == kEventTypePageEnter) kit->tagScreen(pageName);
    os::Dictionary attributes = attributesForEvent(*event);
    std::string name;
    // Three naming rules: experiments share one fixed name, page views use the page name alone,
    // and the rest join page and type. A login on page "home" becomes "home_login".
    if (type == kEventTypeWtfExperiment) {
        name = "ab_test";
    } else if (type == kEventTypePageEnter) {
        name = pageName;
    } else {
        name = pageName + "_" + friendlyEventType(type);
        // Set after attributesForEvent, so the real page replaces an extra parameter called
        // "pageName".
        attributes.set("pageName", os::Value(pageName));
    }
    kit->tagEvent(name, attributes);
}

void ZCLocalyticsTracker::trackEventAttributes(const std::string& name, const os::Dictionary& attributes) {
    localyticsClass()->tagEvent(name, attributes);
}
