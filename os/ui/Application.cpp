/*
 * Holds the application's state and passes events from the device's services on to its delegate. A
 * launch connects the notification services, runs the delegate's launching calls and makes the
 * application active; after that the lifecycle methods move it between Active, Inactive and
 * Background, telling the delegate first and then posting a notification. Device notifications
 * come in through a bridge object that calls the receive methods here. Windows are held weakly, so
 * whoever made them must keep them alive. URLs with the application's own scheme go to the
 * delegate, the others to the device's opener.
 */
#include "os/ui/Application.h"

#include <algorithm>
#include <map>

#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/LocalNotification.h"
#include "os/device/NotificationDelegate.h"
#include "os/device/PushRegistration.h"
#include "os/device/URLOpener.h"
#include "os/device/UserNotifications.h"
#include "os/gfx/Context.h"
#include "os/gfx/ImageResampleCache.h"
#include "os/json/JSONReader.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/Window.h"

namespace os {

const char* const kApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
const char* const kApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
const char* const kApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
const char* const kApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
const char* const kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
const char* const kApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";
const char* const kApplicationDidReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarningNotification";

const char* const kLaunchOptionsURLKey = "Protocol Handler";
const char* const kLaunchOptionsSourceApplicationKey = "Another App";
const char* const kLaunchOptionsLocalNotificationKey = "Local Notification";
const char* const kLaunchOptionsRemoteNotificationKey = "Push Notification";
const char* const kLaunchOptionsAnnotationKey = "Annotation Key";
const char* const kLaunchOptionsLocationKey = "Location Event";
const char* const kLaunchOptionsNewsstandKey = "Newsstand";

namespace {
const char* const kOwnScheme = "zemvale://";

void post(const char* name) { NotificationCenter::defaultCenter()->post(name, Application::sharedApplication()); }
}  // namespace

// The launch time is when this object is first made, which can be earlier than the call to
// launch().
Application::Application() { launchTime_ = Clock::now(); }

Ref<Application> Application::sharedApplication() { return sharedSingleton<Application>([] { return make<Application>(); }); }

// ---- Windows ----

std::vector<Ref<Window>> Application::windows() const {
    std::vector<Ref<Window>> out;
    for (const auto& w : windows_)
        if (auto s = w.lock()) out.push_back(s);
    return out;
}

Ref<Window> Application::keyWindow() const {
    // Falls back in steps: the window made key if it still lives, then the oldest living one
    // added, then whatever the delegate offers, which may be null.
    if (auto k = keyWindow_.lock()) return k;
    auto all = windows();
    if (!all.empty()) return all.front();
    if (delegate_) return delegate_->window();
    return nullptr;
}

void Application::setKeyWindow(const Ref<Window>& window) {
    // A key window is also listed, so windows() includes it. Null clears the key window and leaves
    // the list alone.
    if (window) addWindow(window);
    keyWindow_ = window;
}

void Application::addWindow(const Ref<Window>& window) {
    if (!window) return;
    // Expired entries are dropped here, so the list does not grow with dead windows. Adding a
    // window twice keeps its first place.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const Weak<Window>& w) { return w.expired(); }),
                   windows_.end());
    for (const auto& w : windows_)
        if (w.lock() == window) return;
    windows_.push_back(window);
}

void Application::removeWindow(const Ref<Window>& window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const Weak<Window>& w) { return w.expired() || w.lock() == window; }),
                   windows_.end());
    // With the key window gone, keyWindow() falls back to the first one left.
    if (keyWindow_.lock() == window) keyWindow_.reset();
}

// ---- URLs ----

bool Application::isOwnSchemeURL(const std::string& url) {
    // The scheme has ten characters with its colon and slashes, so a shorter string cannot match.
    // The comparison ignores letter case.
    if (url.size() < std::char_traits<char>::length(kOwnScheme)) return false;
    std::string head = url.substr(0, std::char_traits<char>::length(kOwnScheme));
    // The unsigned char matters: tolower is undefined for negative values, which plain char can
    // give for bytes above 127.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head == kOwnScheme;
}

