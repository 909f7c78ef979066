#pragma once
// What the two stock screens of a saved car share: the vehicle and dealer handed over, the embedded
// results list, the heading naming the vehicle and the count line the list reports to.
#include <string>

#include "app/listings/ZVInventoryDelegate.h"
#include "os/ui/Label.h"
#include "os/ui/ViewController.h"

class ZVDealer;
class ZVInventoryListViewController;
class ZVInventoryQuery;
class ZVVehicle;

class ZVYardMateStockScreen : public os::ViewController, public ZVInventoryDelegate {
public:
    static constexpr const char* kEmbedSegue = "YardMateInventoryListEmbed";

    os::Ref<ZVVehicle> vehicle;
    os::Ref<ZVDealer> dealer;
    os::Ref<ZVInventoryListViewController> inventoryTableViewController;
    os::Ref<os::Label> searchLabel, resultCountLabel;
    os::Ref<os::View> headerView;

    std::string pageNameSuffix() const override { return pageNameSuffix_; }
    void setPageNameSuffix(std::string suffix) override { pageNameSuffix_ = std::move(suffix); }

    void viewDidLoad() override;
    virtual void syncUI();
    void setupInventoryTableViewController();
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

protected:
    explicit ZVYardMateStockScreen(std::string suffix) : pageNameSuffix_(std::move(suffix)) {}
    // The query of this screen, made from the vehicle.
    virtual void adjustQuery(ZVInventoryQuery& query) = 0;
    static void registerStockScene(const char* identifier, std::function<os::Ref<os::ViewController>()> make);

private:
    void buildView();
    std::string pageNameSuffix_;
};
