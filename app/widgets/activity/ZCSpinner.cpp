/*
 * Builds an indicator that is not yet started; the caller starts and stops it through the returned
 * reference.
 */
#include "app/widgets/activity/ZCSpinner.h"

#include "os/ui/ActivityIndicatorView.h"

namespace zcspinner {

os::Ref<os::ActivityIndicatorView> add(os::View& parent, const os::Point& center, unsigned autoresizing) {
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setHidesWhenStopped(true);
    spinner->setCenter(center);
    // Zero leaves the mask as the view was made.
    if (autoresizing) spinner->setAutoresizingMask(autoresizing);
    parent.addSubview(spinner);
    return spinner;
}

}  // namespace zcspinner
