/*
 * Builds the stock scene and connects a vehicle to the embedded results list. registerStockScene
 * stores a view builder and an embed segue; when the segue is prepared, prepareForSegue keeps the
 * list controller and makes this screen its delegate. viewDidLoad then fills the heading and hands
 * over the vehicle with its query, which the subclass has changed in adjustQuery. The vehicle must
 * be set and the list embedded before viewDidLoad, because the setup returns early without either.
 */
#include "app/yardmate/inventory/ZVYardMateStockScreen.h"

#include "app/listings/ZVInventoryListViewController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/gfx/Font.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"

namespace {
constexpr double kStockHeaderHeight = 58;
}

void ZVYardMateStockScreen::registerStockScene(const char* identifier, std::function<os::Ref<os::ViewController>()> make) {
    os::SegueTemplate embed;
    embed.identifier = kEmbedSegue;
    embed.kind = os::SegueKind::Embed;
    embed.makeDestination = []() -> os::Ref<os::ViewController> { return os::make<ZVInventoryListViewController>(); };
    // Finds the container by the same identifier string that buildView sets. If the two strings
    // differ, the list is embedded in the root view instead, header area included.
    embed.container = [](os::ViewController& source) -> os::Ref<os::View> {
        for (const auto& sub : source.view()->subviews())
            if (sub->accessibilityIdentifier() == "YardMateStockContainer") return sub;
        return source.view();
    };
    os::SceneDefinition scene;
    scene.controller = std::move(make);
    // The cast is unchecked, so the make function passed in must create a ZVYardMateStockScreen.
    scene.view = [](os::ViewController& c) { static_cast<ZVYardMateStockScreen&>(c).buildView(); };
    scene.segues = {embed};
    os::Storyboard::registerScene("iPhone_Flexible", identifier, std::move(scene));
}

void ZVYardMateStockScreen::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    root->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    const double W = root->bounds().size.width, H = root->bounds().size.height;
    // The container takes what the header leaves: with a root 504 high it starts at 58 and is 446
    // high.
    auto container = os::make<os::View>(os::Rect(0, kStockHeaderHeight, W, H - kStockHeaderHeight));
    container->setAccessibilityIdentifier("YardMateStockContainer");
    container->setClipsToBounds(true);
    container->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(container);
    headerView = os::make<os::View>(os::Rect(0, 0, W, kStockHeaderHeight));
    headerView->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    headerView->setBackgroundColor(os::Color::white());
    searchLabel = os::make<os::Label>(os::Rect(12, 8, W - 24, 22));
    searchLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    searchLabel->setFont(os::Font::boldSystemFont(16));
    searchLabel->setTextColor(os::Color::fromRGB255(51, 51, 51));
    searchLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    resultCountLabel = os::make<os::Label>(os::Rect(12, 32, W - 24, 18));
    resultCountLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    resultCountLabel->setFont(os::Font::systemFont(13));
    resultCountLabel->setTextColor(os::Color::fromRGB255(102, 102, 102));
    resultCountLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    headerView->addSubview(searchLabel);
    headerView->addSubview(resultCountLabel);
    root->addSubview(headerView);
    setView(root);
}

void ZVYardMateStockScreen::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    auto list = std::dynamic_pointer_cast<ZVInventoryListViewController>(segue.destinationViewController());
    if (!list) return;
    inventoryTableViewController = list;
    list->setDelegate(std::static_pointer_cast<ZVInventoryDelegate>(self<ZVYardMateStockScreen>()));
}

void ZVYardMateStockScreen::viewDidLoad() {
    os::ViewController::viewDidLoad();
    syncUI();
    setupInventoryTableViewController();
}

// Each part checks for what it needs, so the heading can be set without a list and the inset
// without a vehicle.
void ZVYardMateStockScreen::syncUI() {
    if (searchLabel && vehicle)
        searchLabel->setText(vehicle->year().value_or("") + " " + vehicle->publicationStateName().value_or("") + " " +
                             vehicle->make().value_or("") + " " + vehicle->model().value_or(""));
    if (inventoryTableViewController)
        if (auto table = inventoryTableViewController->tableView()) table->setContentInset(os::EdgeInsets{10, 0, 0, 0});
}

void ZVYardMateStockScreen::setupInventoryTableViewController() {
    if (!vehicle || !inventoryTableViewController) return;
    auto query = os::make<ZVInventoryQuery>(*vehicle);
    adjustQuery(*query);
    auto list = os::make<ZVVehicleInventoryList>();
    list->lastPageLoaded = 0;
    // The vehicle gets a new list, with its last loaded page at 0, before the embedded controller
    // receives the vehicle, so that controller does not start from the results of an earlier
    // query.
    vehicle->setInventory(list);
    inventoryTableViewController->setVehicle(vehicle);
    inventoryTableViewController->setInventoryQuery(query);
}
