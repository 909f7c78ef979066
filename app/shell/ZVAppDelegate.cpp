/*
 * Takes the application from launch to its first screen and then routes system events to the kits
 * and services. Launching puts a launch screen into the window, starts logging, tracking and
 * reachability, and creates the remote configuration; the notice that this configuration has
 * loaded leads, after a delay, to showMainController, which builds the component factory, starts
 * location and swaps in the real root. Launch options and process arguments are kept until then,
 * because a launch URL is opened only once that root is in place. Subsystems are reached through
 * the installer's services, and a missing one is skipped.
 */
#include "app/shell/ZVAppDelegate.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "app/core/ZCDocumentStore.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/shell/abtests/ZCRemoteConfiguration.h"
#include "app/shell/tracking-kits/ZCTapStreamTracker.h"
#include "app/shell/ScreenSupport.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/shell/tracking-kits/ZCTrackingKitBackends.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/assembly/ZVAssembly_iPad.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "app/shell/roots/ZVSplashscreenController_iPhone.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellAds.h"
#include "app/shell/services/ZVShellAppearance.h"
#include "app/shell/services/ZVShellFinder.h"
#include "app/shell/services/ZVShellGeofences.h"
#include "app/shell/services/ZVShellNearestDealerLink.h"
#include "app/shell/services/ZVShellToolTips.h"
#include "app/shell/services/ZVShellFeedback.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/shell/services/ZVShellRecentVehicles.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "app/shell/services/ZVShellYardMate.h"
#include "kits/crashreport/CrashReporter.h"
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
#include "os/storage/Document.h"
#include "os/storage/Sandbox.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

// Used only to recognise a launch URL among the process arguments; applicationOpenURL compares the
// parsed scheme instead.
constexpr const char* kOwnSchemePrefix = "zemvale://";
// The same key names the stored value in the user defaults and the attribute in the marketing
// profile.
constexpr const char* kProfileIndexKey = "Profile_Index";

using zvshell::logError;
using zvshell::logInfo;
using zvshell::logVerbose;
using zvshell::logWarning;
using zvshell::textSetting;

// Guards processArguments(); hold it for as long as a reference into that vector is in use. Being
// a function-local static, it is created on first use and does not depend on the order in which
// other statics are set up.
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

// A text value of a payload; any other kind reads as absent.
std::optional<std::string> textValue(const os::Dictionary& dictionary, std::string_view key) {
    const os::Value* value = dictionary.find(key);
    if (!value || !value->text()) return std::nullopt;
    return *value->text();
}

// Writes two hex digits for each byte and a space after every fourth one. The five bytes 1, 2, 3,
// 4, 5 give "<01020304 05>", and empty data gives "<>".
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

// The session is closed before the upload, so that the upload can include the end of the session.
// Swapping the two calls would leave that for a later upload.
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

// Both observers added during launch are registered with this object as their owner, so this one
// call takes them both away.
ZVAppDelegate::~ZVAppDelegate() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZVAppDelegate::registerClass() {
    os::Application::registerDelegateClass("ZVAppDelegate", [] { return os::make<ZVAppDelegate>(); });
}

// The result is null when the application has no delegate or one of another class, so callers have
// to check it.
os::Ref<ZVAppDelegate> ZVAppDelegate::sharedInstance() {
    return std::dynamic_pointer_cast<ZVAppDelegate>(os::Application::sharedApplication()->delegate());
}

// Replaces whatever was stored before. A null argv leaves the list empty, and a null entry is kept
// as "" so that the later arguments hold their positions; urlFromLaunchOptions relies on the first
// real argument being at index 1.
void ZVAppDelegate::setProcessArguments(int argc, const char* const* argv) {
    std::lock_guard lock(argumentsMutex());
    processArguments().clear();
    for (int i = 0; argv && i < argc; ++i) processArguments().push_back(argv[i] ? argv[i] : "");
}

// ---- Start-up ----

bool ZVAppDelegate::applicationWillFinishLaunchingWithOptions(os::Application&, const os::Dictionary&) { return true; }

// Does nothing when a window exists, so showMainController can call it again as a safeguard
// without losing the window already on screen.
void ZVAppDelegate::makeMainInterface() {
    // The main interface file: the window with the idiom's launch screen as its root.
    if (window_) return;
    window_ = os::make<os::Window>();
    window_->setHidden(true);
    os::Ref<os::ViewController> splash;
    if (isTabletIdiom()) splash = os::make<ZVSplashscreenController>();
    else splash = os::make<ZVSplashscreenController_iPhone>();
    window_->setRootViewController(splash);
}

