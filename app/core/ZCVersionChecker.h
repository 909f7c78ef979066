#pragma once
// Offers an update once per offered version: when the latest version is later than the running
// one, the device meets the minimum system version and that version was not offered before, an
// "Update Available" alert ("Later" / "Update") is shown; "Update" opens the given address.
// The caller keeps the checker while its alert is up (the alert holds its delegate weakly).
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/net/URL.h"
#include "os/ui/AlertView.h"

class ZCVersionChecker : public os::Object, public os::AlertViewDelegate {
public:
    static constexpr const char* kLastUpdatePromptVersionKey = "lastUpdatePromptVersion";

    // Returns at once; the check and the alert run on the main queue.
    void promptForUpdateToVersionIfMinOsVersionWithMessageAndUpdateUrl(std::optional<std::string> latestVersion,
                                                                       std::optional<std::string> minOsVersion,
                                                                       std::optional<std::string> message,
                                                                       std::optional<std::string> updateUrl);

    void alertViewDidDismissWithButtonIndex(os::AlertView& alertView, long buttonIndex) override;

    os::Ref<os::URL> updateUrl() const { return updateUrl_; }

private:
    void prompt(const std::optional<std::string>& latestVersion, const std::optional<std::string>& minOsVersion,
                const std::optional<std::string>& message, const std::optional<std::string>& updateUrl);

    os::Ref<os::URL> updateUrl_;
};
