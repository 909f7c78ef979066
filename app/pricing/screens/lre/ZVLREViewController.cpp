/*
 * Shows the five-year cost of owning the vehicle's current style as a total and a donut chart.
 * registerScene builds the views and leaves weak handles to them on the controller; viewDidLoad
 * then fills in the names and photo and starts the load. The load's callback moves to the main
 * queue, where showData copies the category totals into lreData_, which the chart's data-source
 * methods read by index. Layout builds a new chart on each pass, so totals may arrive before or
 * after it. The vehicle has to be set before the view loads, because the labels are filled and the
 * load is started just once.
 */
#include "app/pricing/screens/lre/ZVLREViewController.h"

#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCInjected.h"
#include "app/pricing/lre/ZVLRERepository.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackedVehicle.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/selection/ZCImageViewLoading.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "kits/plot/Graph.h"
#include "kits/plot/GraphHostingView.h"
#include "kits/plot/Legend.h"
#include "kits/plot/PieChart.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"

namespace {

// Serves both as the banner's height and as extra scroll length, so that the end of the page can
// be moved above the banner.
constexpr double kAdHeight = 50;
// The .0 keeps the division in floating point; a plain 1 / 3 would be 0 and turn the grey into
// black.
const os::Color kGrey = os::Color::withRGBA(1 / 3.0, 1 / 3.0, 1 / 3.0, 1);
constexpr const char* kLightFont = "HelveticaNeue-Light";
// The pieces are joined into one string as they stand, so a piece that ends between two words must
// carry its own trailing space.
constexpr const char* kInfoMessage =
    "LRE\u00AE is a proprietary tool that estimates the total five-year cost of buying and owning a vehicle including "
    "some items you may not have taken into consideration.  Easily compare the five-year totals for different "
    "vehicles and make a more informed choice.\n\nThe LRE\u00AE calculations are based on a five-year ownership "
    "period driving 15,000 miles per year, using traditional 60 month financing (not leasing) with 10% down (based "
    "on \u201Cgold\u201D credit tier), and an average insurance premium cost.";

// What tracking reads of the vehicle.
class TrackedVehicle : public ZCTrackedVehicle {
public:
    // Shares ownership of the vehicle, so an event can outlive the screen. The getters read the
    // vehicle when they are called, not when the event is made, and none of them tests for null,
    // so the vehicle passed in must not be null.
    explicit TrackedVehicle(os::Ref<ZVVehicle> vehicle) : vehicle_(std::move(vehicle)) {}
    Text make() const override { return vehicle_->make(); }
    Text model() const override { return vehicle_->model(); }
    Text year() const override { return vehicle_->year(); }
    Text submodelName() const override { return vehicle_->submodelName(); }
    Text submodelId() const override { return vehicle_->submodel(); }
    int publicationState() const override { return vehicle_->publicationState(); }
    Text modelLinkCode() const override { return vehicle_->modelLinkCode(); }

private:
    os::Ref<ZVVehicle> vehicle_;
};

}  // namespace

// Pushes the titles in enum order from 0, so that titles_[c] is the title of category c.
// legendTitleForPieChartRecord depends on this match.
ZVLREViewController::ZVLREViewController() {
    for (int c = 0; c < ZVStyleLRE::CategoryCount; ++c)
        titles_.push_back(ZVStyleLRE::categoryTitle(static_cast<ZVStyleLRE::Category>(c)));
}

// The field starts out null, so code here goes through this getter, which hands the helper both
// the field and a factory.
const os::Ref<ZVLRERepository>& ZVLREViewController::lreRepository() {
    return zcinject::orMake(lreRepository_, &ZVLRERepository::newInstance);
}

const os::Ref<ZCTrackingService>& ZVLREViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

// State 0 and a missing vehicle both report the new-vehicle page; any other state, such as 2,
// reports the used one.
std::string ZVLREViewController::pageName() const {
    return vehicle_ && vehicle_->publicationState() != 0 ? "used_model_mydp_lre" : "new_model_mydp_lre";
}

