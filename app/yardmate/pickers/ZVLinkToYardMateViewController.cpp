/*
 * Shows the dealers, keeps one choice in selectedIndexPath and turns it into a nearest-dealer
 * update when the user leaves. The choice is made by syncUI() when there is exactly one dealer,
 * otherwise by a row tap; both enable the launch button and reveal the offer text and tag.
 * Checkmarks are set directly on cells that exist and derived from selectedIndexPath when a cell
 * is made, so the two must agree. Both exits read the choice through chosenDealer(), which checks
 * it against the current list.
 */
#include "app/yardmate/pickers/ZVLinkToYardMateViewController.h"

#include "app/shell/services/ZVShellYardMate.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/yardmate/ZVYardMateTracking.h"
#include "os/gfx/Font.h"
#include "os/device/ImageRegistry.h"
#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "os/ui/Application.h"
#include "os/ui/Storyboard.h"

// The last label ends at 59 within a height of 64, the same figure
// tableViewHeightForRowAtIndexPath() returns, so change both together. At width 320 the labels end
// at 275 and leave 45 for the checkmark.
os::Ref<ZVLinkToYardMateTableViewCell> ZVLinkToYardMateTableViewCell::prototype(double width) {
    auto cell = os::make<ZVLinkToYardMateTableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, 64));
    cell->setReuseIdentifier(kReuseIdentifier);
    auto content = cell->contentView();
    cell->dealerNameLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(15, 6, width - 60, 22), os::Font::boldSystemFont(16), os::Color::fromHex(0x333333));
    cell->dealerAddressLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(15, 27, width - 60, 16), os::Font::systemFont(12), os::Color::fromHex(0x666666));
    cell->dealerMakeLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(15, 43, width - 60, 16), os::Font::systemFont(12), os::Color::fromHex(0x666666));
    for (const auto& l : {cell->dealerNameLabel, cell->dealerAddressLabel, cell->dealerMakeLabel}) content->addSubview(l);
    return cell;
}

std::string ZVLinkToYardMateViewController::offersText(const std::optional<std::string>& dealerName) {
    std::string text = kOffersFormat;
    // The two characters of "%@" are swapped for the name, so "Hill Motors" gives "... special
    // offers at Hill Motors." and a missing name gives "(null)". The format must keep its "%@":
    // without it find() returns npos and replace() throws std::out_of_range.
    text.replace(text.find("%@"), 2, dealerName.value_or("(null)"));
    return text;
}

// Has to run before the scene is requested by these two names. The size passed to the builder is
// ignored, because the layout starts from the fixed picker root and adapts through autoresizing
// masks.
void ZVLinkToYardMateViewController::registerScene() {
    zcscene::registerCodeScene<ZVLinkToYardMateViewController>(
        kStoryboard, kSceneIdentifier,
        [](ZVLinkToYardMateViewController& screen, const os::Rect&) { screen.buildView(); });
}

