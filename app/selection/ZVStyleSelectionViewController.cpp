/*
 * Shows a vehicle's styles as one price-ordered list and turns a tapped row into the vehicle's
 * selected style. The scene's builder creates the views and makes the screen the table's data
 * source and delegate; loading then flattens the trims into styles_, which the row and tap methods
 * both index by row number. The vehicle has to be assigned before the view loads, because the list
 * is filled at that point and not rebuilt here. A tap updates the vehicle, records an event, tells
 * the delegate and closes the screen, while the close button only closes it.
 */
#include "app/selection/ZVStyleSelectionViewController.h"

#include "app/vehicles/styles/ZVStyle.h"
#include "os/base/Algorithm.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/selection/ZVStyleTableViewCell.h"
#include "app/shell/tracking-kits/ZCLocalyticsTracker.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/gfx/Font.h"
#include "os/ui/Application.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"

void ZVStyleSelectionViewController::registerScene() {
    // The builder ignores the rectangle it is handed, because buildView measures the screen
    // itself.
    zcscene::registerCodeScene<ZVStyleSelectionViewController>(
        "iPhone_Flexible", "StyleSelection",
        [](ZVStyleSelectionViewController& screen, const os::Rect&) { screen.buildView(); });
}

// Needs an object already owned by a shared pointer, since shared_from_this is called below, so it
// cannot run from the constructor. The screen is split at y = 50: at 320 by 568 the header takes
// the top 50 points and the table the other 518.
void ZVStyleSelectionViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width;
    auto root = makeRootView(bounds);
    root->setBackgroundColor(os::Color::white());
    auto header = os::make<os::View>(os::Rect(os::Point{0, 0}, os::Size{W, 50}));
    header->setBackgroundColor(os::Color::fromHex(0x0072BC));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto title = os::make<os::Label>(os::Rect(os::Point{60, 10}, os::Size{W - 120, 30}));
    title->setText("Choose a Style");
    title->setTextAlignment(os::TextAlignment::Center);
    title->setTextColor(os::Color::white());
    title->setFont(os::Font::boldSystemFont(17));
    header->addSubview(title);
    closeButton = os::Button::buttonWithType(os::ButtonType::Custom);
    closeButton->setFrame(os::Rect(os::Point{W - 70, 10}, os::Size{60, 30}));
    closeButton->setTitleForState("Close", os::ControlStateNormal);
    closeButton->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    closeButton->titleLabel()->setFont(os::Font::systemFont(15));
    header->addSubview(closeButton);
    root->addSubview(header);
    table = os::make<os::TableView>(os::Rect(os::Point{0, 50}, os::Size{W, bounds.size.height - 50}));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setRowHeight(ZVStyleTableViewCell::kHeight);
    for (const char* id : {ZVStyleTableViewCell::kStyleCell, ZVStyleTableViewCell::kSelectedStyleCell}) {
        // Copied into the closure, so the cell maker can still run after this loop has ended.
        std::string identifier = id;
        table->registerPrototypeCell(identifier, [identifier, W] { return ZVStyleTableViewCell::prototype(identifier, W); });
    }
    root->addSubview(table);
    auto me = std::static_pointer_cast<ZVStyleSelectionViewController>(shared_from_this());
    table->setDataSource(me);
    table->setDelegate(me);
    // The screen owns the button, so a strong reference inside the button's action would keep both
    // alive for good. With the weak one, a tap that arrives after the screen is gone does nothing.
    std::weak_ptr<ZVStyleSelectionViewController> weak = me;
    closeButton->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->closeButtonTapped();
    }, os::ControlEventTouchUpInside);
    setView(root);
}

// Gathers the styles trim by trim and then sorts them: prices of 30000, 25000 and 25000 end up as
// second, third, first. Without a vehicle the list stays empty and the table has no rows.
void ZVStyleSelectionViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    view()->setAccessibilityLabel("Style Picker");
    table->setAccessibilityLabel("Style Picker Table");
    table->setAccessibilityIdentifier("Style Picker Table");
    if (vehicle)
        for (const auto& trim : vehicle->trims())
            for (const auto& style : trim->styles()) styles_.push_back(style);
    // Equal prices keep their trim order.
    os::stableSort(styles_.begin(), styles_.end(), [](const os::Ref<ZVStyle>& a, const os::Ref<ZVStyle>& b) {
        return a->msrp() < b->msrp();
    });
}

void ZVStyleSelectionViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // The status bar belongs to the whole application, so viewWillDisappear has to bring it back.
    os::Application::sharedApplication()->setStatusBarHidden(true, os::StatusBarAnimation::Fade);
}

void ZVStyleSelectionViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    os::Application::sharedApplication()->setStatusBarHidden(false, os::StatusBarAnimation::Fade);
}

void ZVStyleSelectionViewController::closeButtonTapped() { dismissViewControllerAnimated(true); }

os::Ref<os::TableViewCell> ZVStyleSelectionViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                         const os::IndexPath& path) {
    // Here at() throws for a row outside the list, whereas the tap method returns quietly.
    const auto& style = styles_.at(static_cast<std::size_t>(path.row));
    // The match is by object identity, so another style object with equal contents is not marked.
    // With no selected style, every row uses the plain cell.
    bool selected = vehicle && vehicle->selectedStyle() && vehicle->selectedStyle() == style;
    auto cell = std::dynamic_pointer_cast<ZVStyleTableViewCell>(table.dequeueReusableCellWithIdentifier(
        selected ? ZVStyleTableViewCell::kSelectedStyleCell : ZVStyleTableViewCell::kStyleCell));
    if (!cell) return os::make<os::TableViewCell>();
    cell->trimNameLabel()->setText(style->shortName().value_or(""));
    cell->styleNameLabel()->setText(style->styleName() ? style->styleName()->namesList() : std::string());
    cell->msrpLabel()->setText(formatPrice(static_cast<double>(style->msrp())).value_or(""));
    return cell;
}

void ZVStyleSelectionViewController::tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<long>(styles_.size())) return;
    auto style = styles_[static_cast<std::size_t>(path.row)];
    // Set before the delegate is told, so styleChanged can already read the new selection from the
    // vehicle.
    if (vehicle) vehicle->setSelectedStyle(style);
    os::Dictionary attributes;
    // A missing value is recorded as empty text, which keeps its key present in the event.
    auto put = [&](const char* key, const std::optional<std::string>& v) { attributes.set(key, os::Value(v.value_or(""))); };
    if (vehicle) {
        put("make", vehicle->make());
        put("model", vehicle->model());
        put("submodel", vehicle->submodel());
        put("year", vehicle->year());
    }
    put("style", style->name());
    ZCLocalyticsTracker::sharedInstance()->trackEventAttributes("MY Choose Style", attributes);
    if (auto d = delegate()) d->styleChanged();
    dismissViewControllerAnimated(true);
}