bool Application::canOpenURL(const std::string& url) const {
    if (url.find(':') == std::string::npos) return false;
    // Other schemes as the device's opener sees them: a call needs a device that can call.
    return isOwnSchemeURL(url) || URLOpener::sharedInstance()->canOpenURL(url);
}

bool Application::openURL(const std::string& url) {
    // Recorded before any check, so refused URLs are listed too.
    openedURLs_.push_back(url);
    if (url.find(':') == std::string::npos) return false;
    if (isOwnSchemeURL(url)) {
        auto d = delegate_;
        if (!d) return false;
        // The empty source and annotation mark a URL the application opened itself;
        // openURLFromSource passes real ones.
        auto answer = d->applicationOpenURL(*this, url, "", Value());
        // A delegate that gives no answer counts as not having opened the URL.
        return answer.value_or(false);
    }
    // Other schemes go to the device's opener: calls and texts to the device's services, the rest
    // logged and shown by the window host, never a shell.
    return URLOpener::sharedInstance()->openURL(url);
}

namespace {

// The device's notification services report to the application object through this.
class ApplicationNotificationBridge : public NotificationDelegate {
public:
    // Held weakly because the application owns the bridge; a strong reference back would keep both
    // alive for good.
    explicit ApplicationNotificationBridge(Weak<Application> app) : app_(std::move(app)) {}
    void didReceiveLocalNotification(const LocalNotification& n, NotificationAppState) override {
        if (auto app = app_.lock()) app->receiveLocalNotification(n.dictionary());
    }
    // Opened from outside: the application comes to the front, receives it while inactive, then
    // becomes active.
    void didOpenLocalNotification(const LocalNotification& n) override {
        auto app = app_.lock();
        if (!app) return;
        // The order gives the delegate the Inactive state while it receives the notification. From
        // Background the steps are Background, Inactive, receive, Active. If the application is
        // already Active, the first and last calls do nothing and it receives the notification
        // while Active.
        app->enterForeground();
        app->receiveLocalNotification(n.dictionary());
        app->becomeActive();
    }
    void didRegisterForRemoteNotificationsWithDeviceToken(const Data& token) override {
        if (auto app = app_.lock()) app->registerDeviceToken(token);
    }
    void didFailToRegisterForRemoteNotificationsWithError(const Error& error) override {
        if (auto app = app_.lock()) app->failToRegisterForRemoteNotifications(error);
    }
    void didReceiveRemoteNotification(const Dictionary& userInfo, NotificationAppState) override {
        if (auto app = app_.lock()) app->receiveRemoteNotification(userInfo);
    }

private:
    Weak<Application> app_;
};

}  // namespace

void Application::connectNotificationServices() {
    // shared_from_this needs an object already owned by a shared pointer, so this cannot be called
    // from the constructor.
    Weak<Application> weak = std::static_pointer_cast<Application>(shared_from_this());
    // Made once and reused, so launching again does not leave a second bridge behind.
    if (!notificationBridge_) notificationBridge_ = std::make_shared<ApplicationNotificationBridge>(weak);
    auto local = UserNotifications::sharedInstance();
    local->setDelegate(notificationBridge_);
    // The provider reads the state each time it is asked, so it follows later lifecycle changes.
    // Once the application is gone it answers Background.
    local->setApplicationStateProvider([weak] {
        auto app = weak.lock();
        if (!app) return NotificationAppState::Background;
        switch (app->applicationState()) {
            case ApplicationState::Active: return NotificationAppState::Active;
            case ApplicationState::Inactive: return NotificationAppState::Inactive;
            case ApplicationState::Background: return NotificationAppState::Background;
        }
        // Reached only for a value outside the three cases; it gives every path a return value.
        return NotificationAppState::Active;
    });
    PushRegistration::sharedInstance()->setDelegate(notificationBridge_);
}

void Application::scheduleLocalNotification(const LocalNotification& notification) {
    UserNotifications::sharedInstance()->scheduleLocalNotification(notification);
}

