#pragma once
// Turns the rating alert's buttons into answers for one version: 0 "No Thanks" never, 1 "Rate It
// Now" rated (and the store page), 2 "Remind Me Later" and any other index ask later.
#include <string>

#include "os/base/Object.h"
#include "os/ui/AlertView.h"

class ZCRatingAlertDelegate : public os::Object, public os::AlertViewDelegate {
public:
    explicit ZCRatingAlertDelegate(std::string version) : version_(std::move(version)) {}
    const std::string& version() const { return version_; }

    void alertViewClickedButtonAtIndex(os::AlertView& alertView, long buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(os::AlertView&, long) override {}

private:
    std::string version_;
};
