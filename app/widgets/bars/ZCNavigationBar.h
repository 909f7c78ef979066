#pragma once
// A navigation bar that, in the default style, tiles a picture across itself and draws a black
// rule along its bottom edge.
#include <string>

#include "os/ui/BarStyle.h"
#include "os/ui/NavigationBar.h"

class ZCNavigationBar : public os::NavigationBar {
public:
    using os::NavigationBar::NavigationBar;

    const std::string& backgroundImageName() const { return backgroundImageName_; }
    void setBackgroundImageName(std::string name) { backgroundImageName_ = std::move(name); setNeedsDisplay(); }
    os::BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(os::BarStyle style) { barStyle_ = style; setNeedsDisplay(); }

    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    std::string backgroundImageName_;
    os::BarStyle barStyle_ = os::BarStyle::Default;
};
