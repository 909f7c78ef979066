#pragma once
// A web view without the shadow images at the edges of its scrolling area.
#include "os/ui/WebView.h"

class ZHWebView : public os::WebView {
public:
    using os::WebView::WebView;
    void didMoveToSuperview() override;
    void layoutSubviews() override;
    std::string className() const override { return "ZHWebView"; }

private:
    // The scroll view is made on first use, so the shadows go then.
    void removeShadows();
    bool shadowsRemoved_ = false;
};