// Channels run from 0 to 1, so a byte value such as 77 is divided by 255.0, giving about 0.30. A
// category added to the enum needs its own case here, or its slice is drawn transparent by the
// default branch.
os::Color ZVLREViewController::sliceColor(ZVStyleLRE::Category category) {
    switch (category) {
    case ZVStyleLRE::Depreciation: return os::Color::withRGBA(0, 77 / 255.0, 0.6, 1);
    case ZVStyleLRE::Financing: return os::Color::withRGBA(191 / 255.0, 47 / 255.0, 55 / 255.0, 1);
    case ZVStyleLRE::Insurance: return os::Color::withRGBA(0.2, 0.6, 0, 1);
    case ZVStyleLRE::TaxesAndFees: return os::Color::withRGBA(1, 0.8, 0.2, 1);
    case ZVStyleLRE::Maintenance: return os::Color::withRGBA(1, 0.4, 0.2, 1);
    case ZVStyleLRE::Fuel: return os::Color::withRGBA(144 / 255.0, 190 / 255.0, 0.2, 1);
    case ZVStyleLRE::Repairs: return os::Color::withRGBA(0.8, 0.8, 1, 1);
    default: return os::Color::clear();
    }
}

unsigned ZVLREViewController::supportedInterfaceOrientations() const { return os::InterfaceOrientationMaskPortrait; }

// Fills the labels from whatever is present: a missing vehicle, style or trim gives an empty text.
// A request goes out only when there is a current style.
void ZVLREViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    if (auto label = modelNameLabel()) label->setText(vehicle_ ? vehicle_->name() : "");
    if (auto label = styleNameLabel()) {
        auto trim = style ? style->trim() : nullptr;
        label->setText(trim ? trim->name().value_or("") : "");
    }
    auto photo = vehicle_ ? vehicle_->photo() : nullptr;
    // A vehicle without a photo reaches the loader as an empty path, with no branch of its own.
    ZCImageViewLoading::showImageInView(*ZCImageRepository::sharedInstance(), photo ? photo->mediumPath() : std::nullopt, vehicleImage(),
                                                         self<ZVLREViewController>());
    if (style) {
        if (auto cover = loadingView()) {
            // The cover shares its parent with the price, note and chart, so it has to be in front
            // to hide them. It starts below the photo and names, which stay readable during the
            // load.
            if (auto superview = cover->superview()) superview->bringSubviewToFront(cover);
            cover->setHidden(false);
        }
        if (auto spinner = activityIndicator()) spinner->startAnimating();
        // The answer may come after the screen is gone, and a strong reference in the callback
        // would keep the screen alive until then.
        os::Weak<ZVLREViewController> weak = self<ZVLREViewController>();
        lreRepository()->loadLREForStyleForceLoadCallback(style, true, [weak](bool failed) {
            // Views may be touched on the main queue only. Locking the weak reference inside this
            // block also means that the strong one it yields is released on that queue.
            os::DispatchQueue::main()->async([weak, failed] {
                auto self = weak.lock();
                if (!self) return;
                if (auto spinner = self->activityIndicator()) spinner->stopAnimating();
                // A failed request is not a vehicle without the estimate.
                if (auto label = self->noContentLabel())
                    label->setText(failed ? "The cost to own could not be loaded." : "The cost to own is not available for this vehicle.");
                // Runs after a failure too, since the style's own data decides what is shown. If
                // the style still holds a valid estimate, that is drawn and the text set above
                // stays hidden.
                self->showData();
            });
        });
    } else if (auto cover = loadingView()) {
        // With no style there is nothing to wait for, so the cover must not stay over the page.
        cover->setHidden(true);
    }
    if (auto scroll = scrollView()) {
        auto ad = adView();
        scroll->setContentInset(os::EdgeInsets{0, 0, ad ? ad->frame().size.height : 0, 0});
    }
}

// Reads the estimate back from the current style, since the callback brings just a failure flag. A
// missing or invalid estimate leaves the cover up, hiding the empty price and chart, and reveals
// the message inside it.
void ZVLREViewController::showData() {
    auto style = vehicle_ ? vehicle_->currentStyle() : nullptr;
    auto lre = style ? style->lre() : nullptr;
    if (lre && lre->isValid()) {
        // Set before the reload, because the chart asks this object for the count and values while
        // it reloads.
        lreData_ = lre->categoryTotals();
        // Null until the first layout; the chart built there reads lreData_ by itself.
        if (pieChart_) pieChart_->reloadData();
        if (auto label = priceLabel()) label->setText(formatPrice(lre->totalLRE).value_or(""));
        // The fraction is dropped before the test: a credit of 0.75 becomes 0 and shows no note,
        // while 1.20 becomes 1 and does.
        if (auto note = taxRebateLabel(); note && lre->taxCredit && std::trunc(*lre->taxCredit) > 0) {
            note->setText("A tax credit of " + formatPrice(lre->taxCredit).value_or("") + " was applied.");
            note->setHidden(false);
        }
        if (auto cover = loadingView()) cover->setHidden(true);
        // The layout pass replaces the graph and its legend, now with the totals in place.
        view()->setNeedsLayout();
    } else if (auto label = noContentLabel()) {
        // The label is a child of the cover, so it can be seen only because the cover was not
        // hidden on this path.
        label->setHidden(false);
    }
}

