/*
 * Lists the nearby dealers and treats a tap on a row as the final answer, with no separate
 * confirmation. Picking and cancelling follow the same path: update the user's nearest dealer if a
 * location exists, set the tracking id, then dismiss. Nothing about the choice is kept in the
 * controller, so rows depend only on nearestDealers, which the base class reloads on each
 * appearance.
 */
#include "app/yardmate/pickers/ZVNearestDealerViewController.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/yardmate/ZVYardMateTracking.h"
#include "os/gfx/Font.h"
#include "os/ui/Application.h"
#include "os/ui/Storyboard.h"

// At width 320 the name and make end at 225 and the distance runs from 230 to 305, right-aligned.
// The address sits below the distance, so it can use the full 290.
os::Ref<ZVNearestDealerTableViewCell> ZVNearestDealerTableViewCell::prototype(double width) {
    auto cell = os::make<ZVNearestDealerTableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, 76));
    cell->setReuseIdentifier(kReuseIdentifier);
    auto content = cell->contentView();
    cell->dealerNameLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(15, 8, width - 110, 22), os::Font::boldSystemFont(16), os::Color::fromHex(0x333333));
    cell->dealerMakeLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(15, 30, width - 110, 18), os::Font::systemFont(13), os::Color::fromHex(0x666666));
    cell->dealerAddressLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(15, 48, width - 30, 18), os::Font::systemFont(13), os::Color::fromHex(0x666666));
    cell->dealerDistanceLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(width - 90, 8, 75, 22), os::Font::systemFont(14), os::Color::fromRGB255(0, 170, 253));
    cell->dealerDistanceLabel->setTextAlignment(os::TextAlignment::Right);
    for (const auto& l : {cell->dealerNameLabel, cell->dealerMakeLabel, cell->dealerAddressLabel, cell->dealerDistanceLabel})
        content->addSubview(l);
    return cell;
}

void ZVNearestDealerViewController::registerScene() {
    zcscene::registerCodeScene<ZVNearestDealerViewController>(
        kStoryboard, kSceneIdentifier,
        [](ZVNearestDealerViewController& screen, const os::Rect&) { screen.buildView(); });
}

void ZVNearestDealerViewController::buildView() {
    auto root = makePickerRoot();
    const double W = root->bounds().size.width, H = root->bounds().size.height;
    // The header button keeps its callback and the screen keeps the button, so the capture is weak
    // to avoid a cycle.
    os::Weak<ZVNearestDealerViewController> weak = self<ZVNearestDealerViewController>();
    auto header = pickerHeader(W, "Which dealer are you at?", "Cancel", [weak] {
        if (auto s = weak.lock()) s->cancelTapped();
    }, cancelButton);
    // The table starts where the 64-high header ends and takes the remaining 504 of 568. The row
    // function copies W because it can run after this method returns.
    makeDealerTable(os::Rect(0, 64, W, H - 64), ZVNearestDealerTableViewCell::kReuseIdentifier,
                    [W] { return ZVNearestDealerTableViewCell::prototype(W); });
    root->addSubview(tableView);
    // Added after the table, so the header is drawn above it wherever the two overlap.
    root->addSubview(header);
    setView(root);
}

// The page event is sent once the picker is on screen, and again each time it reappears. One
// dealer or none counts as "single_dealer".
void ZVNearestDealerViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    zvYardMateTrackEvent("nearby_dealers", kEventTypePageEnter, nullptr,
                         os::Dictionary{{"description", nearestDealers.size() < 2 ? "single_dealer" : "multiple_dealers"}});
}

long ZVNearestDealerViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(nearestDealers.size());
}

os::Ref<os::TableViewCell> ZVNearestDealerViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    auto base = table.dequeueReusableCellWithIdentifier(ZVNearestDealerTableViewCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<ZVNearestDealerTableViewCell>(base);
    // The row is checked before nearestDealers is indexed, and the fallback is the dequeued cell
    // or a plain one, so the table gets a cell in every case.
    if (!cell || path.row < 0 || path.row >= static_cast<long>(nearestDealers.size()))
        return base ? base : os::make<os::TableViewCell>();
    const auto& dealer = nearestDealers[static_cast<std::size_t>(path.row)];
    if (!dealer) return cell;
    cell->dealerNameLabel->setText(dealer->name().value_or(""));
    cell->dealerMakeLabel->setText(dealer->make().value_or(""));
    cell->dealerAddressLabel->setText(dealer->street().value_or(""));
    // A missing distance writes an empty string instead of skipping the label, which clears what a
    // reused cell showed before. A formatted distance of "3.2" becomes "3.2 mi".
    cell->dealerDistanceLabel->setText(dealer->distance() ? dealer->formattedDistance() + " mi" : std::string());
    return cell;
}

void ZVNearestDealerViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    // A row outside the list loses its highlight but changes nothing else, and the picker stays
    // open.
    if (path.row < 0 || path.row >= static_cast<long>(nearestDealers.size())) return;
    // Without a current location there is no user record to update; the tap is still tracked and
    // the picker still closes.
    if (auto user = ZVLocationService::sharedInstance()->currentLocation())
        user->updateNearestDealerWithDealer(nearestDealers[static_cast<std::size_t>(path.row)]);
    // The row number is zero-based, so the first dealer gives "nearby_dealer_cell_0".
    zvYardMateSetTid("nearby_dealer_cell_" + std::to_string(path.row));
    dismissViewControllerAnimated(true);
}

void ZVNearestDealerViewController::cancelTapped() {
    if (auto user = ZVLocationService::sharedInstance()->currentLocation())
        user->updateNearestDealerWithDealer(user->nearestDealer());
    zvYardMateSetTid("nearby_dealer_cancel");
    dismissViewControllerAnimated(true);
}