void ZVLinkToYardMateViewController::buildView() {
    auto root = makePickerRoot();
    const double W = root->bounds().size.width, H = root->bounds().size.height;
    // The screen owns its buttons and they own these callbacks, so a strong capture would keep the
    // screen alive for good. A tap that comes after the screen is gone fails the lock and does
    // nothing.
    os::Weak<ZVLinkToYardMateViewController> weak = self<ZVLinkToYardMateViewController>();
    auto header = pickerHeader(W, "Yard Mate\u2120", "Dismiss", [weak] {
        if (auto s = weak.lock()) s->dismissTapped();
    }, dismissButton);
    root->addSubview(header);

    tableHeaderLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(15, 76, W - 30, 22), os::Font::boldSystemFont(15), os::Color::fromHex(0x333333));
    tableHeaderLabel->setText("Which dealer are you at?");
    root->addSubview(tableHeaderLabel);
    // With a root 568 high the table gets 568 - 104 - 150 = 314, a little under five rows of 64.
    const double tableTop = 104, bottomArea = 150;
    makeDealerTable(os::Rect(0, tableTop, W, H - tableTop - bottomArea), ZVLinkToYardMateTableViewCell::kReuseIdentifier,
                    [W] { return ZVLinkToYardMateTableViewCell::prototype(W); });
    root->addSubview(tableView);

    auto bottom = os::make<os::View>(os::Rect(0, H - bottomArea, W, bottomArea));
    // The flexible top margin pins this panel to the bottom edge while the table above takes up
    // the added height.
    bottom->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    noHaggleTagImage = os::make<os::ImageView>(os::Rect(15, 12, 36, 36));
    noHaggleTagImage->setImage(os::ImageRegistry::imageNamed("NoHaggleTag"));
    // The tag and the offer text stay hidden until a dealer is chosen, since the text needs a
    // name.
    noHaggleTagImage->setHidden(true);
    dealerOffersLabel = ZVDealerPickerViewController::pickerLabel(os::Rect(60, 6, W - 75, 50), os::Font::systemFont(13), os::Color::fromHex(0x333333));
    dealerOffersLabel->setNumberOfLines(3);
    // Replaces the tail truncation set by pickerLabel(), so that the offer can wrap over its three
    // lines.
    dealerOffersLabel->setLineBreakMode(os::LineBreakMode::WordWrap);
    dealerOffersLabel->setHidden(true);
    launchYardMateButton = os::make<os::Button>(os::Rect(15, 70, W - 30, 44));
    launchYardMateButton->setTitleForState(std::string("Launch Yard Mate\u2120"), os::ControlStateNormal);
    launchYardMateButton->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    launchYardMateButton->setBackgroundColor(os::Color::fromRGB255(255, 102, 51));
    launchYardMateButton->titleLabel()->setFont(os::Font::boldSystemFont(16));
    launchYardMateButton->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->launchYardMateTapped(); },
        os::ControlEventTouchUpInside);
    // The element type is spelled out because the three views have different types, from which a
    // plain braced list could not deduce a common one.
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{noHaggleTagImage, dealerOffersLabel, launchYardMateButton})
        bottom->addSubview(v);
    root->addSubview(bottom);
    setView(root);
}

void ZVLinkToYardMateViewController::viewWillAppear(bool animated) {
    // The base reload comes first, so the checkmark set in syncUI() goes onto the table's current
    // rows.
    ZVDealerPickerViewController::viewWillAppear(animated);
    syncUI();
    trackScreen();
}

void ZVLinkToYardMateViewController::syncUI() {
    if (nearestDealers.size() == 1) {
        // Set before the cell is looked up: if the row has no cell yet, the lookup gives null and
        // tableViewCellForRowAtIndexPath() draws the checkmark from this path later.
        selectedIndexPath = os::IndexPath::forRowInSection(0, 0);
        if (tableView)
            if (auto cell = tableView->cellForRowAtIndexPath(*selectedIndexPath))
                cell->setAccessoryType(os::TableViewCellAccessoryType::Checkmark);
        if (tableHeaderLabel) tableHeaderLabel->setText(kSingleDealerHeading);
        if (launchYardMateButton) launchYardMateButton->setEnabled(true);
        if (dealerOffersLabel) {
            dealerOffersLabel->setText(offersText(nearestDealers[0] ? nearestDealers[0]->name() : std::nullopt));
            dealerOffersLabel->setHidden(false);
        }
        if (noHaggleTagImage) noHaggleTagImage->setHidden(false);
    } else {
        // An empty list lands here too; with no row to tap, the button then stays disabled.
        if (launchYardMateButton) launchYardMateButton->setEnabled(false);
    }
}

long ZVLinkToYardMateViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(nearestDealers.size());
}

