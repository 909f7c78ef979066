/*
 * Acts as data source, layout delegate, card delegate and alert delegate for one collection view,
 * so filling, paging, navigation and removal meet in a single object. Cards are filled from the
 * view models, while counts, incentives, photos and rates can be answered later, when a cell may
 * already show another listing. The private maps therefore record, for each cell, the listing it
 * shows and its latest photo request, and late answers are checked against them. The two rates are
 * shared by the cards, so a new rate means filling the visible ones again.
 */
#pragma once
// Tab 0 of Yard Mate: a carousel with one card per saved listing, the lower of loan and lease
// payment, the incentives and the on-lot count of each, the centred car's place relative to the
// nearest dealer, the five destinations of a card and the removal of the centred car.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/yardmate/ZVYardMateListViewController.h"
#include "app/yardmate/card/ZVSavedCarMatchView_iPhone.h"
#include "app/yardmate/card/ZVYardMateDelegate.h"
#include "app/yardmate/saved/ZVYardMateFlowLayout.h"
#include "app/yardmate/saved/ZVYardMateViewModel.h"
#include "os/ui/AlertView.h"
#include "os/ui/CollectionView.h"
#include "os/ui/CollectionViewDataSource.h"
#include "os/ui/ViewController.h"

// Both classes are only declared here, so a source file that uses their members has to include
// their headers itself.
class ZVDealer;
class ZVInventoryRepository;

