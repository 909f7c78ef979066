#include "app/widgets/screens/ZCCodeScene.h"

#include "os/device/Device.h"
#include "os/ui/View.h"

namespace zcscene {

os::Rect screenBounds() { return os::Device::currentDevice()->screenBounds(); }

os::Ref<os::View> installRootView(os::ViewController& screen, const os::Rect& bounds, const os::Color& background) {
    auto root = screen.makeRootView(bounds);
    root->setBackgroundColor(background);
    screen.setView(root);
    return root;
}

}  // namespace zcscene
