/*
 * Turns page-enter events into screen hits. The constructor configures the kit and makes the
 * tracker; trackEvent then writes fields to that tracker and sends, in that order, because a hit
 * carries what the tracker holds at that moment. The tracker reference is the only state after
 * construction, and its accessors lock mutex_. A null tracker stops the hits but not the verbose
 * log line.
 */
#include "app/shell/tracking-kits/ZCGoogleAnalyticsTrackingService.h"

#include "app/core/ZCLocked.h"
#include "app/tracking/ZCTrackingContext.h"
#include "kits/logging/Logging.h"
#include "kits/usage/UsageHit.h"
#include "os/storage/Bundle.h"

ZCGoogleAnalyticsTrackingService::ZCGoogleAnalyticsTrackingService(os::Ref<os::Bundle> bundle,
                                                                   os::Ref<os::kit::UsageAnalytics> kit) {
    if (!bundle) bundle = os::Bundle::mainBundle();
    if (!kit) kit = os::kit::UsageAnalytics::sharedInstance();
    kit->setReportsExceptions(false);
    kit->setDispatchPeriod(5);
    kit->setLogLevel(os::kit::UsageLogLevel::Error);
    auto id = bundle->objectForInfoDictionaryKey(kTrackingIdSetting);
    // A value that is not text, or is empty, counts as missing. The early return leaves tracker_
    // null, which trackEvent checks before it sets a field.
    if (!id || !id->text() || id->text()->empty()) {
        os::kit::Logging::error(31, std::string("Usage analytics: no setting ") + kTrackingIdSetting +
                                        ", screen hits are not sent");
        return;
    }
    tracker_ = kit->tracker(*id->text());
    tracker_->set(os::kit::kUsageFieldAppId, bundle->bundleIdentifier());
}

os::Ref<os::kit::UsageTracker> ZCGoogleAnalyticsTrackingService::tracker() const {
    return zclocked::read(mutex_, tracker_);
}

void ZCGoogleAnalyticsTrackingService::setTracker(os::Ref<os::kit::UsageTracker> tracker) {
    zclocked::write(mutex_, tracker_, std::move(tracker));
}

void ZCGoogleAnalyticsTrackingService::trackEvent(const os::Ref<ZCTrackingEvent>& event) {
    if (!event) return;
    os::kit::Logging::verbose(31, "Usage analytics event: " + event->description());
    // One reference is taken for the whole call, so the fields and the send reach the same tracker
    // even if setTracker runs in between.
    auto tracker = this->tracker();
    if (!tracker) return;

    // This comes before the event type check, so an event that sends no hit still updates the
    // dealer for the next screen hit.
    if (auto location = ZCTrackingContext::userLocation(); location && location->nearestDealer &&
                                                           location->nearestDealer->dealerId) {
        tracker->set(os::kit::UsageHit::dimensionField(1), *location->nearestDealer->dealerId);
    }
    if (event->eventType() != kEventTypePageEnter) return;

    const std::string& pageName = event->pageName().text();
    tracker->set(os::kit::kUsageFieldScreenName, pageName);
    if (event->tid()) {
        tracker->set(os::kit::UsageHit::dimensionField(2), event->tid()->toString());
    } else {
        os::kit::Logging::warning(31, "tid not set for page enter event on page: " + pageName);
    }
    tracker->send(os::kit::UsageHit::screen());
}
