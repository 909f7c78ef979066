/*
 * Shows a car's incentives as a table with one section per incentive group, where a tap opens or
 * closes a row. The scene's builder makes the views, viewDidLoad fills them from inventory, and
 * the table then asks this controller for sections, rows, headers and heights. The open rows are
 * kept as text keys in expandedIndexPaths_, and both the height and the visibility of a row's long
 * text follow from that set. A cell lays itself out from its current width, so its frame has to be
 * set before setIncentive. Page views and taps are reported as tracking events.
 */
#include "app/yardmate/incentives/ZVIncentivesViewController.h"

#include "app/core/ZCTextUtil.h"
#include "app/pricing/ZVIncentive.h"
#include "app/pricing/ZVIncentiveGroup.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/yardmate/ZVYardMateTracking.h"
#include "os/gfx/Font.h"
#include "os/ui/Storyboard.h"

namespace {
// Used for the header's frame and its label, and so also the height that viewDidLoad measures.
constexpr double kIncentiveHeaderHeight = 32;

// Section header with a bold title on a light gray bar. Instances come from make, which adds the
// label; one built through the constructor alone has a null titleLabel.
class ZVYardMateFlatHeaderView : public os::TableViewHeaderFooterView {
public:
    explicit ZVYardMateFlatHeaderView(std::string id) : os::TableViewHeaderFooterView(std::move(id)) {}
    // Built once owned: its content view is made on first use, which needs the shared owner.
    static os::Ref<ZVYardMateFlatHeaderView> make(std::string id) {
        auto header = os::make<ZVYardMateFlatHeaderView>(std::move(id));
        header->setFrame(os::Rect(0, 0, 320, kIncentiveHeaderHeight));
        auto content = header->contentView();
        content->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
        // The width 296 is 320 less 12 on both sides. The flexible width keeps these margins when
        // the table is wider.
        header->titleLabel = os::make<os::Label>(os::Rect(12, 0, 296, kIncentiveHeaderHeight));
        header->titleLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        header->titleLabel->setFont(os::Font::boldSystemFont(13));
        header->titleLabel->setTextColor(os::Color::fromHex(0x333333));
        content->addSubview(header->titleLabel);
        return header;
    }
    os::Ref<os::Label> titleLabel;
};

// Each of these fonts is made on first use and then shared by all rows; the static local keeps the
// returned reference valid.
const os::Font& incentiveRegular() { static os::Font f = os::Font::fontWithName("HelveticaNeue", 10); return f; }
const os::Font& incentiveBold() { static os::Font f = os::Font::fontWithName("HelveticaNeue-Bold", 10); return f; }
const os::Font& incentiveHeading() { static os::Font f = os::Font::fontWithName("HelveticaNeue-Bold", 11); return f; }
// Absent and empty count alike, so no heading appears above an empty body.
bool incentiveHasText(const std::optional<std::string>& t) { return t && !t->empty(); }
}  // namespace

// Builds the cell in code with fixed places for its three labels: the title from 8 to 28, the date
// from 28 to 44 and the opened text from 50 down. That 50 is also the height of a closed row, as
// tableViewHeightForRowAtIndexPath takes it from the label's origin.
os::Ref<ZVIncentiveAttributedCell> ZVIncentiveAttributedCell::prototype(double width) {
    auto cell = os::make<ZVIncentiveAttributedCell>();
    cell->setFrame(os::Rect(0, 0, width, 60));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto content = cell->contentView();
    cell->title = os::make<os::Label>(os::Rect(12, 8, width - 24, 20));
    cell->title->setFont(os::Font::boldSystemFont(14));
    cell->title->setTextColor(os::Color::fromHex(0x333333));
    cell->title->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->expirationDate = os::make<os::Label>(os::Rect(12, 28, width - 24, 16));
    cell->expirationDate->setFont(os::Font::systemFont(12));
    cell->expirationDate->setTextColor(os::Color::fromHex(0x666666));
    cell->expandedText = os::make<os::Label>(os::Rect(12, 50, width - 24, 10));
    // Zero means no limit on lines. Together with word wrap it lets sizeThatFits report the full
    // height of a long text.
    cell->expandedText->setNumberOfLines(0);
    cell->expandedText->setLineBreakMode(os::LineBreakMode::WordWrap);
    for (const auto& l : {cell->title, cell->expirationDate, cell->expandedText}) content->addSubview(l);
    return cell;
}

