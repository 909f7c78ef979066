#include "app/widgets/activity/IndicatorFade.h"

#include "os/ui/ViewAnimation.h"

void fadeIndicatorViews(bool hidden, const std::vector<os::Ref<os::View>>& views) {
    if (!hidden)
        for (const auto& v : views) {
            v->setHidden(false);
            v->setAlpha(0);
        }
    os::ViewAnimation::animateWithDuration(
        0.2, 0, os::ViewAnimationOptionAllowUserInteraction,
        [&] {
            for (const auto& v : views) v->setAlpha(hidden ? 0 : 1);
        },
        [views, hidden](bool finished) {
            // A fade that a later one interrupted leaves the views to that one.
            if (hidden && finished)
                for (const auto& v : views) v->setHidden(true);
        });
}
