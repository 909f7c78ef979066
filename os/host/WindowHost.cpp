/*
 * Shows the application's key window in an SDL desktop window and feeds mouse, wheel and keyboard
 * input back to it as touches and text. After open() succeeds, each step() runs pending main-loop
 * work, handles queued events, picks up new notifications and calls as banners, then draws and
 * reads the frame back for pixelAt(). A second, optional window shows a web page with its own
 * renderer, scale and touch state. Input arrives in window pixels and is divided by a scale to
 * give points, so scale, fit, width and height must change together.
 */
#include "os/host/WindowHost.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/device/Telephony.h"
#include "os/device/UserNotifications.h"
#include "os/gfx/Context.h"
#include "os/gfx/Font.h"
#include "os/gfx/Image.h"
#include "os/storage/Bundle.h"
#include "os/device/ImageRegistry.h"
#include "os/host/ScreenDriver.h"
#include "os/host/StopSignal.h"
#include "os/runtime/DelayedScheduler.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/Bundle.h"
#include "os/ui/Application.h"
#include "os/ui/BrowserViewController.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os {

namespace {
constexpr int kTitleBarAllowance = 40;  // pixels

// SDL is opened when a display is first asked for, so a headless run never loads it nor the
// display libraries it brings in. Every call goes through these pointers.
#define ZV_SDL_FUNCTIONS(X) \
    X(CreateRGBSurfaceWithFormatFrom) X(CreateRenderer) X(CreateTexture) X(CreateWindow) \
    X(DestroyRenderer) X(DestroyTexture) X(DestroyWindow) X(FreeSurface) X(GetCurrentVideoDriver) \
    X(GetDisplayUsableBounds) X(GetError) X(GetModState) X(GetTicks) X(GetWindowID) X(InitSubSystem) \
    X(PollEvent) X(QuitSubSystem) X(RenderClear) X(RenderCopy) X(RenderPresent) X(RenderReadPixels) \
    X(SetHint) X(SetRenderDrawColor) X(SetTextureBlendMode) X(SetWindowIcon) X(SetWindowSize) \
    X(StartTextInput) X(StopTextInput) X(UpdateTexture) X(WaitEventTimeout) X(WasInit)
// One function pointer per name in the list above, typed from SDL's own declarations without
// linking to them. The same list drives the lookup in openSdl(), so a new SDL call needs its name
// added there and nowhere else.
struct SdlLibrary {
#define ZV_SDL_MEMBER(name) decltype(&::SDL_##name) name = nullptr;
    ZV_SDL_FUNCTIONS(ZV_SDL_MEMBER)
#undef ZV_SDL_MEMBER
};

// Stays null unless the library opened and every listed function was found, so a non-null value
// means a complete table.
const SdlLibrary* g_sdl = nullptr;
std::once_flag g_sdlOnce;
std::string g_sdlError;

// The library, opened on the first call; null with the reason when it cannot be opened.
const SdlLibrary* openSdl(std::string* error) {
    // Runs once per process, failure included: a later call does not try again but reports the
    // same stored reason.
    std::call_once(g_sdlOnce, [] {
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        // The handle is not closed after a successful load, because the resolved pointers are
        // valid only while the library stays loaded.
        if (!handle) {
            const char* why = dlerror();
            g_sdlError = std::string("cannot load SDL2: ") + (why ? why : "unknown error");
            return;
        }
        // Static so that the table outlives this lambda; g_sdl points into it for the rest of the
        // process.
        static SdlLibrary library;
        // All names are tried even after one is missing, so the error names the last missing
        // function.
        bool complete = true;
#define ZV_SDL_RESOLVE(name)                                                              \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name)); \
    if (!library.name) {                                                                  \
        complete = false;                                                                 \
        g_sdlError = "SDL2 has no SDL_" #name;                                            \
    }
        ZV_SDL_FUNCTIONS(ZV_SDL_RESOLVE)
#undef ZV_SDL_RESOLVE
        if (complete) g_sdl = &library;
    });
    if (!g_sdl && error) *error = g_sdlError;
    return g_sdl;
}

// Only reached once a display was found, which opened the library.
const SdlLibrary& sdl() { return *g_sdl; }
}  // namespace

