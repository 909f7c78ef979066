/*
 * Joins three roles in one controller: screen, receiver of the active form's results, and judge of
 * whether the banner may load. The caller sets the loan, lease, listing and first form before the
 * view loads, since viewDidLoad is where they are handed out. After that the form list and the
 * active index drive the segments, the header and tracking. Views are held weakly, while records,
 * forms and the page controller are owned.
 */
#pragma once
// The phone's payment calculator: Buy and Lease segments over a page view holding the two forms,
// a header with the active form's results, the listing strip and the banner.

#include <memory>
#include <optional>

#include "app/pricing/calculator/ZVLease.h"
#include "app/pricing/calculator/ZVLoan.h"
#include "app/pricing/screens/calculator/ZVCalculatorDelegate.h"
#include "app/shell/ads/ZCAdViewDelegate.h"
#include "os/ui/ViewController.h"

class ZCAdView;
class ZVCalculatorViewController;
class ZVVehicleInventory;
namespace os {
class Label;
class PageViewController;
class SegmentedControl;
class View;
}  // namespace os

class ZVCalculatorContainerViewController : public os::ViewController,
                                            public ZVCalculatorDelegate,
                                            public ZCAdViewDelegate {
public:
    static constexpr const char* kSceneIdentifier = "CalculatorContainer";
    static constexpr const char* kEmbedSegue = "EmbedCalculatorPages";
    // Height of the strip when a listing is set; without one the strip's height is 0.
    static constexpr double kInventoryHeaderHeight = 37;

    os::Ref<ZVLoan> loan() const { return loan_; }
    // Set before the view loads: viewDidLoad passes the loan to the Buy form, which edits this
    // same object. The lease works alike.
    void setLoan(os::Ref<ZVLoan> loan) { loan_ = std::move(loan); }
    os::Ref<ZVLease> lease() const { return lease_; }
    void setLease(os::Ref<ZVLease> lease) { lease_ = std::move(lease); }
    os::Ref<ZVVehicleInventory> inventory() const { return inventory_; }
    // May stay null. The strip is then hidden, tracking uses the plain page name and nothing is
    // saved on leaving.
    void setInventory(os::Ref<ZVVehicleInventory> inventory) { inventory_ = std::move(inventory); }
    // The form shown first: 0 Buy (the default), 1 Lease; set before the view loads.
    void setInitialIndex(std::int32_t index) { initialIndex_ = index == 1 ? 1 : 0; }

    // These outlets give null until the scene's view has been built and after it is gone, so check
    // each before use.
    os::Ref<os::SegmentedControl> segmentedControl() const { return segmentedControl_.lock(); }
    os::Ref<os::View> inventoryHeaderView() const { return inventoryHeaderView_.lock(); }
    os::Ref<os::Label> makeModelYearLabel() const { return makeModelYearLabel_.lock(); }
    os::Ref<os::Label> monthlyPaymentLabel() const { return monthlyPaymentLabel_.lock(); }
    os::Ref<os::Label> monthlyPaymentStaticLabel() const { return monthlyPaymentStaticLabel_.lock(); }
    os::Ref<os::Label> totalCostLabel() const { return totalCostLabel_.lock(); }
    os::Ref<os::Label> messageLabel() const { return messageLabel_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }
    const os::Ref<os::PageViewController>& pageViewController() const { return pageViewController_; }
    // Empty until viewDidLoad. Buy comes before Lease, and a form that could not be made is left
    // out.
    const std::vector<os::Ref<ZVCalculatorViewController>>& viewControllers() const { return viewControllers_; }
    std::int32_t activeViewControllerIndex() const { return activeViewControllerIndex_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    void segmentChanged();
    void syncUI();
    void setupSegmentedControl();
    void trackScreenAtIndex(std::int32_t index);

    void updateCalculatorHeaderWithMonthlyPaymentTermTotalCost(double monthlyPayment, double term,
                                                               double totalCost) override;
    void updateCalculatorHeaderWithMessage(const std::string& message) override;
    std::optional<bool> adViewShouldLoadWithParams(ZCAdView& adView, const os::Dictionary& params) override;

    // The scene "CalculatorContainer" of "iPhone_Flexible".
    static void registerScene();

    std::string className() const override { return "ZVCalculatorContainerViewController"; }

private:
    // For handing this object to a form as its delegate; the controller must already be owned by a
    // Ref.
    std::shared_ptr<ZVCalculatorDelegate> asDelegate();
    static bool moreAds();
    void layoutFrames();

    os::Ref<ZVLoan> loan_;
    os::Ref<ZVLease> lease_;
    os::Ref<ZVVehicleInventory> inventory_;
    // Weak because the root view's hierarchy owns these views.
    os::Weak<os::SegmentedControl> segmentedControl_;
    os::Weak<os::View> inventoryHeaderView_, headerView_, pageContainerView_;
    os::Weak<os::Label> makeModelYearLabel_, monthlyPaymentLabel_, monthlyPaymentStaticLabel_, totalCostLabel_,
        messageLabel_;
    os::Weak<ZCAdView> adView_;
    // Null until the embed segue has run.
    os::Ref<os::PageViewController> pageViewController_;
    std::vector<os::Ref<ZVCalculatorViewController>> viewControllers_;
    // Position in viewControllers_ and also the selected segment, so the two must keep the same
    // order.
    std::int32_t activeViewControllerIndex_ = 0;
    // Read once, in viewDidLoad. The setter turns each value other than 1 into 0.
    std::int32_t initialIndex_ = 0;
    // Either 0 or kInventoryHeaderHeight. syncUI chooses it and layoutFrames uses it.
    double inventoryHeaderHeight_ = 0;
};
