#pragma once
// Loads a style's ownership-cost estimate for the user's ZIP code and attaches it to the style.
// Each caller makes its own repository.

#include <functional>
#include <string>

#include "app/core/ZCSessionNetwork.h"

class ZVStyle;

class ZVLRERepository : public os::Object {
public:
    using Callback = std::function<void()>;
    // `failed`: the estimate could not be asked for (no connection, no reply), not a vehicle without one.
    using LoadCallback = std::function<void(bool failed)>;
    static constexpr const char* kLREBaseURL = "/mobilerest/mobile-rest-lre/";

    ZVLRERepository();
    static os::Ref<ZVLRERepository> newInstance() { return os::make<ZVLRERepository>(); }

    const os::Ref<ZCSessionNetwork>& urlSession() const { return urlSession_; }
    const std::string& lreBaseURL() const { return lreBaseURL_; }

    void loadLREForStyleCallback(const os::Ref<ZVStyle>& style, Callback callback);
    // Calls back exactly once: at once on the calling thread when nothing is to be sent (an
    // estimate already held and no forcing, no ZIP code, a certified vehicle, no style), else on
    // the main queue after the reply's estimate (if any) was attached and the recents saved.
    void loadLREForStyleForceLoadCallback(const os::Ref<ZVStyle>& style, bool forceLoad, LoadCallback callback);

    std::string className() const override { return "ZVLRERepository"; }

private:
    os::Ref<ZCSessionNetwork> urlSession_;
    std::string lreBaseURL_ = kLREBaseURL;
};
