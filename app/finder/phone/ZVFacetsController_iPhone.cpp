/*
 * Builds and runs the phone facet tray, a panel parked above the screen that slides down by a
 * transform. A button tap or a reset leads through drawerTappedAtIndex to setSelectedDrawer, which
 * shows the drawer and stores its index. A new finder result goes to the editor and the drawers,
 * and then the styles are loaded. The edit scene slides the same panel sideways to bare the editor
 * beneath it. Drawer index, button tag and button order must agree, and shouldReset_,
 * facetsChanged_ and isEditView_ carry state from one call to the next.
 */
#include "app/finder/phone/ZVFacetsController_iPhone.h"

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/phone/ZVFacetTableViewController.h"
#include "app/finder/phone/ZVPriceDrawer_iPhone.h"
#include "app/finder/phone/ZVYearFacetTableViewController.h"
#include "app/widgets/views/ZCExtrudingView.h"
#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/gfx/Path.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/AlertView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

namespace {

constexpr double kPhoneTrayButtonColumnWidth = 50;
constexpr double kPhoneTrayHandleHeight = 34;

// Fills the outlets that viewDidLoad later wires, so it has to run first. The root sits exactly
// its own height above the top edge: on a 320 x 568 screen the height is 568 - 64 - 34 = 470 and
// the root spans y -470 to 0. Moving it down by 470 opens the tray.
void buildPhoneTrayView(ZVFacetsController_iPhone& c) {
    auto screen = os::Device::currentDevice()->screenBounds().size;
    double width = screen.width, height = screen.height - 64 - kPhoneTrayHandleHeight;
    auto root = os::make<ZCExtrudingView>(os::Rect(0, -height, width, height));
    root->setBackgroundColor(os::Color::fromHex(0x222222));
    // The handle is placed below the root's bounds, so clipping here would hide it.
    root->setClipsToBounds(false);
    root->setAccessibilityLabel("Facet Tray");
    c.setView(root);

    c.facetsBaseView = os::make<ZCExtrudingView>(os::Rect(kPhoneTrayButtonColumnWidth, 0, width - kPhoneTrayButtonColumnWidth, height));
    c.facetsBaseView->setBackgroundColor(os::Color::fromHex(0x222222));
    c.facetsBaseView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(c.facetsBaseView);

    c.buttonsView = os::make<os::View>(os::Rect(0, 0, kPhoneTrayButtonColumnWidth, height));
    c.buttonsView->setBackgroundColor(os::Color::fromHex(0x111111));
    c.buttonsView->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    root->addSubview(c.buttonsView);
    // Each outlet pointer refers to a member of the controller, so the loop can store the new
    // button there. The index sets both the button's place and its tag and has to match the
    // drawer's position in drawerControllers_.
    struct Spec { os::Ref<os::Button>* outlet; const char* title; int index; };
    const Spec specs[] = {{&c.facetBrandControl, "Make", 0}, {&c.facetTypeControl, "Type", 1},
                          {&c.facetFeatureControl, "Features", 2}, {&c.facetPriceControl, "Price", 3},
                          {&c.facetYearControl, "Year", 4}};
    for (const auto& s : specs) {
        // Buttons are 54 high at a pitch of 58, which leaves 4 points between them: Make starts at
        // 13, Type at 71 and Year at 13 + 4 * 58 = 245.
        auto button = os::make<os::Button>(os::Rect(0, 13 + s.index * 58.0, kPhoneTrayButtonColumnWidth, 54));
        button->setTitleForState(std::string(s.title), os::ControlStateNormal);
        button->setTitleColorForState(os::Color::fromHex(0x999999), os::ControlStateNormal);
        button->setTitleColorForState(os::Color::white(), os::ControlStateSelected);
        button->titleLabel()->setFont(os::Font::fontWithName("Helvetica-Bold", 10));
        // buttonWithTag finds the button again by this tag, so Make is 100 and Year is 104.
        button->setTag(ZVFacetsController_iPhone::kButtonTagBase + s.index);
        button->setAccessibilityLabel(s.title);
        c.buttonsView->addSubview(button);
        *s.outlet = button;
    }
    c.facetEditControl = os::make<os::Button>(os::Rect(0, height - 54, kPhoneTrayButtonColumnWidth, 44));
    c.facetEditControl->setTitleForState(std::string("Edit"), os::ControlStateNormal);
    c.facetEditControl->titleLabel()->setFont(os::Font::fontWithName("Helvetica-Bold", 11));
    c.facetEditControl->setAccessibilityLabel("Edit Facets");
    c.facetEditControl->setAutoresizingMask(os::AutoresizingFlexibleTopMargin);
    c.buttonsView->addSubview(c.facetEditControl);

    // Starting at y = height puts the handle just under the root. With the tray closed it covers
    // the top 34 points of the superview, and it travels down with the tray.
    auto handle = os::make<os::Label>(os::Rect(0, height, width, kPhoneTrayHandleHeight));
    handle->setText("Refine Search");
    handle->setTextAlignment(os::TextAlignment::Center);
    handle->setFont(os::Font::fontWithName("Helvetica-Bold", 13));
    handle->setTextColor(os::Color::white());
    handle->setBackgroundColor(os::Color::fromHex(0x333333));
    handle->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    handle->setUserInteractionEnabled(true);
    handle->setIsAccessibilityElement(true);
    handle->setAccessibilityLabel("Tray Handle");
    root->addSubview(handle);
    c.trayHandleView = handle;
}

}  // namespace

