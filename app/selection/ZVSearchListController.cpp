/*
 * Builds and drives the table that the drill-down lists share: subclasses pass their screen to
 * buildView, supply the rows, and override sectionTitles and trackingParameters to fill in the
 * headers and the page event. Each appearance reloads the table first and then reports the page,
 * so a subclass that overrides viewDidAppear has to call this one. The header height and the
 * header view apply the same test, which keeps the two in agreement.
 */
#include "app/selection/ZVSearchListController.h"

#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/widgets/tables/ZCTitledSectionHeader.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Nib.h"
#include "os/ui/TableViewCell.h"

void ZVSearchListController::buildView(ZVSearchListController& c, const std::string& label) {
    auto root = c.makeRootView(os::Rect(0, 0, 320, 568));
    root->setBackgroundColor(os::Color::white());
    auto table = os::make<os::TableView>(root->bounds(), os::TableViewStyle::Plain);
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setAccessibilityLabel(label);
    table->setRowHeight(44);
    root->addSubview(table);
    c.setView(root);
    auto me = c.self<ZVSearchListController>();
    table->setDataSource(me);
    table->setDelegate(me);
    // Only a weak reference is kept; the root view owns the table. Before this runs, tableView()
    // gives null, which callers check.
    c.tableView_ = table;
}

void ZVSearchListController::registerFlatHeaderNib() {
    if (os::Nib::hasNib(kFlatHeaderNib)) return;
    os::Nib::registerNib(kFlatHeaderNib, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto header = os::make<os::TableViewHeaderFooterView>();
        header->setFrame(os::Rect(0, 0, 320, kHeaderHeight));
        // The colours and font repeat those of tableViewViewForHeaderInSection and have to change
        // together with them.
        header->contentView()->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
        auto title = header->textLabel();
        title->setFont(os::Font::boldSystemFont(13));
        title->setTextColor(os::Color::fromHex(0x555555));
        return {header};
    });
}

void ZVSearchListController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    if (auto t = tableView()) t->reloadData();
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName()), kEventTypePageEnter, nullptr, nullptr, trackingParameters()));
}

std::string ZVSearchListController::pageName() const {
    std::size_t depth = 0;
    if (auto nav = navigationController()) depth = nav->viewControllers().size();
    // The depth is unsigned, so 0 is handled apart instead of wrapping around: three screens on
    // the stack give "adv_search_category_2", no navigation controller gives
    // "adv_search_category_0".
    return "adv_search_category_" + std::to_string(depth > 0 ? depth - 1 : 0);
}

void ZVSearchListController::setTid(const std::string& tid) { ZCTrackingService::sharedInstance()->setTid(tid); }

std::optional<double> ZVSearchListController::tableViewHeightForHeaderInSection(os::TableView&, long section) {
    if (section == 0 || sectionTitles().empty()) return 0;
    return kHeaderHeight;
}

os::Ref<os::View> ZVSearchListController::tableViewViewForHeaderInSection(os::TableView& table, long section) {
    auto titles = sectionTitles();
    if (section == 0 || titles.empty()) return nullptr;
    // A section without rows keeps its grey strip of 28 points but loses its text; so does one
    // beyond the titles.
    bool hasRows = tableViewNumberOfRowsInSection(table, section) > 0;
    return ZCTitledSectionHeader::make(
               view()->bounds().size.width, kHeaderHeight, 4, os::Color::fromHex(0xEEEEEE), os::Font::boldSystemFont(13),
               os::Color::fromHex(0x555555),
               hasRows && section < static_cast<long>(titles.size()) ? titles[static_cast<std::size_t>(section)] : "")
        .view;
}

os::Ref<os::TableViewCell> ZVSearchListController::dequeueCell(os::TableView& table, bool withDetail) {
    // Rows without a detail text take the whole width.
    std::string identifier = withDetail ? std::string(kCellIdentifier) + ".Detail" : std::string(kCellIdentifier);
    // A recycled cell keeps the style it was made with, so each style needs its own identifier;
    // otherwise a detail row could receive a cell without a detail label. Old text stays too, so
    // callers set it each time.
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = os::make<os::TableViewCell>(withDetail ? os::TableViewCellStyle::Value1 : os::TableViewCellStyle::Default,
                                           identifier);
        cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    }
    return cell;
}
