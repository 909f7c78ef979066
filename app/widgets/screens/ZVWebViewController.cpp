#include "app/widgets/screens/ZVWebViewController.h"

#include "os/device/Device.h"
#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/ui/Storyboard.h"

void ZVWebViewController::registerScene(const std::string& storyboard, const std::string& identifier) {
    os::Storyboard::registerScene(storyboard, identifier,
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVWebViewController>(); },
                                   .view = [](os::ViewController& c) {
                                       auto root = c.makeRootView(os::Device::currentDevice()->screenBounds());
                                       auto web = os::make<os::WebView>(root->bounds());
                                       web->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
                                       root->addSubview(web);
                                       c.setView(root);
                                       static_cast<ZVWebViewController&>(c).setWebView(web);
                                   }});
}

void ZVWebViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    auto web = webView();
    if (!web) return;
    auto address = os::URL::URLWithString(url_);
    if (!address) return;
    web->loadRequest(os::URLRequest(address));
}
