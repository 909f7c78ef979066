// The window host under a virtual X server: a click on a button, the wheel and typed text reach
// the application, and the frame drawn in the window shows the result.

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "SampleApp.h"
#include "os/device/LocalNotification.h"
#include "os/device/URLOpener.h"
#include "os/host/HeadlessHost.h"
#include "os/runtime/Clock.h"
#include "os/host/WindowHost.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/BrowserViewController.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"

namespace {

// Starts `Xvfb -displayfd`, which picks a free display and writes its number once it accepts
// connections; reading the pipe is the wait. One serves the whole test program: SDL keeps its
// video subsystem (and its connection) for the process, so the server must outlive every test
// and repetition; it is ended when the program exits.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1280x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

    static VirtualDisplay& shared() {
        static VirtualDisplay display;
        return display;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

SDL_Event mouse(Uint32 type, os::Point p, double scale) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(p.x * scale);
    e.button.y = static_cast<int>(p.y * scale);
    return e;
}

TEST(WindowHostTest, ClickWheelAndTextReachTheAppAndTheFrameShowsIt) {
    auto& x = VirtualDisplay::shared();
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed? run tools/setup.sh)";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    hosttest::registerSampleApp();
    os::HeadlessHost app(os::Application::makeDelegateNamed(hosttest::kSampleDelegateClass));
    ASSERT_TRUE(app.launch());
    os::WindowHost host;
    std::string error;
    ASSERT_TRUE(host.open(&error)) << error;
    EXPECT_EQ(host.pixelSize(), (os::Size{640, 1136}));
    ASSERT_TRUE(host.step());

    os::testing::UIDriver ui;
    auto window = ui.window();
    auto button = ui.findByLabel("Greet");
    auto result = std::dynamic_pointer_cast<os::Label>(ui.findByLabel("Result"));
    auto field = std::dynamic_pointer_cast<os::TextField>(ui.findByLabel("Name"));
    ASSERT_TRUE(button && result && field);
    os::Point centre = button->convertPointToView(button->bounds().center(), window);
    os::Point fieldCentre = field->convertPointToView(field->bounds().center(), window);

    // The Greet button is drawn blue in the window itself.
    auto drawn = host.pixelAt({centre.x + 40, centre.y - 15});
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->isClose(os::Color::fromHex(0x0000ff), 0.05));

    // Click into the field, type (digits are filtered), backspace, then click Greet.
    for (auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        auto e = mouse(type, fieldCentre, host.scale());
        SDL_PushEvent(&e);
    }
    ASSERT_TRUE(host.step());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Ann4e");
    SDL_PushEvent(&text);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&back);
    for (auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        auto e = mouse(type, centre, host.scale());
        SDL_PushEvent(&e);
    }
    ASSERT_TRUE(host.step());
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_EQ(result->text(), "Hello, Ann");

    // A notch of the wheel down over the table (above the keyboard, which the field still has up)
    // moves its content up by one step.
    auto table = ui.find<os::TableView>();
    ASSERT_NE(table, nullptr);
    double before = table->contentOffset().y;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.mouseX = static_cast<int>(160 * host.scale());
    wheel.wheel.mouseY = static_cast<int>(250 * host.scale());
    SDL_PushEvent(&wheel);
    ASSERT_TRUE(host.step());
    EXPECT_DOUBLE_EQ(table->contentOffset().y, before + os::WindowHost::kWheelStep);

    // A press, drag and release moves the content with the finger.
    before = table->contentOffset().y;
    auto down = mouse(SDL_MOUSEBUTTONDOWN, {160, 330}, host.scale());
    SDL_PushEvent(&down);
    for (int y = 320; y >= 230; y -= 10) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = static_cast<int>(160 * host.scale());
        move.motion.y = static_cast<int>(y * host.scale());
        move.motion.state = SDL_BUTTON_LMASK;
        SDL_PushEvent(&move);
    }
    auto up = mouse(SDL_MOUSEBUTTONUP, {160, 230}, host.scale());
    SDL_PushEvent(&up);
    ASSERT_TRUE(host.step());
    EXPECT_NEAR(table->contentOffset().y, before + 100, 1);

    // Closing the window ends the host.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.step());
    host.close();
}

// A page opened outside the application shows in a browser window of its own: the address line,
// Close, and the page; Close ends that window only.
TEST(WindowHostTest, APageShowsInABrowserWindowThatClosesAlone) {
    auto& x = VirtualDisplay::shared();
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed? run tools/setup.sh)";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    hosttest::registerSampleApp();
    os::HeadlessHost app(os::Application::makeDelegateNamed(hosttest::kSampleDelegateClass));
    ASSERT_TRUE(app.launch());
    // A 1280 x 1024 display less a title bar: the phone's 640 x 1136 pixels are drawn smaller.
    os::WindowHost::Options options;
    options.maximumSize = {1280, 984};
    os::WindowHost host(options);
    std::string error;
    ASSERT_TRUE(host.open(&error)) << error;
    ASSERT_TRUE(host.step());
    EXPECT_LE(host.pixelSize().height, 984);

    const std::string url = "http://127.0.0.1:1/help";
    host.showPage(url);
    ASSERT_TRUE(host.isShowingPage());
    ASSERT_TRUE(host.step());
    auto browser = std::dynamic_pointer_cast<os::BrowserViewController>(host.pageController());
    ASSERT_TRUE(browser);
    os::testing::UIDriver page(browser->view()->window());
    auto address = std::dynamic_pointer_cast<os::Label>(page.findByLabel("Address"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), url);
    auto close = page.findByLabel("Close");
    ASSERT_TRUE(close);
    // Nothing listens there: the page says it could not be loaded.
    for (int i = 0; i < 100 && browser->failureText().empty(); ++i) {
        os::testing::waitForIdle();
        host.step();
    }
    EXPECT_EQ(browser->failureText().rfind("The page could not be loaded.", 0), 0u) << browser->failureText();

    // The browser's own desktop window, found by its title.
    SDL_Window* pageWindow = nullptr;
    for (Uint32 id = 1; id < 64 && !pageWindow; ++id)
        if (auto* w = SDL_GetWindowFromID(id); w && url == SDL_GetWindowTitle(w)) pageWindow = w;
    ASSERT_TRUE(pageWindow);
    // Fitted into the same room as the application's window, in the page's proportions.
    int pw = 0, ph = 0;
    SDL_GetWindowSize(pageWindow, &pw, &ph);
    EXPECT_LE(ph, 984);
    EXPECT_LE(pw, 1280);
    EXPECT_GE(ph, 900);
    EXPECT_NEAR(double(pw) / ph, 480.0 / 640, 0.01);
    os::Point at = close->convertPointToView(close->bounds().center(), browser->view()->window());
    for (auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        auto e = mouse(type, at, ph / 640.0);
        e.button.windowID = SDL_GetWindowID(pageWindow);
        SDL_PushEvent(&e);
    }
    EXPECT_TRUE(host.step());  // the application's window stays
    EXPECT_FALSE(host.isShowingPage());
    EXPECT_TRUE(host.isOpen());
    host.close();
}

