/*
 * Shows one web page in a modal sheet. The presenting screen sets a title and an address first,
 * because both are read once, when the view loads. The scene builder at the end makes the bar, its
 * item and the web view and hands them to the screen, which keeps only weak references to them.
 * Loading the view then fills in the title and starts the page, and the screen acts as the web
 * view's delegate to decide which requests stay inside it.
 */
#include "app/shell/settings/ZHDocumentController.h"

#include "app/shell/ScreenSupport.h"
#include "os/device/Device.h"
#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/ui/Application.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/WebView.h"

// A web view held elsewhere can outlive this screen, so it is detached here; when it is already
// gone the weak reference gives null and nothing is done.
ZHDocumentController::~ZHDocumentController() {
    if (auto web = webView()) web->setDelegate(nullptr);
}

void ZHDocumentController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto item = navigationItemOutlet()) {
        item->setTitle(title());
        if (auto bar = bar_.lock()) bar->showItems(item, nullptr);
    }
    auto web = webView();
    if (!web) return;
    // The delegate goes in before the load starts, so that the page's own first request is already
    // put to it.
    web->setDelegate(std::static_pointer_cast<ZHDocumentController>(shared_from_this()));
    // A page address that cannot be built leaves the screen blank.
    if (url_) web->loadRequest(os::URLRequest(url_));
    else zvshell::logWarning("ZHDocumentController: no page address for " + title());
}

// Only a tapped link is turned away; the first load and other kinds of navigation proceed in
// place. A link without an address is refused too, and nothing opens.
bool ZHDocumentController::webViewShouldStartLoadWithRequest(os::WebView&, const os::URLRequest& request,
                                                             os::WebViewNavigationType type) {
    if (type != os::WebViewNavigationType::LinkClicked) return true;
    if (request.url()) os::Application::sharedApplication()->openURL(request.url()->absoluteString());
    return false;
}

void ZHDocumentController::donePressed() { dismissViewControllerAnimated(true); }

void ZHDocumentController::registerScene() {
    os::Storyboard::registerScene(
        "iPad", "Document",
        {.controller = []() -> os::Ref<os::ViewController> {
             auto document = os::make<ZHDocumentController>();
             document->setModalPresentationStyle(os::ModalPresentationStyle::FormSheet);
             return document;
         },
         .view =
             [](os::ViewController& c) {
                 // The cast holds because the controller factory of this same scene makes a
                 // ZHDocumentController.
                 auto& screen = static_cast<ZHDocumentController&>(c);
                 auto bounds = os::Device::currentDevice()->screenBounds();
                 auto root = screen.makeRootView(bounds);
                 root->setBackgroundColor(os::Color::white());
                 screen.setView(root);
                 double width = root->bounds().size.width;
                 // A form sheet: its bar at the top, no status bar above it.
                 auto bar = os::make<os::NavigationBar>(os::Rect(0, 0, width, os::NavigationBar::kHeight));
                 bar->setAutoresizingMask(os::AutoresizingFlexibleWidth);
                 auto item = os::make<os::NavigationItem>();
                 // The button ends up inside the view tree this screen owns, so a strong capture
                 // would keep the screen alive in a cycle.
                 os::Weak<ZHDocumentController> weak = screen.self<ZHDocumentController>();
                 item->setRightBarButtonItem(
                     os::make<os::BarButtonItem>("Done", os::BarButtonItemStyle::Done, [weak](os::BarButtonItem&) {
                         if (auto self = weak.lock()) self->donePressed();
                     }));
                 bar->showItems(item, nullptr);
                 root->addSubview(bar);
                 screen.bar_ = bar;
                 screen.setNavigationItemOutlet(item);
                 auto web = os::make<os::WebView>(
                     os::Rect(0, os::NavigationBar::kHeight, width, root->bounds().size.height - os::NavigationBar::kHeight));
                 web->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
                 root->addSubview(web);
                 screen.setWebView(web);
             },
         .segues = {},
         .objects = {}});
}