void Application::presentLocalNotificationNow(const LocalNotification& notification) {
    UserNotifications::sharedInstance()->presentLocalNotificationNow(notification);
}

void Application::registerForRemoteNotifications() {
    // Counts requests, whatever comes of them; the token or the error arrives later through the
    // bridge.
    ++remoteRegistrations_;
    PushRegistration::sharedInstance()->registerForRemoteNotifications();
}

void Application::cancelAllLocalNotifications() {
    ++cancelAllLocalNotificationsCount_;
    UserNotifications::sharedInstance()->cancelAllLocalNotifications();
}

bool Application::openURLFromSource(const std::string& url, const std::string& sourceApplication, const Value& annotation) {
    auto d = delegate_;
    if (!d) return false;
    // The URL goes to the delegate whatever its scheme, and is not added to openedURLs_.
    return d->applicationOpenURL(*this, url, sourceApplication, annotation).value_or(false);
}

std::optional<std::string> Application::launchURLFromArguments(int argc, const char* const* argv) {
    // Only the first argument after the program name is looked at.
    if (argc < 2 || !argv || !argv[1]) return std::nullopt;
    std::string arg = argv[1];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the rest.
    if (arg.rfind(kOwnScheme, 0) != 0) return std::nullopt;
    return arg;
}

// ---- Status bar ----

void Application::setStatusBarStyle(StatusBarStyle style, bool animated) {
    (void)animated;
    statusBarStyle_ = style;
}

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation animation) {
    statusBarHidden_ = hidden;
    statusBarAnimation_ = animation;
}

// ---- Background tasks ----

BackgroundTaskIdentifier Application::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    // Identifiers count upwards and are not handed out again after a task ends, so a late
    // endBackgroundTask cannot end a newer task.
    BackgroundTaskIdentifier id = nextTask_++;
    backgroundTasks_.emplace_back(id, std::move(handler));
    return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier) {
    // An unknown or already ended identifier removes nothing.
    backgroundTasks_.erase(std::remove_if(backgroundTasks_.begin(), backgroundTasks_.end(),
                                          [&](const auto& t) { return t.first == identifier; }),
                           backgroundTasks_.end());
}

std::vector<BackgroundTaskIdentifier> Application::activeBackgroundTasks() const {
    std::vector<BackgroundTaskIdentifier> out;
    for (const auto& t : backgroundTasks_) out.push_back(t.first);
    return out;
}

void Application::expireBackgroundTasks() {
    // Works on a copy because a handler may call endBackgroundTask, which erases from the list and
    // would break a loop over it. A task whose handler does not end it stays active.
    auto tasks = backgroundTasks_;
    for (auto& t : tasks)
        if (t.second) t.second();
}

// ---- Notifications ----

void Application::registerUserNotificationSettings(unsigned types) {
    registeredTypes_ = types;
    Weak<Application> weak = self<Application>();
    // The delegate is told through the main run loop and not from inside this call. The block
    // holds the application weakly, so waiting does not keep it alive, and carries its own types,
    // so a second registration does not change what the first reports.
    RunLoop::main()->perform([weak, types] {
        auto app = weak.lock();
        if (!app || !app->delegate_) return;
        app->delegate_->applicationDidRegisterUserNotificationSettings(*app, types);
    });
}

// ---- Delegate classes ----

namespace {
std::map<std::string, Application::DelegateFactory>& delegateClasses() {
    // Made on first use, so classes can be registered from static initialisers in any order, and
    // not destroyed, so it can still be used during exit.
    static auto* m = new std::map<std::string, Application::DelegateFactory>;
    return *m;
}
}  // namespace

void Application::registerDelegateClass(const std::string& name, DelegateFactory factory) {
    // Registering a name again replaces its factory.
    delegateClasses()[name] = std::move(factory);
}

Ref<ApplicationDelegate> Application::makeDelegateNamed(const std::string& name) {
    auto it = delegateClasses().find(name);
    // An unknown name and an empty factory both give null.
    return it == delegateClasses().end() || !it->second ? nullptr : it->second();
}

