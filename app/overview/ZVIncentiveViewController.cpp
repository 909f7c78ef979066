/*
 * Shows the incentives held by the vehicle's current style and loads them when the view loads. The
 * scene builder creates the views, viewDidLoad prepares the formatters and starts the request, and
 * the reply is stored on the style before the table is reloaded. The table methods keep no copy:
 * they look up vehicle, style, groups and incentive afresh on each call, so the style is the
 * single source of what is shown. One fill method serves both the visible cells and the off-screen
 * cell used for measuring.
 */
#include "app/overview/ZVIncentiveViewController.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCDateFormats.h"
#include "app/core/ZCInjected.h"
#include "app/pricing/ZVIncentive.h"
#include "app/pricing/ZVIncentiveGroup.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/overview/ZVOverviewHeader.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/text/Locale.h"
#include "os/ui/Storyboard.h"

namespace {
constexpr const char* kNoIncentivesText = "There are no incentives or rebates for this style at your ZIP code.";
constexpr const char* kIncentivesFailedText = "Incentives and rebates could not be loaded.";
}  // namespace

void ZVIncentiveViewController::registerScene() {
    zcscene::registerCodeScene<ZVIncentiveViewController>(
        "iPhone_Flexible", "IncentiveViewController",
        [](ZVIncentiveViewController& screen, const os::Rect&) { screen.buildView(); });
}

// Has to run before viewDidLoad, which dereferences the table, the ad view and the spinner without
// checking them. It also calls shared_from_this, so the screen must already be owned by a shared
// pointer and this cannot move into the constructor.
void ZVIncentiveViewController::buildView() {
    auto screen = ZVOverviewHeader::makeScreen(*this);
    auto root = screen.root;
    double W = screen.width, top = screen.top;
    vehicleImage = screen.header.vehicleImage;
    modelNameLabel = screen.header.modelNameLabel;
    styleNameLabel = screen.header.styleNameLabel;
    tableView = screen.tableView;
    // The width is captured by value, so the factory does not depend on this method's locals when
    // it is called later. The height of 100 is only a starting size, as the delegate supplies the
    // real one.
    tableView->registerPrototypeCell(kCellIdentifier, [W] {
        auto cell = ZVIncentiveTableViewCell::cell(kCellIdentifier);
        cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{W, 100}));
        cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
        cell->setFromNib(true);
        cell->awakeFromNib();
        return cell;
    });
    tableView->setTableFooterView(os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{W, 1})));
    root->addSubview(tableView);
    noContentLabel = zclabel::message(os::Rect(os::Point{20, top + 30}, os::Size{W - 40, 60}), kNoIncentivesText, 14,
                                      0x777777, 3);
    root->addSubview(noContentLabel);
    activityIndicator = ZVOverviewHeader::addSpinner(screen);
    adView = ZVOverviewHeader::addAdStrip(screen);
    auto me = std::static_pointer_cast<ZVIncentiveViewController>(shared_from_this());
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    setView(root);
}

os::Ref<ZVIncentivesRepository> ZVIncentiveViewController::incentiveRepository() {
    return zcinject::orShared(incentiveRepository_);
}

os::Ref<ZCTrackingService> ZVIncentiveViewController::trackingService() { return zcinject::orShared(trackingService_); }

void ZVIncentiveViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    dateFormatter_ = zcdateformat::withStyles(os::DateFormatter::Style::Medium, os::DateFormatter::Style::None);
    // Dates from the service are read in the fixed POSIX locale; the device's zone stays.
    dateParser_ = zcdateformat::withPattern("yyyy-MM-dd", os::Locale::posix());
    numberFormatter_ = os::make<os::NumberFormatter>();
    numberFormatter_->setNumberStyle(os::NumberFormatter::Style::Decimal);
    tableView->setEstimatedRowHeight(100);
    // The bottom inset equals the ad strip's height, so the last rows can be scrolled clear of it.
    tableView->setContentInset(os::EdgeInsets{0, 0, adView->frame().size.height, 0});
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    ZVOverviewHeader::fill(vehicle_, vehicleImage, modelNameLabel, styleNameLabel, shared_from_this());
    // Without a style there is nothing to ask for. Leaving before the spinner starts matters,
    // because only the reply stops it.
    if (!style) return;
    activityIndicator->startAnimating();
    // The closures hold the screen weakly, so a pending reply does not keep a closed screen alive.
    // If it is gone by then, lock() gives null and the reply is dropped.
    std::weak_ptr<ZVIncentiveViewController> weak = std::static_pointer_cast<ZVIncentiveViewController>(shared_from_this());
    incentiveRepository()->loadIncentivesForStyleWithCallbackAndCancellationKey(
        style->styleIdString(),
        [weak](bool success, os::Ref<ZVIncentiveGroups> groups) {
            // The views and the style are touched only inside this block, so they change on the
            // main queue whichever thread delivers the reply.
            os::DispatchQueue::main()->async([weak, success, groups] {
                auto s = weak.lock();
                if (!s) return;
                auto current = s->vehicle_ ? s->vehicle_->currentStyle() : nullptr;
                // A failed load keeps what the style held; an empty success is stored as it came.
                if (current && (success || groups)) current->setIncentives(groups);
                s->activityIndicator->stopAnimating();
                // What is shown depends on what the style holds now, not on the success flag. If
                // the load failed but the style still has groups from before, those are listed and
                // no message appears.
                auto shown = current ? current->incentives() : nullptr;
                if (shown && shown->count() >= 1) {
                    s->tableView->setTableFooterView(nullptr);
                } else {
                    // The text is set each time because an empty result and a failed load share
                    // this one label.
                    s->noContentLabel->setText(success ? kNoIncentivesText : kIncentivesFailedText);
                    s->noContentLabel->setHidden(false);
                }
                s->tableView->reloadData();
            });
        },
        shared_from_this());
}

void ZVIncentiveViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    trackScreen();
}

// Runs on each appearance, so coming back to the screen is reported again. The style parameter is
// left out, not sent empty, when there is no style.
void ZVIncentiveViewController::trackScreen() {
    os::Dictionary params;
    if (auto style = vehicle_ ? vehicle_->currentStyle() : nullptr) params.set("style", os::Value(style->styleIdString()));
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        kPageName, kEventTypePageEnter, ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr, params));
}

// Each missing link, be it vehicle, style or incentives, gives zero sections, which is also the
// state before the first reply.
long ZVIncentiveViewController::numberOfSectionsInTableView(os::TableView&) {
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    return style && style->incentives() ? style->incentives()->count() : 0;
}

long ZVIncentiveViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    auto group = style && style->incentives() ? style->incentives()->incentiveGroupAtIndex(section) : nullptr;
    return group ? group->count() : 0;
}

std::optional<std::string> ZVIncentiveViewController::tableViewTitleForHeaderInSection(os::TableView&, long section) {
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    auto group = style && style->incentives() ? style->incentives()->incentiveGroupAtIndex(section) : nullptr;
    return group ? group->title() : std::nullopt;
}

// The section picks the group and the row picks the incentive inside it, matching the counts given
// to the table. The result is null when a link of the chain is missing.
os::Ref<ZVIncentive> ZVIncentiveViewController::incentiveAt(const os::IndexPath& path) const {
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    auto group = style && style->incentives() ? style->incentives()->incentiveGroupAtIndex(path.section) : nullptr;
    return group ? group->incentiveAtIndex(path.row) : nullptr;
}

// The parser and the formatter are separate objects because the service's fixed pattern and the
// medium style shown to the user differ. Both are created in viewDidLoad, so this must not be
// called earlier.
std::string ZVIncentiveViewController::expiryText(const ZVIncentive& incentive) {
    if (!incentive.endDate()) return "";
    auto date = dateParser_->dateFromString(*incentive.endDate());
    if (!date) return "";
    return "Expires: " + dateFormatter_->stringFromDate(*date);
}

