/*
 * Shows a static table of section names and turns touches into calls on its delegate; it neither
 * moves itself nor switches sections. A row tap passes on the row number, and a tap on the table's
 * footer asks for closing. The owner answers by sliding the view and calling
 * toggleDrawerOpenCloseStyle(), which just reports the change to tracking.
 */
#include "app/shell/roots/ZVNavigationDrawerViewController.h"

#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/device/Device.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"

namespace {
constexpr const char* kDrawerPageName = "mobile_app_drawer_tapped";
constexpr const char* kCellIdentifier = "DrawerCell";
constexpr double kTopSpace = 64;  // under the status and navigation bars
}  // namespace

ZVNavigationDrawerViewController::ZVNavigationDrawerViewController() = default;

// The order must match ZVNavigationRootViewController::sectionKeys(), because the row number is
// the sole link between the two: row 4, "Live Help", opens key 4, "liveHelpViewController".
const std::vector<std::string>& ZVNavigationDrawerViewController::rowTitles() {
    static const std::vector<std::string> titles = {
        "Research Cars", "Yard Mate",   "Dealer Search",  "Loan & Lease Calculators",
        "Live Help",     "Recently Viewed", "Advanced Search", "App Settings",
    };
    return titles;
}

void ZVNavigationDrawerViewController::viewDidLoad() {
    os::TableViewController::viewDidLoad();
    auto table = tableView();
    if (!table) return;
    table->setIsAccessibilityElement(true);
    table->setAccessibilityIdentifier("Navigation Drawer");
    table->setRowHeight(kRowHeight);
    table->setBackgroundColor(os::Color::withWhite(0.15));

    auto bounds = os::Device::currentDevice()->screenBounds();
    auto header = os::make<os::View>(os::Rect{{0, 0}, {bounds.size.width, kTopSpace}});
    header->setBackgroundColor(os::Color::withWhite(0.15));
    table->setTableHeaderView(header);

    // The footer fills what the header and rows leave free. Eight rows end at 64 + 8 * 44 = 416,
    // so a 568-point screen leaves 152; on a screen shorter than 416 the height is held at 0. A
    // footer that was set beforehand is kept.
    if (!footerView()) {
        double rowsBottom = kTopSpace + kRowHeight * static_cast<double>(rowTitles().size());
        double height = std::max(0.0, bounds.size.height - rowsBottom);
        auto footer = os::make<os::View>(os::Rect{{0, 0}, {bounds.size.width, height}});
        footer->setBackgroundColor(os::Color::withWhite(0, 0));
        footer->setOpaque(false);
        footer->setAccessibilityLabel("Navigation Drawer Outer Area");
        // The table keeps the footer and its recognizer, so a strong reference here would tie the
        // drawer into a cycle.
        os::Weak<ZVNavigationDrawerViewController> weak = self<ZVNavigationDrawerViewController>();
        footer->addGestureRecognizer(os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>&) {
            if (auto drawer = weak.lock()) drawer->outerAreaTapped();
        }));
        table->setTableFooterView(footer);
        // This reference is weak; the table, which received the footer one line earlier, keeps it
        // alive.
        setFooterView(footer);
    }
}

// The style counts for closing alone and is ignored on opening, where the owner passes an empty
// string.
void ZVNavigationDrawerViewController::toggleDrawerOpenCloseStyle(bool open, const std::string& closeStyle) {
    if (open)
        trackPageView();
    else
        trackExitWithStyle(closeStyle);
}

// Nothing is tracked here. The owner's toggle comes back through toggleDrawerOpenCloseStyle() with
// the same style, which records the exit once. Without a delegate the tap has no effect.
void ZVNavigationDrawerViewController::outerAreaTapped() {
    if (auto d = delegate()) d->closeNavigationDrawerWithClosingStyle(kDrawerClosingStyleOuterArea);
}

void ZVNavigationDrawerViewController::trackPageView() {
    ZCTrackingService::sharedInstance()->trackEvent(
        os::make<ZCTrackingEvent>(ZCTrackingName(kDrawerPageName), kEventTypePageEnter, nullptr, std::nullopt));
}

void ZVNavigationDrawerViewController::trackExitWithStyle(const std::string& style) {
    os::Dictionary extra;
    extra.set("exitStyle", os::Value(style));
    ZCTrackingService::sharedInstance()->trackEvent(
        os::make<ZCTrackingEvent>(ZCTrackingName(kDrawerPageName), kEventTypeUserSelection, nullptr, extra));
}

long ZVNavigationDrawerViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(rowTitles().size());
}

// Text and colours are set on reused cells too, so nothing remains from the row a cell showed
// before. A row outside the titles gets an empty text instead of an invalid access.
os::Ref<os::TableViewCell> ZVNavigationDrawerViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                           const os::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kCellIdentifier);
    const auto& titles = rowTitles();
    cell->textLabel()->setText(path.row >= 0 && path.row < static_cast<long>(titles.size())
                                   ? titles[static_cast<std::size_t>(path.row)]
                                   : std::string());
    cell->textLabel()->setTextColor(os::Color::white());
    cell->setBackgroundColor(os::Color::withWhite(0.15));
    return cell;
}

// The row goes out unchecked; ZVNavigationRootViewController tests its range.
void ZVNavigationDrawerViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (auto d = delegate()) d->navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(path.row);
}

void ZVNavigationDrawerViewController::registerScene() {
    os::Storyboard::registerScene("iPhone_AutoLayout", "NavigationDrawerViewController",
                                  {.controller = []() -> os::Ref<os::ViewController> {
                                      return os::make<ZVNavigationDrawerViewController>();
                                  },
                                   .view =
                                       [](os::ViewController& c) {
                                           // The table has to be in place before viewDidLoad(),
                                           // which skips its whole setup when there is none.
                                           auto table = os::make<os::TableView>(
                                               os::Device::currentDevice()->screenBounds(), os::TableViewStyle::Plain);
                                           static_cast<ZVNavigationDrawerViewController&>(c).setTableView(table);
                                       },
                                   .segues = {},
                                   .objects = {}});
}
