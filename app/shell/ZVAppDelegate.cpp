#include "app/shell/ZVAppDelegate.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "app/core/ZCDocumentStore.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/ZCComponentFactory.h"
#include "app/shell/ZCRemoteConfiguration.h"
#include "app/shell/ZCTapStreamTracker.h"
#include "app/shell/ZCTrackingEvent.h"
#include "app/shell/ZCTrackingKitBackends.h"
#include "app/shell/ZCTrackingService.h"
#include "app/shell/ZVAssembly_iPad.h"
#include "app/shell/ZVAssembly_iPhone.h"
#include "app/shell/ZVLogSetup.h"
#include "app/shell/ZVNavigationRootViewController.h"
#include "app/shell/ZVSplashscreenController_iPhone.h"
#include "app/shell/ZVStartupServices.h"
#include "kits/crashreport/CrashReporter.h"
#include "kits/logging/Logging.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "kits/social/SocialKit.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/device/LocationManager.h"
#include "os/net/Reachability.h"
#include "os/net/URL.h"
#include "os/net/URLCache.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/Timer.h"
#include "os/storage/Bundle.h"
#include "os/storage/Document.h"
#include "os/storage/Sandbox.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

constexpr int kLogLevel = 31;
constexpr const char* kOwnSchemePrefix = "zemvale://";
constexpr const char* kProfileIndexKey = "Profile_Index";

void logInfo(const std::string& text) { os::kit::Logging::info(kLogLevel, text); }
void logWarning(const std::string& text) { os::kit::Logging::warning(kLogLevel, text); }
void logError(const std::string& text) { os::kit::Logging::error(kLogLevel, text); }
void logVerbose(const std::string& text) { os::kit::Logging::verbose(kLogLevel, text); }

std::mutex& argumentsMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& processArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// Tablet only when the device answers the idiom query with the tablet.
bool isTabletIdiom() {
    auto device = os::Device::currentDevice();
    return device && device->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad;
}

std::optional<std::string> textSetting(const char* key) {
    auto bundle = os::Bundle::mainBundle();
    if (!bundle) return std::nullopt;
    auto value = bundle->objectForInfoDictionaryKey(key);
    if (!value || !value->text()) return std::nullopt;
    return *value->text();
}

// A text value of a payload; any other kind reads as absent.
std::optional<std::string> textValue(const os::Dictionary& dictionary, std::string_view key) {
    const os::Value* value = dictionary.find(key);
    if (!value || !value->text()) return std::nullopt;
    return *value->text();
}

std::string hexDescription(const os::Data& data) {
    static const char* digits = "0123456789abcdef";
    std::string text = "<";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0 && i % 4 == 0) text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0xf];
    }
    return text + ">";
}

void marketingCloseAndUpload() {
    auto kit = os::kit::MarketingAnalytics::sharedInstance();
    kit->dismissCurrentInAppMessage();
    kit->closeSession();
    kit->upload();
}

void marketingOpenAndUpload() {
    auto kit = os::kit::MarketingAnalytics::sharedInstance();
    kit->openSession();
    kit->upload();
}

}  // namespace

ZVAppDelegate::ZVAppDelegate() = default;

ZVAppDelegate::~ZVAppDelegate() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZVAppDelegate::registerClass() {
    os::Application::registerDelegateClass("ZVAppDelegate", [] { return os::make<ZVAppDelegate>(); });
}

os::Ref<ZVAppDelegate> ZVAppDelegate::sharedInstance() {
    return std::dynamic_pointer_cast<ZVAppDelegate>(os::Application::sharedApplication()->delegate());
}

void ZVAppDelegate::setProcessArguments(int argc, const char* const* argv) {
    std::lock_guard lock(argumentsMutex());
    processArguments().clear();
    for (int i = 0; argv && i < argc; ++i) processArguments().push_back(argv[i] ? argv[i] : "");
}

// ---- Start-up ----

bool ZVAppDelegate::applicationWillFinishLaunchingWithOptions(os::Application&, const os::Dictionary&) { return true; }

void ZVAppDelegate::makeMainInterface() {
    // The main interface file: the window with the idiom's launch screen as its root.
    if (window_) return;
    window_ = os::make<os::Window>();
    os::Ref<os::ViewController> splash;
    if (isTabletIdiom()) splash = os::make<ZVSplashscreenController>();
    else splash = os::make<ZVSplashscreenController_iPhone>();
    window_->setRootViewController(splash);
}

