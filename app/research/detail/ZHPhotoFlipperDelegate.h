#pragma once
namespace os {
class ViewController;
}

// Told when a zoom-presented photo browser was closed.
class ZHPhotoFlipperDelegate {
public:
    virtual ~ZHPhotoFlipperDelegate() = default;
    virtual void photoFlipperWasDismissed(os::ViewController& controller) = 0;
};
