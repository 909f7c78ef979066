#include "os/host/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/host/ScreenDriver.h"
#include "os/runtime/DelayedScheduler.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/Application.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os {

struct WindowHost::Impl {
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    int width = 0, height = 0;  // pixels
    double scale = 1;
    bool touching = false;
    bool sdlStarted = false;
    std::vector<std::uint32_t> lastFrame;  // ARGB, read back after drawing

    Point toPoints(int x, int y) const { return {x / scale, y / scale}; }

    void pumpMain() {
        DelayedScheduler::shared().fireDue();
        auto loop = RunLoop::main();
        for (int turn = 0; turn < 100000; ++turn)
            if (!loop->runOnce() && !loop->hasDueWork()) return;
    }

    Ref<Window> keyWindow() const { return Application::sharedApplication()->keyWindow(); }

    void handle(const SDL_Event& e) {
        auto w = keyWindow();
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || !w) break;
            if (touching) w->touchCancelled();
            touching = true;
            w->touchBegan(toPoints(e.button.x, e.button.y), 0, std::max<int>(1, e.button.clicks));
            break;
        case SDL_MOUSEMOTION:
            if (touching && w) w->touchMoved(toPoints(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !touching) break;
            touching = false;
            if (w) w->touchEnded(toPoints(e.button.x, e.button.y));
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
            ui.layout();
            // Ctrl with the wheel pinches: up spreads the fingers, down brings them together.
            if (SDL_GetModState() & KMOD_CTRL) {
                ui.pinchAt(toPoints(mx, my), dy >= 0 ? 1.25 : 0.8);
                break;
            }
            // Wheel up (away from the user) shows content above: the offset goes down.
            ScreenDriver::scrollBy(ui.scrollViewAt(toPoints(mx, my)), {dx * kWheelStep, -dy * kWheelStep});
            break;
        }
        case SDL_TEXTINPUT:
            if (!w) break;
            if (auto f = std::dynamic_pointer_cast<TextField>(w->firstResponder()))
                ScreenDriver::type(f, e.text.text);
            else if (auto t = std::dynamic_pointer_cast<TextView>(w->firstResponder()))
                t->insertText(e.text.text);
            break;
        case SDL_KEYDOWN: {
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

    void draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        auto w = keyWindow();
        Ref<Image> image;
        if (w) {
            w->layoutIfNeeded();
            if (auto root = w->rootViewController()) root->layoutView();
            image = w->snapshot();
        }
        if (image && image->pixelWidth() > 0 && image->pixelHeight() > 0) {
            if (!texture || textureWidth != image->pixelWidth() || textureHeight != image->pixelHeight()) {
                if (texture) SDL_DestroyTexture(texture);
                textureWidth = image->pixelWidth();
                textureHeight = image->pixelHeight();
                texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            textureWidth, textureHeight);
                if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            }
            if (texture) {
                SDL_UpdateTexture(texture, nullptr, image->pixels().data(), textureWidth * 4);
                SDL_Rect dst{0, 0, std::min(textureWidth, width), std::min(textureHeight, height)};
                SDL_Rect src{0, 0, dst.w, dst.h};
                SDL_RenderCopy(renderer, texture, &src, &dst);
            }
        }
        lastFrame.assign(static_cast<std::size_t>(width) * height, 0);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame.data(), width * 4) != 0)
            lastFrame.clear();
        SDL_RenderPresent(renderer);
    }

    void destroy() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        texture = nullptr;
        renderer = nullptr;
        window = nullptr;
        // The video subsystem stays up for the life of the process: quitting it unloads the
        // display libraries SDL opened, and their caches would then read as leaks of unknown code.
        if (sdlStarted) SDL_StopTextInput();
    }
};

WindowHost::WindowHost() : WindowHost(Options{}) {}
WindowHost::WindowHost(Options options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }
WindowHost::~WindowHost() { close(); }

bool WindowHost::open(std::string* error) {
    auto& d = *impl_;
    if (d.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    d.sdlStarted = true;
    auto device = Device::currentDevice();
    Size points = device->screenSize();
    double scale = device->screenScale();
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    if (auto w = d.keyWindow()) {
        if (w->bounds().size.width > 0 && w->bounds().size.height > 0) points = w->bounds().size;
        scale = w->screenScale() > 0 ? w->screenScale() : scale;
    }
    d.scale = scale;
    d.width = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    d.height = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    Uint32 flags = d.options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    d.window = SDL_CreateWindow(d.options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, d.width,
                                d.height, flags);
    if (d.window) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.window || !d.renderer) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        d.destroy();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

bool WindowHost::isOpen() const { return impl_->window != nullptr; }

void WindowHost::close() { impl_->destroy(); }

bool WindowHost::step() {
    auto& d = *impl_;
    if (!d.window) return false;
    d.pumpMain();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            open = false;
            continue;
        }
        d.handle(e);
        d.pumpMain();
    }
    d.draw();
    return open;
}

int WindowHost::run() {
    if (!isOpen()) return 1;
    while (step()) {
        // Sleeps until input arrives or the next frame is due (about 60 a second).
        SDL_WaitEventTimeout(nullptr, 16);
    }
    close();
    return 0;
}

Size WindowHost::pixelSize() const { return {static_cast<double>(impl_->width), static_cast<double>(impl_->height)}; }
double WindowHost::scale() const { return impl_->scale; }

std::optional<Color> WindowHost::pixelAt(Point p) const {
    auto& d = *impl_;
    int x = static_cast<int>(p.x * d.scale), y = static_cast<int>(p.y * d.scale);
    if (d.lastFrame.empty() || x < 0 || y < 0 || x >= d.width || y >= d.height) return std::nullopt;
    std::uint32_t px = d.lastFrame[static_cast<std::size_t>(y) * d.width + x];
    return Color::fromRGB255((px >> 16) & 0xff, (px >> 8) & 0xff, px & 0xff, 255);
}

}  // namespace os
