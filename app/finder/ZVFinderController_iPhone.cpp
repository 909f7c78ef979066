#include "app/finder/ZVFinderController_iPhone.h"

#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/selection/ZVFinderTextSearch.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/base/Algorithm.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"

void ZVFinderController_iPhone::registerScene() {
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier,
                                  {.controller = []() -> os::Ref<os::ViewController> {
                                       auto c = os::make<ZVFinderController_iPhone>();
                                       c->setTitle("Results");
                                       return c;
                                   },
                                   .view = [](os::ViewController& c) {
                                       ZVStyleListController::buildView(static_cast<ZVStyleListController&>(c));
                                   }});
}

void ZVFinderController_iPhone::viewWillAppear(bool animated) {
    ZVStyleListController::viewWillAppear(animated);
    if (!finderResult_)
        load();
    else
        trackScreen();
}

void ZVFinderController_iPhone::didReceiveMemoryWarning() {
    ZVStyleListController::didReceiveMemoryWarning();
    finderResult_ = nullptr;
}

void ZVFinderController_iPhone::load() {
    if (loading_) return;
    loading_ = true;
    loadFailed_ = false;
    reloadAnimated(true);
    auto query = os::make<ZHFinderResult>(selectedFacets_);
    os::Weak<ZVFinderController_iPhone> weak = self<ZVFinderController_iPhone>();
    // The completion arrives off the main thread; the list changes on the main queue.
    ZHFinderRepository::sharedInstance()->finderResultWithResultCompletion(
        query, [weak](os::Ref<ZHFinderResult> result, std::optional<os::Error> error) {
            bool failed = error.has_value() || !result;
            os::DispatchQueue::main()->async([weak, result, failed] {
                if (auto s = weak.lock()) s->didLoad(result, failed);
            });
        });
}

void ZVFinderController_iPhone::didLoad(const os::Ref<ZHFinderResult>& result, bool failed) {
    loading_ = false;
    loadFailed_ = failed;
    if (!failed) {
        finderResult_ = result;
        std::vector<os::Ref<ZHStyle>> list = result->styles();
        auto comparator = ZHStyle::comparatorOfType(result->hasYearRange() ? 2 : 0);
        os::stableSort(list, [&](const os::Ref<ZHStyle>& a, const os::Ref<ZHStyle>& b) { return comparator(a, b) < 0; });
        setStyles(std::move(list));
    }
    // A failed load keeps what was listed; the next appearance asks again.
    finishReload();
    trackScreen();
}

void ZVFinderController_iPhone::trackScreen() {
    os::Dictionary params;
    std::shared_ptr<ZVFinderTextSearch> below;
    if (auto nav = navigationController()) {
        const auto& stack = nav->viewControllers();
        for (std::size_t i = 1; i < stack.size(); ++i)
            if (stack[i].get() == this) below = std::dynamic_pointer_cast<ZVFinderTextSearch>(stack[i - 1]);
    }
    if (below) {
        params["search_type"] = "text";
        params["search_text"] = below->searchBarText();
    } else {
        params["search_type"] = "tap";
    }
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(kPageName), kEventTypePageEnter, nullptr, nullptr, std::move(params)));
}