bool ZVAppDelegate::applicationDidFinishLaunchingWithOptions(os::Application& application,
                                                             const os::Dictionary& options) {
    makeMainInterface();

    // 1, 2: crash reporting and the uncaught-exception handler.
    auto crashReporter = os::kit::CrashReporter::sharedInstance();
    crashReporter->installUncaughtExceptionHandler([](const os::kit::UncaughtException& exception) {
        logError("Uncaught Exception: " + exception.description);
    });
    crashReporter->start({"crash-reporting"});

    // 3
    launchOptions_ = options;
    hasLaunchOptions_ = !options.keys().empty();

    // 4, 5, 6: logging.
    ZVLogSetup::attachLoggers();
    ZCTrackingKitBackends::install();
    logInfo("launchOptions = " + (hasLaunchOptions_ ? os::Value(options).description() : std::string("(null)")));
    double launchTime = application.launchTime();
    os::DispatchQueue::main()->async([launchTime] {
        char text[64];
        std::snprintf(text, sizeof text, "Launched in %f sec", os::Clock::now() - launchTime);
        logVerbose(text);
    });

    // 7: install attribution.
    ZCTapStreamTracker::tracker()->trackEvent();

    // 8: marketing analytics; no session for a launch into the background.
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    marketing->startWithAppKey(textSetting(kMarketingAppKeySetting).value_or(""));
    if (application.applicationState() != os::ApplicationState::Background) marketing->openSession();

    // 9, 10
    tagLaunchSource(hasLaunchOptions_ ? &launchOptions_ : nullptr);
    if (auto& palette = ZVStartupServices::shared().setUpColourPalette) palette();

    // 11: the one server-environment configuration, shared with the request layers.
    networkConfig_ = createNetworkConfiguration();
    ZCNetworkConfiguration::setSharedConfiguration(networkConfig_);

    // 12, 13, 14: remote configuration and the gate.
    remoteConfiguration_ = ZCRemoteConfiguration::create();
    auto center = os::NotificationCenter::defaultCenter();
    os::Weak<ZVAppDelegate> weakSelf = self<ZVAppDelegate>();
    center->addObserver(
        this,
        [weakSelf](const os::Notification& n) {
            if (auto self = weakSelf.lock()) self->didUpdateRemoteConfiguration(n);
        },
        ZCRemoteConfiguration::ZCABTestLoadedNotification());
    center->addObserver(
        this,
        [weakSelf](const os::Notification& n) {
            if (auto self = weakSelf.lock()) self->checkNetworkStatus(n);
        },
        os::kReachabilityChangedNotification);

    // 15: availability monitors.
    internetReachable_ = os::Reachability::reachabilityForInternetConnection();
    internetReachable_->startNotifier();
    hostReachable_ = os::Reachability::reachabilityWithHostName(
        textSetting(kReachabilityHostSetting).value_or(kDefaultReachabilityHost));
    hostReachable_->startNotifier();

    // 16: status bar.
    application.setStatusBarStyle(isTabletIdiom() ? os::StatusBarStyle::LightContent : os::StatusBarStyle::Default);

    // 17: URL cache in the platform's default disk location.
    os::URLCache::setSharedURLCache(os::make<os::URLCache>(kURLCacheMemoryCapacity, kURLCacheDiskCapacity,
                                                           os::Sandbox::cachesPath() + "/URLCache"));

    // 18: notifications.
    logInfo("Registering for local and remote APNS notifications");
    unsigned types = os::UserNotificationTypeBadge | os::UserNotificationTypeSound | os::UserNotificationTypeAlert;
    if (application.supportsUserNotificationSettings()) {
        application.registerUserNotificationSettings(types);
        application.registerForRemoteNotifications();
    } else {
        application.registerForRemoteNotificationTypes(types);
    }

    // 19
    bool result = os::kit::SocialKit::sharedInstance()->didFinishLaunching(options);

    // The main interface's window is shown once launching has been handled.
    window_->makeKeyAndVisible();
    return result;
}

os::Ref<ZCNetworkConfiguration> ZVAppDelegate::createNetworkConfiguration() const {
    return ZCNetworkConfiguration::createFromSettings();
}

void ZVAppDelegate::didUpdateRemoteConfiguration(const os::Notification&) {
    os::Weak<ZVAppDelegate> weakSelf = self<ZVAppDelegate>();
    os::DispatchQueue::main()->async([weakSelf] {
        os::Timer::scheduledTimer(kGateDelay, false, [weakSelf](os::Timer&) {
            if (auto self = weakSelf.lock()) self->showMainController();
        });
    });
}