// ---- Lifecycle ----

bool Application::launch(const Dictionary& options) {
    state_ = ApplicationState::Inactive;
    // Connected before the delegate is called, so a notification request made while launching
    // already has somewhere to report.
    connectNotificationServices();
    // One copy serves both calls, so they go to the same delegate even if the first call sets
    // another.
    auto d = delegate_;
    bool ok = true;
    if (d) {
        ok = d->applicationWillFinishLaunchingWithOptions(*this, options);
        // The call stands before "&& ok" so that it runs even when the first answer was false.
        // False then true gives false, and the application still becomes active.
        ok = d->applicationDidFinishLaunchingWithOptions(*this, options) && ok;
    }
    post(kApplicationDidFinishLaunchingNotification);
    becomeActive();
    return ok;
}

void Application::resignActive() {
    if (state_ != ApplicationState::Active) return;
    if (auto d = delegate_) d->applicationWillResignActive(*this);
    post(kApplicationWillResignActiveNotification);
    // Changed last, so the delegate and observers still see Active while they are told that it
    // will resign.
    state_ = ApplicationState::Inactive;
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background) return;
    // An Active application resigns first, so it passes through Inactive and both pairs of calls
    // are made in order. From Inactive this does nothing.
    resignActive();
    // Set before the calls, which report a change that has already happened.
    state_ = ApplicationState::Background;
    if (auto d = delegate_) d->applicationDidEnterBackground(*this);
    post(kApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    if (auto d = delegate_) d->applicationWillEnterForeground(*this);
    post(kApplicationWillEnterForegroundNotification);
    // Stops at Inactive; becomeActive() does the last step. Until here the delegate and observers
    // still see Background.
    state_ = ApplicationState::Inactive;
}

void Application::becomeActive() {
    if (state_ == ApplicationState::Active) return;
    // Coming straight from Background, the foreground calls are made first, so a delegate does not
    // hear that it became active without them.
    if (state_ == ApplicationState::Background) enterForeground();
    state_ = ApplicationState::Active;
    if (auto d = delegate_) d->applicationDidBecomeActive(*this);
    post(kApplicationDidBecomeActiveNotification);
}

void Application::terminate() {
    // The state is left as it was, and open background tasks are neither ended nor expired here.
    if (auto d = delegate_) d->applicationWillTerminate(*this);
    post(kApplicationWillTerminateNotification);
}

void Application::receiveMemoryWarning() {
    // The shared caches are emptied before the delegate and observers are told, so this memory is
    // given up even with no delegate set.
    ImageResampleCache::shared().removeAll();  // remade on the next draw
    Context::discardKeptShadows();
    JSONReader::releaseBuffers();              // grown again by the next large read
    if (auto d = delegate_) d->applicationDidReceiveMemoryWarning(*this);
    post(kApplicationDidReceiveMemoryWarningNotification);
}

void Application::receiveRemoteNotification(const Dictionary& userInfo,
                                            std::function<void(BackgroundFetchResult)> completion) {
    if (auto d = delegate_) {
        // The completion moves to the delegate, which then has to call it. It may be empty, as
        // when the bridge passes a notification on.
        d->applicationDidReceiveRemoteNotification(*this, userInfo, std::move(completion));
    } else if (completion) {
        // With no delegate the sender still gets an answer, so it is not left waiting.
        completion(BackgroundFetchResult::NoData);
    }
}

void Application::receiveLocalNotification(const Dictionary& notification) {
    // With no delegate the notification is dropped, not kept for one set later. The token and
    // registration error below are treated the same way.
    if (auto d = delegate_) d->applicationDidReceiveLocalNotification(*this, notification);
}

void Application::registerDeviceToken(const Data& token) {
    if (auto d = delegate_) d->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::failToRegisterForRemoteNotifications(const Error& error) {
    if (auto d = delegate_) d->applicationDidFailToRegisterForRemoteNotificationsWithError(*this, error);
}

}  // namespace os
