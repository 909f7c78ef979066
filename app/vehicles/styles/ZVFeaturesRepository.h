#pragma once
// Fetches the features of a style ("/mobilerest/mobile-rest-styleinfo/%@/features").

#include <functional>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"

class ZVStyle;

class ZVFeaturesRepository : public os::Object {
public:
    using Callback = std::function<void()>;
    using FeaturesCallback = std::function<void(bool success, os::Ref<ZVStyleFeatures> features)>;

    ZVFeaturesRepository();
    static os::Ref<ZVFeaturesRepository> sharedInstance();

    // Loads the style's features unless it has them; the callback (required) runs on the main queue.
    void loadFeaturesForStyleWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style, Callback callback,
                                                            ZCDownloadDelegate::Key key);
    void loadedFeaturesForStyleWithCallback(const os::Value& dictionary, const os::Ref<ZVStyle>& style, Callback callback);
    // The features of any style id, attached to nothing; the callback (required) runs on the main queue.
    void findByStyleIdCallbackCancellationKey(std::int64_t styleId, FeaturesCallback callback, ZCDownloadDelegate::Key key);

    static std::string pathForStyleId(const std::string& styleId);
    std::string className() const override { return "ZVFeaturesRepository"; }

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