void ZVAppDelegate::checkNetworkStatus(const os::Notification&) {
    if (internetReachable_) {
        switch (internetReachable_->currentReachabilityStatus()) {
            case os::NetworkStatus::ReachableViaWWAN:
                logInfo("The internet is working via WWAN.");
                internetActive_ = true;
                break;
            case os::NetworkStatus::ReachableViaWiFi:
                logInfo("The internet is working via WIFI.");
                internetActive_ = true;
                break;
            case os::NetworkStatus::NotReachable:
                logWarning("The internet is down.");
                internetActive_ = false;
                break;
        }
    }
    if (!internetActive_) displayNetworkError();
    if (hostReachable_) {
        switch (hostReachable_->currentReachabilityStatus()) {
            case os::NetworkStatus::ReachableViaWWAN: logInfo("A gateway to the host server is working via WWAN."); break;
            case os::NetworkStatus::ReachableViaWiFi: logInfo("A gateway to the host server is working via WIFI."); break;
            case os::NetworkStatus::NotReachable: logWarning("A gateway to the host server is down."); break;
        }
    }
}

void ZVAppDelegate::displayNetworkError() {
    if (!networkErrorShown_) {
        std::shared_ptr<os::AlertViewDelegate> delegate(self<ZVAppDelegate>(), static_cast<os::AlertViewDelegate*>(this));
        auto alert = os::make<os::AlertView>(
            "Network error",
            "A network connection could not be established. Please check your connection settings and try again.",
            delegate, "Ok");
        alert->show();
    }
    networkErrorShown_ = true;
}

std::string ZVAppDelegate::launchMechanism(const os::Dictionary* launchOptions) {
    if (!launchOptions) return "Direct";
    auto keys = launchOptions->keys();
    if (keys.empty()) return "Direct";
    static const std::vector<std::pair<std::string, std::string>> table = {
        {os::kLaunchOptionsURLKey, "Protocol Handler"},
        {os::kLaunchOptionsSourceApplicationKey, "Another App"},
        {os::kLaunchOptionsLocalNotificationKey, "Local Notification"},
        {os::kLaunchOptionsRemoteNotificationKey, "Push Notification"},
        {os::kLaunchOptionsAnnotationKey, "Annotation Key"},
        {os::kLaunchOptionsLocationKey, "Location Event"},
        {os::kLaunchOptionsNewsstandKey, "Newsstand"},
    };
    for (const auto& [key, name] : table)
        if (key == keys.front()) return name;
    return keys.front();
}

void ZVAppDelegate::tagLaunchSource(const os::Dictionary* launchOptions) {
    os::kit::MarketingAnalytics::sharedInstance()->tagEvent("App Launch",
                                                            os::Dictionary{{"Mechanism", launchMechanism(launchOptions)}});
}

// ---- First screen ----

void ZVAppDelegate::showMainController() {
    ++mainControllerRuns_;
    bool tablet = isTabletIdiom();
    auto& services = ZVStartupServices::shared();

    // 1, 2: the idiom's assembly in a new default factory, loaded by the injection of the delegate.
    os::Ref<ZVAssembly> assembly;
    if (tablet) assembly = os::make<ZVAssembly_iPad>();
    else assembly = os::make<ZVAssembly_iPhone>();
    auto factory = ZCComponentFactory::createWithAssembly(assembly);
    factory->makeDefault();
    factory->inject(self<ZVAppDelegate>());

    // 3, 4, 5
    ZCTrackingService::sharedInstance();
    if (services.lazyInitializeLocationService) services.lazyInitializeLocationService();
    startLocation(tablet);

    // 6
    if (services.applySkin) services.applySkin(0);

    // 7: the marketing profile, once the session user exists.
    bool loaded = services.isUserSessionLoaded && services.isUserSessionLoaded();
    if (loaded || !services.createSessionUser) {
        tagUserProfile();
    } else {
        os::Weak<ZVAppDelegate> weakSelf = self<ZVAppDelegate>();
        services.createSessionUser([weakSelf] {
            if (auto self = weakSelf.lock()) self->tagUserProfile();
        });
    }

    // 8
    sendTapStreamMembershipToZVW();

    // 9, 10: the idiom's root replaces the launch screen.
    if (services.createGeofenceService) services.createGeofenceService();
    auto root = factory->componentForKey<os::ViewController>("homeViewController");
    makeMainInterface();
    window_->setRootViewController(root);
    if (!window_->isKeyWindow()) window_->makeKeyAndVisible();
    if (services.initializeFeedbackWithOwner) services.initializeFeedbackWithOwner(window_->rootViewController());

    // 11
    if (auto url = urlFromLaunchOptions()) os::Application::sharedApplication()->openURL(*url);
}