void ZVFacetsController_iPhone::registerScenes(const std::string& storyboard) {
    // The cast in the view builder relies on the controller factory beside it making this very
    // class; the two must be changed together.
    os::Storyboard::registerScene(storyboard, "Facets",
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVFacetsController_iPhone>(); },
         .view = [](os::ViewController& c) { buildPhoneTrayView(static_cast<ZVFacetsController_iPhone&>(c)); }});
    ZVFacetsEditViewController_iPhone::registerScene(storyboard);
    ZVFacetTableViewController::registerScenes(storyboard);
    ZVPriceDrawer_iPhone::registerScene(storyboard);
    ZVYearFacetTableViewController::registerScene(storyboard);
}

// A null or non-array value skips the loop and yields just the New and Used facets. Unusable
// entries are dropped one by one, so a single bad entry doesn't cost the rest of the selection.
ZHFacetList ZVFacetsController_iPhone::restoredSelection(const os::Value* stored) {
    ZHFacetList selected;
    bool hasYear = false;
    if (stored && stored->isArray())
        for (const auto& entry : *stored->array()) {
            if (!entry.isDictionary()) continue;
            auto facet = ZHFacet::initWithDictionary(entry);
            // An entry that reads as nothing is dropped.
            if (!facet || (facet->name().empty() && !facet->isRange())) continue;
            // A stored type outside 0 to kTypeCount - 1 is dropped before it can enter the
            // selection.
            if (facet->facetType() < 0 || facet->facetType() >= ZHFacet::kTypeCount) continue;
            // The year flag is set only when the list accepts the facet, so a refused Year entry
            // doesn't hold back the New and Used defaults below.
            if (ZHFacetListAdd(selected, facet) && facet->facetType() == ZHFacetTypeYear) hasYear = true;
        }
    if (!hasYear) {
        ZHFacetListAdd(selected, ZHFacet::newCarOnlyFacet());
        ZHFacetListAdd(selected, ZHFacet::usedCarOnlyFacet());
    }
    return selected;
}

// ---- Loading ----

void ZVFacetsController_iPhone::awakeFromNib() {
    ZHFacetsController::awakeFromNib();
    for (auto& b : {facetEditControl, facetYearControl, facetBrandControl, facetTypeControl, facetPriceControl, facetFeatureControl})
        if (b) b->setIsAccessibilityElement(true);
}

void ZVFacetsController_iPhone::loadSavedSelectedFacets() {
    auto stored = os::UserDefaults::standardUserDefaults()->objectForKey(kLastFacetsKey);
    // The pointer refers into the local stored value, so it is good only for the length of this
    // call.
    auto selected = restoredSelection(stored ? &*stored : nullptr);
    // Nothing holds a finder result yet when the tray wakes; the selection only lands in one
    // that is already there.
    if (finderResult_) finderResult_->setSelectedFacets(selected);
}