bool ZVAppDelegate::applicationDidFinishLaunchingWithOptions(os::Application& application,
                                                             const os::Dictionary& options) {
    // The main interface file's window and launch screen; the window stays hidden, so the launch
    // screen appears (and sends its page view) only once launching is done and every tracking
    // back-end is installed.
    makeMainInterface();

    // Crash reporting and the uncaught-exception handler.
    auto crashReporter = os::kit::CrashReporter::sharedInstance();
    crashReporter->installUncaughtExceptionHandler([](const os::kit::UncaughtException& exception) {
        logError("Uncaught Exception: " + exception.description);
    });
    crashReporter->start({"crash-reporting"});

    // Copied because the options are needed again in showMainController, long after this call and
    // its reference parameter are gone. An empty dictionary counts as having no launch options.
    launchOptions_ = options;
    hasLaunchOptions_ = !options.keys().empty();

    // Logging, and the usage, audience and marketing back-ends of tracking.
    ZVLogSetup::attachLoggers();
    ZCTrackingKitBackends::start();
    logInfo("launchOptions = " + (hasLaunchOptions_ ? os::Value(options).description() : std::string("(null)")));
    double launchTime = application.launchTime();
    // The elapsed time is taken when the main queue gets to this block, not here, so it also
    // covers launch work that runs before the block does. The launch time is captured by value
    // because the application reference is not kept.
    os::DispatchQueue::main()->async([launchTime] {
        char text[64];
        std::snprintf(text, sizeof text, "Launched in %f sec", os::Clock::now() - launchTime);
        logVerbose(text);
    });

    // Install attribution.
    ZCTapStreamTracker::tracker()->trackEvent();

    // Marketing analytics; no session for a launch into the background.
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    // A missing setting starts the kit with an empty key instead of skipping the start.
    marketing->startWithAppKey(textSetting(kMarketingAppKeySetting).value_or(""));
    if (application.applicationState() != os::ApplicationState::Background) marketing->openSession();

    // The launch event, then the named colours.
    tagLaunchSource(hasLaunchOptions_ ? &launchOptions_ : nullptr);
    if (auto appearance = zvService<ZVShellAppearance>()) appearance->setUpColourPalette();

    // The one server-environment configuration, shared with the request layers.
    networkConfig_ = createNetworkConfiguration();
    ZCNetworkConfiguration::setSharedConfiguration(networkConfig_);

    // Remote configuration; its "A/B test loaded" notice opens the gate to the first screen.
    remoteConfiguration_ = ZCRemoteConfiguration::create();
    auto center = os::NotificationCenter::defaultCenter();
    // The handlers hold the delegate weakly: a strong capture would let the notification center
    // keep it alive, and the destructor that removes the observers would then not run.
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

    // Availability monitors.
    internetReachable_ = os::Reachability::reachabilityForInternetConnection();
    internetReachable_->startNotifier();
    // A missing host setting falls back to the default host, so the host monitor starts in either
    // case.
    hostReachable_ = os::Reachability::reachabilityWithHostName(
        textSetting(kReachabilityHostSetting).value_or(kDefaultReachabilityHost));
    hostReachable_->startNotifier();

    // Status bar.
    application.setStatusBarStyle(isTabletIdiom() ? os::StatusBarStyle::LightContent : os::StatusBarStyle::Default);

    // URL cache in the platform's default disk location.
    os::URLCache::setSharedURLCache(os::make<os::URLCache>(kURLCacheMemoryCapacity, kURLCacheDiskCapacity,
                                                           os::Sandbox::cachesPath() + "/URLCache"));

    // Notifications.
    logInfo("Registering for local and remote APNS notifications");
    unsigned types = os::UserNotificationTypeBadge | os::UserNotificationTypeSound | os::UserNotificationTypeAlert;
    // Two ways of registering, depending on what the platform supports: either the alert types and
    // the remote registration are separate calls, or one call carries the types.
    if (application.supportsUserNotificationSettings()) {
        application.registerUserNotificationSettings(types);
        application.registerForRemoteNotifications();
    } else {
        application.registerForRemoteNotificationTypes(types);
    }

    // The social kit sees the launch options.
    bool result = os::kit::SocialKit::sharedInstance()->didFinishLaunching(options);

    // The main interface's window is shown once launching has been handled.
    window_->makeKeyAndVisible();
    // The social kit's answer becomes the result of the whole launch.
    return result;
}

