/*
 * Drives a result list that loads late: the first appearance asks the repository for the selected
 * facets' styles, the reply moves to the main queue, and didLoad either sorts and stores it or
 * records a failure. finderResult_ is the state the rest depends on: the rows, the tracking
 * parameters and the choice on appearance between loading and tracking are read from it. The
 * selection should be in place before the view loads, because viewDidLoad writes the header from
 * it; a later change needs its own updateHeader and reload.
 */
#include "app/finder/ZVFinderController_iPhone.h"

#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/selection/ZVFinderTextSearch.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/widgets/categories/ViewCategories.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/base/Algorithm.h"
#include "os/gfx/Path.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Layer.h"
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
                                       buildView(static_cast<ZVFinderController_iPhone&>(c));
                                   }});
}

// The base has to build first, since the root view and the table used below are read back from the
// controller afterwards.
void ZVFinderController_iPhone::buildView(ZVFinderController_iPhone& c) {
    ZVStyleListController::buildView(c);
    auto root = c.view();
    auto bounds = root->bounds();
    const double adHeight = 50;

    auto header = os::make<os::View>(os::Rect(0, 0, bounds.size.width, kHeaderHeight));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->setBackgroundColor(os::Color::white());
    auto search = os::make<os::Label>(os::Rect(10, 6, bounds.size.width - 20, 16));
    search->setFont(os::Font::systemFont(12));
    search->setTextColor(os::Color::fromHex(0x777777));
    search->setText(std::string(kSearchHeaderText));
    search->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->addSubview(search);
    auto facets = os::make<os::Label>(os::Rect(10, 23, bounds.size.width - 20, 20));
    facets->setFont(os::Font::boldSystemFont(15));
    facets->setTextColor(os::Color::fromHex(0x222222));
    facets->setLineBreakMode(os::LineBreakMode::TruncateTail);
    facets->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->addSubview(facets);

    // The table gives up the header's height: in a root 480 high it starts at 50 and is 430 high.
    // The header goes in after it, so its shadow falls over the rows.
    if (auto table = c.table()) {
        table->setFrame(os::Rect(0, kHeaderHeight, bounds.size.width, bounds.size.height - kHeaderHeight));
        root->addSubview(header);
    } else {
        root->addSubview(header);
    }

    auto noResults = zclabel::message(os::Rect(20, kHeaderHeight + 40, bounds.size.width - 40, 40),
                                      std::string(kNoResultsText), 15, 0x555555, 1, os::AutoresizingFlexibleWidth);
    root->addSubview(noResults);

    // The strip lies over the bottom 50 points of the table instead of shortening it; viewDidLoad
    // adds a matching inset so the last row can scroll clear.
    auto ad = ZCAdView::addStrip(*root, os::Rect(0, bounds.size.height - adHeight, bounds.size.width, adHeight),
                                 c.self<ZVFinderController_iPhone>());

    c.headerView_ = header;
    c.searchHeaderLabel_ = search;
    c.facetHeaderLabel_ = facets;
    // The label and the strip are held weakly: the root view keeps them alive, and their accessors
    // return null once it lets them go.
    c.noResultsLabel_ = noResults;
    c.adView_ = ad;
}

// Callers get a reference, so there must be a vector even without a result; empty_ serves then.
// The reference is good only until finderResult_ is replaced or dropped.
std::vector<os::Ref<ZHStyle>>& ZVFinderController_iPhone::styles() {
    return finderResult_ ? finderResult_->styles() : empty_;
}

void ZVFinderController_iPhone::viewDidLoad() {
    ZVStyleListController::viewDidLoad();
    updateHeader(selectedFacets_);
    if (auto table = this->table()) {
        ensureScrollsToTop(table);
        auto ad = adView();
        table->setContentInset(os::EdgeInsets{0, 0, ad ? ad->frame().size.height : 0, 0});
    }
}

// Coming back with a result only tracks the visit. Without one nothing is tracked yet: didLoad
// does it once the parameters can be taken from the result.
void ZVFinderController_iPhone::viewDidAppear(bool animated) {
    ZVStyleListController::viewDidAppear(animated);
    if (finderResult_)
        trackScreen();
    else
        reloadAnimated(true);
}

void ZVFinderController_iPhone::didReceiveMemoryWarning() {
    ZVStyleListController::didReceiveMemoryWarning();
    // Without a result styles() is empty and the next viewDidAppear takes its loading branch.
    finderResult_ = nullptr;
}

unsigned ZVFinderController_iPhone::supportedInterfaceOrientations() const { return os::InterfaceOrientationMaskPortrait; }

int ZVFinderController_iPhone::usageCount() const {
    return static_cast<int>(os::UserDefaults::standardUserDefaults()->integerForKey(kUsageCountKey));
}