// A local notification fires on the clock and shows as a banner over the application.
TEST(WindowHostTest, ALocalNotificationShowsAsABanner) {
    auto& x = VirtualDisplay::shared();
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed? run tools/setup.sh)";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    hosttest::registerSampleApp();
    os::HeadlessHost app(os::Application::makeDelegateNamed(hosttest::kSampleDelegateClass));
    ASSERT_TRUE(app.launch());
    os::WindowHost host;
    std::string error;
    ASSERT_TRUE(host.open(&error)) << error;
    ASSERT_TRUE(host.step());
    EXPECT_TRUE(host.bannerText().empty());

    os::LocalNotification n;
    n.alertBody = "Your saved car is still for sale";
    n.fireDate = os::Clock::now() + 5;
    app.application()->scheduleLocalNotification(n);
    ASSERT_TRUE(host.step());
    EXPECT_TRUE(host.bannerText().empty());
    os::testing::advance(5);
    ASSERT_TRUE(host.step());
    EXPECT_EQ(host.bannerText(), n.alertBody);
    auto top = host.pixelAt({20, 4});
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->isClose(os::Color::withRGBA(0.16, 0.16, 0.18), 0.05));
    host.close();
}

// A call goes to the device's phone: a short banner, no browser window.
TEST(WindowHostTest, ACallShowsAShortBannerAndNoPage) {
    auto& x = VirtualDisplay::shared();
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed? run tools/setup.sh)";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    hosttest::registerSampleApp();
    os::HeadlessHost app(os::Application::makeDelegateNamed(hosttest::kSampleDelegateClass));
    ASSERT_TRUE(app.launch());
    os::WindowHost host;
    std::string error;
    ASSERT_TRUE(host.open(&error)) << error;
    os::URLOpener::sharedInstance()->setExternalHandler([&host](const std::string& url) { host.showPage(url); });
    ASSERT_TRUE(host.step());
    EXPECT_TRUE(app.application()->openURL("tel:8005550142"));
    ASSERT_TRUE(host.step());
    EXPECT_EQ(host.bannerText(), "Calling 8005550142\u2026");
    EXPECT_FALSE(host.isShowingPage());
    os::URLOpener::sharedInstance()->setExternalHandler(nullptr);
    host.close();
}

TEST(WindowHostTest, AScreenTallerThanTheDisplayIsDrawnSmallerWithTheSameLayout) {
    auto& x = VirtualDisplay::shared();
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed? run tools/setup.sh)";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    hosttest::registerSampleApp();
    os::HeadlessHost::Options options;
    options.device = "tablet";
    os::HeadlessHost app(os::Application::makeDelegateNamed(hosttest::kSampleDelegateClass), options);
    ASSERT_TRUE(app.launch());
    os::WindowHost host;
    std::string error;
    ASSERT_TRUE(host.open(&error)) << error;
    // 768 x 1024 points at scale 2 would be 1536 x 2048 pixels: fitted into the 1024 x 1280 display.
    EXPECT_LE(host.pixelSize().width, 1024);
    EXPECT_LE(host.pixelSize().height, 1280);
    EXPECT_GE(host.pixelSize().height, 1000);
    EXPECT_NEAR(host.pixelSize().width / host.pixelSize().height, 768.0 / 1024, 0.01);
    EXPECT_NEAR(host.scale(), host.pixelSize().height / 1024, 0.01);
    ASSERT_TRUE(host.step());

    os::testing::UIDriver ui;
    auto window = ui.window();
    EXPECT_EQ(window->bounds().size, (os::Size{768, 1024})) << "the screen keeps its size in points";
    auto button = ui.findByLabel("Greet");
    auto result = std::dynamic_pointer_cast<os::Label>(ui.findByLabel("Result"));
    ASSERT_TRUE(button && result);
    os::Point centre = button->convertPointToView(button->bounds().center(), window);
    auto drawn = host.pixelAt({centre.x + 40, centre.y - 15});
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->isClose(os::Color::fromHex(0x0000ff), 0.1));

    // A click in the smaller window lands on the button it shows.
    for (auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        auto e = mouse(type, centre, host.scale());
        SDL_PushEvent(&e);
    }
    ASSERT_TRUE(host.step());
    EXPECT_EQ(result->text(), "Hello, ");
    host.close();
}

}  // namespace
