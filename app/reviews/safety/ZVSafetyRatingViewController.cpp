/*
 * Runs the phone screen for a vehicle's crash-test ratings, from building its views to filling its
 * table. buildView makes the views in code and keeps weak references to them; viewDidLoad then
 * fills the header, hides the table and asks the repository for ratings. When the callback
 * arrives, ratingsLoaded reloads the table and shows either it or the message that there are none.
 * The table methods read the ratings from the vehicle at each call, with section 0 for NHTSA and
 * the other for IIHS.
 */
#include "app/reviews/safety/ZVSafetyRatingViewController.h"

#include <algorithm>
#include <cmath>

#include "app/reviews/ZVSafetyRatingRepository.h"
#include "app/reviews/safety/ZVSafetyRatingCells.h"
#include "app/reviews/screens/ZVReviewText.h"
#include "app/selection/ZCImageViewLoading.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/safety/ZVSafetyRating.h"
#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"

namespace {

// Leaves room for the 80-high photo with 8 above and 8 below; the table starts here.
constexpr double kSafetyHeaderHeight = 96;
constexpr double kSafetyAdHeight = 50;

// The scene's NHTSA header: a plain cell with the section's title.
os::Ref<os::TableViewCell> nhtsaHeaderPrototype(double width) {
    auto cell = os::make<os::TableViewCell>();
    cell->setFrame(os::Rect(0, 0, width, 33));
    // Has to equal the name it is registered under in buildView and NHTSAHeaderIdentifier, which
    // the header method asks for.
    cell->setReuseIdentifier("NHTSAHeaderView");
    cell->contentView()->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    auto title = os::make<os::Label>(os::Rect(14, 7, width - 28, 20));
    title->setFont(os::Font::boldSystemFont(14));
    title->setTextColor(os::Color::fromHex(0x333333));
    title->setText("NHTSA CRASH TEST RATINGS");
    cell->contentView()->addSubview(title);
    return cell;
}

}  // namespace

void ZVSafetyRatingViewController::registerScene() {
    zcscene::registerCodeScene<ZVSafetyRatingViewController>(
        kStoryboard, kSceneIdentifier, [](ZVSafetyRatingViewController& screen, const os::Rect&) { screen.buildView(); });
}

// A missing vehicle and publication state 0 both report the new-model page; any other state
// reports the used one.
std::string ZVSafetyRatingViewController::pageName() const {
    return vehicle_ && vehicle_->publicationState() != 0 ? "used_model_mydp_safety" : "new_model_mydp_safety";
}

// The views are added to the root before the weak fields are set, since the view tree is what
// keeps them alive once this method's local references end.
void ZVSafetyRatingViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width, H = bounds.size.height - 64;
    auto root = makeRootView(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::white());
    auto me = self<ZVSafetyRatingViewController>();

    auto photo = os::make<os::ImageView>(os::Rect(8, 8, 120, 80));
    photo->setContentMode(os::ContentMode::ScaleAspectFit);
    photo->setAccessibilityLabel("Vehicle Photo");
    auto name = os::make<os::Label>(os::Rect(136, 20, W - 144, 48));
    name->setFont(os::Font::boldSystemFont(17));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setNumberOfLines(2);
    name->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(photo);
    root->addSubview(name);

    auto table = os::make<os::TableView>(os::Rect(0, kSafetyHeaderHeight, W, H - kSafetyHeaderHeight));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setAccessibilityLabel("Safety Ratings");
    table->setRowHeight(44);
    // The prototype closures are handed to the table itself, so a strong capture could make it
    // keep itself alive. They read the width when a cell is made and thus follow later size
    // changes, with 320 as the fallback if the table is gone.
    os::Weak<os::TableView> weakTable = table;
    auto width = [weakTable] {
        auto t = weakTable.lock();
        return t ? t->bounds().size.width : 320.0;
    };
    table->registerPrototypeCell("NHTSATableViewCell", [width]() -> os::Ref<os::TableViewCell> {
        return NHTSARatingTableViewCell::prototype(width());
    });
    table->registerPrototypeCell("IIHSTableViewCell", [width]() -> os::Ref<os::TableViewCell> {
        return IIHSRatingTableViewCell::prototype(width());
    });
    table->registerPrototypeCell("IIHSHeaderView", [width]() -> os::Ref<os::TableViewCell> {
        return IIHSHeaderTableViewCell::prototype(width());
    });
    table->registerPrototypeCell("NHTSAHeaderView", [width]() -> os::Ref<os::TableViewCell> { return nhtsaHeaderPrototype(width()); });
    table->setDataSource(me);
    table->setDelegate(me);
    root->addSubview(table);

    auto empty = zclabel::message(os::Rect(20, kSafetyHeaderHeight + 40, W - 40, 44),
                                  "Safety ratings are not available for this vehicle.", 14, 0x666666, 2,
                                  os::AutoresizingFlexibleWidth);
    root->addSubview(empty);

    auto spinner = zcspinner::add(*root, os::Point{W / 2, kSafetyHeaderHeight + 60});

    // The delegate pointer shares ownership with me but points at this object's ZCAdViewDelegate
    // base, which the aliasing constructor of shared_ptr allows.
    auto ad = ZCAdView::addStrip(*root, os::Rect(0, H - kSafetyAdHeight, W, kSafetyAdHeight), me, "Safety Ratings Ad",
                                 std::shared_ptr<ZCAdViewDelegate>(me, static_cast<ZCAdViewDelegate*>(this)));

    setView(root);
    tableView_ = table;
    vehicleImage_ = photo;
    modelNameLabel_ = name;
    noContentLabel_ = empty;
    activityIndicator_ = spinner;
    adView_ = ad;
}

void ZVSafetyRatingViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto table = tableView();
    if (table) {
        auto ad = adView();
        // A bottom inset as high as the ad strip lets the last row scroll clear of it.
        table->setContentInset(os::EdgeInsets{0, 0, ad ? ad->frame().size.height : 0, 0});
    }
    fillHeader();
    // Table and spinner are set before the request, so that a callback run at once would not have
    // its changes undone here.
    if (table) table->setHidden(true);
    if (auto s = activityIndicator()) s->startAnimating();
    // A weak capture lets the screen go away during the load; a late callback then does nothing.
    os::Weak<ZVSafetyRatingViewController> weak = self<ZVSafetyRatingViewController>();
    ZVSafetyRatingRepository::sharedInstance()->loadSafetyRatingsForVehicleWithCallback(vehicle_, [weak] {
        if (auto self = weak.lock()) self->ratingsLoaded();
    });
}

// Without a vehicle the name is cleared and the image loader gets no path; a vehicle without a
// photo does the same for the image.
void ZVSafetyRatingViewController::fillHeader() {
    if (auto l = modelNameLabel()) l->setText(vehicle_ ? vehicle_->name() : "");
    if (auto photo = vehicleImage()) {
        const auto& media = vehicle_ ? vehicle_->photo() : nullptr;
        ZCImageViewLoading::showImageInView(*ZCImageRepository::sharedInstance(),
                                            media ? media->mediumPath() : std::nullopt, photo,
                                            self<ZVSafetyRatingViewController>());
    }
}

// The table is shown for a ratings object even if its lists are empty, because the test is for the
// object and not for rows. Reloading comes first so that the table holds the new rows when it
// appears.
void ZVSafetyRatingViewController::ratingsLoaded() {
    auto table = tableView();
    if (table) table->reloadData();
    if (auto s = activityIndicator()) s->stopAnimating();
    if (vehicle_ && vehicle_->safetyRatings()) {
        if (table) table->setHidden(false);
    } else if (auto l = noContentLabel()) {
        l->setHidden(false);
    }
}

void ZVSafetyRatingViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

void ZVSafetyRatingViewController::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName()), ZCTrackingName("page_enter"), nullptr, nullptr, std::nullopt));
}

// Zero rows are reported until the ratings exist, which covers queries made before the load ends.
long ZVSafetyRatingViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto ratings = vehicle_ ? vehicle_->safetyRatings() : nullptr;
    if (!ratings) return 0;
    return static_cast<long>(section == 0 ? ratings->NHTSARatings().size() : ratings->IIHSRatings().size());
}

