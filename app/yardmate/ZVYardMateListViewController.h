#pragma once
// What the on-the-lot list and the saved cars share: the dealer the screen shows, and the wiring
// that brings it up to date: it syncs when the application becomes active and when the nearest
// dealer changes to another dealer (each on the main queue), observing both only while on screen.
#include "os/ui/ViewController.h"

class ZVDealer;

class ZVYardMateListViewController : public os::ViewController {
public:
    os::Ref<ZVDealer> dealer;

    virtual void syncUI() = 0;
    // What a change to another nearest dealer does; syncUI unless the screen says otherwise.
    virtual void nearestDealerChanged() { syncUI(); }
    void applicationDidBecomeActive();
    void nearestDealerUpdated();
    // Stops observing both.
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

protected:
    // Each starts its observation once until the screen leaves.
    void observeApplicationActive();
    void observeNearestDealer();

private:
    bool observingActive_ = false, observingDealer_ = false;
};
