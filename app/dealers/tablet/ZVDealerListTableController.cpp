/*
 * Feeds a table with one card per dealer and passes the cards' actions on to this controller's
 * delegate. Cards come from a nib whose factory puts the new card in dealerCell_, and loadCard
 * takes it out again. The same loader supplies the visible cards and one extra card that is used
 * only to measure row heights. Row count and cell choice both depend on whether the list is empty
 * and have to agree.
 */
#include "app/dealers/tablet/ZVDealerListTableController.h"

#include "app/core/ZCNibUtil.h"
#include "app/core/ZCUtil.h"
#include "app/dealers/tablet/ZVFindDealerCardView_iPad.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/tables/ZVSectionHeaderCell.h"
#include "os/ui/Application.h"
#include "os/ui/Nib.h"
#include "os/ui/TableView.h"

namespace {

constexpr double kTabletCardWidth = 728;

// Hands a nib's card to the controller that loads it, with the controller as the card's delegate.
void handToOwner(const os::Ref<ZVFindDealerCardView>& card, const os::Ref<os::Object>& owner) {
    auto controller = std::dynamic_pointer_cast<ZVDealerListTableController>(owner);
    if (!controller) return;
    controller->setDealerCell(card);
    // Shares the controller's ownership while pointing at its delegate base, so no second owner
    // with a separate count is created for the same object.
    card->setDelegate(std::shared_ptr<ZVDealerListControllerDelegate>(
        controller, static_cast<ZVDealerListControllerDelegate*>(controller.get())));
}

}  // namespace

void ZVDealerListTableController::registerNib() {
    const std::string phone = std::string(kNibName) + "_iPhone", tablet = std::string(kNibName) + "_iPad";
    // Both names are registered on either device; loadCard picks the one to load by platform.
    if (!os::Nib::hasNib(phone))
        os::Nib::registerNib(phone, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            auto card = ZVFindDealerCardView::makeCard();
            handToOwner(card, owner);
            return {card};
        });
    if (!os::Nib::hasNib(tablet))
        os::Nib::registerNib(tablet, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            os::Ref<ZVFindDealerCardView> card = ZVFindDealerCardView_iPad::makeCard(kTabletCardWidth);
            handToOwner(card, owner);
            return {card};
        });
}

void ZVDealerListTableController::setDealerList(const os::Ref<ZVDealerList>& list) {
    // Only the reference changes. Rows already on screen stay until the table is reloaded by the
    // caller.
    if (list != dealerList_) dealerList_ = list;
}

os::Ref<ZVFindDealerCardView> ZVDealerListTableController::loadCard() {
    registerNib();
    if (auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(kNibName))) nib->instantiateWithOwner(self<os::Object>());
    auto card = dealerCell_;
    // The slot is emptied so that the next load cannot return this card again, which would put one
    // view in two rows or reuse the sizing card as a row. If no nib is found, the result is null.
    dealerCell_.reset();
    return card;
}

long ZVDealerListTableController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    long n = dealerList_ ? static_cast<long>(dealerList_->dealers().size()) : 0;
    if (n > 0) return n;
    // An empty or null list still gives one row on the phone, which becomes the "No Dealerships"
    // cell; the tablet gets no rows at all.
    return ZCUtil::isiPad() ? 0 : 1;
}

os::Ref<os::TableViewCell> ZVDealerListTableController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    if (dealerList_ && !dealerList_->dealers().empty()) return tableViewDealerCellForIndexPath(table, path);
    return tableViewEmptyCellForIndexPath(table, path);
}

os::Ref<os::TableViewCell> ZVDealerListTableController::tableViewDealerCellForIndexPath(os::TableView& table,
                                                                                    const os::IndexPath& path) {
    auto card = std::dynamic_pointer_cast<ZVFindDealerCardView>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!card) card = loadCard();
    if (!card) return os::make<os::TableViewCell>();
    // A dequeued card still shows the dealer of its former row, so the dealer is set on each pass
    // and not only on new cards.
    card->setDealer(dealerList_ ? dealerList_->dealerAtIndex(path.row) : nullptr);
    return card;
}

os::Ref<os::TableViewCell> ZVDealerListTableController::tableViewEmptyCellForIndexPath(os::TableView& table,
                                                                                   const os::IndexPath&) {
    auto cell = std::dynamic_pointer_cast<ZVSectionHeaderCell>(table.dequeueReusableCellWithIdentifier(kEmptyCellIdentifier));
    if (!cell) cell = os::make<ZVSectionHeaderCell>(os::TableViewCellStyle::Default, std::string(kEmptyCellIdentifier));
    cell->setAccessibilityLabel("No Dealerships");
    cell->setTransparent(ZCUtil::isiPad());
    return cell;
}

std::optional<double> ZVDealerListTableController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                 const os::IndexPath& path) {
    // Created on the first request and kept for all later ones, so measuring a row does not load a
    // nib each time.
    if (!sizingCell_) sizingCell_ = loadCard();
    if (!sizingCell_) return 0.0;
    os::Rect f = sizingCell_->frame();
    // The width has to match the table before the dealer is set and the height read, since the
    // height is measured on the card as it is currently laid out.
    if (f.size.width != table.frame().size.width) {
        sizingCell_->setFrame(os::Rect(f.origin.x, f.origin.y, table.frame().size.width, f.size.height));
        sizingCell_->layoutIfNeeded();
    }
    sizingCell_->setDealer(dealerList_ ? dealerList_->dealerAtIndex(path.row) : nullptr);
    return static_cast<double>(sizingCell_->intrinsicHeight());
}

void ZVDealerListTableController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // Selecting a row only clears its highlight; the actions of a dealer come through the delegate
    // methods below.
    table.deselectRowAtIndexPath(path, true);
}

void ZVDealerListTableController::didCallDealer(const os::Ref<ZVDealer>& dealer) {
    // Dials on the phone only. On the tablet, or without a dealer, the delegate is not told
    // either.
    if (ZCUtil::isiPad() || !dealer) return;
    // A phone without digits ("N/A") dials nothing and tells nobody.
    auto url = dealer->phoneNumberURL();
    if (!url) return;
    os::Application::sharedApplication()->openURL(url->absoluteString());
    if (auto d = delegate()) d->didCallDealer(dealer);
}

void ZVDealerListTableController::didSelectMap(const os::Ref<ZVDealer>& dealer) {
    if (auto d = delegate()) d->didSelectMap(dealer);
}

void ZVDealerListTableController::didSimulateDealerLocation(bool answer, const os::Ref<ZVDealer>& dealer) {
    // Test mode starts only on a yes with a dealer present, but the delegate hears the answer in
    // either case, and after the mode has been switched.
    if (answer && dealer) ZVLocationService::sharedInstance()->enterTestModeAtDealer(dealer);
    if (auto d = delegate()) d->didSimulateDealerLocation(answer, dealer);
}
