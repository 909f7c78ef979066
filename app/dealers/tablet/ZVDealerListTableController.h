#pragma once
// A dealer list as a column of dealer cards ("FindDealerCell" of the platform's "ZVFindDealerCard"
// nib), each as high as a sizing card measures it, or one empty row on the phone. As the cards'
// delegate it dials (phone only), forwards the map, and puts the shopper's location at a dealer
// when the pinch question is answered "Yes", passing each event on to its own delegate.
#include <memory>

#include "app/dealers/tablet/ZVFindDealerCardView.h"
#include "app/finder/map/ZVDealerListControllerDelegate.h"
#include "os/ui/TableViewDataSource.h"

class ZVDealerList;

class ZVDealerListTableController : public os::Object,
                                    public os::TableViewDataSource,
                                    public os::TableViewDelegate,
                                    public ZVDealerListControllerDelegate {
public:
    static constexpr const char* kCellIdentifier = ZVFindDealerCardView::kReuseIdentifier;
    static constexpr const char* kNibName = ZVFindDealerCardView::kNibName;
    static constexpr const char* kEmptyCellIdentifier = "EmptyCell";
    // Registers the phone and tablet card nibs (once); each hands its card to a controller owner.
    static void registerNib();

    const os::Ref<os::TableView>& table() const { return table_; }
    void setTable(os::Ref<os::TableView> t) { table_ = std::move(t); }
    const os::Ref<ZVFindDealerCardView>& dealerCell() const { return dealerCell_; }
    void setDealerCell(os::Ref<ZVFindDealerCardView> c) { dealerCell_ = std::move(c); }
    const os::Ref<ZVDealerList>& dealerList() const { return dealerList_; }
    // Stored only when it is a different list.
    void setDealerList(const os::Ref<ZVDealerList>& list);
    std::shared_ptr<ZVDealerListControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVDealerListControllerDelegate>& d) { delegate_ = d; }
    const os::Ref<ZVFindDealerCardView>& sizingCell() const { return sizingCell_; }

    long numberOfSectionsInTableView(os::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    os::Ref<os::TableViewCell> tableViewDealerCellForIndexPath(os::TableView& table, const os::IndexPath& path);
    os::Ref<os::TableViewCell> tableViewEmptyCellForIndexPath(os::TableView& table, const os::IndexPath& path);
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    void didCallDealer(const os::Ref<ZVDealer>& dealer) override;
    void didSelectMap(const os::Ref<ZVDealer>& dealer) override;
    void didSimulateDealerLocation(bool answer, const os::Ref<ZVDealer>& dealer) override;

    std::string className() const override { return "ZVDealerListTableController"; }

private:
    // A new card from the platform's nib, with this controller as its delegate.
    os::Ref<ZVFindDealerCardView> loadCard();

    os::Ref<os::TableView> table_;
    os::Ref<ZVFindDealerCardView> dealerCell_;
    os::Ref<ZVDealerList> dealerList_;
    std::weak_ptr<ZVDealerListControllerDelegate> delegate_;
    os::Ref<ZVFindDealerCardView> sizingCell_;
};
