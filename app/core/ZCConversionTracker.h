#pragma once
// The base of a once-per-installation registration with a conversion (install-attribution)
// service. The first launch, and each later one until a registration has been started, either
// sends a GET to the subclass's conversion URL or lets the subclass register through the
// service's own kit.
//
// User defaults, with D the application's display name ("CFBundleDisplayName") and S the
// subclass's serviceShortName(): "D_SRegister" (the registration succeeded) and "D_SPending" (one
// has been started). The resource "AppTracking.plist" may ask for a registration on every launch
// with "SEveryLaunch".
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {
class OperationQueue;
}

class ZCConversionTracker : public os::Object {
public:
    static constexpr const char* kIllegalOperationException = "IllegalOperationException";

    // Reads "AppTracking.plist"; makes the queue of the conversion GET (one at a time).
    ZCConversionTracker();
    ~ZCConversionTracker() override;

    // Subclasses: the base's versions raise "IllegalOperationException".
    virtual std::string serviceName();
    virtual std::string serviceShortName();
    virtual std::string conversionUrl();
    virtual void performRegistration();

    // Registers when due, or on every launch when the resource says so. On the calling thread
    // (main); the GET runs on the queue.
    void trackEvent();
    // Stores the outcome of a conversion GET under both flags.
    void deviceRegistered(bool registered);

    bool selfContainedRegistration() const { return selfContainedRegistration_; }
    void setSelfContainedRegistration(bool value) { selfContainedRegistration_ = value; }
    const os::Dictionary& trackingDictionary() const { return trackingDictionary_; }
    void setTrackingDictionary(os::Dictionary dictionary) { trackingDictionary_ = std::move(dictionary); }
    const os::Ref<os::OperationQueue>& queue() const { return queue_; }
    void setQueue(os::Ref<os::OperationQueue> queue) { queue_ = std::move(queue); }

    // "D_SRegister" and "D_SPending".
    std::string registerKey();
    std::string pendingKey();

private:
    bool selfContainedRegistration_ = false;
    os::Dictionary trackingDictionary_;
    os::Ref<os::OperationQueue> queue_;
};
