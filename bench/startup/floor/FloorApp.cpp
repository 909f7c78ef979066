// An application with a window and one plain root controller showing "Ready": what the host
// costs to start before any application work.
#include <cstdio>
#include <cstdlib>

#include "os/device/Device.h"
#include "os/host/HostMain.h"
#include "os/ui/Application.h"
#include "os/ui/ApplicationDelegate.h"
#include "os/ui/Label.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

class ReadyController : public os::ViewController {
public:
    void viewDidLoad() override {
        view()->setBackgroundColor(os::Color::white());
        // The frame is fixed in the root view's coordinates, x 20 to 300 and y 40 to 80, and takes
        // nothing from the screen size.
        auto label = os::make<os::Label>(os::Rect(20, 40, 280, 40));
        label->setText("Ready");
        view()->addSubview(label);
    }
};

class FloorDelegate : public os::ApplicationDelegate {
public:
    os::Ref<os::Window> window() const override { return window_; }
    void setWindow(const os::Ref<os::Window>& w) override { window_ = w; }
    bool applicationDidFinishLaunchingWithOptions(os::Application&, const os::Dictionary&) override {
        // Kept in the member, not a local, so that the delegate's own reference outlasts this call
        // and window() returns the same window.
        window_ = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window_->setRootViewController(os::make<ReadyController>());
        window_->makeKeyAndVisible();
        return true;
    }

private:
    os::Ref<os::Window> window_;
};

}  // namespace

int main(int argc, char** argv) {
    // Must come before hostMain, which is given the delegate only by this name; the two strings
    // have to match.
    os::Application::registerDelegateClass("FloorDelegate", [] { return os::make<FloorDelegate>(); });
    int status = os::hostMain(argc, argv, "FloorDelegate");
    // _Exit runs no atexit handlers or static destructors and need not flush stdio, so buffered
    // output is written out here first.
    std::fflush(nullptr);
    std::_Exit(status);
}
