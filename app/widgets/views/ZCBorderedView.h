#pragma once
// A view whose border width is set in device pixels and whose border colour may be given as
// hexadecimal text.
#include <string>

#include "os/ui/View.h"

class ZCBorderedView : public os::View {
public:
    using os::View::View;

    double borderPixelWidth() const;
    void setBorderPixelWidth(double pixels);
    const std::string& borderHexColor() const { return borderHexColor_; }
    void setBorderHexColor(std::string hex);
    os::Color borderColor() const { return borderColor_; }
    void setBorderColor(const os::Color& color);

private:
    std::string borderHexColor_;
    os::Color borderColor_ = os::Color::black();
};