void ZVAppDelegate::startLocation(bool tablet) {
    auto& services = ZVStartupServices::shared();
    if (tablet) {
        if (!services.ensureZip) return;
        services.ensureZip([](std::optional<std::string>, std::optional<std::string>, std::optional<os::Error> error) {
            if (!error) return;
            os::DispatchQueue::main()->async([] {
                if (auto& prompt = ZVStartupServices::shared().promptForZip) prompt();
            });
        });
        return;
    }
    bool useCurrentLocation = services.useCurrentLocation && services.useCurrentLocation().value_or(false);
    logInfo(std::string("use current location is ") + (useCurrentLocation ? "YES" : "NO"));
    if (os::LocationManager::locationServicesEnabled() &&
        os::LocationManager::authorizationStatus() == os::kAuthorizationStatusAuthorizedAlways && useCurrentLocation &&
        services.startUpdatingLocationWithPermission) {
        services.startUpdatingLocationWithPermission();
    }
}

int ZVAppDelegate::drawProfileIndex() {
    static std::mutex m;
    static std::mt19937 engine{std::random_device{}()};
    std::lock_guard lock(m);
    return static_cast<int>(static_cast<std::uint32_t>(engine()) % 99u);
}

void ZVAppDelegate::tagUserProfile() {
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    auto& services = ZVStartupServices::shared();
    if (services.sessionProfile) {
        if (auto profile = services.sessionProfile()) {
            if (profile->created) marketing->setProfileAttribute("Profile_Created", os::Value(*profile->created));
            if (profile->updated) marketing->setProfileAttribute("Profile_Updated", os::Value(*profile->updated));
            // The account token is a credential and stays out of the outside kit's profile.
        }
    }

    auto defaults = os::UserDefaults::standardUserDefaults();
    std::optional<std::int64_t> index;
    if (auto stored = defaults->objectForKey(kProfileIndexKey)) {
        if (auto number = stored->integer(); number && *number >= 0 && *number <= 98) index = number;
    }
    if (!index) {
        index = drawProfileIndex();
        defaults->setIntegerForKey(*index, kProfileIndexKey);
        defaults->synchronize();
        marketing->setProfileAttribute("YardMate_LotsVisited", os::Value(std::int64_t{0}));
    }
    marketing->setProfileAttribute(kProfileIndexKey, os::Value(*index));
    marketing->deleteProfileAttribute("Recent_Searches");

    if (services.loadRecentVehicleNames) {
        services.loadRecentVehicleNames([](std::vector<std::string> names) {
            if (names.empty()) return;
            os::Array values;
            for (auto& name : names) values.push_back(os::Value(std::move(name)));
            os::kit::MarketingAnalytics::sharedInstance()->addProfileAttributesToSet("Recent_Searches", values);
        });
    }
}

void ZVAppDelegate::sendTapStreamMembershipToZVW() { ZCTapStreamTracker::requestConversionData(); }

std::optional<std::string> ZVAppDelegate::urlFromLaunchOptions() const {
    if (const os::Value* entry = launchOptions_.find(os::kLaunchOptionsURLKey)) {
        if (entry->text() && os::URL::URLWithString(*entry->text())) return *entry->text();
        if (auto url = entry->objectAs<os::URL>()) return url->absoluteString();
        return std::nullopt;
    }
    std::lock_guard lock(argumentsMutex());
    const auto& arguments = processArguments();
    if (arguments.size() < 2) return std::nullopt;
    const std::string& first = arguments[1];
    if (first.rfind(kOwnSchemePrefix, 0) != 0) return std::nullopt;
    if (!os::URL::URLWithString(first)) return std::nullopt;
    return first;
}

// ---- Lifecycle ----

void ZVAppDelegate::applicationWillResignActive(os::Application&) { marketingCloseAndUpload(); }

void ZVAppDelegate::applicationDidEnterBackground(os::Application&) {
    logInfo("ZVAppDelegate: applicationDidEnterBackground called");
    os::UserDefaults::standardUserDefaults()->synchronize();
    ZCSessionManager::sharedInstance()->writeSession();
    os::Document::flushAllAutosaves();
    ZCDocumentStore::waitForFlush();
    marketingCloseAndUpload();
}

void ZVAppDelegate::applicationWillEnterForeground(os::Application&) { marketingOpenAndUpload(); }

