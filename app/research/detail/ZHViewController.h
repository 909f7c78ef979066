#pragma once
// The base of the tablet research screens: the style shown and whether the screen has reported its
// page view since it last appeared.
#include <memory>

#include "os/ui/ViewController.h"

class ZHStyle;

class ZHViewController : public os::ViewController {
public:
    const std::shared_ptr<ZHStyle>& style() const { return style_; }
    void setStyle(std::shared_ptr<ZHStyle> style) { style_ = std::move(style); }
    bool isPageTracked() const { return pageTracked_; }
    void setIsPageTracked(bool on) { pageTracked_ = on; }

    // A screen reports its page view here; nothing in the base.
    virtual void trackScreen() {}

    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation) const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }
    void viewDidDisappear(bool animated) override;
    std::string className() const override { return "ZHViewController"; }

private:
    std::shared_ptr<ZHStyle> style_;
    bool pageTracked_ = false;
};