struct WindowHost::Impl {
    // Lives behind the unique_ptr in WindowHost, so its address is stable; the page's close
    // handler captures it.
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    int width = 0, height = 0;  // pixels
    // Already includes fit: a device scale of 2 on a window fitted at 0.75 gives 1.5 here.
    // Dividing by fit recovers the device scale, as turnWindowToFrame() does.
    double scale = 1;           // window pixels per point
    double fit = 1;             // window pixels per screen pixel (1 unless fitted to the display)
    Size room;                  // pixels a window may take; empty: no limit known
    bool touching = false;
    bool sdlStarted = false;
    // Rows of width pixels with no padding, top row first. Empty before the first draw and after a
    // failed read-back, which pixelAt() reports as no colour.
    std::vector<std::uint32_t> lastFrame;  // ARGB, read back after drawing

    // The browser window, while a page is shown.
    struct Page {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        double scale = 1;  // window pixels per point
        Ref<Window> osWindow;
        Ref<BrowserViewController> controller;
        bool touching = false;
        // Set by the controller's close handler or by the window's close button. step() acts on it
        // after the event loop, so the controller is not released from inside its own callback.
        bool closeRequested = false;
    } page;

    // Tests page.window first, which also keeps sdl() from being reached when no page is shown.
    bool isPageWindow(Uint32 id) const { return page.window && sdl().GetWindowID(page.window) == id; }
    static Uint32 windowIDOf(const SDL_Event& e) {
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEWHEEL: return e.wheel.windowID;
        case SDL_TEXTINPUT: return e.text.windowID;
        case SDL_KEYDOWN: return e.key.windowID;
        case SDL_WINDOWEVENT: return e.window.windowID;
        // SDL gives no window the id 0, so events without a window fall to the application's side
        // in handle().
        default: return 0;
        }
    }

    void openPage(const std::string& url) {
        // Asking again for the page already shown keeps its window and state; another address
        // replaces it.
        if (page.controller && page.controller->url() == url) return;
        closePage();
        // At the application window's scale, fitted to the display as that window is.
        double pageScale = scale;
        // Both limits are in pixels per point. With scale 2 and room for 1000 by 700 pixels, the
        // choices are 2, 2.083 and 1.094, so the page opens at 1.094 as a window of 525 by 700.
        if (room.width > 0 && room.height > 0)
            pageScale = std::min({pageScale, room.width / kPageWidth, room.height / kPageHeight});
        // The small addition keeps a product such as 699.9999999 from being floored to 699; max
        // keeps the window at least one pixel wide.
        const int pw = std::max(1, static_cast<int>(std::floor(kPageWidth * pageScale + 1e-6)));
        const int ph = std::max(1, static_cast<int>(std::floor(kPageHeight * pageScale + 1e-6)));
        Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        page.window = sdl().CreateWindow(url.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, pw, ph, flags);
        if (page.window) page.renderer = sdl().CreateRenderer(page.window, -1, SDL_RENDERER_SOFTWARE);
        if (!page.window || !page.renderer) {
            // The error is read before closePage(), whose SDL calls could replace it.
            log(LogLevel::Warn, std::string("host: cannot open a browser window: ") + sdl().GetError());
            closePage();
            return;
        }
        page.scale = pageScale;
        page.osWindow = make<Window>(Rect(0, 0, kPageWidth, kPageHeight));
        page.controller = make<BrowserViewController>(url);
        page.controller->setCloseHandler([this] { page.closeRequested = true; });
        page.osWindow->setRootViewController(page.controller);
    }

    // Works on a page that is only partly built, as openPage() relies on when creation fails. The
    // texture goes before its renderer and the renderer before its window; the fresh Page then
    // drops the controller and clears the pending close and touch flags.
    void closePage() {
        if (page.texture) sdl().DestroyTexture(page.texture);
        if (page.renderer) sdl().DestroyRenderer(page.renderer);
        if (page.window) sdl().DestroyWindow(page.window);
        page = Page{};
    }

    // In points; openPage() multiplies them by the page's scale.
    static constexpr double kPageWidth = 480, kPageHeight = 640;

    // The notification banner.
    std::size_t deliveriesSeen = 0;
    bool deliveriesCounted = false;
    Ref<Window> banner;
    std::string bannerText;
    Uint32 bannerUntil = 0;
    SDL_Texture* bannerTexture = nullptr;

    // Compares the length of the delivery list with the length seen last time. Going from 3 to 5
    // shows one banner, for the newest; a list that shrank from 5 to 1 was reset, so it is counted
    // afresh and nothing is shown.
    void takeNewDeliveries() {
        auto deliveries = UserNotifications::sharedInstance()->deliveries();
        if (!deliveriesCounted || deliveries.size() < deliveriesSeen) {
            // Those made before the window opened (or before a reset) are not shown.
            deliveriesCounted = true;
            deliveriesSeen = deliveries.size();
            return;
        }
        if (deliveries.size() == deliveriesSeen) return;
        const auto& newest = deliveries.back().notification;
        deliveriesSeen = deliveries.size();
        // Must come before bannerNotification is set below, since showBanner() clears it.
        showBanner(applicationName(), newest.alertBody, kBannerSeconds);
        // A banner of a notification the user was shown opens it when clicked.
        if (deliveries.back().shownToUser) bannerNotification = newest;
    }

    // Calls and messages the device's services took since the last frame.
    std::size_t callsSeen = 0;
    bool callsCounted = false;

    // Counts as takeNewDeliveries() does. step() calls it second, so when both have news in one
    // frame the call or message takes the banner's place.
    void takeNewCalls() {
        auto records = Telephony::sharedInstance()->records();
        if (!callsCounted || records.size() < callsSeen) {
            callsCounted = true;
            callsSeen = records.size();
            return;
        }
        if (records.size() == callsSeen) return;
        callsSeen = records.size();
        const auto& newest = records.back();
        showBanner(newest.service == Telephony::Service::Call ? "Phone" : "Messages", Telephony::describe(newest),
                   kServiceBannerSeconds);
    }

    // The display name wins over the plain bundle name; a missing bundle, a missing key or a value
    // that is not text falls through to the next choice.
    static std::string applicationName() {
        auto bundle = Bundle::mainBundle();
        for (const char* key : {"CFBundleDisplayName", "CFBundleName"})
            if (auto name = bundle ? bundle->objectForInfoDictionaryKey(key) : std::nullopt; name && name->text())
                return *name->text();
        return "Notification";
    }

    std::optional<LocalNotification> bannerNotification;

    // A click on the banner of a shown notification: the application comes back and receives it.
    bool openBannerAt(Point p) {
        // The banner test matters because an expired banner leaves bannerNotification set. Only
        // the height is compared, as the banner spans the whole window width.
        if (!banner || !bannerNotification || p.y > kBannerHeight) return false;
        auto notification = *bannerNotification;
        // Cleared before the notification is opened, so one banner opens it once. Setting the end
        // time to now makes the next drawBanner() remove the banner.
        bannerNotification.reset();
        bannerUntil = sdl().GetTicks();
        UserNotifications::sharedInstance()->openNotification(notification);
        return true;
    }

    // Replaces whatever banner is up, with its text and end time. Clearing bannerNotification
    // first keeps a click on a call banner from opening an older notification.
    void showBanner(const std::string& heading, const std::string& text, double seconds) {
        bannerNotification.reset();
        // Window width in points: 640 pixels at scale 2 give 320, so the labels are 292 wide with
        // 14 at each side.
        const double w = width / scale;
        banner = make<Window>(Rect(0, 0, w, kBannerHeight));
        banner->setBackgroundColor(Color::withRGBA(0.16, 0.16, 0.18, 0.96));
        auto title = make<Label>(Rect(14, 8, w - 28, 20));
        title->setFont(Font::boldSystemFont(14));
        title->setTextColor(Color::white());
        title->setText(heading);
        auto body = make<Label>(Rect(14, 28, w - 28, kBannerHeight - 34));
        body->setFont(Font::systemFont(13));
        body->setTextColor(Color::white());
        body->setNumberOfLines(2);
        body->setText(text);
        banner->addSubview(title);
        banner->addSubview(body);
        bannerText = text;
        bannerUntil = sdl().GetTicks() + static_cast<Uint32>(seconds * 1000);
        // The old picture is dropped so that drawBanner() makes one from the new labels.
        if (bannerTexture) sdl().DestroyTexture(bannerTexture);
        bannerTexture = nullptr;
    }

    // Draws over the frame already copied to the renderer, so draw() calls it after the screen. An
    // expired banner is taken down here, which means bannerText stays set until a frame is drawn
    // after the end time.
    void drawBanner() {
        if (!banner) return;
        // The macro compares by signed difference, so it still holds when SDL's 32-bit millisecond
        // counter wraps around. Equal times count as passed.
        if (SDL_TICKS_PASSED(sdl().GetTicks(), bannerUntil)) {
            banner.reset();
            bannerText.clear();
            if (bannerTexture) sdl().DestroyTexture(bannerTexture);
            bannerTexture = nullptr;
            return;
        }
        // The banner is rendered to a texture once and that texture is reused for its later
        // frames; a failed attempt is tried again on the next frame.
        if (!bannerTexture) {
            auto image = banner->snapshot();
            if (!image || image->pixelWidth() <= 0) return;
            bannerTexture = sdl().CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              image->pixelWidth(), image->pixelHeight());
            if (!bannerTexture) return;
            sdl().UpdateTexture(bannerTexture, nullptr, image->pixels().data(), image->pixelWidth() * 4);
        }
        SDL_Rect dst{0, 0, width, static_cast<int>(std::lround(kBannerHeight * scale))};
        sdl().RenderCopy(renderer, bannerTexture, nullptr, &dst);
    }

    static constexpr double kBannerHeight = 64;

    // Window pixels to points, by the scale of the window the event came from: pixel 150 at scale
    // 1.5 is point 100.
    Point toPoints(int x, int y, bool toPage = false) const {
        double s = toPage ? page.scale : scale;
        return {x / s, y / s};
    }

    // Fires delayed work that is due, then turns the main loop until a turn does nothing and no
    // work is due. The cap on turns lets a frame be drawn even when work keeps queuing more work.
    void pumpMain() {
        DelayedScheduler::shared().fireDue();
        auto loop = RunLoop::main();
        for (int turn = 0; turn < 100000; ++turn)
            if (!loop->runOnce() && !loop->hasDueWork()) return;
    }

    Ref<Window> keyWindow() const { return Application::sharedApplication()->keyWindow(); }

    // Routes one event to the page's window or to the application's key window, which may be null.
    // Each branch that needs a window checks for it.
    void handle(const SDL_Event& e) {
        bool toPage = isPageWindow(windowIDOf(e));
        auto w = toPage ? page.osWindow : keyWindow();
        // A reference to the flag of the window concerned, so a press in one window does not
        // affect a press in the other. It hides the member of the same name.
        bool& touching = toPage ? page.touching : this->touching;
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || !w) break;
            // Tested before the application sees the press, because the banner lies on top of its
            // screen.
            if (!toPage && openBannerAt(toPoints(e.button.x, e.button.y, false))) break;
            // In the background a click on the window brings the application back, as its icon would.
            if (!toPage && Application::sharedApplication()->applicationState() == ApplicationState::Background) {
                Application::sharedApplication()->becomeActive();
                break;
            }
            // A press still marked as down means its release was not seen; it is cancelled first
            // so that the window does not get two beginnings in a row.
            if (touching) w->touchCancelled();
            touching = true;
            w->touchBegan(toPoints(e.button.x, e.button.y, toPage), 0, std::max<int>(1, e.button.clicks));
            break;
        case SDL_MOUSEMOTION:
            if (touching && w) w->touchMoved(toPoints(e.motion.x, e.motion.y, toPage));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is ignored, such as that of a click which opened
            // a banner or brought the application back.
            if (e.button.button != SDL_BUTTON_LEFT || !touching) break;
            touching = false;
            if (w) w->touchEnded(toPoints(e.button.x, e.button.y, toPage));
            break;
        case SDL_WINDOWEVENT:
            // A press whose release the window will never see (focus taken away) ends as cancelled.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && touching) {
                touching = false;
                if (w) w->touchCancelled();
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (!w) break;
            int mx = e.wheel.mouseX, my = e.wheel.mouseY;  // the pointer when the wheel turned
            double dx = e.wheel.x, dy = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
            ScreenDriver ui(w);
            // Laid out first so that the point is tested against current view positions.
            ui.layout();
            // Ctrl with the wheel pinches: up spreads the fingers, down brings them together.
            if (sdl().GetModState() & KMOD_CTRL) {
                // The two factors undo each other, 1.25 times 0.8 being 1, so one notch up and one
                // down return to the same zoom.
                ui.pinchAt(toPoints(mx, my, toPage), dy >= 0 ? 1.25 : 0.8);
                break;
            }
            // Wheel up (away from the user) shows content above: the offset goes down.
            ScreenDriver::scrollBy(ui.scrollViewAt(toPoints(mx, my, toPage)), {dx * kWheelStep, -dy * kWheelStep});
            break;
        }
        case SDL_TEXTINPUT:
            if (!w) break;
            // Typed characters come through this event, after the keyboard layout is applied.
            // SDL_KEYDOWN below handles just the keys that yield no text here, so nothing is
            // entered twice.
            if (auto f = std::dynamic_pointer_cast<TextField>(w->firstResponder()))
                ScreenDriver::type(f, e.text.text);
            else if (auto t = std::dynamic_pointer_cast<TextView>(w->firstResponder()))
                t->insertText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            // The Home key (or Ctrl+H) is the device's home button: the application goes to the background.
            if (e.key.keysym.sym == SDLK_HOME || (e.key.keysym.sym == SDLK_h && (e.key.keysym.mod & KMOD_CTRL))) {
                Application::sharedApplication()->enterBackground();
                break;
            }
            if (!w) break;
            auto responder = w->firstResponder();
            auto f = std::dynamic_pointer_cast<TextField>(responder);
            auto t = std::dynamic_pointer_cast<TextView>(responder);
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                if (f) f->deleteBackward();
                else if (t) t->deleteBackward();
            } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                if (f) f->pressReturn();
                else if (t) t->insertText("\n");
            }
            break;
        }
        default:
            break;
        }
    }

    // A screen turned between portrait and landscape: the window turns with it, fitted again.
    void turnWindowToFrame() {
        if (!window || textureWidth <= 0 || textureHeight <= 0) return;
        // Nothing to do while the window already has the frame's orientation; a square frame has
        // none to follow.
        if ((textureWidth > textureHeight) == (width > height) || textureWidth == textureHeight) return;
        // Takes the old fit out before a new one is chosen. A 640 by 960 screen at scale 2 in a
        // room of 1000 by 700 has fit 0.729 and scale 1.458; turned to 960 by 640 it gets
        // pointScale 2, fit 1 and a window of 960 by 640.
        double pointScale = scale / fit;
        fit = 1;
        if (room.width > 0 && room.height > 0) fit = std::min({1.0, room.width / textureWidth, room.height / textureHeight});
        scale = pointScale * fit;
        width = std::max(1, static_cast<int>(std::floor(textureWidth * fit + 1e-6)));
        height = std::max(1, static_cast<int>(std::floor(textureHeight * fit + 1e-6)));
        sdl().SetWindowSize(window, width, height);
    }

    // Draws in a fixed order: the screen, the banner, the read-back, then the present. Without a
    // key window the frame is black, with the banner if there is one.
    void draw() {
        sdl().SetRenderDrawColor(renderer, 0, 0, 0, 255);
        sdl().RenderClear(renderer);
        auto w = keyWindow();
        const Context* frame = nullptr;
        if (w) {
            // Layout comes before drawFrame(), so that the bitmap shows the views where they now
            // belong.
            w->layoutIfNeeded();
            if (auto root = w->rootViewController()) root->layoutView();
            frame = &w->drawFrame();  // uploaded from the window's own bitmap, no copy in between
        }
        if (frame && frame->pixelWidth() > 0 && frame->pixelHeight() > 0) {
            // The texture is kept between frames and made again when the frame's pixel size
            // changes, as when the screen turns.
            if (!texture || textureWidth != frame->pixelWidth() || textureHeight != frame->pixelHeight()) {
                if (texture) sdl().DestroyTexture(texture);
                textureWidth = frame->pixelWidth();
                textureHeight = frame->pixelHeight();
                texture = sdl().CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            textureWidth, textureHeight);
                // Without blending the frame's pixels replace the cleared background, whatever
                // their alpha.
                if (texture) sdl().SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
                // Has to run before the destination rectangle is worked out, since it may change
                // width, height and fit.
                turnWindowToFrame();
            }
            if (texture) {
                // The row length comes from the frame itself, so rows may be longer than their
                // pixels.
                sdl().UpdateTexture(texture, nullptr, frame->pixelData(), frame->bytesPerRow());
                // The screen at the window's scale: drawn smaller when the window was fitted.
                SDL_Rect dst{0, 0, std::min(width, static_cast<int>(std::lround(textureWidth * fit))),
                             std::min(height, static_cast<int>(std::lround(textureHeight * fit)))};
                // The window size was floored but this one is rounded: 640 at fit 0.729 gives
                // 466.67, so 467 is cut to the window's 466.
                sdl().RenderCopy(renderer, texture, nullptr, &dst);
            }
        }
        drawBanner();
        // Sized here, not earlier, because turning the window above may have changed width and
        // height.
        lastFrame.resize(static_cast<std::size_t>(width) * height);  // every pixel is read back
        // Read before presenting, as SDL does not promise the back buffer's contents afterwards.
        // The banner is already drawn, so pixelAt() sees it as well.
        if (sdl().RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame.data(), width * 4) != 0)
            lastFrame.clear();
        sdl().RenderPresent(renderer);
    }

    void drawPage() {
        // openPage() sets osWindow and controller together, so this test covers the controller
        // used below.
        if (!page.window || !page.osWindow) return;
        sdl().SetRenderDrawColor(page.renderer, 255, 255, 255, 255);
        sdl().RenderClear(page.renderer);
        page.osWindow->layoutIfNeeded();
        page.controller->layoutView();
        auto image = page.osWindow->snapshot();
        if (image && image->pixelWidth() > 0 && image->pixelHeight() > 0) {
            if (!page.texture || page.textureWidth != image->pixelWidth() || page.textureHeight != image->pixelHeight()) {
                if (page.texture) sdl().DestroyTexture(page.texture);
                page.textureWidth = image->pixelWidth();
                page.textureHeight = image->pixelHeight();
                page.texture = sdl().CreateTexture(page.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                 page.textureWidth, page.textureHeight);
            }
            if (page.texture) {
                sdl().UpdateTexture(page.texture, nullptr, image->pixels().data(), page.textureWidth * 4);
                // No destination is given, so the picture is stretched over the whole page window,
                // which openPage() sized in the page's proportions.
                sdl().RenderCopy(page.renderer, page.texture, nullptr, nullptr);
            }
        }
        sdl().RenderPresent(page.renderer);
    }

    // May be called again, or after a failed open(): each handle is tested and then cleared, as
    // when the destructor follows run(). lastFrame is kept, so pixelAt() still answers for the
    // last drawn frame after closing.
    void destroy() {
        closePage();
        if (bannerTexture) sdl().DestroyTexture(bannerTexture);
        bannerTexture = nullptr;
        banner.reset();
        bannerText.clear();
        if (texture) sdl().DestroyTexture(texture);
        if (renderer) sdl().DestroyRenderer(renderer);
        if (window) sdl().DestroyWindow(window);
        texture = nullptr;
        renderer = nullptr;
        window = nullptr;
        // The video subsystem stays up for the life of the process: quitting it unloads the
        // display libraries SDL opened, and their caches would then read as leaks of unknown code.
        if (sdlStarted) sdl().StopTextInput();
    }
};

