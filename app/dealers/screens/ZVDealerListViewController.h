#pragma once
// The new-car dealers of one make near the shopper's ZIP code, 25 a page, with the count within
// the search radius above the list. The shopper changes the ZIP code, sorts, opens directions or
// a dealer's page, and a pinch on a row puts the system into location test mode at that dealer.
#include <cstdint>
#include <functional>
#include <string>

#include "app/vehicles/catalogue/ZVMake.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/widgets/tables/ZVLoadMorePager.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class Label;
class TableView;
class TextField;
class GestureRecognizer;
}  // namespace os

class ZCAdView;
class ZCLoadFailedView;
class ZCTrackingService;
class ZVDealerRepository;
class ZVLocationService;

class ZVDealerListViewController : public os::ViewController,
                                   public os::TableViewDataSource,
                                   public os::TableViewDelegate,
                                   public os::TextFieldDelegate,
                                   public os::ActionSheetDelegate,
                                   public os::AlertViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "DealerListViewController";
    static constexpr const char* kDetailSegue = "DealerDetailSegue";
    static constexpr const char* kZipAlertTitle = "ZIP Code Required";
    static constexpr const char* kLocationAlertTitle = "Location Setting";
    static constexpr const char* kLoadFailedText = "Dealerships could not be loaded.";
    static void registerScene();

    ZVDealerListViewController();

    const os::Ref<ZVMake>& make() const { return make_; }
    void setMake(os::Ref<ZVMake> m) { make_ = std::move(m); }
    const os::Ref<ZVDealerList>& dealerList() const { return dealerList_; }
    // Assigning refreshes the screen.
    void setDealerList(os::Ref<ZVDealerList> list);
    std::string cellIdentifier() const { return "DealerTableViewCell"; }
    bool isLoadingMore() const { return pager_.isLoadingMore(); }
    std::int32_t pageSize() const { return 25; }
    std::int32_t currentPage() const { return currentPage_; }
    std::int32_t sortOrder() const { return sortOrder_; }
    // A different value reloads the list from page 1 in that order.
    void setSortOrder(std::int32_t order);
    bool isHandlingPinch() const { return isHandlingPinch_; }
    const os::Ref<ZVDealer>& simulatedDealer() const { return simulatedDealer_; }
    std::string pageName() const { return "localdealers_make_zip_results"; }
    os::Ref<ZVDealerRepository> dealerRepository();
    os::Ref<ZCTrackingService> trackingService();
    os::Ref<ZVLocationService> locationService();

    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    os::Ref<os::Label> dealerCountLabel() const { return dealerCountLabel_.lock(); }
    os::Ref<os::TextField> zipcodeTextField() const { return zipcodeTextField_.lock(); }
    os::Ref<os::View> headerView() const { return headerView_.lock(); }
    os::Ref<os::Label> noContentLabel() const { return noContentLabel_.lock(); }
    // Shown when the first page failed with no dealer held; "Try Again" reloads.
    const os::Ref<ZCLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }
    const os::Ref<os::View>& footerView() const { return pager_.footerView(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;

    void sort();
    void actionSheetClickedButtonAtIndex(os::ActionSheet&, long buttonIndex) override;
    bool textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range, const std::string& replacement) override;
    void dismissKeyboard();
    void validateAndUpdateRegion(const std::string& text);
    void showInvalidZipAlert();
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    void simulateNearestDealer(const os::Ref<os::GestureRecognizer>& recognizer);
    void getDirections(const os::Ref<os::View>& sender);

    void trackScreen();
    void trackDealersShownWithOffset(long offset);
    void trackLoadMoreDealers();
    void trackSort();
    void trackZipcodeChanged();
    void trackGetDirections();

    std::string className() const override { return "ZVDealerListViewController"; }

private:
    void buildView();
    void setupKeyboardAccessoryView();
    void loadDealers();
    // Asks for page `currentPage_`; a reply to an earlier load is dropped. A good list is shown, then
    // `failed` runs if the page did not come, then `done`.
    void requestPage(std::function<void(ZVDealerListViewController&)> failed,
                     std::function<void(ZVDealerListViewController&)> done);
    // Clears the list and loads page 1 again, after the screen's outstanding requests are cancelled.
    void reload();
    void track(const char* type, os::Dictionary params);
    std::string makeName() const;

    os::Ref<ZVMake> make_;
    os::Ref<ZVDealerList> dealerList_;
    std::int32_t currentPage_ = 1;
    std::int32_t sortOrder_ = 5;
    bool isHandlingPinch_ = false;
    os::Ref<ZVDealer> simulatedDealer_;
    os::Ref<ZVDealerRepository> dealerRepository_;
    os::Ref<ZCTrackingService> trackingService_;
    os::Ref<ZVLocationService> locationService_;
    // Restarted on every reload: a page reply of an earlier load is dropped.
    ZVLoadMorePager pager_;

    os::Weak<os::TableView> tableView_;
    os::Weak<os::Label> dealerCountLabel_;
    os::Weak<os::TextField> zipcodeTextField_;
    os::Weak<os::View> headerView_;
    os::Weak<os::Label> noContentLabel_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<ZCAdView> adView_;
    os::Ref<ZCLoadFailedView> loadFailedView_;
};