os::Ref<ZCNetworkConfiguration> ZVAppDelegate::createNetworkConfiguration() const {
    return ZCNetworkConfiguration::createFromSettings();
}

// The notice may arrive on another thread, so the work moves to the main queue before the one-shot
// timer is set. Each notice sets its own timer, and so each leads to its own run of
// showMainController. The weak pointer is checked only when the timer fires, so a delegate that is
// gone by then is left alone.
void ZVAppDelegate::didUpdateRemoteConfiguration(const os::Notification&) {
    os::Weak<ZVAppDelegate> weakSelf = self<ZVAppDelegate>();
    os::DispatchQueue::main()->async([weakSelf] {
        os::Timer::scheduledTimer(kGateDelay, false, [weakSelf](os::Timer&) {
            if (auto self = weakSelf.lock()) self->showMainController();
        });
    });
}

// Reads both monitors again instead of looking at the notification, so it does not matter which of
// them has changed. Only the internet monitor sets internetActive_ and can raise the alert; the
// host monitor's state is merely logged.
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

// The flag is set by the first call, so later drops of the connection do not bring up the alert
// again.
void ZVAppDelegate::displayNetworkError() {
    if (!networkErrorShown_) {
        // This shares ownership with the delegate object but points at its AlertViewDelegate base,
        // which gives the alert the interface it expects without a second reference count for the
        // same object.
        std::shared_ptr<os::AlertViewDelegate> delegate(self<ZVAppDelegate>(), static_cast<os::AlertViewDelegate*>(this));
        auto alert = os::make<os::AlertView>(
            "Network error",
            "A network connection could not be established. Please check your connection settings and try again.",
            delegate, "Ok");
        alert->show();
    }
    networkErrorShown_ = true;
}

// Only the first key the dictionary lists is looked at, so a launch with several options is named
// after one of them. A null pointer and an empty dictionary both give "Direct".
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
    // A key that the table does not know is reported under its own name, so a new kind of launch
    // still shows up in the event.
    return keys.front();
}

void ZVAppDelegate::tagLaunchSource(const os::Dictionary* launchOptions) {
    os::kit::MarketingAnalytics::sharedInstance()->tagEvent("App Launch",
                                                            os::Dictionary{{"Mechanism", launchMechanism(launchOptions)}});
}

// ---- First screen ----

void ZVAppDelegate::showMainController() {
    // Counts the runs; it does not stop a repeated one.
    ++mainControllerRuns_;
    bool tablet = isTabletIdiom();
    auto& installer = ZVInstaller::shared();
    ZVIdiom idiom = tablet ? ZVIdiom::Tablet : ZVIdiom::Phone;
    reportMissingServices(idiom);

    // The idiom's assembly and the subsystems' assemblies in a new default factory, loaded by the
    // injection of the delegate.
    std::vector<os::Ref<os::kit::Assembly>> assemblies;
    if (tablet) assemblies.push_back(os::make<ZVAssembly_iPad>());
    else assemblies.push_back(os::make<ZVAssembly_iPhone>());
    // Added after the idiom's own assembly. The list returned by the installer is a temporary, so
    // its entries can be moved out.
    for (auto& assembly : installer.assembliesFor(idiom)) assemblies.push_back(std::move(assembly));
    auto factory = ZCComponentFactory::createWithAssemblies(std::move(assemblies));
    // Made the default before the injection, so that code which asks for the default factory while
    // the assemblies are being loaded finds this one.
    factory->makeDefault();
    factory->inject(self<ZVAppDelegate>());

    // Tracking, then location (tablet: the ZIP; phone: live location when allowed).
    ZCTrackingService::sharedInstance();
    // Comes before startLocation, which asks the same service for the ZIP or for the live-location
    // setting.
    if (auto location = installer.service<ZVShellLocation>()) location->lazyInitialize();
    startLocation(tablet);

    if (auto appearance = installer.service<ZVShellAppearance>()) appearance->applySkin(0);

    // The marketing profile, once the session user exists.
    auto session = installer.service<ZVShellUserSession>();
    // Without a session service there is nothing to wait for, so the profile is tagged at once and
    // tagUserProfile leaves out the session's attributes. Otherwise tagging waits until the
    // session user has been created.
    if (!session || session->isUserSessionLoaded()) {
        tagUserProfile();
    } else {
        os::Weak<ZVAppDelegate> weakSelf = self<ZVAppDelegate>();
        session->createSessionUser([weakSelf] {
            if (auto self = weakSelf.lock()) self->tagUserProfile();
        });
    }

    sendTapStreamMembershipToZVW();

    // The geofences, then the idiom's root replaces the launch screen.
    if (auto yardMate = installer.service<ZVShellYardMate>()) yardMate->createGeofenceService();
    auto root = factory->componentForKey<os::ViewController>("homeViewController");
    makeMainInterface();
    window_->setRootViewController(root);
    // The window is usually the key one since launching. This covers a window that
    // makeMainInterface has just created hidden, or one that has lost its key status.
    if (!window_->isKeyWindow()) window_->makeKeyAndVisible();
    if (auto feedback = installer.service<ZVShellFeedback>()) feedback->initializeWithOwner(window_->rootViewController());

    // A launch URL is opened last.
    if (auto url = urlFromLaunchOptions()) os::Application::sharedApplication()->openURL(*url);
}

