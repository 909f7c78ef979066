#pragma once
// A dealer list as a column of dealer cards ("FindDealerCell" of the "ZVFindDealerCard" nib),
// each as high as its card.
#include <memory>
#include <unordered_map>

#include "app/finder/map/ZVDealerListControllerDelegate.h"
#include "os/ui/TableViewDataSource.h"

class ZVDealerList;

class ZVDealerListTableController : public os::Object, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "FindDealerCell";
    static constexpr const char* kNibName = "ZVFindDealerCard";
    static constexpr double kCardHeight = 96;
    // Registers the card nib (once).
    static void registerNib();

    const os::Ref<ZVDealerList>& dealerList() const { return dealerList_; }
    // A different list empties the cached card heights.
    void setDealerList(const os::Ref<ZVDealerList>& list);
    std::shared_ptr<ZVDealerListControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVDealerListControllerDelegate>& d) { delegate_ = d; }

    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    std::string className() const override { return "ZVDealerListTableController"; }

private:
    os::Ref<ZVDealerList> dealerList_;
    std::weak_ptr<ZVDealerListControllerDelegate> delegate_;
    std::unordered_map<long, double> cellSizes_;
};
