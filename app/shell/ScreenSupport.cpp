#include "app/shell/ScreenSupport.h"

#include "app/shell/ZCTrackingEvent.h"
#include "app/shell/ZCTrackingService.h"
#include "kits/logging/Logging.h"
#include "os/storage/Bundle.h"

namespace zvshell {

namespace {
constexpr int kLogLevel = 31;

std::string bundleText(const char* key) {
    auto bundle = os::Bundle::mainBundle();
    if (!bundle) return "";
    auto value = bundle->objectForInfoDictionaryKey(key);
    if (!value) return "";
    if (value->text()) return *value->text();
    if (value->isNumber()) return value->description();
    return "";
}
}  // namespace

void logInfo(const std::string& text) { os::kit::Logging::info(kLogLevel, text); }
void logWarning(const std::string& text) { os::kit::Logging::warning(kLogLevel, text); }
void logVerbose(const std::string& text) { os::kit::Logging::verbose(kLogLevel, text); }
void logError(const std::string& text) { os::kit::Logging::error(kLogLevel, text); }
void logErrorSynchronously(const std::string& text) {
    os::kit::Logging::log(true, kLogLevel, os::kit::kLogFlagError, text, 0, __FILE__, __func__, __LINE__);
}

void track(const std::string& pageName, const ZCTrackingName& eventType, std::optional<os::Dictionary> extraParams) {
    ZCTrackingService::sharedInstance()->trackEvent(
        os::make<ZCTrackingEvent>(ZCTrackingName(pageName), eventType, nullptr, std::move(extraParams)));
}

void setTid(const std::string& tid) { ZCTrackingService::sharedInstance()->setTid(tid); }

std::optional<std::string> textSetting(const char* key) {
    auto bundle = os::Bundle::mainBundle();
    if (!bundle) return std::nullopt;
    auto value = bundle->objectForInfoDictionaryKey(key);
    if (!value || !value->text()) return std::nullopt;
    return *value->text();
}

std::string bundleVersionText() { return bundleText("CFBundleShortVersionString") + "." + bundleText("CFBundleVersion"); }

}  // namespace zvshell
