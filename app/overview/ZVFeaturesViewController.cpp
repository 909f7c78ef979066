/*
 * Builds the features screen in code, loads the features of the vehicle's current style and lists
 * them with one table section per feature category. buildView() makes the views, viewDidLoad()
 * fills the header and starts the load, and the load's callback flattens the style's groups into
 * featureCategories_, which the table methods read. loaded_ is set once that list is filled; it
 * decides whether the failure text shows and whether a later appearance tries again. Without a
 * vehicle that has a current style, no load starts.
 */
#include "app/overview/ZVFeaturesViewController.h"

#include "app/core/ZCInjected.h"
#include "app/widgets/cells/ZVColorTableViewCell.h"
#include "app/overview/ZVOverviewHeader.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleFeature.h"
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Font.h"
#include "os/ui/Storyboard.h"

void ZVFeaturesViewController::registerScene() {
    zcscene::registerCodeScene<ZVFeaturesViewController>(
        "iPhone_Flexible", "FeaturesViewController",
        [](ZVFeaturesViewController& screen, const os::Rect&) { screen.buildView(); });
}

void ZVFeaturesViewController::buildView() {
    auto screen = ZVOverviewHeader::makeScreen(*this);
    auto root = screen.root;
    double W = screen.width;
    vehicleImage = screen.header.vehicleImage;
    modelNameLabel = screen.header.modelNameLabel;
    styleNameLabel = screen.header.styleNameLabel;
    tableView = screen.tableView;
    // The width is copied into the closure, since the table can call it after this method's locals
    // are gone.
    tableView->registerPrototypeCell(kColorCellIdentifier, [W] { return ZVColorTableViewCell::prototype(W); });
    tableView->registerPrototypeCell(kFeatureCellIdentifier, [] {
        auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kFeatureCellIdentifier);
        cell->textLabel()->setFont(os::Font::systemFont(14));
        cell->textLabel()->setNumberOfLines(2);
        cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
        return cell;
    });
    root->addSubview(tableView);
    activityIndicator = ZVOverviewHeader::addSpinner(screen);
    // Leaves 20 points free on both sides: a 320-point screen gives a label 280 wide.
    failedLabel = zclabel::message(os::Rect(os::Point{20, screen.top + 30}, os::Size{W - 40, 60}),
                                   "Features and specs could not be loaded.", 14, 0x777777, 2);
    // Added after the table, so the text is drawn above it and stays readable when the table is
    // shown empty.
    root->addSubview(failedLabel);
    adView = ZVOverviewHeader::addAdStrip(screen);
    // shared_from_this() needs an object already owned by a shared pointer, so buildView() cannot
    // be called from the constructor.
    auto me = std::static_pointer_cast<ZVFeaturesViewController>(shared_from_this());
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    setView(root);
}

os::Ref<ZVFeaturesRepository> ZVFeaturesViewController::featuresRepository() {
    return zcinject::orShared(featuresRepository_);
}

os::Ref<ZCTrackingService> ZVFeaturesViewController::trackingService() { return zcinject::orShared(trackingService_); }

std::string ZVFeaturesViewController::pageName() const {
    // A missing vehicle counts as used, as only a vehicle with publication state 0 gets the
    // new-car page name.
    return vehicle_ && vehicle_->publicationState() == 0 ? "new_model_mydp_features" : "used_model_mydp_features";
}

void ZVFeaturesViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    tableView->setEstimatedRowHeight(44);
    // The inset equals the ad strip's height, so the last rows can scroll clear of it.
    tableView->setContentInset(os::EdgeInsets{0, 0, adView->frame().size.height, 0});
    ZVOverviewHeader::fill(vehicle_, vehicleImage, modelNameLabel, styleNameLabel, shared_from_this());
    loadFeatures();
}

