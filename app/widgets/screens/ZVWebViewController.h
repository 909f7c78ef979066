#pragma once
// A screen with one web view that loads `url` each time it comes on screen; portrait only.
#include <string>

#include "os/ui/ViewController.h"
#include "os/ui/WebView.h"

class ZVWebViewController : public os::ViewController {
public:
    // Registers the scene (a web view filling the screen, connected to `webView`) under the
    // storyboard and identifier the settings screen's segue ends at.
    static void registerScene(const std::string& storyboard, const std::string& identifier);

    os::Ref<os::WebView> webView() const { return webView_.lock(); }
    void setWebView(const os::Ref<os::WebView>& webView) { webView_ = webView; }
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }

    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

private:
    os::Weak<os::WebView> webView_;
    std::string url_;
};
