/*
 * Decides on the main queue whether to offer an update, and remembers the offered version in user
 * defaults so that it is not offered again. The address is stored in the checker first, because
 * the alert's answer arrives later in a separate call that needs it.
 */
#include "app/core/ZCVersionChecker.h"

#include "app/core/ZCVersion.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"

void ZCVersionChecker::promptForUpdateToVersionIfMinOsVersionWithMessageAndUpdateUrl(
    std::optional<std::string> latestVersion, std::optional<std::string> minOsVersion,
    std::optional<std::string> message, std::optional<std::string> updateUrl) {
    // The queued block holds a strong reference, which keeps the checker alive until the check has
    // run.
    auto self = this->self<ZCVersionChecker>();
    os::DispatchQueue::main()->async([self, latestVersion, minOsVersion, message, updateUrl] {
        self->prompt(latestVersion, minOsVersion, message, updateUrl);
    });
}

void ZCVersionChecker::prompt(const std::optional<std::string>& latestVersion,
                              const std::optional<std::string>& minOsVersion, const std::optional<std::string>& message,
                              const std::optional<std::string>& updateUrl) {
    updateUrl_ = updateUrl ? os::URL::URLWithString(*updateUrl) : nullptr;

    std::optional<std::string> running;
    if (auto v = os::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString"); v && v->text())
        running = *v->text();
    auto current = ZCVersion::versionWithString(running);
    auto latest = ZCVersion::versionWithString(latestVersion);
    auto minimum = ZCVersion::versionWithString(minOsVersion);
    auto device = ZCVersion::versionWithString(os::Device::currentDevice()->systemVersion());
    auto defaults = os::UserDefaults::standardUserDefaults();
    auto lastOffered = ZCVersion::versionWithString(defaults->stringForKey(kLastUpdatePromptVersionKey));

    // Without both versions there is nothing to compare, so no alert appears and nothing is
    // recorded.
    if (!latest || !current) return;
    // A missing minimum or an unknown system version does not block the offer. System 9.3 against
    // a minimum of 10.0 does, as 9 is below 10.
    bool systemOk = !minimum || !device || device->compare(minimum) != ZCComparisonResult::Ascending;
    // Holds only if the latest version is above the last one offered: after an offer of 4.3,
    // another 4.3 or a 4.2 stays silent, while 4.4 is offered.
    bool notOffered = !lastOffered || lastOffered->compare(latest) == ZCComparisonResult::Ascending;
    bool newer = current->compare(latest) == ZCComparisonResult::Ascending;
    if (!(systemOk && notOffered && newer)) return;

    // Recorded before the user answers, so "Later" also uses up the offer for this version. The
    // text is present, since latest was built from it.
    defaults->setObjectForKey(os::Value(*latestVersion), kLastUpdatePromptVersionKey);
    auto alert = os::make<os::AlertView>(std::string("Update Available"), message,
                                         std::static_pointer_cast<os::AlertViewDelegate>(self<ZCVersionChecker>()),
                                         std::string("Later"), std::vector<std::string>{"Update"});
    alert->show();
}

void ZCVersionChecker::alertViewDidDismissWithButtonIndex(os::AlertView& alertView, long buttonIndex) {
    if (buttonIndex == alertView.cancelButtonIndex()) return;
    alertView.setDelegate(nullptr);
    // Without an address, "Update" just closes the alert.
    if (updateUrl_) os::Application::sharedApplication()->openURL(updateUrl_->absoluteString());
}