void ZVFacetsController_iPhone::viewDidLoad() {
    ZHFacetsController::viewDidLoad();
    // The button actions hold the controller weakly. A strong reference would close a ring from
    // controller to view to button to action and back, and the tray would never be freed.
    os::Weak<ZVFacetsController_iPhone> weak = self<ZVFacetsController_iPhone>();
    struct Wire { os::Ref<os::Button> button; int index; };
    for (auto w : {Wire{facetBrandControl, 0}, Wire{facetTypeControl, 1}, Wire{facetFeatureControl, 2},
                   Wire{facetPriceControl, 3}, Wire{facetYearControl, 4}})
        if (w.button)
            w.button->addTarget(this, [weak, index = w.index](const os::Ref<os::Control>& sender, const os::Event*) {
                if (auto t = weak.lock()) t->handleFacetButtonSelectWithFacetIndex(os::cast<os::Button>(sender), index);
            }, os::ControlEventTouchUpInside);
    if (facetEditControl)
        facetEditControl->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto t = weak.lock()) t->onFacetEditTapped();
        }, os::ControlEventTouchUpInside);
    reloadFacetEditControllersAnimated(false);
    // With no drawer selected, or one that isn't a facet list, the cast gives null and the refresh
    // is skipped.
    if (auto drawer = os::cast<ZHAvailableFacetsController>(selectedDrawer())) drawer->refreshUIWithReset(false);
    isEditView_ = false;
}

void ZVFacetsController_iPhone::loadDrawerControllers() {
    ZHFacetsController::loadDrawerControllers();
    // The drawers' background stays behind them.
    if (facetsBaseView) view()->sendSubviewToBack(facetsBaseView);
    // Has to follow the base class call: opening the make drawer needs drawerControllers_ to be
    // filled, as drawerTappedAtIndex returns early on an index beyond its end.
    loadBaseFacets();
}

void ZVFacetsController_iPhone::loadBaseFacets() {
    if (ZHBaseFacetRepository::sharedInstance()->baseFacetsLoaded()) pullDownFilterIfNecessary();
}

// The make drawer is a fixed 220 wide and starts at the column's right edge; the others overlap
// the column by one point and take the remaining width. In a 320 wide tray with a 50 wide column
// they start at x = 49 and are 320 - 50 - 6 = 264 wide, ending at 313.
void ZVFacetsController_iPhone::layoutDrawerIndex(const os::Ref<ZHAvailableFacetsController>& drawer, int index) {
    if (!drawer || !buttonsView) return;
    os::Rect b = buttonsView->frame(), bb = buttonsView->bounds(), v = view()->bounds();
    if (index == 0)
        drawer->view()->setFrame(os::Rect(b.origin.x + b.size.width, b.origin.y + 13, 220, bb.size.height - 40));
    else
        drawer->view()->setFrame(os::Rect(b.origin.x + b.size.width - 1, b.origin.y + 14, v.size.width - bb.size.width - 6,
                                          bb.size.height - 40));
}

void ZVFacetsController_iPhone::layoutBreadcrumbs() {
    if (!breadcrumbsController_) return;
    auto v = breadcrumbsController_->view();
    v->setFrame(os::Rect(0, 0, view()->bounds().size.width, v->frame().size.height));
}

void ZVFacetsController_iPhone::setFinderResult(const os::Ref<ZHFinderResult>& result) {
    // A null result is ignored and the previous one stays in use. The member is set before the
    // calls below because the editor and the drawers are filled from it.
    if (!result) return;
    finderResult_ = result;
    reloadFacetEditControllersAnimated(false);
    reload();
    loadStyles();
}

// ---- Drawers ----

os::Ref<os::Button> ZVFacetsController_iPhone::buttonWithTag(int tag) const {
    return buttonsView ? os::cast<os::Button>(buttonsView->viewWithTag(tag)) : nullptr;
}

void ZVFacetsController_iPhone::clearLastSelectedButton() {
    if (lastSelectedButton_) lastSelectedButton_->setSelected(false);
}

void ZVFacetsController_iPhone::handleFacetButtonSelectWithFacetIndex(const os::Ref<os::Button>& button, int index) {
    // A second tap on the lit button does nothing. Code that must refresh the open drawer goes
    // round this check by calling drawerTappedAtIndex itself, as selectMakeDrawerWithReset does.
    if (!button || button == lastSelectedButton_) return;
    clearLastSelectedButton();
    lastSelectedButton_ = button;
    button->setSelected(true);
    drawerTappedAtIndex(index);
}

// An index without a drawer returns before shouldReset_ is cleared, so a reset asked for before
// the drawers exist stays pending until the next valid call. A pending reset reaches every drawer,
// not just the one being opened.
void ZVFacetsController_iPhone::drawerTappedAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(drawerControllers_.size())) return;
    auto drawer = drawerControllers_[index];
    if (selectedDrawer() == drawer) {
        if (shouldReset_) drawer->refreshUIWithReset(true);
    } else {
        setSelectedDrawer(drawer);
        drawer->refreshUIWithReset(shouldReset_);
    }
    if (shouldReset_)
        for (auto& d : drawerControllers_) d->refreshUIWithReset(true);
    shouldReset_ = false;
}

