#pragma once
// The tablet's page screen for the legal pages: its own navigation bar with "Done" over a web
// view. Links the shopper taps open outside the application.
#include <string>

#include "os/ui/ViewController.h"
#include "os/ui/WebViewDelegate.h"

namespace os {
class NavigationBar;
class NavigationItem;
class URL;
class WebView;
}  // namespace os

class ZHDocumentController : public os::ViewController, public os::WebViewDelegate {
public:
    ~ZHDocumentController() override;

    os::Ref<os::URL> url() const { return url_; }
    void setUrl(os::Ref<os::URL> url) { url_ = std::move(url); }
    // The item of the screen's own navigation bar (the storyboard's `navigationItem` outlet).
    os::Ref<os::NavigationItem> navigationItemOutlet() const { return navigationItem_.lock(); }
    void setNavigationItemOutlet(const os::Ref<os::NavigationItem>& v) { navigationItem_ = v; }
    os::Ref<os::WebView> webView() const { return webView_.lock(); }
    void setWebView(const os::Ref<os::WebView>& v) { webView_ = v; }

    void viewDidLoad() override;
    bool webViewShouldStartLoadWithRequest(os::WebView& web, const os::URLRequest& request,
                                           os::WebViewNavigationType type) override;
    void donePressed();
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation) const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }

    // The scene "Document" of "iPad".
    static void registerScene();

    std::string className() const override { return "ZHDocumentController"; }

private:
    os::Ref<os::URL> url_;
    os::Weak<os::NavigationItem> navigationItem_;
    os::Weak<os::WebView> webView_;
    os::Weak<os::NavigationBar> bar_;
};