os::AttributedString ZVIncentiveAttributedCell::attributeFontToString(const os::Font& font, const std::string& text) {
    os::TextAttributes a;
    a.font = font;
    return os::AttributedString(text, a);
}

// Joins the parts of the opened row in a fixed order: details or lease figures, then restrictions,
// then comments. The result is empty when an incentive has none of them, and isOpen relies on that
// to keep such a row closed.
os::AttributedString ZVIncentiveAttributedCell::openedText(const ZVIncentive& incentive) {
    os::AttributedString text;
    auto block = [&](const char* heading, const std::string& body) {
        text.append(attributeFontToString(incentiveHeading(), std::string(heading) + "\n"));
        text.append(attributeFontToString(incentiveRegular(), body + "\n"));
    };
    // Details take precedence: a lease that has them shows no separate figures.
    if (incentiveHasText(incentive.details())) {
        block("Details", *incentive.details());
    } else if (incentive.isLeaseLease()) {
        // The caller passes the line end so that the last figure can add a blank line before the
        // next block.
        auto pair = [&](const char* caption, const std::string& value, const char* end) {
            text.append(attributeFontToString(incentiveBold(), caption));
            text.append(attributeFontToString(incentiveRegular(), value + end));
        };
        pair("Downpayment: \t", ZCTextUtil::formatNumberAsWholeDollars(incentive.leaseCapReduction()), "\n");
        pair("Security Deposit: ", ZCTextUtil::formatNumberAsWholeDollars(incentive.securityDeposit()), "\n");
        pair("Lease Cash: \t", ZCTextUtil::formatNumberAsWholeDollars(incentive.leaseCashAmount()), "\n");
        pair("Annual Mileage: \t", ZCTextUtil::formatNumberAsWholeWithGrouping(incentive.annualMileage()), "\n\n");
    }
    if (incentiveHasText(incentive.restrictions())) block("Restrictions", *incentive.restrictions());
    if (incentiveHasText(incentive.comments())) block("Comments", *incentive.comments());
    return text;
}

void ZVIncentiveAttributedCell::setIncentive(const ZVIncentive& incentive) {
    title->setText(incentive.title().value_or(""));
    expirationDate->setText("Expires " + ZCTextUtil::formatDateStringToReadableMonthDayYear(incentive.endDate()));
    auto opened = openedText(incentive);
    expandedText->setAttributedText(opened);
    // Taken from the cell's present bounds, so the caller must set the frame first. A cell 320
    // wide gives the text 296.
    const double width = bounds().size.width - 24;
    // The height of 10000 serves as room without a practical limit, so that the width alone
    // decides how the text wraps.
    os::Size fit = expandedText->sizeThatFits(os::Size{width, 10000});
    // An empty text gets height 0 whatever the measurement says, so it adds nothing to the row.
    expandedText->setFrame(os::Rect(12, 50, width, opened.length() ? fit.height : 0));
    layoutIfNeeded();
}

void ZVIncentivesViewController::registerScene() {
    // The builder ignores the rectangle it is given: buildView lays out at 320 by 504, and the
    // resizing masks adapt the labels and the table to the real size.
    zcscene::registerCodeScene<ZVIncentivesViewController>(
        "iPhone_Flexible", kSceneIdentifier,
        [](ZVIncentivesViewController& screen, const os::Rect&) { screen.buildView(); });
}

void ZVIncentivesViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    root->setBackgroundColor(os::Color::white());
    const double W = root->bounds().size.width, H = root->bounds().size.height;
    makeModelYearNameLabel = os::make<os::Label>(os::Rect(12, 8, W - 24, 22));
    makeModelYearNameLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    makeModelYearNameLabel->setFont(os::Font::boldSystemFont(16));
    makeModelYearNameLabel->setTextColor(os::Color::fromHex(0x333333));
    styleNameLabel = os::make<os::Label>(os::Rect(12, 30, W - 24, 18));
    styleNameLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    styleNameLabel->setFont(os::Font::systemFont(13));
    styleNameLabel->setTextColor(os::Color::fromHex(0x666666));
    styleNameLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    root->addSubview(makeModelYearNameLabel);
    root->addSubview(styleNameLabel);
    // The table starts below the two labels, which end at 48, and takes the remaining 504 - 56 =
    // 448 points.
    table = os::make<os::TableView>(os::Rect(0, 56, W, H - 56));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // W is captured by value because the table calls this when it needs a cell, after buildView
    // has returned.
    table->registerPrototypeCell(ZVIncentiveAttributedCell::kReuseIdentifier, [W] { return ZVIncentiveAttributedCell::prototype(W); });
    // The message for an empty list is in place from the start; viewDidLoad takes it away when
    // there is at least one incentive group.
    auto header = os::make<os::Label>(os::Rect(0, 0, W, 80));
    header->setText("There are no incentives or rebates for this car at your ZIP code.");
    header->setNumberOfLines(3);
    header->setTextAlignment(os::TextAlignment::Center);
    header->setFont(os::Font::systemFont(14));
    header->setTextColor(os::Color::fromHex(0x777777));
    table->setTableHeaderView(header);
    auto me = self<ZVIncentivesViewController>();
    table->setDataSource(std::static_pointer_cast<os::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<os::TableViewDelegate>(me));
    root->addSubview(table);
    setView(root);
}

// The labels and the table must exist by now, and inventory should be set before the view loads,
// since the car's names are filled in only here. Clearing the set makes all rows start closed.
void ZVIncentivesViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    expandedIndexPaths_.clear();
    if (inventory) {
        makeModelYearNameLabel->setText(inventory->year.value_or("(null)") + " " + inventory->make.value_or("(null)") + " " +
                                        inventory->submodel.value_or("(null)"));
        styleNameLabel->setText(inventory->styleName().value_or(""));
        if (inventory->incentives && inventory->incentives->count() >= 1) table->setTableHeaderView(nullptr);
    }
    // The class has to be registered before the dequeue below can create a header. That header is
    // not shown; it only supplies the height, 32, or 0 when none comes back.
    table->registerClassForHeaderFooterViewReuseIdentifier(
        [] { return ZVYardMateFlatHeaderView::make(kHeaderIdentifier); }, kHeaderIdentifier);
    auto header = table->dequeueReusableHeaderFooterViewWithIdentifier(kHeaderIdentifier);
    headerHeight_ = header ? header->bounds().size.height : 0;
}

void ZVIncentivesViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    // Sent on each appearance, so coming back to this screen counts as another page view.
    trackScreen();
}

// Without an inventory or incentives there are no sections, and the table shows just its header
// message.
long ZVIncentivesViewController::numberOfSectionsInTableView(os::TableView&) {
    return inventory && inventory->incentives ? inventory->incentives->count() : 0;
}

long ZVIncentivesViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto group = inventory && inventory->incentives ? inventory->incentives->incentiveGroupAtIndex(section) : nullptr;
    return group ? group->count() : 0;
}

os::Ref<os::View> ZVIncentivesViewController::tableViewViewForHeaderInSection(os::TableView& t, long section) {
    auto view = std::dynamic_pointer_cast<ZVYardMateFlatHeaderView>(t.dequeueReusableHeaderFooterViewWithIdentifier(kHeaderIdentifier));
    auto group = inventory && inventory->incentives ? inventory->incentives->incentiveGroupAtIndex(section) : nullptr;
    // Headers are reused, so the text is set even when there is no title; otherwise the title of
    // another section could remain.
    if (view && view->titleLabel) view->titleLabel->setText(group ? group->title().value_or("") : std::string());
    return view;
}

// Gives null when the inventory, its incentives or the group is missing. The callers then fall
// back to an unfilled cell, a height of 50 or no tracking.
os::Ref<ZVIncentive> ZVIncentivesViewController::incentiveAt(const os::IndexPath& path) const {
    auto group = inventory && inventory->incentives ? inventory->incentives->incentiveGroupAtIndex(path.section) : nullptr;
    return group ? group->incentiveAtIndex(path.row) : nullptr;
}

std::string ZVIncentivesViewController::stringForIndexPath(const os::IndexPath& path) {
    return std::to_string(path.section) + std::to_string(path.row);
}

bool ZVIncentivesViewController::isOpen(const os::IndexPath& path, const ZVIncentive& incentive) const {
    // A key in the set is not enough: a row with nothing to show keeps its closed height and
    // hidden text even after a tap.
    return expandedIndexPaths_.count(stringForIndexPath(path)) && ZVIncentiveAttributedCell::openedText(incentive).length() > 0;
}

