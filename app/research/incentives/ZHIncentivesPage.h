/*
 * Declares the page controller that joins a style's incentives table, ZIP code entry, price
 * summaries and ownership-cost pie. Child controllers are held by strong references, while the
 * views are held weakly and locked again on each accessor call. The page acts as delegate of both
 * the ZIP view and the incentives table, so a new ZIP code, a toggled incentive or a scrolled
 * table reaches it as a call. updateContent forwards to updateContentForceReload without forcing,
 * and incentives, ownership cost, style and price each have their own didLoad method.
 */
#pragma once
// "Incentives": the style's incentives for the user's ZIP code as an expandable table, beside the
// market-price summary and the five-year ownership cost with its pie chart. The four requests
// start together; their results are kept in the style.
#include "app/pricing/screens/incentives/ZVIncentivesTableControllerDelegate.h"
#include "app/pricing/screens/zip/ZVZipViewDelegate.h"
#include "app/research/detail/ZHStylePageController.h"

// Forward declarations are enough here because these types appear only inside os::Ref and
// os::Weak. A source file that calls into one of them has to include that type's own header.
class ZVForecastView;
class ZVIncentivesTableController;
class ZVLREPieChartController;
class ZVLRERepository;
class ZVPriceSummaryController;
class ZVZipView;
class ZVZipViewController;
namespace os {
class ActivityIndicatorView;
class Label;
class ScrollView;
class TableView;
class Toolbar;
}  // namespace os

class ZHIncentivesPage : public ZHStylePageController, public ZVZipViewDelegate, public ZVIncentivesTableControllerDelegate {
public:
    static constexpr const char* kIdentifier = "Incentives";

    const os::Ref<ZVIncentivesTableController>& incentivesTableController() const { return incentivesTableController_; }
    // The view accessors lock a weak reference and return a new strong one, so the result is null
    // before the view is set and after it has been destroyed. Test it before use, and keep the
    // returned reference for as long as the view is being worked on.
    os::Ref<os::TableView> incentivesTable() const { return incentivesTable_.lock(); }
    os::Ref<os::View> incentivesNotAvailableView() const { return incentivesNotAvailableView_.lock(); }
    os::Ref<os::View> usedIncentivesNotAvailableView() const { return usedIncentivesNotAvailableView_.lock(); }
    os::Ref<os::ActivityIndicatorView> incentivesActivityIndicator() const { return incentivesActivityIndicator_.lock(); }
    const os::Ref<ZVZipViewController>& zipViewController() const { return zipViewController_; }
    os::Ref<ZVZipView> zipView() const { return zipView_.lock(); }
    os::Ref<os::Toolbar> keyboardToolbar() const { return keyboardToolbar_.lock(); }
    const os::Ref<ZVLREPieChartController>& pieChartController() const { return pieChartController_; }
    os::Ref<os::ScrollView> summaryScrollView() const { return summaryScrollView_.lock(); }
    os::Ref<os::View> lreSummaryView() const { return lreSummaryView_.lock(); }
    os::Ref<os::Label> lrePriceLabel() const { return lrePriceLabel_.lock(); }
    os::Ref<os::Label> taxCreditLabel() const { return taxCreditLabel_.lock(); }
    os::Ref<os::View> lreNotAvailableView() const { return lreNotAvailableView_.lock(); }
    os::Ref<os::View> lreContainer() const { return lreContainer_.lock(); }
    os::Ref<os::Label> deliveryChargeLabel1() const { return deliveryChargeLabel1_.lock(); }
    os::Ref<os::Label> deliveryChargeLabel2() const { return deliveryChargeLabel2_.lock(); }
    const os::Ref<ZVPriceSummaryController>& priceNewSummaryController() const { return priceNewSummaryController_; }
    const os::Ref<ZVPriceSummaryController>& usedPriceSummaryController() const { return usedPriceSummaryController_; }
    // Returned by value, unlike the two summary controllers above, because the member is weak and
    // locking it yields a temporary that a reference could not outlive.
    os::Ref<ZVPriceSummaryController> currentPriceSummaryController() const { return currentPriceSummaryController_.lock(); }
    os::Ref<ZVForecastView> forecastView() const { return forecastView_.lock(); }

    // "A tax credit of %@ was applied."; nullopt when the credit is 0 or below (or unknown).
    static std::optional<std::string> taxCreditText(std::optional<double> credit);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    // Shorthand for the unforced case; a caller that wants the reload flag set has to call
    // updateContentForceReload(true) itself.
    void updateContent() { updateContentForceReload(false); }
    void updateContentForceReload(bool forceReload);
    void didLoadIncentives();
    void didLoadLRE();
    void didLoadStyle();
    void didLoadPrice();
    void updateScrollViewContentSize();
    os::Ref<ZVPriceSummaryController> priceSummaryControllerForCurrentStyle() const;

    void didToggleIncentive(const std::shared_ptr<ZVIncentive>& incentive) override;
    void tableDidScroll(os::ScrollView& scrollView) override;
    void didUpdateZipCode() override;
    void donePressed();
    void cancelPressed();

    std::string pageNameForTracking() const override;
    void buildView();
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHIncentivesPage"; }

private:
    std::shared_ptr<ZHIncentivesPage> me() { return self<ZHIncentivesPage>(); }

    // Strong, because a controller is not kept alive by the view tree as a view is; the page's
    // reference holds it for the page's lifetime.
    os::Ref<ZVIncentivesTableController> incentivesTableController_;
    os::Weak<os::TableView> incentivesTable_;
    os::Weak<os::View> incentivesNotAvailableView_, usedIncentivesNotAvailableView_;
    os::Weak<os::ActivityIndicatorView> incentivesActivityIndicator_;
    os::Ref<ZVZipViewController> zipViewController_;
    os::Weak<ZVZipView> zipView_;
    // Weak like the other views, but a toolbar outside the view tree has no parent to own it, so
    // the strong toolbarHolder_ has to keep it alive for this reference to lock.
    os::Weak<os::Toolbar> keyboardToolbar_;
    os::Ref<os::Toolbar> toolbarHolder_;  // the toolbar lives off the view tree until the keyboard shows
    os::Ref<ZVLREPieChartController> pieChartController_;
    os::Weak<os::ScrollView> summaryScrollView_;
    os::Weak<os::View> lreSummaryView_, lreNotAvailableView_, lreContainer_;
    os::Weak<os::Label> lrePriceLabel_, taxCreditLabel_, deliveryChargeLabel1_, deliveryChargeLabel2_;
    os::Ref<ZVPriceSummaryController> priceNewSummaryController_, usedPriceSummaryController_;
    // Weak, so pointing at a summary controller here does not extend its life; ownership stays
    // with strong references such as the two above.
    os::Weak<ZVPriceSummaryController> currentPriceSummaryController_;
    os::Weak<ZVForecastView> forecastView_;
    // Has no accessor, so code outside the class cannot reach it through the page's public
    // interface.
    os::Ref<ZVLRERepository> lreRepository_;
};
