/*
 * Shows the A/B tests as a grouped table and lets a tester change the assigned recipe. viewDidLoad
 * takes the tests from the shared service into abTests_, and the table methods then map a section
 * number to a position in that collection and a row number to a recipe. A tap sets the recipe on
 * the test object and redraws its section. Rebuilding the interface is a separate step, done by
 * the "Restart" button through the application delegate.
 */
#include "app/shell/admin/ZVCampaignsViewController.h"

#include "app/shell/ScreenSupport.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/device/Device.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewCell.h"

ZVCampaignsViewController::ZVCampaignsViewController() { setTitle("A/B Campaigns"); }

void ZVCampaignsViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // The copied collection holds references, so a recipe assigned here is set on the same test
    // objects the service handed out. Tests added to the service later don't appear until this
    // runs again.
    abTests_ = ZCABTestingService::sharedInstance()->abTests();
}

// Sections follow the iteration order of abTests_, which the header titles use too, so title and
// recipes stay matched. A section outside the collection gives null, which callers treat as no
// test.
os::Ref<ZCABTest> ZVCampaignsViewController::testAt(long section) const {
    if (section < 0 || section >= static_cast<long>(abTests_.size())) return nullptr;
    auto it = abTests_.begin();
    std::advance(it, section);
    return it->second;
}

long ZVCampaignsViewController::numberOfSectionsInTableView(os::TableView&) { return static_cast<long>(abTests_.size()); }

std::optional<std::string> ZVCampaignsViewController::tableViewTitleForHeaderInSection(os::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(abTests_.size())) return std::nullopt;
    auto it = abTests_.begin();
    std::advance(it, section);
    return it->first;
}

long ZVCampaignsViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto test = testAt(section);
    return test ? static_cast<long>(test->recipes().size()) : 0;
}

std::optional<double> ZVCampaignsViewController::tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) {
    return 44.0;
}

os::Ref<os::TableViewCell> ZVCampaignsViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kCellIdentifier);
    auto test = testAt(path.section);
    auto recipes = test ? test->recipes() : std::vector<std::string>{};
    // Reads as blank when the test or row doesn't exist, so a stale index path can't reach past
    // the list.
    std::string recipe = path.row >= 0 && path.row < static_cast<long>(recipes.size()) ? recipes[path.row] : "";
    cell->textLabel()->setText(recipe);
    bool assigned = test && test->assignedRecipe() == recipe;
    // The accessory is set in both cases because a reused cell may still carry the check mark of
    // the row it showed before.
    zvshell::setAccessory(cell, assigned ? os::TableViewCellAccessoryType::Checkmark : os::TableViewCellAccessoryType::None);
    cell->setTag(path.row);
    return cell;
}

void ZVCampaignsViewController::tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) {
    auto table = campaignsTableView();
    if (table) table->deselectRowAtIndexPath(path, true);
    auto test = testAt(path.section);
    if (!test) return;
    auto recipes = test->recipes();
    if (path.row < 0 || path.row >= static_cast<long>(recipes.size())) return;
    test->setAssignedRecipe(recipes[static_cast<std::size_t>(path.row)]);
    // The whole section is reloaded because two rows change: going from recipe 0 to recipe 2
    // clears one check mark and sets another. Other sections are unaffected.
    if (table) table->reloadSections({path.section}, os::TableViewRowAnimation::None);
}

void ZVCampaignsViewController::restartApplication() {
    if (auto delegate = ZVAppDelegate::sharedInstance()) delegate->showMainController();
}

void ZVCampaignsViewController::registerScene() {
    zcscene::registerCodeScene<ZVCampaignsViewController>(
        "iPhone_Flexible", "Campaigns",
        [](ZVCampaignsViewController& screen, const os::Rect& bounds) {
            auto root = zcscene::installRootView(screen, bounds, os::Color::white());
            auto table = os::make<os::TableView>(bounds, os::TableViewStyle::Grouped);
            table->setSectionHeaderHeight(38);
            table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
            // shared_from_this requires that the screen is already held by a shared_ptr when this
            // builder runs.
            auto self = std::static_pointer_cast<ZVCampaignsViewController>(screen.shared_from_this());
            table->setDataSource(self);
            table->setDelegate(self);
            root->addSubview(table);
            screen.setCampaignsTableView(table);
            auto activity = os::make<os::ActivityIndicatorView>();
            activity->setCenter({bounds.size.width / 2, bounds.size.height / 2});
            activity->setHidesWhenStopped(true);
            // Added after the table, so it is drawn above it.
            root->addSubview(activity);
            screen.setConfigActivity(activity);
            // The navigation item belongs to the screen and holds this handler; a strong capture
            // would form a cycle that keeps the screen alive.
            os::Weak<ZVCampaignsViewController> weak = self;
            screen.navigationItem()->setRightBarButtonItem(
                os::make<os::BarButtonItem>("Restart", os::BarButtonItemStyle::Plain, [weak](os::BarButtonItem&) {
                    if (auto s = weak.lock()) s->restartApplication();
                }));
        });
}
