#pragma once
// The window host: shows the application's key window in a desktop window of the device's screen
// size in points times its scale, drawn smaller when that does not fit the display (the screen
// keeps its size in points; input is mapped back through the same factor). Each frame it delivers the input (mouse press, drag and release
// as a touch; the wheel as scrolling of the scroll view under the pointer; typed text, backspace
// and return into the focused text field or text view), runs the main loop until idle and draws
// the key window's snapshot, alerts and sheets included, into the desktop window.
// showPage() opens a second desktop window, a small browser (BrowserViewController: the address
// line, Close and the page in a web view) at the application window's scale, fitted to the display
// the same way; its Close button or its window's close box closes it alone. Every local
// notification delivered (UserNotifications) shows for kBannerSeconds as a banner over the top of
// the application's window: the application's name and the alert text. Every call or message the
// device's services take (Telephony) shows the same way for kServiceBannerSeconds: "Phone" and
// "Calling 8005550142…". The Home key (or Ctrl+H) is the device's home button: the application
// goes to the background; a click on the window then brings it back. A click on the banner of a
// notification shown while in the background opens it: the application comes back and receives it.
#include <memory>
#include <optional>
#include <string>

#include "os/gfx/Color.h"
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {

class ViewController;

class WindowHost {
public:
    struct Options {
        std::string title = "zemvale";
        bool hidden = false;  // tests: no window shown on a desktop
        Size maximumSize;     // pixels the window may take; empty: the display's usable area
    };

    // Whether a window can be opened at all; false with the reason when there is no display.
    static bool displayAvailable(std::string* error = nullptr);

    WindowHost();
    explicit WindowHost(Options options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window (once). False with the reason when there is no display to open it on.
    bool open(std::string* error = nullptr);
    bool isOpen() const;
    void close();

    // One frame: input, main loop, drawing. False once the user closed the application's window.
    bool step();
    // Shows the page of `url` in the browser window (opened, or reused for the new page).
    void showPage(const std::string& url);
    bool isShowingPage() const;
    // The browser's view controller while it is shown (tests).
    Ref<ViewController> pageController() const;
    void closePage();
    // Frames until the window is closed; the exit status.
    int run();

    // The window's size in pixels and its scale (window pixels per point: the screen's scale,
    // less when the window was fitted to the display).
    Size pixelSize() const;
    double scale() const;
    // The colour drawn at a point (in points) in the last frame, read back from the window.
    std::optional<Color> pixelAt(Point p) const;
    // The text of the banner on show; empty when none.
    std::string bannerText() const;
    static constexpr double kBannerSeconds = 4;
    static constexpr double kServiceBannerSeconds = 2;
    // The wheel's scroll distance in points for one notch.
    static constexpr double kWheelStep = 40;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os
