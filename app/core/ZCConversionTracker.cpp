/*
 * Decides from two stored flags whether a registration is due and, if so, starts it by one of two
 * routes: the subclass's own performRegistration(), or a GET to conversionUrl() on the queue. The
 * pending flag is raised first. The GET's result then goes to deviceRegistered(), which writes it
 * to both flags, so a failure makes the next trackEvent() due again.
 */
#include "app/core/ZCConversionTracker.h"

#include "os/base/Exception.h"
#include "os/net/URL.h"
#include "os/net/URLConnection.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"
#include "os/runtime/OperationQueue.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"

namespace {

[[noreturn]] void mustOverride(const char* operation) {
    os::Exception::raise(ZCConversionTracker::kIllegalOperationException,
                         std::string("Subclasses must override ZCConversionTracker.") + operation);
}

// A bundle without a display name, or with one that is not text, gives "(null)", so the keys can
// still be formed, as in "(null)_XRegister".
std::string displayName() {
    auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
    return value && value->text() ? *value->text() : "(null)";
}

}  // namespace

ZCConversionTracker::ZCConversionTracker() : queue_(os::make<os::OperationQueue>()) {
    queue_->setMaxConcurrentOperationCount(1);
    if (auto plist = os::Bundle::mainBundle()->propertyListResource("AppTracking", "plist"); plist && plist->dictionary())
        trackingDictionary_ = *plist->dictionary();
}

ZCConversionTracker::~ZCConversionTracker() = default;

std::string ZCConversionTracker::serviceName() { mustOverride("serviceName"); }
std::string ZCConversionTracker::serviceShortName() { mustOverride("serviceShortName"); }
std::string ZCConversionTracker::conversionUrl() { mustOverride("conversionUrl"); }
void ZCConversionTracker::performRegistration() { mustOverride("performRegistration"); }

std::string ZCConversionTracker::registerKey() { return displayName() + "_" + serviceShortName() + "Register"; }
std::string ZCConversionTracker::pendingKey() { return displayName() + "_" + serviceShortName() + "Pending"; }

void ZCConversionTracker::trackEvent() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    std::string registered = registerKey(), pending = pendingKey();
    bool due = !defaults->boolForKey(registered) && !defaults->boolForKey(pending);
    bool everyLaunch = trackingDictionary_.get(serviceShortName() + "EveryLaunch").boolValue();
    if (!due && !everyLaunch) return;

    defaults->setBoolForKey(true, pending);
    if (selfContainedRegistration_) {
        performRegistration();
        return;
    }
    std::string urlText = conversionUrl();
    // The block's own reference keeps the tracker alive until the GET has been reported. The
    // tracker must therefore be held by an os::Ref.
    auto self = std::static_pointer_cast<ZCConversionTracker>(shared_from_this());
    queue_->addOperationWithBlock([self, urlText] {
        bool ok = false;
        if (auto url = os::URL::URLWithString(urlText)) {
            os::Ref<os::URLResponse> response;
            std::optional<os::Error> error;
            os::URLConnection::sendSynchronousRequest(os::URLRequest(url), &response, &error);
            auto http = std::dynamic_pointer_cast<os::HTTPURLResponse>(response);
            // A transport error, an answer that is not HTTP or a status such as 302 counts as
            // failure. Text that makes no URL skips this line and is reported as failure too,
            // which lowers the pending flag.
            ok = !error && http && http->statusCode() >= 200 && http->statusCode() <= 299;
        }
        self->deviceRegistered(ok);
    });
}

void ZCConversionTracker::deviceRegistered(bool registered) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setBoolForKey(registered, registerKey());
    defaults->setBoolForKey(registered, pendingKey());
}