namespace {

// The largest of the application's icons ("CFBundleIconFiles") as the desktop window's icon.
void setWindowIcon(SDL_Window* window) {
    auto bundle = Bundle::mainBundle();
    auto names = bundle ? bundle->objectForInfoDictionaryKey("CFBundleIconFiles") : std::nullopt;
    if (!names || !names->array()) return;
    Ref<Image> icon;
    for (const auto& name : *names->array()) {
        if (!name.text()) continue;
        auto image = ImageRegistry::imageNamed(*name.text());
        // The comparison is strict, so of two icons equally wide the first listed stays. Names
        // that give no image are passed over.
        if (image && (!icon || image->pixelWidth() > icon->pixelWidth())) icon = image;
    }
    if (!icon || icon->pixelWidth() <= 0 || icon->pixelHeight() <= 0) return;
    // The surface made from this buffer uses it in place without owning it, so the vector has to
    // live until FreeSurface().
    std::vector<std::uint32_t> pixels(icon->pixels().begin(), icon->pixels().end());
    SDL_Surface* surface = sdl().CreateRGBSurfaceWithFormatFrom(pixels.data(), icon->pixelWidth(), icon->pixelHeight(),
                                                              32, icon->pixelWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    sdl().SetWindowIcon(window, surface);
    sdl().FreeSurface(surface);
}

}  // namespace

WindowHost::WindowHost() : WindowHost(Options{}) {}
WindowHost::WindowHost(Options options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }
WindowHost::~WindowHost() { close(); }

namespace {

// Starts SDL's video once; false with the reason when there is no display. SDL falls back to its
// window-less drivers ("offscreen", "dummy") without one: they count only when asked for by name.
bool startVideo(std::string* error) {
    // g_sdl is tested first because sdl() dereferences it, and it is null until the library has
    // been opened.
    if (g_sdl && sdl().WasInit(SDL_INIT_VIDEO)) return true;
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    std::string why;
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        // Nothing to connect to (a console display is reached by naming SDL's driver).
        if (error) *error = "DISPLAY is not set";
        return false;
    }
    if (!openSdl(error)) return false;
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) == 0) {
        std::string driver = sdl().GetCurrentVideoDriver() ? sdl().GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // Video is left running on success, so later calls return at the top. With SDL_VIDEODRIVER
        // set to dummy that driver is accepted; if SDL picked it by itself it is shut down and
        // reported.
        if ((driver != "offscreen" && driver != "dummy") || (asked && driver == asked)) return true;  // stays up
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        why = "only SDL's \"" + driver + "\" driver, which shows nothing";
    } else {
        why = sdl().GetError();
    }
    if (error) *error = !set("DISPLAY") && !set("WAYLAND_DISPLAY") ? "DISPLAY is not set; " + why : why;
    return false;
}

}  // namespace

