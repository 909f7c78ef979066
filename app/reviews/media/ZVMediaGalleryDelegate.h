#pragma once
// What a media page asks of the gallery that shows it: the chrome state, playing a video and
// toggling the chrome. Pages hold their delegate weakly.

#include "app/vehicles/media/ZVVehicleMedia.h"

class ZVMediaGalleryDelegate {
public:
    virtual ~ZVMediaGalleryDelegate() = default;
    virtual bool userInterfaceHidden() const = 0;
    virtual void setUserInterfaceHidden(bool hidden) = 0;
    virtual void playVideoWithMedia(const os::Ref<ZVVehicleMedia>& media) = 0;
    virtual void toggleUserInterface() = 0;
};