void ZVAppDelegate::reportMissingServices(ZVIdiom idiom) {
    // Recorded in every build (missingServices()); logged in checked builds only.
    auto& installer = ZVInstaller::shared();
    // The returned services are dropped on purpose: asking for a service is what makes the
    // installer record a missing one. A service newly used by the first screen needs a line here
    // to be reported.
    installer.service<ZVShellLocation>();
    installer.service<ZVShellUserSession>();
    installer.service<ZVShellRecentVehicles>();
    installer.service<ZVShellAppearance>();
    installer.service<ZVShellFeedback>();
    installer.service<ZVShellYardMate>();
    installer.service<ZVShellGeofences>();
    // These services are expected on one idiom only, so asking for them on the other would report
    // gaps that do not matter there.
    if (idiom == ZVIdiom::Phone) {
        installer.service<ZVShellToolTips>();
        installer.service<ZVShellNearestDealerLink>();
    } else {
        installer.service<ZVShellFinder>();
        installer.service<ZVShellAds>();
    }
}

void ZVAppDelegate::startLocation(bool tablet) {
    auto location = zvService<ZVShellLocation>();
    if (tablet) {
        if (!location) return;
        // The prompt appears only when no ZIP could be obtained. It is moved to the main queue
        // because it shows a dialog and the answer may come from elsewhere, and the service is
        // looked up again there instead of being captured.
        location->ensureZip([](std::optional<std::string>, std::optional<std::string>, std::optional<os::Error> error) {
            if (!error) return;
            os::DispatchQueue::main()->async([] {
                if (auto location = zvService<ZVShellLocation>()) location->promptForZip();
            });
        });
        return;
    }
    // A choice that was never made reads as "no", and so does a missing service. A true value
    // therefore proves that location is not null, which the call below relies on.
    bool useCurrentLocation = location && location->useCurrentLocation().value_or(false);
    logInfo(std::string("use current location is ") + (useCurrentLocation ? "YES" : "NO"));
    // Live updates need all three: location services switched on, the "always" permission and the
    // user's own choice. Any other permission state, including one not yet decided, starts
    // nothing.
    if (os::LocationManager::locationServicesEnabled() &&
        os::LocationManager::authorizationStatus() == os::kAuthorizationStatusAuthorizedAlways && useCurrentLocation) {
        location->startUpdatingLocationWithPermission();
    }
}

// Gives 0 to 98, the same range that tagUserProfile accepts from the store; change both together.
// A draw of 250, for example, gives 250 - 2 * 99 = 52. The lock is needed because all callers
// share one engine.
int ZVAppDelegate::drawProfileIndex() {
    static std::mutex m;
    static std::mt19937 engine{std::random_device{}()};
    std::lock_guard lock(m);
    return static_cast<int>(static_cast<std::uint32_t>(engine()) % 99u);
}

