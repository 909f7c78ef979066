/*
 * Registers with the attribution kit and turns its conversion data into tracking events.
 * performRegistration creates the kit instance that requestConversionData looks up, so it has to
 * run first. The kit's answer then goes through conversionEventForData, which logs it and gives an
 * event or null; only an event reaches the sink.
 */
#include "app/shell/tracking-kits/ZCTapStreamTracker.h"

#include "app/core/ZCSessionManager.h"
#include "app/shell/ScreenSupport.h"
#include "app/tracking/ZCTrackingService.h"
#include "kits/attribution/Attribution.h"
#include "kits/logging/Logging.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"

namespace {

// The event has no vehicle or listing; the outcome of the request is carried in "hits" alone.
os::Ref<ZCTrackingEvent> hitsEvent(std::string hits) {
    return ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        kAnyPage, kEventTypeTapstreamConv, nullptr, nullptr, os::Dictionary{{"hits", os::Value(std::move(hits))}});
}

}  // namespace

os::Ref<ZCTapStreamTracker> ZCTapStreamTracker::tracker() {
    return os::sharedSingleton<ZCTapStreamTracker>([] {
        auto t = os::make<ZCTapStreamTracker>();
        t->setSelfContainedRegistration(true);
        return t;
    });
}

void ZCTapStreamTracker::performRegistration() {
    std::string userId = ZCSessionManager::sharedInstance()->userId();
    auto config = os::kit::AttributionConfig::defaultConfig();
    config.globalParameters.set("user_id", os::Value(userId));
    config.deviceIdentifier = userId;
    std::string account = zvshell::textSetting(kAccountNameSetting).value_or("");
    std::string secret = zvshell::textSetting(kDeveloperSecretSetting).value_or("");
    // Absent and empty settings were both reduced to "" above, so one test covers them. Returning
    // here means no kit instance is created.
    if (account.empty() || secret.empty()) {
        os::kit::Logging::error(31, "TapStream: account name or developer secret setting missing, not registered");
        return;
    }
    os::kit::Attribution::create(account, secret, std::move(config));
}

os::Ref<ZCTrackingEvent> ZCTapStreamTracker::conversionEventForData(const std::optional<os::Data>& data) {
    if (!data) {
        os::kit::Logging::info(31, "TapStream: no conversion data available");
        return hitsEvent("");
    }
    auto parsed = os::JSONReader::read(*data);
    // The ok() test comes first, as there is a value to inspect only after a successful parse.
    // Valid JSON such as [1] is refused too, because the hits are looked up by key.
    if (!parsed.ok() || !parsed.value().isDictionary()) {
        std::string reason = parsed.ok() ? std::string("not a JSON object") : parsed.error().description();
        os::kit::Logging::error(31, "TapStream: conversion data could not be read: " + reason + " data: " +
                                        std::string(data->begin(), data->end()));
        return hitsEvent("nil");
    }
    const os::Value& object = parsed.value();
    os::kit::Logging::verbose(31, "TapStream: conversion data " + object.description());
    const os::Array* hits = object["hits"].array();
    // A readable object without a "hits" array gives no event at all, unlike unreadable data,
    // which is reported as "nil".
    if (!hits) return nullptr;
    os::kit::Logging::verbose(31, "TapStream: hits " + object["hits"].description());
    std::vector<std::string> trackers;
    // Hits without a text "tracker" are skipped, so trackers "a" and "b" with an unnamed hit
    // between them give "a,b".
    for (const os::Value& hit : *hits)
        if (const std::string* tracker = hit["tracker"].text()) trackers.push_back(*tracker);
    // Joining nothing would give "", which already stands for no data, so null is returned
    // instead.
    if (trackers.empty()) return nullptr;
    std::string joined;
    for (std::size_t i = 0; i < trackers.size(); ++i) joined += (i ? "," : "") + trackers[i];
    return hitsEvent(joined);
}

void ZCTapStreamTracker::requestConversionData(EventSink sink) {
    auto kit = os::kit::Attribution::sharedInstance();
    if (!kit) return;
    if (!sink) sink = [](os::Ref<ZCTrackingEvent> event) { ZCTrackingService::sharedInstance()->trackEvent(event); };
    // The callback holds its own copy of the sink, which therefore stays valid if the kit answers
    // after this function has returned.
    kit->requestConversionData([sink](std::optional<os::Data> data) {
        if (auto event = conversionEventForData(data)) sink(event);
    });
}