// Sends the page event on each appearance, so coming back to the screen counts again.
void ZVLREViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    trackScreen();
}

// Without a vehicle the event still goes out, carrying a null vehicle and the new-vehicle page
// name.
void ZVLREViewController::trackScreen() {
    std::shared_ptr<const ZCTrackedVehicle> tracked;
    if (vehicle_) tracked = std::make_shared<TrackedVehicle>(vehicle_);
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName()), kEventTypePageEnter, tracked, nullptr, std::nullopt));
}

void ZVLREViewController::infoButtonTapped() {
    auto alert = os::make<os::AlertView>(std::string(kInfoTitle), std::string(kInfoMessage), nullptr,
                                         std::optional<std::string>("OK"), std::vector<std::string>{});
    alert->show();
}

// layoutContent must come first, since it gives the chart's host the bounds used below. At a width
// of 375 the host becomes 375 by 415, the pie's radius 125 and its hole 62.5. Each pass drops the
// former graph and chart for new ones.
void ZVLREViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    layoutContent();
    auto host = graphView();
    if (!host) return;
    const os::Rect bounds = host->bounds();
    graph_ = os::make<os::kit::Graph>(bounds);
    graph_->setHasAxes(false);
    graph_->setPlotAreaPadding(os::EdgeInsets{0, 0, 0, 0});
    graph_->setPadding(os::EdgeInsets{0, 0, 0, 0});
    graph_->setMasksToBorder(false);
    host->setHostedGraph(graph_);
    pieChart_ = os::make<os::kit::PieChart>();
    pieChart_->setFrame(bounds);
    // The pointer shares the controller's reference count but addresses its data-source base,
    // which a plain cast of this could not give.
    pieChart_->setDataSource(std::shared_ptr<os::kit::PieChartDataSource>(
        self<ZVLREViewController>(), static_cast<os::kit::PieChartDataSource*>(this)));
    const double radius = host->frame().size.width / 3;
    pieChart_->setPieRadius(radius);
    pieChart_->setPieInnerRadius(radius / 2);
    // An angle of pi points left, so the first slice begins at nine o'clock and the rest follow
    // clockwise.
    pieChart_->setStartAngle(M_PI);
    pieChart_->setSliceDirection(os::kit::PieDirection::Clockwise);
    pieChart_->setBackgroundColor(os::Color::clear());
    pieChart_->setCenterAnchor(os::Point{0.5, 0.6});
    pieChart_->setLabelOffset(5);
    graph_->addPlot(pieChart_);
    graph_->setFill(os::Color::clear());
    // Made from the graph once the plot has been added, so that there is a plot for the legend to
    // list.
    auto legend = os::kit::Legend::legendWithGraph(graph_);
    legend->setFill(os::Color::clear());
    legend->setSwatchSize(os::Size{10, 10});
    legend->setNumberOfColumns(2);
    graph_->setLegend(legend);
    graph_->setLegendAnchor(os::kit::LegendAnchor::Bottom);
    host->setNeedsDisplay();
}