// Can run well after showMainController, from the session's callback, so it looks up the session
// again instead of being handed it. Attributes with no value are left out of the profile.
void ZVAppDelegate::tagUserProfile() {
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    if (auto session = zvService<ZVShellUserSession>()) {
        if (auto profile = session->sessionProfile()) {
            if (profile->created) marketing->setProfileAttribute("Profile_Created", os::Value(*profile->created));
            if (profile->updated) marketing->setProfileAttribute("Profile_Updated", os::Value(*profile->updated));
            // The account token is a credential and stays out of the outside kit's profile.
        }
    }

    auto defaults = os::UserDefaults::standardUserDefaults();
    std::optional<std::int64_t> index;
    if (auto stored = defaults->objectForKey(kProfileIndexKey)) {
        // A stored value counts only if it is a whole number from 0 to 98. Something like 120 or a
        // text is treated as absent and replaced by a new draw.
        if (auto number = stored->integer(); number && *number >= 0 && *number <= 98) index = number;
    }
    if (!index) {
        // Drawn once and then stored, so the same installation keeps its index over later
        // launches. The visit counter is set to 0 only here; setting it on every launch would wipe
        // out what had been counted since.
        index = drawProfileIndex();
        defaults->setIntegerForKey(*index, kProfileIndexKey);
        defaults->synchronize();
        marketing->setProfileAttribute("YardMate_LotsVisited", os::Value(std::int64_t{0}));
    }
    marketing->setProfileAttribute(kProfileIndexKey, os::Value(*index));
    // The names below are added to a set, so without this deletion the names from earlier launches
    // would pile up. When no recent vehicles are loaded, the attribute simply stays deleted.
    marketing->deleteProfileAttribute("Recent_Searches");

    if (auto recent = zvService<ZVShellRecentVehicles>()) {
        // The callback captures nothing and fetches the kit again, so it can run late without
        // depending on this delegate.
        recent->loadRecentVehicleNames([](std::vector<std::string> names) {
            if (names.empty()) return;
            os::Array values;
            for (auto& name : names) values.push_back(os::Value(std::move(name)));
            os::kit::MarketingAnalytics::sharedInstance()->addProfileAttributesToSet("Recent_Searches", values);
        });
    }
}

void ZVAppDelegate::sendTapStreamMembershipToZVW() { ZCTapStreamTracker::requestConversionData(); }

// A URL entry in the launch options decides alone: if it is neither a valid URL text nor a URL
// object, the answer is nullopt and the process arguments are not tried.
std::optional<std::string> ZVAppDelegate::urlFromLaunchOptions() const {
    if (const os::Value* entry = launchOptions_.find(os::kLaunchOptionsURLKey)) {
        if (entry->text() && os::URL::URLWithString(*entry->text())) return *entry->text();
        if (auto url = entry->objectAs<os::URL>()) return url->absoluteString();
        return std::nullopt;
    }
    // Held to the end because the references below point into the shared vector; the returned text
    // is a copy and outlives the lock.
    std::lock_guard lock(argumentsMutex());
    const auto& arguments = processArguments();
    // Index 0 is the program itself, so at least two entries are needed. Only the first argument
    // after it is considered; with "--debug" in that place, a URL behind it would not be found.
    if (arguments.size() < 2) return std::nullopt;
    const std::string& first = arguments[1];
    if (first.rfind(kOwnSchemePrefix, 0) != 0) return std::nullopt;
    if (!os::URL::URLWithString(first)) return std::nullopt;
    return first;
}

// ---- Lifecycle ----

void ZVAppDelegate::applicationWillResignActive(os::Application&) { marketingCloseAndUpload(); }

// Saving has to be finished when this returns, since the process may be suspended at any time
// afterwards. The wait therefore comes after the session and the autosaves have been handed over,
// and the marketing upload comes last, so that it does not hold up the user's data.
void ZVAppDelegate::applicationDidEnterBackground(os::Application&) {
    logInfo("ZVAppDelegate: applicationDidEnterBackground called");
    os::UserDefaults::standardUserDefaults()->synchronize();
    ZCSessionManager::sharedInstance()->writeSession();
    os::Document::flushAllAutosaves();
    ZCDocumentStore::waitForFlush();
    marketingCloseAndUpload();
}

void ZVAppDelegate::applicationWillEnterForeground(os::Application&) { marketingOpenAndUpload(); }

// Also runs after interruptions that never sent the application to the background, where
// applicationWillResignActive has closed the session but applicationWillEnterForeground is not
// called. Opening it here covers that case.
void ZVAppDelegate::applicationDidBecomeActive(os::Application&) {
    logInfo("ZVAppDelegate: applicationDidBecomeActive called");
    marketingOpenAndUpload();
    os::kit::SocialKit::sharedInstance()->recordActivation();
}