os::Ref<os::TableViewCell> ZVLinkToYardMateViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                        const os::IndexPath& path) {
    auto base = table.dequeueReusableCellWithIdentifier(ZVLinkToYardMateTableViewCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<ZVLinkToYardMateTableViewCell>(base);
    // An unexpected cell type or a row outside the list still yields a cell, plain if need be,
    // because the table has to be given one.
    if (!cell || path.row < 0 || path.row >= static_cast<long>(nearestDealers.size()))
        return base ? base : os::make<os::TableViewCell>();
    const auto& dealer = nearestDealers[static_cast<std::size_t>(path.row)];
    if (dealer) {
        cell->dealerNameLabel->setText(dealer->name().value_or(""));
        cell->dealerAddressLabel->setText(dealer->street().value_or(""));
        cell->dealerMakeLabel->setText(dealer->make().value_or(""));
    }
    // Written in both cases because a reused cell still carries the mark of the row it showed
    // before. With row 2 selected, row 2 gets the checkmark and row 5 has it cleared.
    cell->setAccessoryType(selectedIndexPath && *selectedIndexPath == path ? os::TableViewCellAccessoryType::Checkmark
                                                                            : os::TableViewCellAccessoryType::None);
    return cell;
}

void ZVLinkToYardMateViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.row < 0 || path.row >= static_cast<long>(nearestDealers.size())) return;
    // The old mark is cleared before the new one is set, so tapping the selected row again leaves
    // it checked. If the old row is off screen there is no cell to clear, and it is drawn unmarked
    // when it returns because selectedIndexPath has moved on.
    if (selectedIndexPath)
        if (auto old = table.cellForRowAtIndexPath(*selectedIndexPath))
            old->setAccessoryType(os::TableViewCellAccessoryType::None);
    if (auto cell = table.cellForRowAtIndexPath(path)) cell->setAccessoryType(os::TableViewCellAccessoryType::Checkmark);
    selectedIndexPath = path;
    if (launchYardMateButton) launchYardMateButton->setEnabled(true);
    auto dealer = nearestDealers[static_cast<std::size_t>(path.row)];
    if (dealerOffersLabel) {
        dealerOffersLabel->setText(offersText(dealer ? dealer->name() : std::nullopt));
        dealerOffersLabel->setHidden(false);
    }
    if (noHaggleTagImage) noHaggleTagImage->setHidden(false);
}

// Checks the range again because nearestDealers is public and may have changed since the tap: a
// selection of row 3 with two dealers left gives null, as does no selection.
os::Ref<ZVDealer> ZVLinkToYardMateViewController::chosenDealer() const {
    if (!selectedIndexPath || selectedIndexPath->row < 0 || selectedIndexPath->row >= static_cast<long>(nearestDealers.size()))
        return nullptr;
    return nearestDealers[static_cast<std::size_t>(selectedIndexPath->row)];
}

void ZVLinkToYardMateViewController::dismissTapped() {
    auto user = ZVLocationService::sharedInstance()->currentLocation();
    auto chosen = chosenDealer();
    // Without a choice the user's present nearest dealer is handed back, so the update call is
    // made on this exit as well. With no current location the update is skipped and the screen
    // still closes.
    if (user) user->updateNearestDealerWithDealer(chosen ? chosen : user->nearestDealer());
    dismissViewControllerAnimated(true);
    trackTapWithName("dismiss");
}

void ZVLinkToYardMateViewController::launchYardMateTapped() {
    auto chosen = chosenDealer();
    // With nothing chosen the screen stays up and nothing is recorded.
    if (!chosen) return;
    // Read before the dismissal, while this screen is still presented; afterwards the link to the
    // presenter may be gone.
    auto presenter = presentingViewController();
    dismissViewControllerAnimated(true);
    // The dealer is stored before launchYardMate() runs, so the section opens with the choice
    // already in place.
    if (auto user = ZVLocationService::sharedInstance()->currentLocation()) user->updateNearestDealerWithDealer(chosen);
    // The launch and its tracking event depend on the presenter being the navigation root; under
    // another presenter the dealer is recorded and the screen closes, with no event sent.
    if (auto root = std::dynamic_pointer_cast<ZVNavigationRootViewController>(presenter)) {
        root->launchYardMate();
        trackTapWithName("launch_yard_mate");
    }
}

void ZVLinkToYardMateViewController::trackScreen() {
    // The split is at two: 0 or 1 dealers report "single_dealer", 2 or more "multiple_dealers".
    zvYardMateTrackEvent("on_the_lot_alert", kEventTypePageEnter, nullptr,
                         os::Dictionary{{"description", nearestDealers.size() < 2 ? "single_dealer" : "multiple_dealers"}});
}

void ZVLinkToYardMateViewController::trackTapWithName(const std::string& name) {
    zvYardMateTrackEvent("on_the_lot_alert", kEventTypeUserSelection, nullptr, os::Dictionary{{"action", name}});
}