// Each lease figure is tested for presence, not for value, so a deposit of 0 still gets its line
// while an absent one gets none. The mileage line ends with two line breaks, which sets the lease
// figures apart from the text below.
std::string ZVIncentiveViewController::detailText(const ZVIncentive& incentive) {
    std::string text;
    auto money = [](std::optional<double> v) { return formatPrice(v).value_or(""); };
    if (incentive.leaseCapReduction()) text += "Down Payment: " + money(incentive.leaseCapReduction()) + "\n";
    if (incentive.securityDeposit()) text += "Security Deposit: " + money(incentive.securityDeposit()) + "\n";
    if (incentive.leaseCashAmount()) text += "Lease Cash: " + money(incentive.leaseCashAmount()) + "\n";
    if (incentive.annualMileage())
        text += "Annual Mileage Limit: " + numberFormatter_->stringFromNumber(*incentive.annualMileage()) + "\n\n";
    if (incentive.restrictions()) text += "Restrictions: \n" + *incentive.restrictions() + "\n";
    auto parent = incentive.parent();
    // Details and comments exclude each other. Details need text and a parent of type 4; in the
    // other cases the comments are used if they have text. With type 3 and both filled, only the
    // comments appear, and with type 3 and no comments neither does.
    if (incentive.details() && !incentive.details()->empty() && parent && parent->type() == 4)
        text += "Details: \n" + *incentive.details() + "\n";
    else if (incentive.comments() && !incentive.comments()->empty())
        text += "Comments: \n" + *incentive.comments();
    return text;
}

// For an incentive that is found, each label the cell has is written, with an empty string for a
// missing title or expiry, so a reused cell does not keep text from its previous row.
void ZVIncentiveViewController::fill(ZVIncentiveTableViewCell& cell, const os::IndexPath& path) {
    auto incentive = incentiveAt(path);
    if (!incentive) return;
    if (auto label = cell.titleLabel()) label->setText(incentive->title().value_or(""));
    if (auto label = cell.expirationDetailLabel()) label->setText(expiryText(*incentive));
    if (auto label = cell.additionalDetailLabel()) label->setText(detailText(*incentive));
}

os::Ref<os::TableViewCell> ZVIncentiveViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    auto base = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    auto cell = std::dynamic_pointer_cast<ZVIncentiveTableViewCell>(base);
    // A cell of another class is returned unfilled, and a plain one is made if the dequeue gave
    // nothing, so the table never receives null.
    if (!cell) return base ? base : os::make<os::TableViewCell>();
    fill(*cell, path);
    cell->layoutIfNeeded();
    return cell;
}

std::optional<double> ZVIncentiveViewController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                 const os::IndexPath& path) {
    // Rows are measured: a filled off-screen row's fitting height plus one point.
    if (!sizingCell_) sizingCell_ = std::dynamic_pointer_cast<ZVIncentiveTableViewCell>(
        table.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!sizingCell_) return 100.0;
    // The text wraps by width, so the measuring cell takes the table's present width before it is
    // filled and measured. It is filled by the same method as the visible row, which keeps the
    // measured text equal to the shown text.
    const double width = table.frame().size.width;
    sizingCell_->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, 100}));
    fill(*sizingCell_, path);
    return sizingCell_->heightForWidth(width) + 1;
}

void ZVIncentiveViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    // Observers match on this literal name, so it has to stay the same as the one they register
    // for. The screen itself is sent as the notification's object.
    os::NotificationCenter::defaultCenter()->post("ZV_SWIPE_NOTIFICATION", shared_from_this());
}

void ZVIncentiveViewController::tableViewWillDisplayHeaderViewForSection(os::TableView&, os::View& view, long) {
    ZVOverviewHeader::styleSectionHeader(view);
}