// Saves in the same order as on entering the background, with the wait last, because nothing can
// be written once the process has ended.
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
    // Any single granted type counts as "yes"; only an answer without any type is "no".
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
    // The system waits for this answer after waking the application, so it is given at once.
    // Nothing is fetched here, hence NoData.
    if (completion) completion(os::BackgroundFetchResult::NoData);
}

void ZVAppDelegate::applicationDidReceiveLocalNotification(os::Application& application,
                                                           const os::Dictionary& notification) {
    logInfo("didReceiveLocalNotification " + textValue(notification, "alertBody").value_or("(null)"));
    // While the application is in use the notification is only logged: nothing is launched or
    // tracked, and the pending notifications stay scheduled.
    if (application.applicationState() == os::ApplicationState::Active) return;

    os::Dictionary userInfo;
    // Anything other than a dictionary leaves userInfo empty, so the two comparisons below fail
    // and no launch follows.
    if (const os::Value* info = notification.find("userInfo"); info && info->dictionary()) userInfo = *info->dictionary();
    if (textValue(userInfo, "NotificationType") == "YardMate" && textValue(userInfo, "NotificationAction") == "launch") {
        auto root = window_ ? window_->rootViewController() : nullptr;
        auto yardMate = zvService<ZVShellYardMate>();
        // The call in the condition does the work, so the branch is empty. Only when the service
        // is missing or declines is the root asked itself, first as the phone's navigation root
        // and then as anything that can launch YardMate. With no root every test fails, yet the
        // event below is still sent.
        if (root && yardMate && yardMate->launchYardMateOnRoot(root)) {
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
    // Reached for any notification received outside the active state, not just YardMate's, and
    // clears all the others as well.
    application.cancelAllLocalNotifications();
}

// ---- URLs ----

std::optional<bool> ZVAppDelegate::applicationOpenURL(os::Application&, const std::string& text,
                                                      const std::string& sourceApplication, const os::Value& annotation) {
    auto url = os::URL::URLWithString(text);
    // A test on the start of the scheme, so a longer scheme beginning with "zemvale" is handled
    // here too.
    if (url && url->scheme().rfind("zemvale", 0) == 0) {
        if (url->path().find("localyticsHandler") != std::string::npos) {
            const auto& query = url->query();
            if (query && query->find("isSalesperson") != std::string::npos) {
                // Looks for "true" anywhere in the query: "isSalesperson=true" stores the text
                // "true" and "isSalesperson=false" stores "false". A query without the name
                // changes nothing.
                bool salesperson = query->find("true") != std::string::npos;
                os::kit::MarketingAnalytics::sharedInstance()->setProfileAttribute(
                    "isSalesperson", os::Value(std::string(salesperson ? "true" : "false")));
            }
        } else if (url->host() == "SavedInventory") {
            os::NotificationCenter::defaultCenter()->post(kSavedInventoryURLNotification);
        }
    } else if (url) {
        // Only URLs with a foreign scheme go to the marketing kit. A text that is not a valid URL
        // skips both branches and reaches just the social kit.
        os::kit::MarketingAnalytics::sharedInstance()->handleTestModeURL(text);
    }
    std::optional<std::string> source;
    if (!sourceApplication.empty()) source = sourceApplication;
    // The social kit sees every URL, including those already handled above, and its answer alone
    // is returned; the branches above do not affect it.
    return os::kit::SocialKit::sharedInstance()->openURL(text, source, annotation);
}

// Any view is kept, but only a ZCAdView gets this object as its delegate and so asks before it
// loads. Passing null just drops the current banner.
void ZVAppDelegate::setAdView(const os::Ref<os::View>& adView) {
    adView_ = adView;
    if (auto banner = std::dynamic_pointer_cast<ZCAdView>(adView))
        banner->setDelegate(std::shared_ptr<ZCAdViewDelegate>(self<ZVAppDelegate>(), static_cast<ZCAdViewDelegate*>(this)));
}

std::optional<bool> ZVAppDelegate::adViewShouldLoadWithParams(ZCAdView& adView, const os::Dictionary&) {
    return adViewShouldLoad(adView.viewController());
}

// Holds back a new ad while another screen is presented over the banner's controller. A banner
// without a controller has nothing that could cover it in this sense, so it may load.
bool ZVAppDelegate::adViewShouldLoad(const os::Ref<os::ViewController>& adViewController) {
    return !adViewController || !adViewController->presentedViewController();
}