void ZVFacetsController_iPhone::setSelectedDrawer(const os::Ref<os::ViewController>& drawer) {
    // Taken before the member is overwritten, since showDrawerView needs the view that is going
    // away as well as the new one.
    auto previous = selectedDrawer();
    selectedDrawer_ = drawer;
    if (auto available = os::cast<ZHAvailableFacetsController>(drawer)) available->setBackgroundView(facetsBaseView);
    if (drawer) {
        if (auto button = buttonWithTag(kButtonTagBase + indexOfDrawer(drawer.get()))) {
            // A drawer can be opened without a button tap. Remembering its button here lets the
            // next tap on another button clear the highlight; after a tap the member is already
            // set and stays as it is.
            if (!lastSelectedButton_) lastSelectedButton_ = button;
            button->setSelected(true);
        }
    }
    ZHFacetsController::showDrawerView(previous ? previous->view() : nullptr, drawer ? drawer->view() : nullptr);
    auto defaults = os::UserDefaults::standardUserDefaults();
    // A null or unknown drawer gives a negative index, and the stored key is then removed rather
    // than keeping an old drawer.
    int index = drawer ? indexOfDrawer(drawer.get()) : -1;
    if (index >= 0) defaults->setIntegerForKey(index, kSelectedDrawerKey);
    else defaults->removeObjectForKey(kSelectedDrawerKey);
}

void ZVFacetsController_iPhone::selectMakeDrawerWithReset() {
    auto button = buttonWithTag(kButtonTagBase);
    // Must be set before drawerTappedAtIndex, which reads and clears it. With the flag up, the
    // drawers are refreshed even if the make drawer is already open.
    shouldReset_ = true;
    clearLastSelectedButton();
    lastSelectedButton_ = button;
    if (button) button->setSelected(true);
    drawerTappedAtIndex(0);
}

void ZVFacetsController_iPhone::pullDownFilterIfNecessary() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    if (!defaults->boolForKey(kFirstTimeKey)) {
        // The flag is stored before reload on purpose. With no facets selected, reload calls
        // loadBaseFacets, which comes back to this method; the stored flag sends that inner call
        // straight to the make drawer, where an unset one would recurse without end.
        defaults->setBoolForKey(true, kFirstTimeKey);
        reload();
        trayTapped();
    }
    selectMakeDrawerWithReset();
}

void ZVFacetsController_iPhone::sortControllerDidSelectSortComparator(ZHSortController& c, const ZHStyle::Comparator&) {
    if (sortPopover_) sortPopover_->dismissPopoverAnimated(true);
    auto comparator = c.selectedComparator();
    (void)comparator;  // the submodels are plain records, not styles: their order stays
    if (auto d = delegate(); d && finderResult_) d->facetsControllerStylesDidChange(*this, finderResult_);
}

// ---- Showing ----

void ZVFacetsController_iPhone::trayTapped() {
    auto tray = view();
    // Tells the state before the tap: an identity transform means the tray is up, so this tap
    // opens it. Other code that moves the tray must keep identity for the closed position alone.
    bool collapsed = tray->transform().isIdentity();
    auto editorView = facetsEditor_ ? facetsEditor_->view() : nullptr;
    os::ViewAnimation::animateWithDuration(kAnimationDuration, [tray, editorView, collapsed] {
        if (collapsed) {
            tray->setTransform(os::AffineTransform::makeTranslation(0, tray->bounds().size.height));
            // The editor lies beneath the tray as a separate view, so it has to be moved in the
            // same animation to stay level with it.
            if (editorView) editorView->setTransform(os::AffineTransform::makeTranslation(0, editorView->bounds().size.height));
        } else {
            tray->setTransform(os::AffineTransform::identity());
            if (editorView) editorView->setTransform(os::AffineTransform::identity());
        }
    });
    // Opening ends here. On closing, the styles are loaded again only if facets changed or the
    // result has no submodels, so a look into the tray without changes starts no new load.
    if (collapsed) return;
    trackFacetTrayCollapsed();
    if (facetsChanged_ || (finderResult_ && finderResult_->submodels().empty())) {
        loadStyles();
        facetsChanged_ = false;
    }
}

