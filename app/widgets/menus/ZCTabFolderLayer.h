#pragma once
// A tab's gradient layer that draws its name (with the badge count when not 0) centred.
#include "os/gfx/Font.h"
#include "os/ui/GradientLayer.h"

class ZCTabFolderLayer : public os::GradientLayer {
public:
    const os::Font& textFont() const { return textFont_; }
    void setTextFont(const os::Font& f) { textFont_ = f; }
    os::Color textColor() const { return textColor_; }
    void setTextColor(const os::Color& c) { textColor_ = c; }
    unsigned long badge() const { return badge_; }
    void setBadge(unsigned long b) { badge_ = b; }

    // "Name" or "Name (3)".
    std::string displayText() const;
    void drawInContext(os::Context& context) const override;

private:
    os::Font textFont_ = os::Font::systemFont(12);
    os::Color textColor_ = os::Color::black();
    unsigned long badge_ = 0;
};
