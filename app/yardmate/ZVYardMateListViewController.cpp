/*
 * Connects a list screen to two notifications, application activity and a changed nearest dealer,
 * and turns each into a refresh on the main queue. Each observe method guards itself with a flag,
 * and viewWillDisappear drops both observations and clears both flags, so a screen that comes back
 * has to call them again. The handlers hold the screen weakly, so neither a notification nor a
 * queued block keeps it alive.
 */
#include "app/yardmate/ZVYardMateListViewController.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Application.h"

void ZVYardMateListViewController::observeApplicationActive() {
    if (observingActive_) return;
    observingActive_ = true;
    os::Weak<ZVYardMateListViewController> weak = self<ZVYardMateListViewController>();
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification&) { if (auto s = weak.lock()) s->applicationDidBecomeActive(); },
        os::kApplicationDidBecomeActiveNotification, os::Application::sharedApplication());
}

void ZVYardMateListViewController::observeNearestDealer() {
    if (observingDealer_) return;
    observingDealer_ = true;
    os::Weak<ZVYardMateListViewController> weak = self<ZVYardMateListViewController>();
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification&) { if (auto s = weak.lock()) s->nearestDealerUpdated(); },
        ZVLocation::kNearestDealerChangedNotification);
}

void ZVYardMateListViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    // removeObserver takes off both observations at once, so both flags go with it; a flag left
    // set would make the next observe call return early and register nothing.
    observingActive_ = observingDealer_ = false;
}

void ZVYardMateListViewController::applicationDidBecomeActive() {
    os::Weak<ZVYardMateListViewController> weak = self<ZVYardMateListViewController>();
    os::DispatchQueue::main()->async([weak] {
        if (auto s = weak.lock()) s->syncUI();
    });
}

void ZVYardMateListViewController::nearestDealerUpdated() {
    os::Weak<ZVYardMateListViewController> weak = self<ZVYardMateListViewController>();
    os::DispatchQueue::main()->async([weak] {
        auto s = weak.lock();
        if (!s) return;
        auto nearest = ZVLocationService::sharedInstance()->currentLocation()->nearestDealer();
        // Skips only when both dealers exist and are equal. With either one missing the screen is
        // still told.
        if (s->dealer && nearest && s->dealer->isEqual(*nearest)) return;
        s->nearestDealerChanged();
    });
}
