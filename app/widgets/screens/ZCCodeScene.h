#pragma once
// A scene whose view is built in code: registered under (storyboard, identifier), it makes a `T`
// and, when the view first loads, calls `build(screen, bounds)` with the device's screen bounds.
#include <string>
#include <utility>
#include <vector>

#include "os/ui/Storyboard.h"
#include "os/ui/ViewController.h"

namespace zcscene {

os::Rect screenBounds();

// The screen's root view: `bounds` in `background`, set as the screen's view.
os::Ref<os::View> installRootView(os::ViewController& screen, const os::Rect& bounds, const os::Color& background);

template <class T, class Build>
void registerCodeScene(const std::string& storyboard, const std::string& identifier, Build build,
                       std::vector<os::SegueTemplate> segues = {}) {
    os::Storyboard::registerScene(
        storyboard, identifier,
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<T>(); },
         .view = [build = std::move(build)](os::ViewController& c) { build(static_cast<T&>(c), screenBounds()); },
         .segues = std::move(segues),
         .objects = {}});
}

}  // namespace zcscene