// More than a query: when a display is found, SDL's video stays started and open() uses it as it
// is.
bool WindowHost::displayAvailable(std::string* error) { return startVideo(error); }

bool WindowHost::open(std::string* error) {
    auto& d = *impl_;
    // Opening an open window changes nothing and succeeds.
    if (d.window) return true;
    std::string why;
    if (!startVideo(&why)) {
        if (error) *error = "no display: " + why;
        return false;
    }
    d.sdlStarted = true;
    auto device = Device::currentDevice();
    Size points = device->screenSize();
    double scale = device->screenScale();
    // Written as a negation so that NaN is caught too; an infinite scale also becomes 1.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // The key window's own size and scale win over the device's, because its bitmap is what draw()
    // will show.
    if (auto w = d.keyWindow()) {
        if (w->bounds().size.width > 0 && w->bounds().size.height > 0) points = w->bounds().size;
        scale = w->screenScale() > 0 ? w->screenScale() : scale;
    }
    // Fitted to the display (or the given maximum), keeping the screen's proportions.
    double fullWidth = points.width * scale, fullHeight = points.height * scale;
    // A maximum counts only when both sides are positive; otherwise the first display's usable
    // area is asked for. If that fails too, room stays empty and the window opens at full size.
    Size room = d.options.maximumSize;
    if (!(room.width > 0 && room.height > 0)) {
        SDL_Rect usable{};
        // Less a title bar's height, which the usable area does not leave out.
        if (sdl().GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kTitleBarAllowance)
            room = {static_cast<double>(usable.w), static_cast<double>(usable.h - kTitleBarAllowance)};
    }
    // Kept for later: openPage() and turnWindowToFrame() fit to the same room.
    d.room = room;
    d.fit = 1;
    // Never above 1, so a small screen is not enlarged. A screen of 640 by 960 in a room of 1000
    // by 700 gives 0.729 and a window of 466 by 700.
    if (room.width > 0 && room.height > 0 && fullWidth > 0 && fullHeight > 0)
        d.fit = std::min({1.0, room.width / fullWidth, room.height / fullHeight});
    d.scale = scale * d.fit;
    d.width = std::max(1, static_cast<int>(std::floor(fullWidth * d.fit + 1e-6)));
    d.height = std::max(1, static_cast<int>(std::floor(fullHeight * d.fit + 1e-6)));
    // Set before any texture exists, since SDL reads this hint when a texture is created.
    if (d.fit < 1) sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = d.options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    d.window = sdl().CreateWindow(d.options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, d.width,
                                d.height, flags);
    if (d.window) d.renderer = sdl().CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.window || !d.renderer) {
        // The reason is fetched before destroy(), whose SDL calls could overwrite it.
        if (error) *error = std::string("cannot open a window: ") + sdl().GetError();
        d.destroy();
        return false;
    }
    setWindowIcon(d.window);
    // Turns on the SDL_TEXTINPUT events that handle() types from; destroy() turns them off.
    sdl().StartTextInput();
    return true;
}

