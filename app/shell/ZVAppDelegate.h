#pragma once
// The application delegate: the start-up sequence up to the gate that waits for the A/B
// assignments, the first screen set-up after it, the lifecycle flushes, the own URL scheme
// "zemvale://", local and push notifications, and the network-availability alert.
#include <optional>
#include <string>

#include "app/shell/ads/ZCAdViewDelegate.h"
#include "os/base/Value.h"
#include "os/ui/AlertView.h"
#include "os/ui/ApplicationDelegate.h"

enum class ZVIdiom;

namespace os {
class View;
class Reachability;
class Window;
struct Notification;
class ViewController;
}  // namespace os
class ZCNetworkConfiguration;
class ZCRemoteConfiguration;

class ZVAppDelegate : public os::ApplicationDelegate, public os::AlertViewDelegate, public ZCAdViewDelegate {
public:
    static constexpr double kGateDelay = 0.5;
    static constexpr std::size_t kURLCacheMemoryCapacity = 4194304;
    static constexpr std::size_t kURLCacheDiskCapacity = 52428800;
    static constexpr const char* kMarketingAppKeySetting = "Marketing Application Key";
    static constexpr const char* kReachabilityHostSetting = "Reachability Host";
    static constexpr const char* kDefaultReachabilityHost = "www.example.com";
    static constexpr const char* kSavedInventoryURLNotification = "DidLaunchAppWithSavedInventoryUrl";

    ZVAppDelegate();
    ~ZVAppDelegate() override;

    // Registers the class under the name "ZVAppDelegate" for the entry point.
    static void registerClass();
    // The application object's delegate when it is one of these, else nullptr.
    static os::Ref<ZVAppDelegate> sharedInstance();

    os::Ref<os::Window> window() const override { return window_; }
    void setWindow(const os::Ref<os::Window>& window) override { window_ = window; }
    const os::Dictionary& launchOptions() const { return launchOptions_; }
    bool hasLaunchOptions() const { return hasLaunchOptions_; }
    os::Ref<ZCNetworkConfiguration> networkConfig() const { return networkConfig_; }
    os::Ref<ZCRemoteConfiguration> remoteConfiguration() const { return remoteConfiguration_; }
    os::Ref<os::Reachability> internetReachable() const { return internetReachable_; }
    bool internetActive() const { return internetActive_; }
    bool networkErrorShown() const { return networkErrorShown_; }
    int mainControllerRuns() const { return mainControllerRuns_; }

    // ---- Start-up ----
    bool applicationWillFinishLaunchingWithOptions(os::Application&, const os::Dictionary& options) override;
    bool applicationDidFinishLaunchingWithOptions(os::Application& application, const os::Dictionary& options) override;
    void didUpdateRemoteConfiguration(const os::Notification& notification);
    os::Ref<ZCNetworkConfiguration> createNetworkConfiguration() const;
    void checkNetworkStatus(const os::Notification& notification);
    void displayNetworkError();
    // The mechanism of the marketing launch event for these launch options.
    static std::string launchMechanism(const os::Dictionary* launchOptions);
    void tagLaunchSource(const os::Dictionary* launchOptions);

    // ---- First screen ----
    void showMainController();
    void tagUserProfile();
    void sendTapStreamMembershipToZVW();
    // The launch options' URL, else the first process argument after the program path when it is
    // an own-scheme URL; nullopt otherwise or when the text is not a URL.
    std::optional<std::string> urlFromLaunchOptions() const;
    static void setProcessArguments(int argc, const char* const* argv);
    // Draws a "Profile_Index" value: a random 32-bit number modulo 99.
    static int drawProfileIndex();

    // ---- Lifecycle ----
    void applicationWillResignActive(os::Application&) override;
    void applicationDidEnterBackground(os::Application&) override;
    void applicationWillEnterForeground(os::Application&) override;
    void applicationDidBecomeActive(os::Application&) override;
    void applicationWillTerminate(os::Application&) override;
    void applicationDidReceiveMemoryWarning(os::Application&) override;

    // ---- Notifications ----
    void applicationDidRegisterUserNotificationSettings(os::Application&, unsigned types) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(os::Application&, const os::Data& token) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(os::Application&, const os::Error& error) override;
    void applicationDidReceiveRemoteNotification(os::Application&, const os::Dictionary& userInfo,
                                                 std::function<void(os::BackgroundFetchResult)> completion) override;
    void applicationDidReceiveLocalNotification(os::Application& application, const os::Dictionary& notification) override;

    // ---- URLs ----
    std::optional<bool> applicationOpenURL(os::Application&, const std::string& url,
                                           const std::string& sourceApplication, const os::Value& annotation) override;
    // The tablet root's banner (held weakly); the delegate becomes its ZCAdView delegate.
    os::Ref<os::View> adView() const { return adView_.lock(); }
    void setAdView(const os::Ref<os::View>& adView);
    // Banner gate: a banner may load when its screen presents nothing over itself.
    std::optional<bool> adViewShouldLoadWithParams(ZCAdView& adView, const os::Dictionary& params) override;
    // Tablet screens call it after paging, rotating or reloading; the banner refreshes itself.
    void refreshAd() {}
    // The ad view may load when its screen presents nothing over itself.
    static bool adViewShouldLoad(const os::Ref<os::ViewController>& adViewController);

    std::string className() const override { return "ZVAppDelegate"; }

private:
    void makeMainInterface();
    void startLocation(bool tablet);
    // Asks for every shell interface the idiom uses, so the registry records those nobody provides.
    static void reportMissingServices(ZVIdiom idiom);

    os::Ref<os::Window> window_;
    os::Dictionary launchOptions_;
    bool hasLaunchOptions_ = false;
    os::Ref<ZCNetworkConfiguration> networkConfig_;
    os::Ref<ZCRemoteConfiguration> remoteConfiguration_;
    os::Ref<os::Reachability> internetReachable_;
    os::Ref<os::Reachability> hostReachable_;
    bool internetActive_ = false;
    bool networkErrorShown_ = false;
    int mainControllerRuns_ = 0;
    os::Ref<os::ViewController> zipSelectionController_;
    os::Weak<os::View> adView_;
};
