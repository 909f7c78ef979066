#include "app/yardmate/pickers/ZVNearestDealerViewController.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/yardmate/ZVYardMateTracking.h"
#include "os/gfx/Font.h"
#include "os/ui/Application.h"
#include "os/ui/Storyboard.h"

namespace {
os::Ref<os::Label> pickerLabel(const os::Rect& frame, const os::Font& font, os::Color color) {
    auto label = os::make<os::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setLineBreakMode(os::LineBreakMode::TruncateTail);
    return label;
}
}  // namespace

os::Ref<ZVNearestDealerTableViewCell> ZVNearestDealerTableViewCell::prototype(double width) {
    auto cell = os::make<ZVNearestDealerTableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, 76));
    cell->setReuseIdentifier(kReuseIdentifier);
    auto content = cell->contentView();
    cell->dealerNameLabel = pickerLabel(os::Rect(15, 8, width - 110, 22), os::Font::boldSystemFont(16), os::Color::fromHex(0x333333));
    cell->dealerMakeLabel = pickerLabel(os::Rect(15, 30, width - 110, 18), os::Font::systemFont(13), os::Color::fromHex(0x666666));
    cell->dealerAddressLabel = pickerLabel(os::Rect(15, 48, width - 30, 18), os::Font::systemFont(13), os::Color::fromHex(0x666666));
    cell->dealerDistanceLabel = pickerLabel(os::Rect(width - 90, 8, 75, 22), os::Font::systemFont(14), os::Color::fromRGB255(0, 170, 253));
    cell->dealerDistanceLabel->setTextAlignment(os::TextAlignment::Right);
    for (const auto& l : {cell->dealerNameLabel, cell->dealerMakeLabel, cell->dealerAddressLabel, cell->dealerDistanceLabel})
        content->addSubview(l);
    return cell;
}

void ZVNearestDealerViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = [] { return os::make<ZVNearestDealerViewController>(); };
    scene.view = [](os::ViewController& c) { static_cast<ZVNearestDealerViewController&>(c).buildView(); };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}

void ZVNearestDealerViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 568));
    root->setBackgroundColor(os::Color::white());
    const double W = root->bounds().size.width, H = root->bounds().size.height;
    auto header = os::make<os::View>(os::Rect(0, 0, W, 64));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->setBackgroundColor(os::Color::fromRGB255(0, 170, 253));
    auto title = pickerLabel(os::Rect(15, 24, W - 110, 30), os::Font::boldSystemFont(17), os::Color::white());
    title->setText("Which dealer are you at?");
    header->addSubview(title);
    cancelButton = os::make<os::Button>(os::Rect(W - 90, 24, 80, 30));
    cancelButton->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    cancelButton->setTitleForState(std::string("Cancel"), os::ControlStateNormal);
    cancelButton->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    cancelButton->titleLabel()->setFont(os::Font::systemFont(16));
    os::Weak<ZVNearestDealerViewController> weak = self<ZVNearestDealerViewController>();
    cancelButton->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->cancelTapped(); },
        os::ControlEventTouchUpInside);
    header->addSubview(cancelButton);
    tableView = os::make<os::TableView>(os::Rect(0, 64, W, H - 64));
    tableView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    tableView->registerPrototypeCell(ZVNearestDealerTableViewCell::kReuseIdentifier,
                                     [W] { return ZVNearestDealerTableViewCell::prototype(W); });
    auto me = self<ZVNearestDealerViewController>();
    tableView->setDataSource(std::static_pointer_cast<os::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<os::TableViewDelegate>(me));
    root->addSubview(tableView);
    root->addSubview(header);
    setView(root);
}

void ZVNearestDealerViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (tableView) tableView->setTableFooterView(os::make<os::View>(os::Rect(0, 0, 0, 0)));
}

void ZVNearestDealerViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    os::Application::sharedApplication()->setStatusBarHidden(true, os::StatusBarAnimation::Slide);
    if (tableView) tableView->reloadData();
}

void ZVNearestDealerViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    zvYardMateTrackEvent("nearby_dealers", kEventTypePageEnter, nullptr,
                         os::Dictionary{{"description", nearestDealers.size() < 2 ? "single_dealer" : "multiple_dealers"}});
}

void ZVNearestDealerViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    os::Application::sharedApplication()->setStatusBarHidden(false, os::StatusBarAnimation::Slide);
}

long ZVNearestDealerViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(nearestDealers.size());
}

os::Ref<os::TableViewCell> ZVNearestDealerViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    auto base = table.dequeueReusableCellWithIdentifier(ZVNearestDealerTableViewCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<ZVNearestDealerTableViewCell>(base);
    if (!cell || path.row < 0 || path.row >= static_cast<long>(nearestDealers.size()))
        return base ? base : os::make<os::TableViewCell>();
    const auto& dealer = nearestDealers[static_cast<std::size_t>(path.row)];
    if (!dealer) return cell;
    cell->dealerNameLabel->setText(dealer->name().value_or(""));
    cell->dealerMakeLabel->setText(dealer->make().value_or(""));
    cell->dealerAddressLabel->setText(dealer->street().value_or(""));
    cell->dealerDistanceLabel->setText(dealer->distance() ? dealer->formattedDistance() + " mi" : std::string());
    return cell;
}

void ZVNearestDealerViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.row < 0 || path.row >= static_cast<long>(nearestDealers.size())) return;
    if (auto user = ZVLocationService::sharedInstance()->currentLocation())
        user->updateNearestDealerWithDealer(nearestDealers[static_cast<std::size_t>(path.row)]);
    zvYardMateSetTid("nearby_dealer_cell_" + std::to_string(path.row));
    dismissViewControllerAnimated(true);
}

void ZVNearestDealerViewController::cancelTapped() {
    if (auto user = ZVLocationService::sharedInstance()->currentLocation())
        user->updateNearestDealerWithDealer(user->nearestDealer());
    zvYardMateSetTid("nearby_dealer_cancel");
    dismissViewControllerAnimated(true);
}