class ZVSavedCarsViewController : public ZVYardMateListViewController,
                                  public ZVYardMateDelegate,
                                  public os::CollectionViewDataSource,
                                  public os::CollectionViewDelegateFlowLayout,
                                  public os::AlertViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "YardMateSavedCars";
    // The escape stands for the service mark sign and takes exactly four digits, so the question
    // mark stays a separate character.
    static constexpr const char* kRemoveTitle = "Remove from Yard Mate\u2120?";
    static void registerScene();

    os::Ref<os::CollectionView> collectionView;
    os::Ref<os::Label> dealerNameDistanceLabel;
    os::Ref<os::View> noContentView, shadeView;
    os::Ref<os::ActivityIndicatorView> activityIndicator;
    // A std::map runs in the order of its string keys, not in the order of the saved list. A
    // model's place is in its `order` field, so a card index can't be used to step through this
    // map.
    std::map<std::string, os::Ref<ZVYardMateViewModel>> yardMateViewModels;
    os::Ref<os::Image> unavailableImage;
    os::Ref<ZVInventoryRepository> inventoryRepository;
    // 0 stands both for a rate of zero and for no rate received yet. This field and
    // defaultFinanceRate are plain doubles, so rateStore can take a pointer to either.
    double salesTaxRate = 0;
    double defaultFinanceRate = 0;
    // Optional, because the path of the first card is a real value and could not also mean "none".
    std::optional<os::IndexPath> lastItemIndexPath;

    ~ZVSavedCarsViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void syncUI() override;
    void reloadData();
    void resetYardMateViewModels();
    void updateNoContentLabel();
    // The result is empty when there is no current card, so test it before reading the path.
    std::optional<os::IndexPath> indexPathForCurrentCard() const;
    os::Ref<ZVYardMateViewModel> yardMateViewModelAtIndex(long index) const;
    void setLocalSalesTaxRate();
    void setLocalFinanceRate();

    long collectionViewNumberOfItemsInSection(os::CollectionView&, long section) override;
    os::Ref<os::CollectionViewCell> collectionViewCellForItemAtIndexPath(os::CollectionView& view,
                                                                       const os::IndexPath& path) override;
    std::optional<os::Size> collectionViewLayoutSizeForItemAtIndexPath(os::CollectionView& view,
                                                                      const os::IndexPath& path) override;
    std::optional<os::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(os::CollectionView& view, long) override;
    // In a layout that scrolls sideways, line spacing is the gap between neighbouring cards.
    // Changing it moves the card centres that the flow layout snaps to.
    std::optional<double> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(os::CollectionView&, long) override {
        return 10.0;
    }
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    void scrollViewDidEndDecelerating(os::ScrollView&) override;

    void updateCellWithYardMateViewModel(ZVSavedCarMatchView_iPhone& cell, const ZVYardMateViewModel& model);
    // The model is not const here, unlike in updateCellWithYardMateViewModel: it holds the loan
    // and lease that are later handed to the calculator.
    void setMonthlyPaymentForInventoryCellWithYardMateViewModel(ZVSavedCarMatchView_iPhone& cell, ZVYardMateViewModel& model);
    // Cell and model come as Refs so that an answer arriving after the return can still hold them.
    // Check cellShows before writing to the cell.
    void loadOnLotInventoryForInventoryCellWithYardMateViewModelAtIndexPath(const os::Ref<ZVSavedCarMatchView_iPhone>& cell,
                                                                            const os::Ref<ZVYardMateViewModel>& model,
                                                                            const os::IndexPath& path);
    // Plain references last only as long as the call, so a callback that runs later must not
    // capture them.
    void loadNearbyInventoryForInventoryCellWithYardMateViewModelAtIndexPath(ZVSavedCarMatchView_iPhone& cell,
                                                                             const ZVYardMateViewModel& model,
                                                                             const os::IndexPath& path);
    void loadImageFromPathForInventoryCardWithAlternativeImage(const std::optional<std::string>& path,
                                                               const os::Ref<ZVSavedCarMatchView_iPhone>& cell,
                                                               const os::Ref<os::Image>& alternative);
    void loadVehiclePriceForInventoryCellWithYardMateViewModel(ZVSavedCarMatchView_iPhone& cell,
                                                               const ZVYardMateViewModel& model);
    void loadIncentivesForInventoryCellWithYardMateViewModel(const os::Ref<ZVSavedCarMatchView_iPhone>& cell,
                                                             const os::Ref<ZVYardMateViewModel>& model);
    void setAndFadeInDealerNameCounter();
    void fadeOutDealerNameLabel();

    void performNavigationTo(const std::string& identifier) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void removeFromSavedInventory() override;
    // The answer to the removal question arrives as a button index, together with the alert, which
    // can be compared with removeAlert_.
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;

    std::string pageName() const { return "yardmate_saved_cars"; }
    void trackScreen();
    void trackScreenIfNewSelection();
    void trackUnsave();
    void trackTap(const std::string& action);
    void setTidForCardInteraction();

    std::string className() const override { return "ZVSavedCarsViewController"; }

private:
    void buildView();
    os::Dictionary screenEventParams(const ZVVehicleInventory& listing) const;
    // Whether the cell still shows the listing of that inventory id.
    bool cellShows(const os::Ref<ZVSavedCarMatchView_iPhone>& cell, const std::string& inventoryId) const;
    void reconfigureVisibleCards();
    // The callback of a rate request: a rate that comes back goes into `field` on the main queue and
    // the visible cards show it; a failed request brings none and the rate stays as it was.
    std::function<void(std::optional<std::string>)> rateStore(double ZVSavedCarsViewController::*field);

    // The cell's address serves only as an identity. The map does not keep the cell alive, so an
    // entry has to be rewritten when a cell is given another listing.
    std::map<const void*, std::string> cellInventoryIds_;
    // Each card's latest photo request: an earlier one (another size) that answers later is dropped.
    std::map<const void*, std::uint64_t> cellImageRequests_;
    // One counter serves all cells. At 64 bits it does not wrap in practice, so an old request
    // can't carry the number of a newer one.
    std::uint64_t nextImageRequest_ = 0;
    // A set, so entering the same key twice leaves one entry and one erase clears it.
    std::set<std::string> countsInFlight_;
    os::Ref<os::AlertView> removeAlert_;
};