bool WindowHost::isOpen() const { return impl_->window != nullptr; }

void WindowHost::close() { impl_->destroy(); }

// One turn: work, events, news, drawing. The turn that sees a request to close still draws its
// frame and leaves the window open; closing it is up to the caller, as run() does.
bool WindowHost::step() {
    auto& d = *impl_;
    if (!d.window) return false;
    d.pumpMain();
    SDL_Event e;
    bool open = true;
    while (sdl().PollEvent(&e)) {
        // Checked before the general close below, which would otherwise end the application when
        // just the page is closed.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && d.isPageWindow(e.window.windowID)) {
            d.page.closeRequested = true;
            continue;
        }
        // Both are needed: SDL sends SDL_QUIT when the last window closes, so with a page still
        // open the main window's close arrives only as a window event.
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            continue;
        }
        d.handle(e);
        // Work queued by one event is finished before the next is handled, so a tap's effects are
        // in place when the following one lands.
        d.pumpMain();
    }
    if (stopRequested()) open = false;
    if (d.page.closeRequested) d.closePage();
    d.takeNewDeliveries();
    d.takeNewCalls();
    d.draw();
    d.drawPage();
    return open;
}

int WindowHost::run() {
    if (!isOpen()) return 1;
    while (step()) {
        // Sleeps until input arrives or the next frame is due (about 60 a second).
        sdl().WaitEventTimeout(nullptr, 16);
    }
    close();
    return 0;
}

