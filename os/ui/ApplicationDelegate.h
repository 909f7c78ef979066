/*
 * Gives an application's delegate a default for each callback, so a subclass overrides just those
 * it cares about. The defaults ignore their arguments, and the ones with a result give an answer
 * that lets the caller carry on: true for launching, no new data for a push, nullopt for a URL.
 * The Application is passed by reference to each event callback, so a delegate needs no pointer of
 * its own to reach it.
 */
#pragma once
// The application's delegate: lifecycle, notifications and URLs. Every method is optional.
#include <functional>
#include <optional>
#include <string>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

class Application;
class Window;

enum class BackgroundFetchResult { NewData, NoData, Failed };

class ApplicationDelegate : public Object {
public:
    // The defaults keep no window: one passed to setWindow is dropped and window() still returns
    // null. A subclass that wants to hold it overrides both.
    virtual Ref<Window> window() const { return nullptr; }
    virtual void setWindow(const Ref<Window>& window) { (void)window; }

    virtual bool applicationWillFinishLaunchingWithOptions(Application&, const Dictionary& options) {
        (void)options;
        return true;
    }
    virtual bool applicationDidFinishLaunchingWithOptions(Application&, const Dictionary& options) {
        (void)options;
        // Application::launch hands this answer back to its caller.
        return true;
    }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void applicationDidReceiveMemoryWarning(Application&) {}

    virtual void applicationDidRegisterUserNotificationSettings(Application&, unsigned types) { (void)types; }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const Data& token) {
        (void)token;
    }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const Error& error) {
        (void)error;
    }
    // The delegate answers through `completion`; the default answers "no new data".
    virtual void applicationDidReceiveRemoteNotification(Application&, const Dictionary& userInfo,
                                                         std::function<void(BackgroundFetchResult)> completion) {
        (void)userInfo;
        // Application::receiveRemoteNotification has an empty completion as its default argument,
        // and calling an empty std::function throws, hence the test.
        if (completion) completion(BackgroundFetchResult::NoData);
    }
    virtual void applicationDidReceiveLocalNotification(Application&, const Dictionary& notification) {
        (void)notification;
    }
    // nullopt: the delegate does not handle URLs.
    virtual std::optional<bool> applicationOpenURL(Application&, const std::string& url,
                                                   const std::string& sourceApplication, const Value& annotation) {
        (void)url;
        (void)sourceApplication;
        (void)annotation;
        // Distinct from false, which means the delegate looked at the URL and refused it.
        return std::nullopt;
    }
};

}  // namespace os