void ZVAppDelegate::applicationDidBecomeActive(os::Application&) {
    logInfo("ZVAppDelegate: applicationDidBecomeActive called");
    marketingOpenAndUpload();
    os::kit::SocialKit::sharedInstance()->recordActivation();
}

void ZVAppDelegate::applicationWillTerminate(os::Application&) {
    logInfo("ZVAppDelegate: applicationWillTerminate called");
    ZCSessionManager::sharedInstance()->writeSession();
    os::Document::flushAllAutosaves();
    ZCDocumentStore::waitForFlush();
}

void ZVAppDelegate::applicationDidReceiveMemoryWarning(os::Application&) {
    logInfo("ZVAppDelegate: applicationDidReceiveMemoryWarning called");
}

// ---- Notifications ----

void ZVAppDelegate::applicationDidRegisterUserNotificationSettings(os::Application&, unsigned types) {
    std::string answer = types != os::UserNotificationTypeNone ? "yes" : "no";
    os::kit::MarketingAnalytics::sharedInstance()->setCustomDimension(1, answer);
    logInfo("Registered local notification response " + answer);
}

void ZVAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(os::Application&, const os::Data& token) {
    logInfo("Registered remote APNS notification token " + hexDescription(token));
    os::kit::MarketingAnalytics::sharedInstance()->setPushToken(token);
}

void ZVAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(os::Application&,
                                                                                const os::Error& error) {
    logError("Failed to register APNS for remote notifications: " + error.localizedDescription());
}

void ZVAppDelegate::applicationDidReceiveRemoteNotification(os::Application&, const os::Dictionary& userInfo,
                                                            std::function<void(os::BackgroundFetchResult)> completion) {
    os::kit::MarketingAnalytics::sharedInstance()->handlePushNotificationOpened(userInfo);
    if (completion) completion(os::BackgroundFetchResult::NoData);
}

void ZVAppDelegate::applicationDidReceiveLocalNotification(os::Application& application,
                                                           const os::Dictionary& notification) {
    logInfo("didReceiveLocalNotification " + textValue(notification, "alertBody").value_or("(null)"));
    if (application.applicationState() == os::ApplicationState::Active) return;

    os::Dictionary userInfo;
    if (const os::Value* info = notification.find("userInfo"); info && info->dictionary()) userInfo = *info->dictionary();
    if (textValue(userInfo, "NotificationType") == "YardMate" && textValue(userInfo, "NotificationAction") == "launch") {
        auto root = window_ ? window_->rootViewController() : nullptr;
        if (auto& launch = ZVStartupServices::shared().launchYardMateOnRoot) {
            if (root) launch(root);
        } else if (auto phoneRoot = std::dynamic_pointer_cast<ZVNavigationRootViewController>(root)) {
            phoneRoot->launchYardMate();
        } else if (auto launcher = std::dynamic_pointer_cast<ZVYardMateLaunching>(root)) {
            launcher->launchYardMate();
        }
        ZCTrackingService::sharedInstance()->trackEvent(
            ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
                ZCTrackingName("notification"), kEventTypeUserNotification, nullptr, nullptr,
                os::Dictionary{{"dealerId", textValue(userInfo, "dealerId").value_or("")},
                               {"type", "geofence"},
                               {"status", "activated"}}));
    }
    application.cancelAllLocalNotifications();
}

// ---- URLs ----

std::optional<bool> ZVAppDelegate::applicationOpenURL(os::Application&, const std::string& text,
                                                      const std::string& sourceApplication, const os::Value& annotation) {
    auto url = os::URL::URLWithString(text);
    if (url && url->scheme().rfind("zemvale", 0) == 0) {
        if (url->path().find("localyticsHandler") != std::string::npos) {
            const auto& query = url->query();
            if (query && query->find("isSalesperson") != std::string::npos) {
                bool salesperson = query->find("true") != std::string::npos;
                os::kit::MarketingAnalytics::sharedInstance()->setProfileAttribute(
                    "isSalesperson", os::Value(std::string(salesperson ? "true" : "false")));
            }
        } else if (url->host() == "SavedInventory") {
            os::NotificationCenter::defaultCenter()->post(kSavedInventoryURLNotification);
        }
    } else if (url) {
        os::kit::MarketingAnalytics::sharedInstance()->handleTestModeURL(text);
    }
    std::optional<std::string> source;
    if (!sourceApplication.empty()) source = sourceApplication;
    return os::kit::SocialKit::sharedInstance()->openURL(text, source, annotation);
}

bool ZVAppDelegate::adViewShouldLoad(const os::Ref<os::ViewController>& adViewController) {
    return !adViewController || !adViewController->presentedViewController();
}
