#pragma once
// A web view without the shadow images at the edges of its scrolling area.
#include "os/ui/WebView.h"

class ZHWebView : public os::WebView {
public:
    explicit ZHWebView(const os::Rect& frame = os::Rect::zero());
    std::string className() const override { return "ZHWebView"; }
};