void ZVFinderController_iPhone::setUsageCount(int count) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setIntegerForKey(count, kUsageCountKey);
    defaults->synchronize();
}

void ZVFinderController_iPhone::reloadAnimated(bool animated) {
    // A new query cancels the one still out, which then never answers.
    loading_ = true;
    ZVStyleListController::reloadAnimated(animated);
    // The request may outlast the screen, so both the reply and the block on the main queue lock a
    // weak reference and do nothing if it is gone.
    os::Weak<ZVFinderController_iPhone> weak = self<ZVFinderController_iPhone>();
    // The reply arrives off the main thread; everything it changes changes on the main queue.
    ZHFinderRepository::sharedInstance()->finderResultWithSelectedFacetsCompletion(
        selectedFacets_, [weak](os::Ref<ZHFinderResult> result, std::optional<os::Error> error) {
            // A reply with neither error nor result counts as a failure too, which lets didLoad
            // use the result unchecked whenever failed is false.
            bool failed = error.has_value() || !result;
            os::DispatchQueue::main()->async([weak, result, failed] {
                if (auto s = weak.lock()) s->didLoad(result, failed);
            });
        });
}

void ZVFinderController_iPhone::didLoad(const os::Ref<ZHFinderResult>& result, bool failed) {
    if (!failed) {
        // A reply for another selection is dropped; the spinner waits for the matching one.
        const auto& replied = result->selectedFacets();
        // Sizes are compared first, which keeps the index within both lists. Order matters: a
        // reply for A, B does not match a selection of B, A.
        bool same = replied.size() == selectedFacets_.size();
        for (std::size_t i = 0; same && i < replied.size(); ++i) same = replied[i]->isEqual(*selectedFacets_[i]);
        if (!same) return;
        auto& list = result->styles();
        auto comparator = ZHStyle::comparatorOfType(result->hasYearRange() ? 2 : 0);
        // Sorted in place before the result is stored, so styles() hands out the final order.
        // Styles that compare equal keep the order they arrived in.
        os::stableSort(list, [&](const os::Ref<ZHStyle>& a, const os::Ref<ZHStyle>& b) { return comparator(a, b) < 0; });
        // Stored before trackScreen, which builds its parameters from finderResult_.
        finderResult_ = result;
        trackScreen();
    }
    loading_ = false;
    loadFailed_ = failed;
    // A failure keeps the label and the rows as they were; the next appearance asks again.
    if (!failed)
        if (auto label = noResultsLabel()) label->setHidden(!finderResult_->styles().empty());
    finishReload();
}

// A facet with detail name "A" and name "B", followed by one named "C", gives "A B, C". Null
// facets and empty names are skipped before the comma is added, so they leave no gap.
std::string ZVFinderController_iPhone::headerText(const ZHFacetList& facets) {
    std::string text;
    for (const auto& f : facets) {
        if (!f) continue;
        std::string name = f->detailname() ? *f->detailname() + " " + f->name() : f->name();
        if (name.empty()) continue;
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

void ZVFinderController_iPhone::updateHeader(const ZHFacetList& facets) {
    if (facetHeaderLabel_) facetHeaderLabel_->setText(headerText(facets));
    if (!headerView_) return;
    auto layer = headerView_->layer();
    // The shadow lies outside the header's bounds, so masking has to be off. Its path is a fixed
    // copy of the current bounds and needs another call if the header is resized.
    layer->setMasksToBounds(false);
    layer->setShadowColor(os::Color::black());
    layer->setShadowOffset({0, 5});
    layer->setShadowOpacity(0.5);
    layer->setShadowPath(os::Path::rect(headerView_->bounds()));
}

os::Dictionary ZVFinderController_iPhone::buildTrackingParams() const {
    if (!finderResult_) return {};
    os::Dictionary params = finderResult_->trackingParams();
    // An empty set from the result stays empty; no search type is added to it.
    if (params.empty()) return params;
    std::shared_ptr<ZVFinderTextSearch> below;
    if (auto nav = navigationController()) {
        const auto& stack = nav->viewControllers();
        // Starts at 1 because the bottom screen has none below it. If the screen below is not a
        // text search, the cast gives null and the search counts as a tap.
        for (std::size_t i = 1; i < stack.size(); ++i)
            if (stack[i].get() == this) below = std::dynamic_pointer_cast<ZVFinderTextSearch>(stack[i - 1]);
    }
    if (below) {
        params["search_type"] = "text";
        params["search_text"] = below->searchBarText();
    } else {
        params["search_type"] = "tap";
    }
    return params;
}

void ZVFinderController_iPhone::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(kPageName), kEventTypePageEnter, nullptr, nullptr, buildTrackingParams()));
}