os::Ref<os::TableViewCell> ZVIncentivesViewController::tableViewCellForRowAtIndexPath(os::TableView& t,
                                                                                     const os::IndexPath& path) {
    auto base = t.dequeueReusableCellWithIdentifier(ZVIncentiveAttributedCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<ZVIncentiveAttributedCell>(base);
    auto incentive = incentiveAt(path);
    // The table needs a cell in any case, so a plain one stands in when nothing could be dequeued.
    if (!cell || !incentive) return base ? base : os::make<os::TableViewCell>();
    // The width must be right before setIncentive, which wraps the text to it.
    cell->setFrame(os::Rect(0, 0, t.bounds().size.width, cell->bounds().size.height));
    cell->setIncentive(*incentive);
    // Set on each pass because a reused cell may come from a row in the other state. The text
    // keeps its full frame in a closed row and would otherwise be drawn below the row's end.
    cell->expandedText->setHidden(!isOpen(path, *incentive));
    return cell;
}

std::optional<double> ZVIncentivesViewController::tableViewHeightForRowAtIndexPath(os::TableView& t,
                                                                                  const os::IndexPath& path) {
    // One cell is kept just for measuring. It is filled by the same setIncentive as the visible
    // cells, so the height matches what is drawn.
    if (!sizingCell_)
        sizingCell_ = std::dynamic_pointer_cast<ZVIncentiveAttributedCell>(
            t.dequeueReusableCellWithIdentifier(ZVIncentiveAttributedCell::kReuseIdentifier));
    auto incentive = incentiveAt(path);
    if (!sizingCell_ || !incentive) return 50.0;
    // The table's width is used here as for the visible cell; with another width the text would
    // wrap differently and the height would be off. For a text 120 high the row is 50 + 120 = 170
    // when open and 50 when closed.
    sizingCell_->setFrame(os::Rect(0, 0, t.bounds().size.width, 60));
    sizingCell_->setIncentive(*incentive);
    const os::Rect f = sizingCell_->expandedText->frame();
    // A closed row ends just above its opened part.
    return isOpen(path, *incentive) ? f.origin.y + f.size.height : f.origin.y;
}

void ZVIncentivesViewController::tableViewDidSelectRowAtIndexPath(os::TableView& t, const os::IndexPath& path) {
    t.deselectRowAtIndexPath(path, false);
    const std::string key = stringForIndexPath(path);
    // The set changes inside the update block, so the heights asked for when it ends already
    // reflect the new state. The reload afterwards refills the cell, which shows or hides its
    // text.
    t.beginUpdates();
    if (expandedIndexPaths_.count(key)) expandedIndexPaths_.erase(key);
    else expandedIndexPaths_.insert(key);
    t.endUpdates();
    t.reloadRowsAtIndexPaths({path}, os::TableViewRowAnimation::None);
    auto incentive = incentiveAt(path);
    if (!incentive) return;
    // Must come before the tracking call, which reads isOpen to report "expand" or "collapse".
    incentive->setIsOpen(expandedIndexPaths_.count(key) > 0);
    trackIncentiveActionInIncentives(incentive, inventory ? inventory->incentives : nullptr);
}

void ZVIncentivesViewController::trackScreen() {
    zvYardMateTrackEvent("car_incentives_style_overview_lot", kEventTypePageEnter, inventory, std::nullopt);
}

void ZVIncentivesViewController::trackIncentiveActionInIncentives(const os::Ref<ZVIncentive>& incentive,
                                                                 const os::Ref<ZVIncentiveGroups>& groups) {
    // The event carries the position counted from 1, so index 3 is sent as 4. Without groups the
    // index is -1 and the event carries 0.
    long index = groups ? groups->flattenedIndexForIncentive(incentive) : -1;
    os::Dictionary params{{"name", "full_incentive"},
                          {"link_type", "display_toggle"},
                          {"link_action", incentive->isOpen() ? "expand" : "collapse"},
                          {"style", inventory && inventory->styleId ? *inventory->styleId : std::string()},
                          {"parent", static_cast<long>(index + 1)}};
    zvYardMateTrackEvent("car_incentives_style_overview_lot", kEventTypeLinkClick, inventory, params);
}
