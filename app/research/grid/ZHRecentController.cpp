/*
 * Keeps a style grid in step with the repository of recently viewed styles. A change notification
 * only marks the grid as stale; the base class reloads later, when the grid appears or its detail
 * screen closes. A reload rebuilds the order from the styles already held where it can, and
 * otherwise asks the repository and waits for its callback.
 */
#include "app/research/grid/ZHRecentController.h"

#include <unordered_map>

#include "app/finder/model/ZHStyle.h"
#include "app/research/ZHResearchInterface.h"
#include "app/research/grid/ZHStyleGridTile.h"
#include "app/selection/ZVRecentRepository.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/Storyboard.h"

void ZHRecentController::registerScene() {
    os::Storyboard::registerScene(zhresearch::kTabletStoryboard, zhresearch::kRecentScene,
                                  {.controller = []() -> os::Ref<os::ViewController> {
                                       auto c = os::make<ZHRecentController>();
                                       c->setTitle(kTitle);
                                       return c;
                                   },
                                   .view = [](os::ViewController& c) {
                                       ZHStyleGridController::buildView(static_cast<ZHStyleGridController&>(c));
                                   }});
}

void ZHRecentController::awakeFromNib() {
    ZHStyleGridController::awakeFromNib();
    os::Weak<ZHRecentController> weak = self<ZHRecentController>();
    // The base destructor removes this observer, and the closure holds the grid weakly so that the
    // observer does not keep it alive.
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification& n) { if (auto grid = weak.lock()) grid->stylesChanged(n); },
        ZVRecentRepository::kChangedNotification);
    setShowStyleName(true);
}

void ZHRecentController::reloadAnimated(bool animated) {
    auto repository = ZVRecentRepository::sharedInstance();
    if (!styles_.empty() && !repository->dirty()) {
        std::unordered_map<std::int64_t, os::Ref<ZHStyle>> held;
        for (const auto& s : styles_)
            if (s && s->styleId()) held.emplace(*s->styleId(), s);
        std::vector<os::Ref<ZHStyle>> ordered;
        bool complete = true;
        for (const auto& recent : repository->recentStyles()) {
            // A recent style without an id, or one not held, ends the shortcut. Held 7 and 9 with
            // recent 9, 7 gives 9, 7; recent 9, 12 stops at 12 and loads. Held styles missing from
            // the recent list drop out.
            auto it = recent && recent->styleId() ? held.find(*recent->styleId()) : held.end();
            if (it == held.end()) {
                complete = false;
                break;
            }
            ordered.push_back(it->second);
        }
        if (complete) {
            setStyles(std::move(ordered));
            ZHStyleGridController::reloadAnimated(true);
            return;
        }
    }
    // One load at a time: a call made during a load is dropped.
    if (loading_) return;
    loading_ = true;
    if (activitySpinner_) activitySpinner_->startAnimating();
    os::Weak<ZHRecentController> weak = self<ZHRecentController>();
    repository->recentStylesWithCallback([weak, animated](std::vector<os::Ref<ZHStyle>> styles, std::optional<os::Error> error) {
        auto grid = weak.lock();
        if (!grid) return;
        // Reset before the error check, so the spinner's retry can start another load; on an error
        // the old styles stay.
        grid->loading_ = false;
        if (grid->activitySpinner_) grid->activitySpinner_->stopAnimatingWithRetry(error.has_value());
        if (error) return;
        grid->setStyles(std::move(styles));
        if (grid->noResultsView_) grid->noResultsView_->setHidden(!grid->styles_.empty());
        grid->ZHStyleGridController::reloadAnimated(animated);
    });
}

os::Ref<os::View> ZHRecentController::carouselTileForIndex(ZCCarouselView& carousel, unsigned index) {
    setShowStyleName(true);
    return ZHStyleGridController::carouselTileForIndex(carousel, index);
}
