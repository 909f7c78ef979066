/*
 * Joins the pricing screen's parts: option table, ZIP view and keyboard toolbar report to the page
 * through the delegate interfaces it implements, and the page life cycle enters through the view
 * overrides. A change is meant to travel from a delegate call through schedulePricingUpdate and
 * the timer to updatePricing, then didUpdatePricing. Ownership is split: controllers and the timer
 * are held strongly, views weakly, so a view getter can come back empty while a controller getter
 * hands out the page's own reference.
 */
#pragma once
// "Build & Price": the style's options (new) or its mileage, condition and options (used) beside
// the repriced market-price summary and the list of what has been chosen. A style sold both new
// and used offers a toggle between the two. Changes are repriced half a second after the last.
#include <string>

#include "app/pricing/screens/table/ZVNewAndUsedTableDelegate.h"
#include "app/pricing/screens/zip/ZVZipViewDelegate.h"
#include "app/research/detail/ZHStylePageController.h"
#include "app/widgets/bars/ZCKeyboardToolbarDelegate.h"

class ZCKeyboardToolbarController;
class ZHSelectedOptionsTableController;
class ZVForecastView;
class ZVNewAndUsedTableController;
class ZVPriceSummaryController;
class ZVZipView;
class ZVZipViewController;
namespace os {
class SegmentedControl;
class TableView;
class TableViewCell;
class Timer;
class Toolbar;
}  // namespace os

class ZHPricingPage : public ZHStylePageController,
                      public ZVNewAndUsedTableDelegate,
                      public ZCKeyboardToolbarDelegate,
                      public ZVZipViewDelegate {
public:
    static constexpr const char* kIdentifier = "Build & Price";
    static constexpr double kPricingUpdateDelay = 0.5;

    ~ZHPricingPage() override;

    // Getters that lock a weak reference return a strong one, which keeps the view alive while the
    // caller holds it. The result is null before the view is set and after it is freed, so check
    // it before use.
    os::Ref<os::View> leftView() const { return leftView_.lock(); }
    // Returns a reference to the member itself, not a copy: it follows later reassignment and must
    // not outlive the page. Copy the Ref to keep the controller longer.
    const os::Ref<ZVNewAndUsedTableController>& priceTableController() const { return priceTableController_; }
    os::Ref<os::TableView> optionsTable() const { return optionsTable_.lock(); }
    const os::Ref<ZCKeyboardToolbarController>& toolbarKeyboardController() const { return toolbarKeyboardController_; }
    const os::Ref<ZVZipViewController>& zipViewController() const { return zipViewController_; }
    os::Ref<ZVZipView> zipView() const { return zipView_.lock(); }
    os::Ref<os::Toolbar> keyboardToolbar() const { return keyboardToolbar_.lock(); }
    os::Ref<os::SegmentedControl> publicationStateToggle() const { return publicationStateToggle_.lock(); }
    os::Ref<os::View> pricingView() const { return pricingView_.lock(); }
    os::Ref<os::View> optionsView() const { return optionsView_.lock(); }
    os::Ref<os::View> publicationStateContainer() const { return publicationStateContainer_.lock(); }
    os::Ref<ZVForecastView> forecastView() const { return forecastView_.lock(); }
    os::Ref<os::TableView> selectedOptionsTable() const { return selectedOptionsTable_.lock(); }
    const os::Ref<ZVPriceSummaryController>& priceNewSummaryController() const { return priceNewSummaryController_; }
    const os::Ref<ZVPriceSummaryController>& usedPriceSummaryController() const { return usedPriceSummaryController_; }
    const os::Ref<ZHSelectedOptionsTableController>& selectedOptionsTableController() const {
        return selectedOptionsTableController_;
    }
    os::Ref<ZVPriceSummaryController> currentPriceSummaryController() const { return currentPriceSummaryController_.lock(); }
    const os::Ref<os::Timer>& priceUpdateTimer() const { return priceUpdateTimer_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;

    // ---- The new and used table ----
    void didSelectGRPCondition() override;
    void didSelectOption(const os::Ref<ZVStyleOption>& option) override;
    void didSelectUsedOption(const os::Ref<ZVStyleOption>& option) override;
    void tableDidScroll(os::ScrollView& scrollView) override;

    // ---- ZIP code and keyboard ----
    void didUpdateZipCode() override;
    void willShowKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) override;
    // Hiding the keyboard triggers no work on this page.
    void willHideKeyboardWithToolbar(const os::Rect&, const os::Ref<os::Toolbar>&) override {}
    // The sender defaults to null on both toolbar actions, so code can call them directly and
    // their bodies cannot count on a sender.
    void keyboardToolbarDonePressed(const os::Ref<os::Object>& sender = nullptr);
    void keyboardToolbarCancelPressed(const os::Ref<os::Object>& sender = nullptr);

    // ---- Steps ----
    void toggledPublicationState();
    void hideShowPublicationStateToggle();
    void updateSegmentedControl() {}
    void updateContent();
    void didLoadStyleConfig();
    // The delay runs from the latest change, so a pending timer has to give way to a new one. With
    // changes at 0.0, 0.3 and 0.6 s, one repricing is due at 1.1 s, not three.
    void schedulePricingUpdate();
    void pricingTimerFired(os::Timer& timer);
    void updatePricing();
    void didUpdatePricing();
    // Being const, this cannot assign currentPriceSummaryController_; recording the result as
    // current is a separate step.
    os::Ref<ZVPriceSummaryController> priceSummaryControllerForCurrentStyle() const;
    void trackOptionSelect(const os::Ref<ZVStyleOption>& option);
    std::string pageNameForTracking() const override;

    void buildView();
    // Static, so it can run before any page exists.
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHPricingPage"; }

private:
    std::shared_ptr<ZHPricingPage> me() { return self<ZHPricingPage>(); }
    void cancelPricingTimer();
    void updateFades();
    // The mileage row of a used selection, when it is on screen.
    os::Ref<os::TableViewCell> mileageCell() const;

    // Weak, so the page does not keep these views alive; something else, such as the view tree,
    // has to.
    os::Weak<os::View> leftView_, pricingView_, optionsView_, publicationStateContainer_;
    os::Ref<ZVNewAndUsedTableController> priceTableController_;
    os::Weak<os::TableView> optionsTable_, selectedOptionsTable_;
    os::Ref<ZCKeyboardToolbarController> toolbarKeyboardController_;
    os::Ref<ZVZipViewController> zipViewController_;
    os::Weak<ZVZipView> zipView_;
    // Stays valid as long as something holds the toolbar strongly, which is the job of
    // toolbarHolder_.
    os::Weak<os::Toolbar> keyboardToolbar_;
    os::Ref<os::Toolbar> toolbarHolder_;  // the toolbar rides on the keyboard, off the view tree
    os::Weak<os::SegmentedControl> publicationStateToggle_;
    os::Weak<ZVForecastView> forecastView_;
    // Separate strong slots let the new and the used summary exist side by side.
    os::Ref<ZVPriceSummaryController> priceNewSummaryController_, usedPriceSummaryController_;
    // A weak alias, not a third owner: it goes null by itself once its controller is released.
    os::Weak<ZVPriceSummaryController> currentPriceSummaryController_;
    // This controller holds its table and its delegate weakly, so owning it here makes no
    // reference cycle.
    os::Ref<ZHSelectedOptionsTableController> selectedOptionsTableController_;
    os::Ref<os::Timer> priceUpdateTimer_;
};
