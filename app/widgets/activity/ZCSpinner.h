#pragma once
// The grey activity indicator the screens show while they load: centred where they say, hidden
// when stopped.
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {
class ActivityIndicatorView;
class View;
}  // namespace os

namespace zcspinner {

// Adds the indicator to `parent` at `center`; `autoresizing` as os::View's mask.
os::Ref<os::ActivityIndicatorView> add(os::View& parent, const os::Point& center, unsigned autoresizing = 0);

}  // namespace zcspinner