void WindowHost::showPage(const std::string& url) {
    // Ignored until open() has succeeded, since the page takes its scale and room from the main
    // window.
    if (impl_->window) impl_->openPage(url);
}

bool WindowHost::isShowingPage() const { return impl_->page.window != nullptr; }

Ref<ViewController> WindowHost::pageController() const { return impl_->page.controller; }

// Closes at once, unlike the page's own close request, which waits for step().
void WindowHost::closePage() { impl_->closePage(); }

std::string WindowHost::bannerText() const { return impl_->bannerText; }

// Follows the window when the screen turns, so it should not be kept across steps.
Size WindowHost::pixelSize() const { return {static_cast<double>(impl_->width), static_cast<double>(impl_->height)}; }
double WindowHost::scale() const { return impl_->scale; }

std::optional<Color> WindowHost::pixelAt(Point p) const {
    auto& d = *impl_;
    // Point (10, 20) at scale 2 is pixel (20, 40); in a window 640 wide that is index 40 * 640 +
    // 20 = 25620.
    int x = static_cast<int>(p.x * d.scale), y = static_cast<int>(p.y * d.scale);
    if (d.lastFrame.empty() || x < 0 || y < 0 || x >= d.width || y >= d.height) return std::nullopt;
    std::uint32_t px = d.lastFrame[static_cast<std::size_t>(y) * d.width + x];
    // The alpha byte is dropped and the colour returned opaque: 0xff336699 gives 51, 102, 153.
    return Color::fromRGB255((px >> 16) & 0xff, (px >> 8) & 0xff, px & 0xff, 255);
}

}  // namespace os