void ZVFacetsController_iPhone::reloadFacetEditControllersAnimated(bool animated) {
    if (!facetsEditor_) return;
    facetsEditor_->setFinderResult(finderResult_);
    facetsEditor_->reloadAnimated(animated);
}

void ZVFacetsController_iPhone::reload() {
    if (!isViewLoaded()) return;
    updateInsets();
    // Each list's rows are the base facets of its type.
    if (auto base = ZHBaseFacetRepository::sharedInstance()->baseFacets())
        for (std::size_t i = 0; i < drawerControllers_.size() && i < base->size(); ++i) drawerControllers_[i]->setItems((*base)[i].all());
    if (finderResult_ && !finderResult_->selectedFacets().empty()) {
        bool featuresReloaded = false;
        if (const auto& available = finderResult_->availableFacetsByType())
            for (std::size_t i = 0; i < available->size() && i < drawerControllers_.size(); ++i) {
                // Models have no drawer of their own; they appear as the second list of the make
                // drawer.
                if (i == ZHFacetTypeModel) continue;
                drawerControllers_[i]->setFinderResult(finderResult_);
                drawerControllers_[i]->reload();
                if (i == ZHFacetTypeFeatures) featuresReloaded = true;
            }
        // Alerts only when this pass reloaded the features drawer and its subset came out empty,
        // so a pass without available facets stays silent.
        if (featuresReloaded && drawerControllers_.size() > ZHFacetTypeFeatures &&
            drawerControllers_[ZHFacetTypeFeatures]->subSet().empty())
            showNoResultsAlert();
    } else {
        // Reached with no finder result or an empty selection. If the base facets are loaded, this
        // reopens the make drawer with a reset.
        loadBaseFacets();
    }
    updateHeightToSelected();
}

void ZVFacetsController_iPhone::showNoResultsAlert() {
    alert_ = os::make<os::AlertView>(std::string(kNoResultsTitle), std::string(kNoResultsMessage), nullptr, std::string("OK"),
                                     std::vector<std::string>{});
    alert_->show();
}

// ---- Edit scene ----

void ZVFacetsController_iPhone::onFacetEditTapped() {
    auto tray = view();
    if (!facetsEditor_) {
        auto board = storyboard() ? storyboard() : os::Storyboard::named("iPhone_Flexible");
        facetsEditor_ = board ? os::cast<ZVFacetsEditViewController_iPhone>(board->instantiateViewControllerWithIdentifier("FacetsEdit"))
                              : nullptr;
        if (!facetsEditor_) return;
        os::Rect tf = tray->frame();
        auto editorView = facetsEditor_->view();
        // Parked above the top edge like the tray, but 45 points to the right, so that its left
        // edge meets the strip of tray that stays in view. The frame is set while the transform is
        // still untouched.
        editorView->setFrame(os::Rect(kEditStrip, -tf.size.height, tf.size.width, tf.size.height));
        if (auto parent = parentViewController()) parent->addChildViewController(facetsEditor_);
        if (auto superview = tray->superview()) superview->insertSubviewBelow(editorView, tray);
        facetsEditor_->didMoveToParentViewController(parentViewController());
        auto me = self<ZVFacetsController_iPhone>();
        // This pointer shares ownership with the tray's own and merely points at its delegate
        // base. Building a shared_ptr from the raw pointer would create a second owner and delete
        // the tray twice.
        facetsEditor_->setDelegate(std::shared_ptr<ZVFacetsEditViewController_iPhoneDelegate>(
            me, static_cast<ZVFacetsEditViewController_iPhoneDelegate*>(this)));
        facetsEditor_->setFacetsController(me);
        // The tray is already down when Edit is tapped, so the new editor is put straight into the
        // lowered position without animation.
        editorView->setTransform(os::AffineTransform::makeTranslation(0, editorView->bounds().size.height));
        auto layer = tray->layer();
        layer->setShadowColor(os::Color::black());
        layer->setShadowOpacity(0.5);
        layer->setShadowOffset({3, 0});
        layer->setShadowPath(os::Path::rect(tray->bounds()));
    }
    facetsEditor_->setFinderResult(finderResult_);
    facetsEditor_->reloadAnimated(false);
    toggleFacetsEditScene();
}

