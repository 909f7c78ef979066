#pragma once
// The application object: its delegate, state, windows, opened URLs and the lifecycle calls that
// hosts and tests drive. One shared instance, reset between tests.
#include <functional>
#include <string>
#include <vector>

#include "os/base/Value.h"
#include "os/ui/ApplicationDelegate.h"
#include "os/ui/Responder.h"

namespace os {

class Window;
class NotificationDelegate;
struct LocalNotification;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };
enum class StatusBarAnimation { None, Fade, Slide };
enum class StatusBarOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

enum UserNotificationType : unsigned {
    UserNotificationTypeNone = 0,
    UserNotificationTypeBadge = 1u << 0,
    UserNotificationTypeSound = 1u << 1,
    UserNotificationTypeAlert = 1u << 2,
};

// Notification names posted by the application.
extern const char* const kApplicationDidFinishLaunchingNotification;
extern const char* const kApplicationWillResignActiveNotification;
extern const char* const kApplicationDidEnterBackgroundNotification;
extern const char* const kApplicationWillEnterForegroundNotification;
extern const char* const kApplicationDidBecomeActiveNotification;
extern const char* const kApplicationWillTerminateNotification;
extern const char* const kApplicationDidReceiveMemoryWarningNotification;

// Launch-option keys.
extern const char* const kLaunchOptionsURLKey;                 // "Protocol Handler"
extern const char* const kLaunchOptionsSourceApplicationKey;   // "Another App"
extern const char* const kLaunchOptionsLocalNotificationKey;   // "Local Notification"
extern const char* const kLaunchOptionsRemoteNotificationKey;  // "Push Notification"
extern const char* const kLaunchOptionsAnnotationKey;          // "Annotation Key"
extern const char* const kLaunchOptionsLocationKey;            // "Location Event"
extern const char* const kLaunchOptionsNewsstandKey;           // "Newsstand"

using BackgroundTaskIdentifier = long;
constexpr BackgroundTaskIdentifier kBackgroundTaskInvalid = 0;

class Application : public Responder {
public:
    static Ref<Application> sharedApplication();

