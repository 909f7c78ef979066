#pragma once
#include <memory>

class ZHStyle;
class ZHStyleController;

// The presenter of the style-detail screen (the style grid).
class ZHStyleControllerDelegate {
public:
    virtual ~ZHStyleControllerDelegate() = default;
    // The screen asks to be removed.
    virtual void dismissStyleController(ZHStyleController& controller) = 0;
    // The style the screen has just shown; a grid keeps it as its last style.
    virtual void setLastStyle(const std::shared_ptr<ZHStyle>& style) { (void)style; }
};