// Both directions keep the tray's downward shift and change only the sideways one. For a 320 wide
// editor the tray moves by 45 - 320 = -275, leaving its last 45 points visible at the left.
// isEditView_ flips at once, not when the animation ends.
void ZVFacetsController_iPhone::toggleFacetsEditScene() {
    auto tray = view();
    double editorWidth = facetsEditor_ ? facetsEditor_->view()->bounds().size.width : tray->bounds().size.width;
    if (isEditView_) {
        removeGlassPane();
        isEditView_ = false;
        os::ViewAnimation::animateWithDuration(kAnimationDuration, [tray] {
            tray->setTransform(os::AffineTransform::makeTranslation(0, tray->bounds().size.height));
        });
        return;
    }
    // The pane covers the tray in its own coordinates.
    tray->addSubview(newGlassPaneWithRect(tray->bounds()));
    isEditView_ = true;
    os::ViewAnimation::animateWithDuration(kAnimationDuration, [tray, editorWidth] {
        tray->setTransform(os::AffineTransform::makeTranslation(kEditStrip - editorWidth, tray->bounds().size.height));
    });
}

os::Ref<os::View> ZVFacetsController_iPhone::newGlassPaneWithRect(const os::Rect& rect) {
    // The pane is built once and reused, so a later call's rect has no effect; the autoresizing
    // mask adapts it to size changes while it is attached.
    if (glassPane_) return glassPane_;
    auto pane = os::make<ZCExtrudingView>(rect);
    pane->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    pane->setAccessibilityLabel("Glass Pane");
    auto wider = os::make<os::View>(os::Rect(-47, 279, 47, 356));
    wider->setAutoresizingMask(os::AutoresizingFlexibleRightMargin | os::AutoresizingFlexibleBottomMargin);
    pane->addSubview(wider);
    os::Weak<ZVFacetsController_iPhone> weak = self<ZVFacetsController_iPhone>();
    pane->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>&) { if (auto t = weak.lock()) t->onFacetEditTapped(); }, this));
    // A drag closes the scene once, when it begins.
    pane->addGestureRecognizer(os::make<os::PanGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>& r) {
            // onFacetEditTapped toggles, so acting on every state change of one drag would close
            // the scene and open it again.
            if (r && r->state() != os::GestureRecognizerState::Began) return;
            if (auto t = weak.lock()) t->onFacetEditTapped();
        }, this));
    pane->addGestureRecognizer(os::make<os::SwipeGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>&) { if (auto t = weak.lock()) t->onFacetEditTapped(); }, this));
    glassPane_ = pane;
    return pane;
}

void ZVFacetsController_iPhone::removeGlassPane() {
    // Detaches the pane but keeps the reference, which lets newGlassPaneWithRect hand out the same
    // pane and gestures next time.
    if (glassPane_) glassPane_->removeFromSuperview();
}

// ---- Removing ----

bool ZVFacetsController_iPhone::availableFacetsControllerAllFacetsRemoved(ZHAvailableFacetsController& drawer, bool removed) {
    allFacetsRemovedFromDrawer(&drawer, removed);
    return true;
}

// Clears the selection across all drawers, whichever one asked, and keeps the Year facets: Make,
// Type and Year selected leaves just Year. The kept facets are gathered first, because
// setSelectedFacets replaces the list being read.
void ZVFacetsController_iPhone::allFacetsRemovedFromDrawer(ZHAvailableFacetsController*, bool) {
    if (!finderResult_) return;
    ZHFacetList years;
    for (const auto& f : finderResult_->selectedFacets())
        if (f && f->facetType() == ZHFacetTypeYear) years.push_back(f);
    finderResult_->setSelectedFacets(years);
    facetsChanged_ = true;
    reloadFacetEditControllersAnimated(true);
    if (!finderResult_->browsedFacets().empty()) finderResult_->browsedFacets() = ZHFacetList{};
    selectMakeDrawerWithReset();
    loadStyles();
}

// The editor isn't a drawer, so the first drawer stands in as the sender and the removal takes the
// same path as one made in a list. Without a result or drawers nothing is removed or tracked.
void ZVFacetsController_iPhone::facetRemoved(const os::Ref<ZHFacet>& facet) {
    if (!finderResult_ || drawerControllers_.empty()) return;
    availableFacetsControllerFacetAddedRemoved(*drawerControllers_.front(), nullptr, facet);
    trackFacetDeleted(facet);
}

// The reload comes after the selection has shrunk, so the drawers show what the remaining Year
// facets allow, or the base facets if none remain. The null facet given to the tracking call
// stands for the removal of all.
void ZVFacetsController_iPhone::allFacetsRemoved() {
    allFacetsRemovedFromDrawer(nullptr, false);
    reload();
    trackFacetDeleted(nullptr);
}