void ZVFeaturesViewController::loadFeatures() {
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    // Returns before any view is touched; otherwise the spinner would start with no callback to
    // stop it.
    if (!style) return;
    tableView->setHidden(true);
    failedLabel->setHidden(true);
    activityIndicator->startAnimating();
    // The callback holds the screen weakly, so a slow load does not keep a closed screen alive,
    // and a late answer does nothing.
    std::weak_ptr<ZVFeaturesViewController> weak = std::static_pointer_cast<ZVFeaturesViewController>(shared_from_this());
    featuresRepository()->loadFeaturesForStyleWithCallbackAndCancellationKey(style, [weak] {
        auto s = weak.lock();
        if (!s) return;
        auto current = s->vehicle_->currentStyle();
        // The callback gets no result as an argument: success shows only in the style now having
        // features. The loaded_ test keeps a second callback from appending the same categories
        // again.
        if (current && current->features() && !s->loaded_) {
            // Two groups with 2 and 3 categories become sections 0 to 4, in group order.
            for (const auto& group : current->features()->groups())
                for (const auto& category : group->featureCategories()) s->featureCategories_.push_back(category);
            s->loaded_ = true;
        }
        s->tableView->reloadData();
        s->activityIndicator->stopAnimating();
        s->tableView->setHidden(false);
        // Without features loaded_ stays false, which brings up the failure text; the spinner has
        // stopped by then, so viewDidAppear() is free to retry.
        s->failedLabel->setHidden(s->loaded_);
    }, shared_from_this());
}

void ZVFeaturesViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    // A failed load is tried again on the next appearance.
    if (!loaded_ && isViewLoaded() && !activityIndicator->isAnimating()) loadFeatures();
    // Runs on each appearance, so coming back from another screen sends a further page-enter
    // event.
    trackScreen();
}

void ZVFeaturesViewController::trackScreen() {
    os::Dictionary params;
    // Reports the selected style, whereas the load uses the current one. An id of zero is left out
    // of the parameters.
    if (auto style = vehicle_ ? vehicle_->selectedStyle() : nullptr; style && style->styleId())
        params.set("style", os::Value(style->styleIdString()));
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypePageEnter, ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr, params));
}

long ZVFeaturesViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    // The range is checked before the cast, because a negative section would turn into a huge
    // index. Before the load the list is empty, so the answer is 0.
    if (section < 0 || section >= static_cast<long>(featureCategories_.size())) return 0;
    return static_cast<long>(featureCategories_[static_cast<std::size_t>(section)]->features().size());
}

std::optional<std::string> ZVFeaturesViewController::tableViewTitleForHeaderInSection(os::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(featureCategories_.size())) return std::nullopt;
    const auto& category = featureCategories_[static_cast<std::size_t>(section)];
    auto group = category->parentFeatureGroup();
    // A colour category named "Exterior" gets the title "Exterior Colors"; other categories show
    // their bare name, or no title if it is empty.
    if (group && group->isColorType()) return category->name() + " Colors";
    if (category->name().empty()) return std::nullopt;
    return category->name();
}

os::Ref<os::TableViewCell> ZVFeaturesViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                  const os::IndexPath& path) {
    // at() throws on a bad index, so the path has to come from the counts given above; the list
    // must not change without a reload.
    const auto& category = featureCategories_.at(static_cast<std::size_t>(path.section));
    const auto& feature = category->features().at(static_cast<std::size_t>(path.row));
    auto group = category->parentFeatureGroup();
    if (group && group->isColorType()) {
        auto base = table.dequeueReusableCellWithIdentifier(kColorCellIdentifier);
        auto cell = std::dynamic_pointer_cast<ZVColorTableViewCell>(base);
        // A cell of another type is returned as it is, and a plain new one stands in for null, so
        // the table always gets a cell.
        if (!cell) return base ? base : os::make<os::TableViewCell>();
        if (auto label = cell->colorNameLabel()) label->setText(feature->name().value_or(""));
        // Set every time, so a reused swatch never keeps the previous colour.
        if (auto chip = cell->colorChip()) chip->setBackgroundColor(feature->primaryColor());
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier(kFeatureCellIdentifier);
    if (!cell) return os::make<os::TableViewCell>();
    cell->textLabel()->setText(feature->name().value_or(""));
    return cell;
}

void ZVFeaturesViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post("ZV_SWIPE_NOTIFICATION");
}

void ZVFeaturesViewController::tableViewWillDisplayHeaderViewForSection(os::TableView&, os::View& view, long) {
    ZVOverviewHeader::styleSectionHeader(view);
}
