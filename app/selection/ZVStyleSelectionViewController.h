/*
 * Declares a modal screen that acts as its own table's data source and delegate, serving rows from
 * a single vector. The presenter assigns the vehicle before the view loads, and may set a delegate
 * to hear about a choice. Portrait is the only orientation offered.
 */
#pragma once
// The modal list of every style of the overview's vehicle, cheapest first, its selected style
// marked; a tap makes that style the vehicle's selected style. Scene "StyleSelection" of
// "iPhone_Flexible".

#include <memory>
#include <vector>

#include "app/selection/ZVStyleSelectionDelegate.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/ui/Button.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

class ZVStyle;

class ZVStyleSelectionViewController : public os::ViewController,
                                       public os::TableViewDataSource,
                                       public os::TableViewDelegate {
public:
    static void registerScene();

    // Null until buildView has run; viewDidLoad uses it without a check.
    os::Ref<os::TableView> table;
    os::Ref<os::Button> closeButton;
    os::Ref<ZVVehicle> vehicle;
    // Empty until viewDidLoad has filled it; the position in it is the table row.
    const std::vector<os::Ref<ZVStyle>>& styles() const { return styles_; }
    std::shared_ptr<ZVStyleSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVStyleSelectionDelegate>& d) { delegate_ = d; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void closeButtonTapped();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The section is ignored, since the styles form one flat list.
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return static_cast<long>(styles_.size()); }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::string className() const override { return "ZVStyleSelectionViewController"; }

private:
    void buildView();
    std::vector<os::Ref<ZVStyle>> styles_;
    // Weak, so the screen does not keep its delegate alive; delegate() gives null once that object
    // is gone.
    std::weak_ptr<ZVStyleSelectionDelegate> delegate_;
};
