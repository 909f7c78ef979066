#pragma once
// The one entry point for tracking events. Every event is handled on the serial queue
// "eventQueue": deferred when it belongs to a page not yet known, given the last page name when
// it names none, counted on the main queue when it is a page view, prefixed with "mobile_app_",
// and handed in a fixed order to the pixel, usage-analytics, marketing and audience back-ends.
// Deferred events with extra parameters reach the pixel alone with the next page view.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZCTid.h"
#include "app/tracking/ZCTrackingBackend.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCZvwTrackingService.h"
#include "os/base/Object.h"
#include "os/runtime/DispatchQueue.h"

class ZCTrackingService;

// Makes the kit back-ends (a service of the registry: the shell provides the outside kits; tests
// their own). Asked by configure() after the pixel back-end is made; while nobody provides it the
// service sends to the pixel alone and asks again with each event.
class ZCTrackingKitBackendProvider {
public:
    static constexpr const char* kName = "ZCTrackingKitBackendProvider";
    struct KitBackends {
        std::shared_ptr<ZCTrackingBackend> gaTrackingService;  // usage analytics
        std::shared_ptr<ZCTrackingBackend> kruxTracker;        // audience
        std::weak_ptr<ZCTrackingBackend> localyticsTracker;    // marketing (its shared instance keeps it)
    };
    virtual ~ZCTrackingKitBackendProvider() = default;
    virtual KitBackends makeKitBackends() = 0;
};

class ZCTrackingService : public os::Object {
public:
    // The three kit back-ends, made by whoever provides them (the shell, or a test).
    using KitBackends = ZCTrackingKitBackendProvider::KitBackends;

    static os::Ref<ZCTrackingService> sharedInstance();
    ZCTrackingService();  // configured at once
    ~ZCTrackingService() override;

    void configure();

    void trackEvent(os::Ref<ZCTrackingEvent> event);
    // Queued like an event: the tid (module = last page name, type "button") goes with the next
    // page view.
    void setTid(std::string tid);

    // The page-view dictionary handed to the session manager.
    os::Dictionary dictForPageViewInfoWithEvent(const ZCTrackingEvent& event) const;

    os::Ref<ZCZvwTrackingService> zvwTrackingService() const;
    void setZvwTrackingService(os::Ref<ZCZvwTrackingService> service);
    std::shared_ptr<ZCTrackingBackend> gaTrackingService() const;
    void setGaTrackingService(std::shared_ptr<ZCTrackingBackend> backend);
    std::shared_ptr<ZCTrackingBackend> kruxTracker() const;
    void setKruxTracker(std::shared_ptr<ZCTrackingBackend> backend);
    std::shared_ptr<ZCTrackingBackend> localyticsTracker() const;
    void setLocalyticsTracker(std::weak_ptr<ZCTrackingBackend> backend);

    // Read on "eventQueue" (waits for the events queued before the call).
    std::optional<std::string> lastPageName() const;
    os::Ref<ZCTid> lastTid() const;
    const os::Ref<os::DispatchQueue>& eventQueue() const { return eventQueue_; }

private:
    void handleEvent(const os::Ref<ZCTrackingEvent>& event);
    template <class T> T onQueue(const std::function<T()>& read) const;

    os::Ref<os::DispatchQueue> eventQueue_;
    void makeKitBackends();

    mutable std::mutex backendMutex_;
    bool kitBackendsMade_ = false;
    os::Ref<ZCZvwTrackingService> zvw_;
    std::shared_ptr<ZCTrackingBackend> ga_;
    std::shared_ptr<ZCTrackingBackend> krux_;
    std::weak_ptr<ZCTrackingBackend> localytics_;

    // Touched on "eventQueue" only.
    std::vector<os::Ref<ZCTrackingEvent>> deferredEvents_;
    std::optional<std::string> lastPageName_;
    os::Ref<ZCTid> lastTid_;
};
