/*
 * Hands out one shared session and reads its profile once, at construction.
 */
#include "app/core/ZCTwitterSession.h"

#include "os/base/Singleton.h"
#include "os/ui/Application.h"
#include "os/ui/ApplicationDelegate.h"
#include "os/ui/Window.h"

os::Ref<ZCTwitterSession> ZCTwitterSession::sharedInstance() { return os::sharedSingleton<ZCTwitterSession>(); }

// The declaration order matters: repository_ is built before profile_, which is read through it.
ZCTwitterSession::ZCTwitterSession() : profile_(repository_.twitterProfile()) {}

void ZCTwitterSession::makeKeyAndVisible() {
    auto delegate = os::Application::sharedApplication()->delegate();
    if (!delegate) return;
    if (auto window = delegate->window()) window->makeKeyAndVisible();
}
