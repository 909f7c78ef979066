#pragma once
// Asks "Like This App?" at most once a week per application version, 2 seconds after a check
// that finds the delay expired, until the user rates or declines.
#include <string>

#include "app/core/ZCRatingAlertDelegate.h"
#include "os/runtime/Timer.h"
#include "os/ui/AlertView.h"

class ZCRatingsReminder : public os::Object {
public:
    // "<CFBundleShortVersionString>.<CFBundleVersion>" («4.2.315»).
    std::string version() const;

    // Loads the state, schedules the alert on the current run loop when it is due, and saves the
    // state in every case (so a clock started now persists).
    void promptForRatingIfNeeded();
    void showRatingsHandler(os::Timer& timer);

    os::Ref<os::AlertView> alert() const { return alert_; }
    os::Ref<ZCRatingAlertDelegate> alertDelegate() const { return delegate_; }

private:
    os::Ref<os::AlertView> alert_;
    os::Ref<ZCRatingAlertDelegate> delegate_;
};