    // The delegate is held strongly, as the application owns it.
    Ref<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(Ref<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    ApplicationState applicationState() const { return state_; }

    // Windows in the order they were made key or visible; the key window, falling back to the
    // first window.
    std::vector<Ref<Window>> windows() const;
    Ref<Window> keyWindow() const;
    void setKeyWindow(const Ref<Window>& window);
    void addWindow(const Ref<Window>& window);
    void removeWindow(const Ref<Window>& window);

    // Opening URLs: every URL is recorded; "zemvale://" URLs come back to the delegate. Returns
    // whether a handler took it (recorded URLs of other schemes count as taken; a call or a text
    // only where the device can make it). canOpenURL answers the same question beforehand.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void clearOpenedURLs() { openedURLs_.clear(); }
    static bool isOwnSchemeURL(const std::string& url);  // "zemvale://..."

    // Status bar (recorded).
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
    StatusBarAnimation lastStatusBarAnimation() const { return statusBarAnimation_; }
    StatusBarOrientation statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(StatusBarOrientation o) { statusBarOrientation_ = o; }
    // 20 points tall when shown, zero when hidden.
    double statusBarHeight() const { return statusBarHidden_ ? 0 : 20; }
    long applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(long n) { badgeNumber_ = n; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool on) { idleTimerDisabled_ = on; }

    // Ignoring interaction events (nested begin/end calls count).
    void beginIgnoringInteractionEvents() { ++ignoringEvents_; }
    void endIgnoringInteractionEvents() { if (ignoringEvents_ > 0) --ignoringEvents_; }
    bool isIgnoringInteractionEvents() const { return ignoringEvents_ > 0; }

    // Background tasks: the expiration handler runs when the test or host expires them.
    BackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    std::vector<BackgroundTaskIdentifier> activeBackgroundTasks() const;
    void expireBackgroundTasks();
    double backgroundTimeRemaining() const { return 600; }

    // Notifications (recorded). From launch on, the device's notification services
    // (UserNotifications, PushRegistration) report to this object, which hands local
    // notifications (as their dictionary), push payloads, tokens and registration errors to the
    // delegate on the main queue, and gives them the application's state.
    void scheduleLocalNotification(const LocalNotification& notification);
    void presentLocalNotificationNow(const LocalNotification& notification);
    void cancelAllLocalNotifications();  // also cancels the device's scheduled ones
    int cancelAllLocalNotificationsCount() const { return cancelAllLocalNotificationsCount_; }
    // Registers and tells the delegate the settings were registered (on a later turn).
    void registerUserNotificationSettings(unsigned types);
    std::optional<unsigned> registeredUserNotificationTypes() const { return registeredTypes_; }
    // Asks the push service for a token (PushRegistration); the answer reaches the delegate.
    void registerForRemoteNotifications();
    int remoteNotificationRegistrations() const { return remoteRegistrations_; }
    // The older registration, for systems without notification settings (recorded).
    void registerForRemoteNotificationTypes(unsigned types) {
        legacyRemoteTypes_ = types;
        registerForRemoteNotifications();
    }
    std::optional<unsigned> legacyRemoteNotificationTypes() const { return legacyRemoteTypes_; }
    // False makes the settings call count as missing, as on older systems.
    bool supportsUserNotificationSettings() const { return supportsUserNotificationSettings_; }
    void setSupportsUserNotificationSettings(bool on) { supportsUserNotificationSettings_ = on; }

    // ---- Lifecycle, driven by hosts and tests ----
    // Sets the state to inactive, calls will- and did-finish-launching with the options, then
    // becomes active. Returns did-finish-launching's answer.
    bool launch(const Dictionary& options = {});
    void resignActive();         // active -> inactive
    void enterBackground();      // (resigns first) -> background
    void enterForeground();      // background -> inactive
    void becomeActive();         // -> active
    void terminate();
    void receiveMemoryWarning();
    void receiveRemoteNotification(const Dictionary& userInfo,
                                   std::function<void(BackgroundFetchResult)> completion = {});
    void receiveLocalNotification(const Dictionary& notification);
    void registerDeviceToken(const Data& token);
    void failToRegisterForRemoteNotifications(const Error& error);
    // Opening a URL from outside (another application); returns the delegate's answer.
    bool openURLFromSource(const std::string& url, const std::string& sourceApplication = {},
                           const Value& annotation = {});

    // The first launch argument after the program path, when it is an own-scheme URL.
    static std::optional<std::string> launchURLFromArguments(int argc, const char* const* argv);

    // Delegate classes by name, for the entry point that is given a class name.
    using DelegateFactory = std::function<Ref<ApplicationDelegate>()>;
    static void registerDelegateClass(const std::string& name, DelegateFactory factory);
    static Ref<ApplicationDelegate> makeDelegateNamed(const std::string& name);  // nullptr when unknown

    double launchTime() const { return launchTime_; }
    void setLaunchTime(double t) { launchTime_ = t; }

    Application();

private:
    Ref<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    std::vector<Weak<Window>> windows_;
    Weak<Window> keyWindow_;
    std::vector<std::string> openedURLs_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    StatusBarAnimation statusBarAnimation_ = StatusBarAnimation::None;
    StatusBarOrientation statusBarOrientation_ = StatusBarOrientation::Portrait;
    long badgeNumber_ = 0;
    bool idleTimerDisabled_ = false;
    int ignoringEvents_ = 0;
    std::vector<std::pair<BackgroundTaskIdentifier, std::function<void()>>> backgroundTasks_;
    BackgroundTaskIdentifier nextTask_ = 1;
    int cancelAllLocalNotificationsCount_ = 0;
    std::optional<unsigned> registeredTypes_;
    int remoteRegistrations_ = 0;
    std::optional<unsigned> legacyRemoteTypes_;
    bool supportsUserNotificationSettings_ = true;
    double launchTime_ = 0;
    std::shared_ptr<NotificationDelegate> notificationBridge_;

    void connectNotificationServices();
};

}  // namespace os