// Headers come from prototype cells, but the table gets just the content view, or null when no
// cell can be had.
os::Ref<os::View> ZVSafetyRatingViewController::tableViewViewForHeaderInSection(os::TableView& table, long section) {
    auto cell = table.dequeueReusableCellWithIdentifier(section == 0 ? NHTSAHeaderIdentifier : IIHSHeaderIdentifier);
    return cell ? cell->contentView() : nullptr;
}

os::Ref<os::TableViewCell> ZVSafetyRatingViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    auto ratings = vehicle_ ? vehicle_->safetyRatings() : nullptr;
    // Holding a negative row at 0 stops the unsigned cast from turning it into a huge index.
    auto index = static_cast<std::size_t>(std::max(0L, path.row));
    if (path.section == 0) {
        auto dequeued = table.dequeueReusableCellWithIdentifier(NHTSACellIdentifier);
        auto cell = std::dynamic_pointer_cast<NHTSARatingTableViewCell>(dequeued);
        auto rows = ratings ? ratings->NHTSARatings() : std::vector<os::Ref<ZVNHTSASafetyRating>>{};
        // Any mismatch returns the cell as it came, or a plain new one, so the table still gets a
        // non-null cell.
        if (!cell || index >= rows.size() || !rows[index]) return dequeued ? dequeued : os::make<os::TableViewCell>();
        const auto& row = rows[index];
        if (auto l = cell->testCategoryLabel()) l->setText(row->ratingCategory());
        if (auto l = cell->starRatingLabel()) {
            if (auto stars = row->rating()) {
                // A fraction counts by its whole part; values outside 0 to 5 are held to it.
                double whole = std::isfinite(*stars) ? std::floor(*stars) : 0;
                // Clamping before the cast keeps huge values from overflowing long. For example
                // 3.7 gives three filled stars and two hollow ones, 9 gives five filled, and NaN
                // gives five hollow.
                long n = static_cast<long>(std::max(0.0, std::min(5.0, whole)));
                std::string text;
                for (long i = 0; i < 5; ++i) text += i < n ? "\u2605" : "\u2606";
                l->setText(text);
                l->setTextColor(os::Color::withRGBA(1.0, 0.8, 50.0 / 255.0, 1));
            } else {
                l->setText("Not Tested");
                l->setTextColor(os::Color::withWhite(0.6, 1));
            }
        }
        cell->setAccessibilityLabel(row->ratingCategory());
        return cell;
    }
    auto dequeued = table.dequeueReusableCellWithIdentifier(IIHSCellIdenitifer);
    auto cell = std::dynamic_pointer_cast<IIHSRatingTableViewCell>(dequeued);
    auto rows = ratings ? ratings->IIHSRatings() : std::vector<os::Ref<ZVIIHSSafetyRating>>{};
    if (!cell || index >= rows.size() || !rows[index]) return dequeued ? dequeued : os::make<os::TableViewCell>();
    const auto& row = rows[index];
    const std::string& grade = row->ratingGrade();
    if (auto l = cell->testCategoryLabel()) l->setText(row->ratingCategory());
    if (auto l = cell->ratingLabel()) {
        // The chip shows a grade's first letter, such as A for Acceptable; an empty grade counts
        // as Not Tested.
        l->setText(grade == "Not Tested" || grade.empty() ? std::string("Not Tested") : grade.substr(0, 1));
        l->setTextColor(os::Color::white());
        std::optional<os::Color> background;
        if (grade == "Good") background = os::Color::fromRGB255(88, 162, 0);
        else if (grade == "Acceptable") background = os::Color::fromRGB255(255, 204, 50);
        else if (grade == "Marginal") background = os::Color::withRGBA(1.0, 0.4, 0.2, 1);
        else if (grade == "Poor") background = os::Color::fromRGB255(191, 45, 55);
        // An unmatched grade, Not Tested included, takes grey text on white. The background is set
        // in both branches to replace whatever a reused cell had.
        if (background) {
            l->setBackgroundColor(*background);
        } else {
            l->setBackgroundColor(os::Color::white());
            l->setTextColor(os::Color::withWhite(0.6, 1));
        }
    }
    cell->setAccessibilityLabel(row->ratingCategory());
    return cell;
}

void ZVSafetyRatingViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post("ZV_SWIPE_NOTIFICATION", self<os::Object>());
}