// Places the content in rows of fixed height, with widths taken from the view. The guard is needed
// because asking for view() would otherwise load it. The tax-credit row keeps its space when
// hidden, so the chart does not move when the note appears.
void ZVLREViewController::layoutContent() {
    if (!isViewLoaded()) return;
    const double w = view()->bounds().size.width, h = view()->bounds().size.height;
    auto scroll = scrollView();
    if (scroll) scroll->setFrame(os::Rect(0, 0, w, h));
    if (auto image = vehicleImage()) image->setFrame(os::Rect(10, 10, 120, 80));
    // Starts at 140, past the photo that ends at 130, and leaves a margin of 10: at a width of 375
    // it is 225 wide and ends at 365.
    if (auto label = modelNameLabel()) label->setFrame(os::Rect(140, 18, w - 150, 22));
    if (auto label = styleNameLabel()) label->setFrame(os::Rect(140, 42, w - 150, 18));
    // Stops 8 short of the info button: at a width of 375 it ends at 329 and the button begins at
    // 337.
    if (auto label = priceCaption_.lock()) label->setFrame(os::Rect(10, 102, w - 56, 18));
    if (auto info = infoButton_.lock()) info->setFrame(os::Rect(w - 38, 100, 22, 22));
    if (auto label = priceLabel()) label->setFrame(os::Rect(10, 122, w - 20, 34));
    if (auto label = taxRebateLabel()) label->setFrame(os::Rect(10, 158, w - 20, 18));
    const double graphTop = 180, graphHeight = w + 40;
    if (auto graph = graphView()) graph->setFrame(os::Rect(0, graphTop, w, graphHeight));
    // Spans from just above the caption to the end of the chart: with a width of 375 that is 84 +
    // 415 = 499.
    if (auto cover = loadingView()) cover->setFrame(os::Rect(0, 96, w, graphTop - 96 + graphHeight));
    // The spinner and the message are placed in the cover's coordinates, so a y of 120 here is 216
    // on the page.
    if (auto spinner = activityIndicator()) spinner->setCenter(os::Point{w / 2, 120});
    if (auto label = noContentLabel()) label->setFrame(os::Rect(20, 40, w - 40, 60));
    // The chart's legend ends the page: it scrolls clear of the banner.
    if (scroll) scroll->setContentSize(os::Size{w, graphTop + graphHeight + 10 + kAdHeight});
    // The banner belongs to the root view, so it stays at the bottom edge while the page scrolls:
    // a height of 667 puts it at 617.
    if (auto ad = adView()) ad->setFrame(os::Rect(0, h - kAdHeight, w, kAdHeight));
}

// Gives 0 until showData has copied the totals, so a chart laid out during the load has no slices.
std::size_t ZVLREViewController::numberOfRecordsForPlot(os::kit::PieChart&) { return lreData_.size(); }

// An index past the end yields no value, as in the other record methods, so a stale index cannot
// read outside the vector.
std::optional<double> ZVLREViewController::numberForPlotRecord(os::kit::PieChart&, std::size_t index) {
    if (index >= lreData_.size()) return std::nullopt;
    return lreData_[index].total;
}

// A total that cannot be formatted gives an empty label; null is kept for an index past the end.
os::Ref<os::kit::PlotTextLayer> ZVLREViewController::dataLabelForPlotRecord(os::kit::PieChart&, std::size_t index) {
    if (index >= lreData_.size()) return nullptr;
    os::kit::PlotTextStyle style;
    style.fontName = kLightFont;
    style.fontSize = 12;
    style.color = kGrey;
    style.alignment = os::TextAlignment::Left;
    return os::make<os::kit::PlotTextLayer>(formatPrice(lreData_[index].total).value_or(""), style);
}

std::optional<std::string> ZVLREViewController::legendTitleForPieChartRecord(os::kit::PieChart&, std::size_t index) {
    if (index >= lreData_.size()) return std::nullopt;
    // The index is a position in lreData_, not a category: if record 0 has the category Fuel, its
    // title is titles_[Fuel]. Using the index directly would mislabel slices whenever the two
    // orders differ.
    return titles_[lreData_[index].category];
}

// Builds on the plain title, so both forms share one lookup and one bounds check.
std::optional<os::AttributedString> ZVLREViewController::attributedLegendTitleForPieChartRecord(os::kit::PieChart& plot,
                                                                                               std::size_t index) {
    auto title = legendTitleForPieChartRecord(plot, index);
    if (!title) return std::nullopt;
    return os::AttributedString(*title, {.font = os::Font::fontWithName(kLightFont, 12), .color = kGrey});
}

// Coloured by category rather than by position, so a category keeps its colour wherever it stands
// among the totals.
std::optional<os::Color> ZVLREViewController::sliceFillForPieChartRecord(os::kit::PieChart&, std::size_t index) {
    if (index >= lreData_.size()) return std::nullopt;
    return sliceColor(lreData_[index].category);
}

// Posted once as a drag begins, not on every scroll step, with this controller as the sender.
void ZVLREViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification, self<ZVLREViewController>());
}

