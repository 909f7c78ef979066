// The window host under a virtual X server: a click on a button, the wheel and typed text reach
// the application, and the frame drawn in the window shows the result.

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "SampleApp.h"
#include "os/host/HeadlessHost.h"
#include "os/host/WindowHost.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"

namespace {

// Starts `Xvfb -displayfd`, which picks a free display and writes its number once it accepts
// connections; reading the pipe is the wait.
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

private:
    pid_t pid_ = -1;
    std::string display_;
};

// One display for the whole run: SDL's video subsystem stays connected to it once started.
const VirtualDisplay& sharedDisplay() {
    static VirtualDisplay display;
    return display;
}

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
    const auto& x = sharedDisplay();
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

    // A notch of the wheel down over the table moves its content up by one step.
    auto table = ui.find<os::TableView>();
    ASSERT_NE(table, nullptr);
    double before = table->contentOffset().y;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.mouseX = static_cast<int>(160 * host.scale());
    wheel.wheel.mouseY = static_cast<int>(400 * host.scale());
    SDL_PushEvent(&wheel);
    ASSERT_TRUE(host.step());
    EXPECT_DOUBLE_EQ(table->contentOffset().y, before + os::WindowHost::kWheelStep);

    // A press, drag and release moves the content with the finger.
    before = table->contentOffset().y;
    auto down = mouse(SDL_MOUSEBUTTONDOWN, {160, 450}, host.scale());
    SDL_PushEvent(&down);
    for (int y = 440; y >= 350; y -= 10) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = static_cast<int>(160 * host.scale());
        move.motion.y = static_cast<int>(y * host.scale());
        move.motion.state = SDL_BUTTON_LMASK;
        SDL_PushEvent(&move);
    }
    auto up = mouse(SDL_MOUSEBUTTONUP, {160, 350}, host.scale());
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

TEST(WindowHostTest, AScreenTallerThanTheDisplayIsDrawnSmallerWithTheSameLayout) {
    const auto& x = sharedDisplay();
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
