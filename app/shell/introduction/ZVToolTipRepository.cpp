/*
 * Decides what a new version should announce by comparing the version text stored in user defaults
 * with the running one. The major parts decide on the slides and the remainder on the alert, so
 * the two are not due together. Neither check stores anything: updateLastVersionIntroduced has to
 * be called afterwards, or the same answer comes back.
 */
#include "app/shell/introduction/ZVToolTipRepository.h"

#include "app/shell/ScreenSupport.h"
#include "os/base/Singleton.h"
#include "os/storage/UserDefaults.h"

namespace {

// Without a "." the search gives npos and the whole text is the major part.
std::string majorPart(const std::string& version) { return version.substr(0, version.find('.')); }

std::string restPart(const std::string& version) {
    auto dot = version.find('.');
    return dot == std::string::npos ? std::string() : version.substr(dot + 1);
}

}  // namespace

os::Ref<ZVToolTipRepository> ZVToolTipRepository::sharedInstance() {
    return os::sharedSingleton<ZVToolTipRepository>();
}

std::optional<std::string> ZVToolTipRepository::lastVersionIntroduced() const {
    return os::UserDefaults::standardUserDefaults()->stringForKey(kLastVersionIntroducedKey);
}

void ZVToolTipRepository::updateLastVersionIntroduced() {
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(formattedAppVersion()),
                                                              kLastVersionIntroducedKey);
}

std::string ZVToolTipRepository::formattedAppVersion() const {
    return zvshell::bundleVersionText();
}

bool ZVToolTipRepository::shouldShowWhatIsNewSlides() const {
    auto stored = lastVersionIntroduced();
    if (!stored) return true;
    return majorPart(*stored) != majorPart(formattedAppVersion());
}

bool ZVToolTipRepository::shouldShowWhatIsNewAlert() const {
    auto stored = lastVersionIntroduced();
    if (!stored) return false;
    auto current = formattedAppVersion();
    // Stored "5.1.200" and current "5.2.310" share "5" and differ in the rest, so the alert is
    // due; stored "4.9.100" makes the slides due instead.
    return majorPart(*stored) == majorPart(current) && restPart(*stored) != restPart(current);
}

bool ZVToolTipRepository::toolTipsShown() const {
    auto value = os::UserDefaults::standardUserDefaults()->objectForKey(kToolTipsShownKey);
    // A missing or non-boolean value reads as not shown.
    return value && value->boolean().value_or(false);
}

void ZVToolTipRepository::setToolTipsShown() {
    os::UserDefaults::standardUserDefaults()->setBoolForKey(true, kToolTipsShownKey);
}