// Has to run before the scene is asked for by its identifier. The view tree owns the views made
// here, and the controller's handles to them are weak, so a view must be added to a parent to live
// beyond this closure.
void ZVLREViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVLREViewController>(); };
    scene.view = [](os::ViewController& c) {
        // The cast relies on the factory above, which makes exactly this class.
        auto& screen = static_cast<ZVLREViewController&>(c);
        auto self = screen.self<ZVLREViewController>();
        const os::Rect bounds = os::Device::currentDevice()->screenBounds();
        auto root = screen.makeRootView(bounds);
        root->setBackgroundColor(os::Color::white());
        screen.setView(root);
        auto scroll = os::make<os::ScrollView>(bounds);
        scroll->setAccessibilityLabel("Cost of Ownership Scrollview");
        scroll->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(self, static_cast<os::ScrollViewDelegate*>(&screen)));
        root->addSubview(scroll);
        screen.scrollView_ = scroll;

        auto image = os::make<os::ImageView>(os::Rect(10, 10, 120, 80));
        image->setContentMode(os::ContentMode::ScaleAspectFit);
        scroll->addSubview(image);
        screen.vehicleImage_ = image;
        auto model = os::make<os::Label>();
        model->setFont(os::Font::boldSystemFont(17));
        model->setNumberOfLines(1);
        scroll->addSubview(model);
        screen.modelNameLabel_ = model;
        auto trim = os::make<os::Label>();
        trim->setFont(os::Font::systemFont(14));
        trim->setTextColor(kGrey);
        scroll->addSubview(trim);
        screen.styleNameLabel_ = trim;
        auto caption = os::make<os::Label>();
        caption->setText("5-Year Cost to Own (LRE\u00AE)");
        caption->setFont(os::Font::systemFont(14));
        caption->setTextColor(kGrey);
        scroll->addSubview(caption);
        screen.priceCaption_ = caption;
        auto info = os::Button::buttonWithType(os::ButtonType::InfoDark);
        info->setAccessibilityLabel("LRE info");
        // The button belongs to the controller's own view tree, so a strong capture would form a
        // cycle and neither would be freed.
        os::Weak<ZVLREViewController> weak = self;
        info->addTarget(&screen, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->infoButtonTapped();
        }, os::ControlEventTouchUpInside);
        scroll->addSubview(info);
        screen.infoButton_ = info;
        auto price = os::make<os::Label>();
        price->setFont(os::Font::boldSystemFont(28));
        price->setTextColor(os::Color::withRGBA(0, 77 / 255.0, 0.6, 1));
        scroll->addSubview(price);
        screen.priceLabel_ = price;
        auto credit = os::make<os::Label>();
        credit->setFont(os::Font::systemFont(13));
        credit->setTextColor(os::Color::withRGBA(0.2, 0.5, 0, 1));
        // Hidden until showData finds a credit worth showing.
        credit->setHidden(true);
        scroll->addSubview(credit);
        screen.taxRebateLabel_ = credit;
        // A starting frame with the same figures as layoutContent, which sets it again on the
        // first layout.
        auto graph = os::make<os::kit::GraphHostingView>(os::Rect(0, 180, bounds.size.width, bounds.size.width + 40));
        scroll->addSubview(graph);
        screen.graphView_ = graph;

        auto cover = os::make<os::View>(os::Rect(0, 96, bounds.size.width, 400));
        cover->setBackgroundColor(os::Color::white());
        // viewDidLoad uncovers it when a request starts. Added after the other content, it lies
        // above the price and chart.
        cover->setHidden(true);
        auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
        spinner->setHidesWhenStopped(true);
        cover->addSubview(spinner);
        auto empty = os::make<os::Label>();
        empty->setText("The cost to own is not available for this vehicle.");
        empty->setNumberOfLines(2);
        empty->setTextAlignment(os::TextAlignment::Center);
        empty->setTextColor(kGrey);
        empty->setHidden(true);
        cover->addSubview(empty);
        scroll->addSubview(cover);
        screen.loadingView_ = cover;
        screen.activityIndicator_ = spinner;
        screen.noContentLabel_ = empty;

        auto ad = os::make<ZCAdView>(os::Rect(0, bounds.size.height - kAdHeight, bounds.size.width, kAdHeight));
        root->addSubview(ad);
        // The view is made in code, so awakeFromNib is called by hand, once its frame, parent and
        // controller are in place.
        ad->setViewController(self);
        ad->awakeFromNib();
        screen.adView_ = ad;
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}
