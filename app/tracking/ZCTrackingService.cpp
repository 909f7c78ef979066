/*
 * Puts tracking events in order on one serial queue and passes each on to up to four back-ends.
 * trackEvent runs on the caller's thread, asks for the kit back-ends if they are still outstanding
 * and queues handleEvent, which does the rest. A page-enter event sets the page name that later
 * unnamed events take, uses up the waiting tid and releases the deferred events. The back-end
 * pointers are guarded by backendMutex_, the page state by the queue.
 */
#include "app/tracking/ZCTrackingService.h"

#include <cstdio>

#include "app/core/ZCLocked.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCUtil.h"
#include "app/core/ZVServices.h"
#include "app/tracking/ZVLogMasking.h"
#include "kits/logging/Logging.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"

namespace {
void setIfPresent(os::Dictionary& d, const char* key, const std::optional<std::string>& value) {
    if (value) d.set(key, os::Value(*value));
}

// A search that may start no later than position 0 can match at the very beginning alone.
bool hasPrefix(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

os::Ref<ZCTrackingService> ZCTrackingService::sharedInstance() { return os::sharedSingleton<ZCTrackingService>(); }

ZCTrackingService::ZCTrackingService() { configure(); }

ZCTrackingService::~ZCTrackingService() = default;

void ZCTrackingService::configure() {
    eventQueue_ = os::DispatchQueue::serial("eventQueue");
    deferredEvents_.clear();
    {
        std::lock_guard lock(backendMutex_);
        zvw_ = os::make<ZCZvwTrackingService>();
        ga_ = nullptr;
        krux_ = nullptr;
        localytics_.reset();
        kitBackendsMade_ = false;
    }
    // Called after the scope above has released backendMutex_, because makeKitBackends locks it
    // again and std::mutex is not recursive.
    makeKitBackends();
}

void ZCTrackingService::makeKitBackends() {
    auto provider = zvService<ZCTrackingKitBackendProvider>();
    if (!provider) return;  // asked again with the next event, once a provider is there
    {
        std::lock_guard lock(backendMutex_);
        if (kitBackendsMade_) return;
        // Claimed under the lock before the provider runs, so of two threads arriving together one
        // alone asks the provider.
        kitBackendsMade_ = true;
    }
    // The provider runs without the lock, since the getters and setters of this service take the
    // same mutex.
    KitBackends kits = provider->makeKitBackends();
    std::lock_guard lock(backendMutex_);
    // A slot that is already filled keeps its back-end, so one installed through a setter wins
    // over the provider's.
    if (!ga_) ga_ = kits.gaTrackingService;
    if (!krux_) krux_ = kits.kruxTracker;
    if (localytics_.expired()) localytics_ = kits.localyticsTracker;
}

os::Ref<ZCZvwTrackingService> ZCTrackingService::zvwTrackingService() const {
    return zclocked::read(backendMutex_, zvw_);
}
void ZCTrackingService::setZvwTrackingService(os::Ref<ZCZvwTrackingService> service) {
    zclocked::write(backendMutex_, zvw_, std::move(service));
}
std::shared_ptr<ZCTrackingBackend> ZCTrackingService::gaTrackingService() const {
    return zclocked::read(backendMutex_, ga_);
}
void ZCTrackingService::setGaTrackingService(std::shared_ptr<ZCTrackingBackend> backend) {
    zclocked::write(backendMutex_, ga_, std::move(backend));
}
std::shared_ptr<ZCTrackingBackend> ZCTrackingService::kruxTracker() const {
    return zclocked::read(backendMutex_, krux_);
}
void ZCTrackingService::setKruxTracker(std::shared_ptr<ZCTrackingBackend> backend) {
    zclocked::write(backendMutex_, krux_, std::move(backend));
}
std::shared_ptr<ZCTrackingBackend> ZCTrackingService::localyticsTracker() const {
    std::lock_guard lock(backendMutex_);
    // Turns the weak reference into an owning one for as long as the caller holds it; the result
    // is null once the owner has let go.
    return localytics_.lock();
}
void ZCTrackingService::setLocalyticsTracker(std::weak_ptr<ZCTrackingBackend> backend) {
    zclocked::write(backendMutex_, localytics_, std::move(backend));
}

template <class T> T ZCTrackingService::onQueue(const std::function<T()>& read) const {
    // Code already on the serial queue reads directly, because a sync onto its own queue would
    // wait for itself forever.
    if (eventQueue_->isCurrent()) return read();
    T result{};
    eventQueue_->sync([&] { result = read(); });
    return result;
}

std::optional<std::string> ZCTrackingService::lastPageName() const {
    return onQueue<std::optional<std::string>>([this] { return lastPageName_; });
}

os::Ref<ZCTid> ZCTrackingService::lastTid() const {
    return onQueue<os::Ref<ZCTid>>([this] { return lastTid_; });
}

void ZCTrackingService::trackEvent(os::Ref<ZCTrackingEvent> event) {
    if (!event) return;
    bool made;
    {
        std::lock_guard lock(backendMutex_);
        made = kitBackendsMade_;
    }
    // Done before the event is queued, so the first event after a provider appears can already
    // reach the provider's back-ends. The flag was read in its own scope because this call takes
    // the mutex again.
    if (!made) makeKitBackends();
    // The captured reference keeps the service alive until the queued work has run.
    auto self = this->self<ZCTrackingService>();
    eventQueue_->async([self, event = std::move(event)] { self->handleEvent(event); });
}

void ZCTrackingService::setTid(std::string tid) {
    auto self = this->self<ZCTrackingService>();
    eventQueue_->async([self, tid = std::move(tid)] {
        // lastPageName_ is read when the block runs, so a page view queued before this call
        // already counts. A second tid set before the next page view replaces the first.
        self->lastTid_ = ZCTid::tidWithModuleTypeUniqueIdDisplayName(self->lastPageName_, std::string("button"), tid, tid);
    });
}

os::Dictionary ZCTrackingService::dictForPageViewInfoWithEvent(const ZCTrackingEvent& event) const {
    os::Dictionary d;
    if (const auto& v = event.vehicle()) {
        setIfPresent(d, "zvwmk", v->make());
        setIfPresent(d, "zvwmdl", v->model());
        setIfPresent(d, "submodel", v->submodelName());
        setIfPresent(d, "year", v->year());
    }
    setIfPresent(d, "zvwpg", event.pageName().optionalText());
    d.set("zvwcat", os::Value("mobile_app"));
    d.set("ts", os::Value(event.timestamp()));
    auto session = ZCSessionManager::sharedInstance();
    d.set("zvwzvck", os::Value(session->userId()));
    d.set("zvwck", os::Value(session->sessionId()));
    char scale[32];
    // "%g" drops trailing zeros: a scale of 2.0 becomes "2" and 2.5 stays "2.5".
    std::snprintf(scale, sizeof scale, "%g", os::Device::currentDevice()->screenScale());
    d.set("scale", os::Value(std::string(scale)));
    d.set("device", os::Value(ZCUtil::isiPad() ? "ipad" : "iphone"));
    return d;
}

void ZCTrackingService::handleEvent(const os::Ref<ZCTrackingEvent>& event) {
    // 1. Deferral: the next page, or the current page before any page is known.
    const auto& page = event->pageName();
    // The markers are matched by identity, so a plain text "kNextPage" is an ordinary page name.
    // An unnamed event waits here until the first page view; later ones go on at once with the
    // last page name.
    bool deferred = page == kNextPage || ((page == kAnyPage || page.isNone()) && !lastPageName_);
    if (deferred) {
        // An event without extra parameters ends here: it is neither kept nor sent.
        if (event->extraParams()) deferredEvents_.push_back(event);
        return;
    }
    // An open page name means the page being viewed now.
    if (event->pageName().isNone() || event->pageName() == kAnyPage) event->setPageName(ZCTrackingName(lastPageName_));

    // 2. Page view.
    bool pageView = event->eventType() == kEventTypePageEnter;
    if (pageView) {
        // Built here, from the event as the screen named it, before the prefix is added.
        os::Dictionary info = dictForPageViewInfoWithEvent(*event);
        // The dictionary moves into the block, which therefore does not touch the event while this
        // queue goes on changing it.
        os::DispatchQueue::main()->async(
            [info = std::move(info)] { ZCSessionManager::sharedInstance()->incPageViewCount(info); });
        // Stored before the prefix is added: after a page view named "home", lastPageName() gives
        // "home" while the back-ends get "mobile_app_home".
        lastPageName_ = event->pageName().optionalText();
        if (lastTid_) {
            event->setTid(lastTid_);
            // A tid belongs to one page view; clearing it keeps the following page from carrying
            // it too.
            lastTid_ = nullptr;
        }
    }

    // 4. Prefix ("mobile_app" without the underscore is enough).
    if (!hasPrefix(event->pageName().text(), "mobile_app"))
        event->setPageName(ZCTrackingName("mobile_app_" + event->pageName().text()));

    // 5. Fan-out in the fixed order.
    auto pixel = zvwTrackingService();
    // Local owning references keep the back-ends alive during the calls, which run without the
    // mutex, so a setter may swap a back-end meanwhile.
    auto ga = gaTrackingService();
    auto marketing = localyticsTracker();
    auto audience = kruxTracker();
    auto send = [&event](ZCTrackingBackend* backend, const os::Ref<ZCTrackingEvent>& e) {
        if (!backend) return;
        // Caught for each back-end separately, so a standard exception from one does not keep the
        // event from those after it.
        try {
            backend->trackEvent(e);
        } catch (const std::exception& ex) {
            os::kit::Logging::error(31, std::string("Tracking back-end failed: ") + ex.what() + "\n" +
                                            ZVLogMasking::maskedText(event->description()));
        }
    };
    send(pixel.get(), event);
    send(ga.get(), event);
    send(marketing.get(), event);
    send(audience.get(), event);

    // 6. Release the deferred events to the pixel alone.
    if (pageView && !deferredEvents_.empty()) {
        auto waiting = std::move(deferredEvents_);
        // A moved-from vector is valid but its content is unspecified; clearing it makes the list
        // certainly empty.
        deferredEvents_.clear();
        for (const auto& d : waiting) {
            // This name already has its prefix, which matters because deferred events skip the
            // prefix step. Their timestamp stays the one they were given before waiting.
            d->setPageName(event->pageName());
            send(pixel.get(), d);
        }
    }
}
