/*
 * Shows the saved cars as swipeable cards with price, monthly payment, incentives and stock
 * counts. Each appearance runs syncUI, whose reloadData turns the repository's saved listings into
 * view models, merged by inventory id into yardMateViewModels on the main queue. Cells are filled
 * from these models; rates, images, incentives and counts may arrive later, when the cell may
 * already show another car. Navigation, removal and tracking act on the card under the centre of
 * the collection view, so its layout must be up to date before they run.
 */
#include "app/yardmate/saved/ZVSavedCarsViewController.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/finder/model/ZHStyleToVehicle.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/pricing/ZVIncentivesRepository.h"
#include "app/pricing/calculator/ZVCalculationService.h"
#include "app/pricing/calculator/ZVDefaultFinanceRateService.h"
#include "app/pricing/calculator/ZVSalesTaxService.h"
#include "app/pricing/calculator/ZVSavedCalculations.h"
#include "app/pricing/screens/calculator/ZVCalculatorContainerViewController.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/yardmate/ZVYardMateTracking.h"
#include "app/yardmate/incentives/ZVIncentivesViewController.h"
#include "app/yardmate/inventory/ZVYardMateDealerInventoryViewController.h"
#include "app/yardmate/inventory/ZVYardMateNearbyInventoryViewController.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

namespace {
// Reads the number at the start of the text and ignores what follows, so "7.25%" gives 7.25.
// std::from_chars skips no leading blanks and ignores the locale; text that starts with a space or
// a currency sign gives no value, as does empty or absent text.
std::optional<double> savedCarsRate(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    double v = 0;
    auto r = std::from_chars(text->data(), text->data() + text->size(), v);
    if (r.ec != std::errc()) return std::nullopt;
    return v;
}

std::string savedCarsCapitalised(const std::optional<std::string>& text) {
    std::string s = text.value_or("");
    if (s == "CPO" || s == "cpo") return "CPO";  // an abbreviation keeps its capitals
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes. "USED" becomes "used" here and "Used" after
    // the next step.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

void savedCarsRemoveAll(std::string& s, const std::string& part) {
    // An empty part is found at position 0 every time and erases nothing, so without this check
    // the loop would never end.
    if (part.empty()) return;
    // The search restarts at the beginning after each erase, so a match formed by closing the gap
    // goes as well: removing "ab" from "aabb" leaves "ab" and then nothing.
    for (auto at = s.find(part); at != std::string::npos; at = s.find(part)) s.erase(at, part.size());
}

std::string loanText(const os::Ref<ZVLoan>& loan) { return loan ? loan->description() : std::string("(null)"); }

os::SegueTemplate savedCarsPush(const char* identifier, const char* storyboard, const char* scene) {
    os::SegueTemplate s;
    s.identifier = identifier;
    s.kind = os::SegueKind::Push;
    // Copied into strings so that the stored closure owns its names and does not depend on how
    // long the caller's pointers stay valid.
    std::string sb = storyboard, sc = scene;
    s.makeDestination = [sb, sc]() { return os::Storyboard::named(sb)->instantiateViewControllerWithIdentifier(sc); };
    return s;
}
}  // namespace

void ZVSavedCarsViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = [] { return os::make<ZVSavedCarsViewController>(); };
    scene.view = [](os::ViewController& c) { static_cast<ZVSavedCarsViewController&>(c).buildView(); };
    // The identifiers must match the ones tested in prepareForSegue, which hands each screen its
    // data. "VinDetailSegue" is not listed because performNavigationTo creates and pushes that
    // screen itself.
    scene.segues = {
        savedCarsPush("IncentivesRebatesSegue", kStoryboard, ZVIncentivesViewController::kSceneIdentifier),
        savedCarsPush("DealerInventorySegue", kStoryboard, ZVYardMateDealerInventoryViewController::kSceneIdentifier),
        savedCarsPush("NearbyInventorySegue", kStoryboard, ZVYardMateNearbyInventoryViewController::kSceneIdentifier),
        savedCarsPush("LotCalculatorSegue", "iPhone_Flexible", "CalculatorContainer"),
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}

// Builds the view tree from back to front: dealer label, cards, empty-state text, shade, spinner.
// The order of the addSubview calls is the stacking order, so the shade has to follow the cards to
// dim them and the spinner has to follow the shade to stay bright.
void ZVSavedCarsViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 455));
    root->setBackgroundColor(os::Color::withWhite(229 / 255.0));
    const double W = root->bounds().size.width, H = root->bounds().size.height;
    const double labelHeight = 30;
    dealerNameDistanceLabel = os::make<os::Label>(os::Rect(20, 0, W - 40, labelHeight));
    dealerNameDistanceLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    dealerNameDistanceLabel->setFont(os::Font::boldSystemFont(14));
    dealerNameDistanceLabel->setTextColor(os::Color::fromHex(0x333333));
    dealerNameDistanceLabel->setTextAlignment(os::TextAlignment::Center);
    dealerNameDistanceLabel->setLineBreakMode(os::LineBreakMode::TruncateTail);
    // Starts invisible; setAndFadeInDealerNameCounter shows it once a card is known to be centred.
    dealerNameDistanceLabel->setAlpha(0);
    root->addSubview(dealerNameDistanceLabel);

    auto layout = os::make<ZVYardMateFlowLayout>();
    // The cards take what the label leaves, less 8 at the bottom: with a root 455 high that is 455
    // - 30 - 8 = 417.
    collectionView = os::make<os::CollectionView>(os::Rect(0, labelHeight, W, H - labelHeight - 8), layout);
    collectionView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    collectionView->setBackgroundColor(os::Color::clear());
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->registerPrototypeCell(ZVSavedCarMatchView_iPhone::kReuseIdentifier,
                                          [] { return ZVSavedCarMatchView_iPhone::prototype(); });
    auto me = self<ZVSavedCarsViewController>();
    collectionView->setDataSource(std::static_pointer_cast<os::CollectionViewDataSource>(me));
    collectionView->setDelegate(std::static_pointer_cast<os::CollectionViewDelegate>(
        std::static_pointer_cast<os::CollectionViewDelegateFlowLayout>(me)));
    root->addSubview(collectionView);

    noContentView = os::make<os::View>(os::Rect(20, 60, W - 40, 160));
    noContentView->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto heading = os::make<os::Label>(os::Rect(0, 0, W - 40, 30));
    heading->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    heading->setFont(os::Font::boldSystemFont(18));
    heading->setTextColor(os::Color::white());
    heading->setTextAlignment(os::TextAlignment::Center);
    heading->setText("No Saved Cars");
    auto body = os::make<os::Label>(os::Rect(0, 36, W - 40, 80));
    body->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    body->setFont(os::Font::systemFont(14));
    body->setTextColor(os::Color::white());
    body->setTextAlignment(os::TextAlignment::Center);
    body->setNumberOfLines(4);
    body->setLineBreakMode(os::LineBreakMode::WordWrap);
    body->setText("Save cars from For Sale Nearby and they will show here, with payments, incentives and what else "
                  "stands on the lot.");
    noContentView->addSubview(heading);
    noContentView->addSubview(body);
    noContentView->setHidden(true);
    root->addSubview(noContentView);

    shadeView = os::make<os::View>(root->bounds());
    shadeView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    shadeView->setBackgroundColor(os::Color::withWhite(0, 0.2));
    shadeView->setHidden(true);
    root->addSubview(shadeView);
    activityIndicator = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::WhiteLarge);
    activityIndicator->setHidesWhenStopped(true);
    activityIndicator->setCenter(os::Point{W / 2, H / 2});
    activityIndicator->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                           os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    root->addSubview(activityIndicator);
    setView(root);
}

ZVSavedCarsViewController::~ZVSavedCarsViewController() {
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

// Both rate requests start here and may finish before or after the first cards are built. Either
// order works: reloadData uses the rates it finds, and rateStore reconfigures the visible cards
// when a rate arrives late.
void ZVSavedCarsViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    setLocalSalesTaxRate();
    setLocalFinanceRate();
    unavailableImage = os::ImageRegistry::imageNamed("NoImageAvailable");
    inventoryRepository = ZVInventoryRepository::sharedInstance();
    if (collectionView) collectionView->setDecelerationRate(os::ScrollView::kDecelerationRateFast);
}

void ZVSavedCarsViewController::setLocalSalesTaxRate() {
    auto zip = ZVLocationService::sharedInstance()->currentLocation()->zipCode();
    ZVSalesTaxService::sharedInstance()->calculateSalesTaxCallback(zip,
                                                                   rateStore(&ZVSavedCarsViewController::salesTaxRate));
}

void ZVSavedCarsViewController::setLocalFinanceRate() {
    auto zip = ZVLocationService::sharedInstance()->currentLocation()->zipCode();
    ZVDefaultFinanceRateService::sharedInstance()->calculateDefaultFinanceRateCallback(
        zip, rateStore(&ZVSavedCarsViewController::defaultFinanceRate));
}

// Builds the callback shared by both rate requests; the member pointer says which field receives
// the value. Parsing happens where the callback arrives, but the field is written on the main
// queue, where the cards read it. A missing or unreadable rate leaves the previous value in place.
std::function<void(std::optional<std::string>)> ZVSavedCarsViewController::rateStore(
    double ZVSavedCarsViewController::*field) {
    os::Weak<ZVSavedCarsViewController> weak = self<ZVSavedCarsViewController>();
    return [weak, field](std::optional<std::string> rate) {
        auto value = savedCarsRate(rate);
        os::DispatchQueue::main()->async([weak, field, value] {
            auto s = weak.lock();
            if (!s || !value) return;
            (*s).*field = *value;
            s->reconfigureVisibleCards();
        });
    };
}

// Reloading only the visible items is enough, since other cards pass through
// collectionViewCellForItemAtIndexPath before they appear and pick up the new values there.
void ZVSavedCarsViewController::reconfigureVisibleCards() {
    if (!collectionView || yardMateViewModels.empty()) return;
    auto paths = collectionView->indexPathsForVisibleItems();
    if (!paths.empty()) collectionView->reloadItemsAtIndexPaths(paths);
}

void ZVSavedCarsViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    observeApplicationActive();
    syncUI();
}

void ZVSavedCarsViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    observeNearestDealer();
}


void ZVSavedCarsViewController::syncUI() {
    auto nearest = ZVLocationService::sharedInstance()->currentLocation()->nearestDealer();
    // True only when both dealers exist and are equal. Two absent dealers are not "same" either,
    // so the next test also requires at least one of them before the stock counts are dropped.
    bool same = dealer && nearest && dealer->isEqual(*nearest);
    if (!same && (dealer || nearest)) resetYardMateViewModels();
    // Assigned only after the comparison, which needs the dealer from the previous run.
    dealer = nearest;
    // Forgetting the last card makes the next settled scroll count as a new selection in
    // trackScreenIfNewSelection, even if it ends on the same row.
    lastItemIndexPath.reset();
    fadeOutDealerNameLabel();
    reloadData();
    // The load started above finishes later, so this reflects the models held until now;
    // reloadData repeats the call when the new ones are in place.
    updateNoContentLabel();
}

// Reads the stored calculations first, asks the repository for the saved cars, then merges the
// result into the models and refreshes the screen. The callback ignores its success flag and works
// from whatever savedInventory holds, so a failed load still ends the spinner and shows the cars
// the repository has.
void ZVSavedCarsViewController::reloadData() {
    if (activityIndicator) activityIndicator->startAnimating();
    if (shadeView) shadeView->setHidden(false);
    auto saved = os::UserDefaults::standardUserDefaults()->objectForKey(ZVSavedCalculations::kDefaultsKey);
    os::Value savedValue = saved.value_or(os::Value());
    if (!inventoryRepository) inventoryRepository = ZVInventoryRepository::sharedInstance();
    os::Weak<ZVSavedCarsViewController> weak = self<ZVSavedCarsViewController>();
    inventoryRepository->loadRemoteSavedInventoryWithCallback(1, [weak, savedValue](bool) {
        // The models are read by the collection view's data source, so they are changed on the
        // main queue only.
        os::DispatchQueue::main()->async([weak, savedValue] {
            auto s = weak.lock();
            if (!s) return;
            const auto saved = s->inventoryRepository->savedInventory();
            // Collects the ids of this load, so that cars no longer saved can be dropped after the
            // loop.
            std::set<std::string> seen;
            auto calculator = ZVCalculationService::sharedInstance();
            for (std::size_t i = 0; i < saved.size(); ++i) {
                const auto& listing = saved[i];
                // A listing without an inventory id gets no card.
                if (!listing || !listing->inventoryId) continue;
                const std::string id = *listing->inventoryId;
                auto m = os::make<ZVYardMateViewModel>();
                listing->expanded = false;
                listing->saved = s->inventoryRepository->isSaved(listing);
                m->inventory = listing;
                m->vehicle = ZHStyleToVehicle::sharedInstance()->getVehicleEquivalentFromInventory(*listing);
                m->isRecommended = false;
                // The position in the saved list fixes the card order. Skipped listings leave
                // gaps, which do no harm because only the relative order counts: orders 0 and 2
                // become rows 0 and 1.
                m->order = i;
                // A damaged stored entry reads as none: defaults for this car only.
                if (auto entry = ZVSavedCalculations::entryInDictionary(savedValue, id)) {
                    m->loan = entry->loan;
                    m->lease = entry->lease;
                    os::log(os::LogLevel::Debug, "Unarchived Loan: " + loanText(m->loan));
                }
                // Loan and lease are replaced together: if either is missing, or the loan works
                // out to a payment of 0, both start again from the listing price and the local
                // rates.
                if (!m->loan || !m->lease || calculator->getMonthlyPaymentForLoan(m->loan) == 0) {
                    double price = listing->inventoryPrice() ? savedCarsRate(listing->inventoryPrice()).value_or(0) : 0;
                    // The finance rate is held in percent. Dividing by 100 gives the yearly
                    // fraction and dividing by 2400 the usual lease money factor: 6 percent
                    // becomes 0.06 for the loan and 0.0025 for the lease. The sales tax rate is
                    // passed on unscaled.
                    m->loan = ZVLoan::loanWithVehiclePriceInterestRateSalesTaxRate(price, s->defaultFinanceRate / 100,
                                                                                   s->salesTaxRate);
                    m->lease = ZVLease::leaseWithVehiclePriceMoneyFactorSalesTaxRate(price, s->defaultFinanceRate / 2400,
                                                                                      s->salesTaxRate);
                    os::log(os::LogLevel::Debug, "Created Loan: " + loanText(m->loan));
                }
                seen.insert(id);
                auto existing = s->yardMateViewModels.find(id);
                // A known car keeps its model object and only the loaded parts are overwritten, so
                // stock counts already fetched survive the reload. An id that occurs twice in the
                // list also lands here, giving one card with the data and order of the later
                // entry.
                if (existing != s->yardMateViewModels.end()) {
                    auto& old = existing->second;
                    old->inventory = m->inventory;
                    old->vehicle = m->vehicle;
                    old->order = m->order;
                    old->loan = m->loan;
                    old->lease = m->lease;
                    os::log(os::LogLevel::Debug, "Transferred Loan: " + loanText(old->loan));
                } else {
                    s->yardMateViewModels[id] = m;
                }
            }
            // Must follow the loop, when the set of seen ids is complete; earlier it would delete
            // cars not reached yet.
            std::erase_if(s->yardMateViewModels, [&](const auto& e) { return !seen.count(e.first); });
            os::DispatchQueue::main()->async([weak] {
                auto s = weak.lock();
                if (!s) return;
                if (s->activityIndicator) s->activityIndicator->stopAnimating();
                if (s->shadeView) s->shadeView->setHidden(true);
                s->updateNoContentLabel();
                if (s->collectionView) {
                    // The layout is forced right after the reload because the dealer label and
                    // trackScreen below both look up the card at the centre, which needs the new
                    // items in place.
                    s->collectionView->reloadData();
                    s->collectionView->layoutIfNeeded();
                }
                s->setAndFadeInDealerNameCounter();
                s->trackScreen();
            });
        });
    });
}

// Clears the counts but keeps the models with their loans and leases. An empty count makes the
// next cell configuration ask for the stock again.
void ZVSavedCarsViewController::resetYardMateViewModels() {
    for (auto& [id, m] : yardMateViewModels) {
        m->onLotInventoryCount.reset();
        m->nearbyInventoryCount.reset();
    }
}

void ZVSavedCarsViewController::updateNoContentLabel() {
    auto v = view();
    if (!yardMateViewModels.empty()) {
        v->setBackgroundColor(os::Color::withWhite(229 / 255.0));
        if (noContentView) noContentView->setHidden(true);
    } else {
        // The darker grey is the background for the white text of noContentView; the lighter one
        // belongs to the cards.
        v->setBackgroundColor(os::Color::withWhite(153 / 255.0));
        if (noContentView) noContentView->setHidden(false);
    }
}

// Finds the card under the middle of the visible area, or nothing when the middle falls in a gap
// or there are no cards. With a frame at (0, 30) of 320 by 417 and a content offset of 280, the
// point is first (440, 238.5) and, after the origin is taken off, (440, 208.5).
std::optional<os::IndexPath> ZVSavedCarsViewController::indexPathForCurrentCard() const {
    if (!collectionView) return std::nullopt;
    const os::Rect f = collectionView->frame();
    const os::Point offset = collectionView->contentOffset();
    // The centre in the superview's coordinates, moved by the content offset.
    os::Point p{f.origin.x + f.size.width / 2 + offset.x, f.origin.y + f.size.height / 2 + offset.y};
    // The layout's coordinates start at the collection view's own origin.
    p.x -= f.origin.x;
    p.y -= f.origin.y;
    return collectionView->indexPathForItemAtPoint(p);
}

// Translates a row into a model. The map is keyed by inventory id, so the models are copied out
// and sorted by their order on each call. A row outside the list gives null, which callers must
// check.
os::Ref<ZVYardMateViewModel> ZVSavedCarsViewController::yardMateViewModelAtIndex(long index) const {
    std::vector<os::Ref<ZVYardMateViewModel>> sorted;
    for (const auto& [id, m] : yardMateViewModels) sorted.push_back(m);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    if (index < 0 || index >= static_cast<long>(sorted.size())) return nullptr;
    return sorted[static_cast<std::size_t>(index)];
}

// Must agree with the rows yardMateViewModelAtIndex can serve, so removing a model has to be
// matched by deleting its item from the collection view.
long ZVSavedCarsViewController::collectionViewNumberOfItemsInSection(os::CollectionView&, long) {
    return static_cast<long>(yardMateViewModels.size());
}

std::optional<os::Size> ZVSavedCarsViewController::collectionViewLayoutSizeForItemAtIndexPath(os::CollectionView& view,
                                                                                             const os::IndexPath&) {
    // Together with the side insets of 20 this makes one card fill the width: in a view 320 wide
    // the card is 280 and starts at 20.
    return os::Size{view.bounds().size.width - 40, view.bounds().size.height};
}

std::optional<os::EdgeInsets> ZVSavedCarsViewController::collectionViewLayoutInsetForSectionAtIndex(os::CollectionView&,
                                                                                                   long) {
    return os::EdgeInsets{0, 20, 0, 20};
}

// Tells whether a recycled cell still stands for the car a late answer belongs to. Asynchronous
// callbacks need this test before writing, or one car's data would appear on another car's card.
bool ZVSavedCarsViewController::cellShows(const os::Ref<ZVSavedCarMatchView_iPhone>& cell,
                                          const std::string& inventoryId) const {
    auto it = cellInventoryIds_.find(cell.get());
    return it != cellInventoryIds_.end() && it->second == inventoryId;
}

os::Ref<os::CollectionViewCell> ZVSavedCarsViewController::collectionViewCellForItemAtIndexPath(os::CollectionView& view,
                                                                                              const os::IndexPath& path) {
    auto base = view.dequeueReusableCellWithReuseIdentifierForIndexPath(ZVSavedCarMatchView_iPhone::kReuseIdentifier, path);
    auto cell = std::dynamic_pointer_cast<ZVSavedCarMatchView_iPhone>(base);
    auto m = yardMateViewModelAtIndex(path.row);
    // The data source has to return some cell, so a row without a usable model gets the
    // unconfigured one, or a blank cell if none could be dequeued.
    if (!cell || !m || !m->inventory) return base ? base : os::make<os::CollectionViewCell>();
    cell->setYardMateDelegate(std::static_pointer_cast<ZVYardMateDelegate>(self<ZVSavedCarsViewController>()));
    cell->setupViews();
    // Has to be recorded before the loaders below run: the image loader reads the id back from
    // this map, and the callbacks compare against it through cellShows.
    cellInventoryIds_[cell.get()] = m->inventory->inventoryId.value_or("");
    auto listing = m->inventory;
    updateCellWithYardMateViewModel(*cell, *m);
    loadImageFromPathForInventoryCardWithAlternativeImage(listing->enlargedUrl, cell, unavailableImage);
    loadVehiclePriceForInventoryCellWithYardMateViewModel(*cell, *m);
    loadIncentivesForInventoryCellWithYardMateViewModel(cell, m);
    setMonthlyPaymentForInventoryCellWithYardMateViewModel(*cell, *m);
    loadNearbyInventoryForInventoryCellWithYardMateViewModelAtIndexPath(*cell, *m, path);
    loadOnLotInventoryForInventoryCellWithYardMateViewModelAtIndexPath(cell, m, path);
    return cell;
}

void ZVSavedCarsViewController::updateCellWithYardMateViewModel(ZVSavedCarMatchView_iPhone& cell,
                                                                const ZVYardMateViewModel& model) {
    const auto& L = *model.inventory;
    // Absent parts become empty text while the blanks between them stay. A full title reads like
    // "2014 Used Honda Civic LX".
    std::string title = L.year.value_or("") + " " + savedCarsCapitalised(L.inventoryType()) + " " + L.make.value_or("") +
                        " " + L.model.value_or("") + " " + L.trim.value_or("");
    cell.yearMakeModelLabel->setText(title);
    if (!L.styleName() || *L.styleName() == "N/A") {
        cell.styleNameLabel->setHidden(true);
    } else {
        std::string style = *L.styleName();
        // The short name goes first, while the brackets are still there, since a short name that
        // contains brackets would no longer match once they are stripped. "LX Sedan (CVT)" with
        // the short name "LX Sedan" becomes " (CVT)" and ends as " CVT".
        if (L.shortStyleName()) savedCarsRemoveAll(style, *L.shortStyleName());
        savedCarsRemoveAll(style, ")");
        savedCarsRemoveAll(style, "(");
        cell.styleNameLabel->setText(style);
        // Cells are reused, so the label must be shown again explicitly after a car that had it
        // hidden. For the same reason the properties below are set for both outcomes.
        cell.styleNameLabel->setHidden(false);
    }
    cell.imageContainterView->setUserInteractionEnabled(!L.notAvailable);
    cell.imageView->setAlpha(L.notAvailable ? 0.15 : 1.0);
    cell.saveButton->setSelected(L.saved);
    cell.noHaggleImage->setHidden(!L.isDealAnchorUnlocked());
}

void ZVSavedCarsViewController::loadVehiclePriceForInventoryCellWithYardMateViewModel(ZVSavedCarMatchView_iPhone& cell,
                                                                                      const ZVYardMateViewModel& model) {
    const auto& L = model.inventory;
    // The order of the tests is the priority: a car that is no longer available shows the sold
    // price form even if its price is guaranteed.
    if (L->notAvailable) cell.setPriceForSoldInventory(L);
    else if (L->isPriceGuaranteed()) cell.setDealAnchorPriceForInventoryShowDealAnchorPrice(*L, L->isDealAnchorUnlocked());
    else cell.setMSRPForInventory(*L);
}

// Fills in rates that were unknown when the loan and lease were made, then shows the cheaper of
// the two payments. A rate of 0 counts as not set. The model's own objects are changed, so the
// calculator opened from this card receives the same figures.
void ZVSavedCarsViewController::setMonthlyPaymentForInventoryCellWithYardMateViewModel(ZVSavedCarMatchView_iPhone& cell,
                                                                                       ZVYardMateViewModel& model) {
    auto& loan = model.loan;
    auto& lease = model.lease;
    if (!loan || !lease) return;
    if (loan->salesTaxRate() == 0) loan->setSalesTaxRate(salesTaxRate);
    if (loan->interestRate() == 0) loan->setInterestRate(defaultFinanceRate / 100);
    if (lease->salesTaxRate() == 0) lease->setSalesTaxRate(salesTaxRate);
    if (lease->moneyFactor() == 0) lease->setMoneyFactor(defaultFinanceRate / 2400);
    os::log(os::LogLevel::Debug, "Showing Loan: " + loanText(loan));
    auto calculator = ZVCalculationService::sharedInstance();
    double loanPayment = calculator->getMonthlyPaymentForLoan(loan);
    double leasePayment = calculator->getMonthlyPaymentForLease(lease);
    // With a loan at 410 and a lease at 299 the card shows 299; on a tie the lease is taken.
    // prepareForSegue repeats this comparison to choose the calculator form, so the two must
    // change together.
    cell.setCalculatedMonthlyPayment(loanPayment < leasePayment ? loanPayment : leasePayment);
}

void ZVSavedCarsViewController::loadIncentivesForInventoryCellWithYardMateViewModel(
    const os::Ref<ZVSavedCarMatchView_iPhone>& cell, const os::Ref<ZVYardMateViewModel>& model) {
    auto L = model->inventory;
    // Incentives are looked up only for new cars with a usable style id; for the others the count
    // is 0 and no request is made.
    if (!L->styleId || *L->styleId == "N/A" || !L->isNew()) {
        cell->setIncentiveCount(0);
        return;
    }
    // The groups are cached on the listing, so reconfiguring the card costs no second request.
    if (L->incentives) {
        cell->setIncentiveCount(static_cast<long>(L->incentives->totalIncentiveCount()));
        return;
    }
    os::Weak<ZVSavedCarsViewController> weak = self<ZVSavedCarsViewController>();
    os::Weak<ZVSavedCarMatchView_iPhone> weakCell = cell;
    std::string id = L->inventoryId.value_or("");
    ZVIncentivesRepository::sharedInstance()->loadIncentivesForStyleWithCallbackAndCancellationKey(
        L->styleId,
        [weak, weakCell, L, id](bool success, os::Ref<ZVIncentiveGroups> groups) {
            // A failure stores nothing, so the next configuration of this card asks again.
            if (!success || !groups) return;
            os::DispatchQueue::main()->async([weak, weakCell, L, id, groups] {
                // Kept on the listing before the cell is checked: even if the card has scrolled
                // away, the result is there when it comes back.
                L->incentives = groups;
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c && s->cellShows(c, id)) c->setIncentiveCount(static_cast<long>(groups->totalIncentiveCount()));
            });
        },
        self<os::Object>());
}

// Despite its name this starts no request: it passes a fixed 1 and the search radius from the
// settings, or a radius of 0 when there are no settings.
void ZVSavedCarsViewController::loadNearbyInventoryForInventoryCellWithYardMateViewModelAtIndexPath(
    ZVSavedCarMatchView_iPhone& cell, const ZVYardMateViewModel&, const os::IndexPath&) {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    cell.setNearbyCountWithRange(1, settings ? settings->searchRadius() : 0);
}

void ZVSavedCarsViewController::loadImageFromPathForInventoryCardWithAlternativeImage(
    const std::optional<std::string>& path, const os::Ref<ZVSavedCarMatchView_iPhone>& cell,
    const os::Ref<os::Image>& alternative) {
    // Each call takes a new number and records it for the cell, even when there is no path, so
    // that an older download still running cannot overwrite the picture chosen now.
    const std::uint64_t request = ++nextImageRequest_;
    cellImageRequests_[cell.get()] = request;
    if (!path || path->empty()) {
        cell->imageView->setImage(alternative);
        return;
    }
    cell->activityIndicatorView->startAnimating();
    os::Weak<ZVSavedCarsViewController> weak = self<ZVSavedCarsViewController>();
    os::Weak<ZVSavedCarMatchView_iPhone> weakCell = cell;
    std::string id = cellInventoryIds_[cell.get()];
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *path, self<os::Object>(), cell->imageView->bounds().size,
        [weak, weakCell, alternative, id, request](os::Ref<os::Image> image, std::optional<os::Error>) {
            auto s = weak.lock();
            auto c = weakCell.lock();
            // The id alone is not enough, because the same car may be configured twice in the same
            // cell. If requests 7 and 8 both belong to it, the answer to 7 is dropped and only 8
            // sets the image and stops the spinner.
            if (!s || !c || !s->cellShows(c, id) || s->cellImageRequests_[c.get()] != request) return;
            c->imageView->setImage(image ? image : alternative);
            c->activityIndicatorView->stopAnimating();
        },
        false);
}

void ZVSavedCarsViewController::loadOnLotInventoryForInventoryCellWithYardMateViewModelAtIndexPath(
    const os::Ref<ZVSavedCarMatchView_iPhone>& cell, const os::Ref<ZVYardMateViewModel>& model, const os::IndexPath&) {
    auto L = model->inventory;
    auto listingDealer = L->dealer();
    // An empty or negative count means not known yet; a count of 0 is a real answer and is shown
    // without asking again.
    if (model->onLotInventoryCount && *model->onLotInventoryCount >= 0) {
        cell->setOnLotCountWithDealerName(*model->onLotInventoryCount, listingDealer ? listingDealer->name() : std::nullopt);
        return;
    }
    const std::string id = L->inventoryId.value_or("");
    // Shows 0 with the dealer's name until the answer arrives.
    cell->setOnLotCountWithDealerName(0, listingDealer ? listingDealer->name() : std::nullopt);
    // One request per car at a time; a failed one is asked again at the next configuration.
    if (countsInFlight_.count(id)) return;
    countsInFlight_.insert(id);
    auto query = os::make<ZVInventoryQuery>(*L);
    if (listingDealer) {
        // The id for the listing's kind of stock is preferred, with the dealer's general id as the
        // fallback. If neither exists the query goes out without a dealer id.
        auto dealerId = listingDealer->dealerIdForInventoryType(L->type());
        if (!dealerId) dealerId = listingDealer->dealerId();  // one id for every kind (the stock screen asks the same)
        query->dealerId = dealerId ? std::optional<std::string>(dealerId->text()) : std::nullopt;
        query->roofTopId = listingDealer->locationId() ? std::optional<std::string>(listingDealer->locationId()->text())
                                                       : std::nullopt;
    }
    query->submodel = model->vehicle ? model->vehicle->submodel() : std::nullopt;
    os::Weak<ZVSavedCarsViewController> weak = self<ZVSavedCarsViewController>();
    auto name = listingDealer ? listingDealer->name() : std::nullopt;
    inventoryRepository->loadYardMateInventoryCountsForInventoryQueryCallback(
        *query, [weak, query, id, name](bool success, os::Ref<ZVVehicleInventoryList> counts) {
            os::DispatchQueue::main()->async([weak, id, name, success, counts] {
                auto s = weak.lock();
                if (!s) return;
                // Released before the result is tested, so that a failed request does not block
                // later ones for this car.
                s->countsInFlight_.erase(id);
                // Returning before the reload matters: reconfiguring with the count still empty
                // would send the request again at once, and a lasting failure would repeat without
                // end.
                if (!success) return;
                // A successful answer without a total is stored as 0, so it counts as known.
                long onLot = counts && counts->totalInventoryCount ? static_cast<long>(*counts->totalInventoryCount) : 0;
                long daCount = counts && counts->totalDACount ? static_cast<long>(*counts->totalDACount) : 0;
                // Looked up again by id because the car may have been removed while the request
                // was running.
                auto it = s->yardMateViewModels.find(id);
                if (it != s->yardMateViewModels.end()) {
                    it->second->onLotInventoryCount = onLot;
                    it->second->onLotDealAnchorInventoryCount = daCount;
                }
                // The reload goes back through the cell configuration, which now finds the stored
                // count and shows it without a new request.
                s->reconfigureVisibleCards();
            });
        });
}

void ZVSavedCarsViewController::fadeOutDealerNameLabel() {
    // The animation block holds the label itself, so it does not depend on the controller staying
    // alive.
    auto label = dealerNameDistanceLabel;
    if (!label) return;
    os::ViewAnimation::animateWithDuration(0.5, [label] { label->setAlpha(0); });
}

void ZVSavedCarsViewController::setAndFadeInDealerNameCounter() {
    auto path = indexPathForCurrentCard();
    auto m = path ? yardMateViewModelAtIndex(path->row) : nullptr;
    if (!m || !m->inventory) {
        fadeOutDealerNameLabel();
        return;
    }
    auto listingDealer = m->inventory->dealer();
    std::string text;
    // Checking that the user's dealer has an id keeps two missing ids from passing as a match. The
    // cases run from the most specific to the least: the user's own dealer, name with distance,
    // name alone, and otherwise an empty text.
    if (dealer && listingDealer && dealer->dealerId() && dealer->dealerId() == listingDealer->dealerId()) {
        text = "At this dealership";
    } else if (listingDealer && listingDealer->name() && listingDealer->distance()) {
        text = "At " + *listingDealer->name() + " (" + listingDealer->formattedDistance() + " mi)";
    } else if (listingDealer && listingDealer->name()) {
        text = "At " + *listingDealer->name();
    }
    auto label = dealerNameDistanceLabel;
    os::ViewAnimation::animateWithDuration(0.1, [label, text] {
        label->setText(text);
        label->setAlpha(1);
    });
}

void ZVSavedCarsViewController::scrollViewWillBeginDragging(os::ScrollView&) { fadeOutDealerNameLabel(); }

// By now the cards have come to rest, so the centred card is the one the user chose. The label
// faded out at the start of the drag returns with that card's dealer.
void ZVSavedCarsViewController::scrollViewDidEndDecelerating(os::ScrollView&) {
    setAndFadeInDealerNameCounter();
    trackScreenIfNewSelection();
}

void ZVSavedCarsViewController::performNavigationTo(const std::string& identifier) {
    auto path = indexPathForCurrentCard();
    auto m = path ? yardMateViewModelAtIndex(path->row) : nullptr;
    // Nothing happens between two cards.
    if (!m || !m->inventory) return;
    if (identifier == "VinDetailSegue") {
        auto detail = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("InventoryViewController"));
        if (!detail) return;
        detail->setHideSaveButton(true);
        detail->setInventory(m->inventory);
        // Tracked here because this route bypasses prepareForSegue, which does the tracking for
        // the other destinations.
        trackTap("vin_detail");
        if (auto nav = navigationController()) nav->pushViewControllerAnimated(detail, true);
        return;
    }
    performSegueWithIdentifier(identifier);
}

void ZVSavedCarsViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    auto path = indexPathForCurrentCard();
    auto m = path ? yardMateViewModelAtIndex(path->row) : nullptr;
    // An empty model stands in when no card is centred, so the fields read below are null instead
    // of the model itself.
    if (!m) m = os::make<ZVYardMateViewModel>();
    auto destination = segue.destinationViewController();
    const std::string& id = segue.identifier();
    if (id == "IncentivesRebatesSegue") {
        if (auto screen = std::dynamic_pointer_cast<ZVIncentivesViewController>(destination)) {
            screen->inventory = m->inventory;
            screen->pageNameSuffix = "_vin";
        }
        trackTap("incentives");
    } else if (id == "DealerInventorySegue") {
        if (auto screen = std::dynamic_pointer_cast<ZVYardMateDealerInventoryViewController>(destination)) {
            screen->vehicle = m->vehicle;
            screen->dealer = m->inventory ? m->inventory->dealer() : nullptr;
            screen->setTitle("At This Dealer");
        }
        trackTap("inventory_in_stock");
    } else if (id == "NearbyInventorySegue") {
        if (auto screen = std::dynamic_pointer_cast<ZVYardMateNearbyInventoryViewController>(destination)) {
            screen->vehicle = m->vehicle;
            screen->dealer = m->inventory ? m->inventory->dealer() : nullptr;
            screen->setTitle("Vehicles Nearby");
        }
        trackTap("inventory_nearby");
    } else if (id == "LotCalculatorSegue") {
        if (auto screen = std::dynamic_pointer_cast<ZVCalculatorContainerViewController>(destination)) {
            screen->setLoan(m->loan);
            screen->setLease(m->lease);
            screen->setInventory(m->inventory);
            // Opens on the form whose payment the card shows (the lower one; the lease on a tie).
            if (m->loan && m->lease) {
                auto calculator = ZVCalculationService::sharedInstance();
                bool loanShown = calculator->getMonthlyPaymentForLoan(m->loan) < calculator->getMonthlyPaymentForLease(m->lease);
                // Index 0 is the loan form and 1 the lease form: a loan at 410 against a lease at
                // 299 opens on 1.
                screen->setInitialIndex(loanShown ? 0 : 1);
            }
        }
        trackTap("calculator");
    }
}

// Only asks the question; the removal itself happens in alertViewClickedButtonAtIndex. The alert
// is held in removeAlert_ until a button is tapped.
void ZVSavedCarsViewController::removeFromSavedInventory() {
    removeAlert_ = os::make<os::AlertView>(std::string(kRemoveTitle), std::nullopt,
                                           std::static_pointer_cast<os::AlertViewDelegate>(self<ZVSavedCarsViewController>()),
                                           std::string("Cancel"), std::vector<std::string>{"Yes"});
    removeAlert_->show();
}

void ZVSavedCarsViewController::alertViewClickedButtonAtIndex(os::AlertView&, long buttonIndex) {
    removeAlert_ = nullptr;
    // Index 1 is "Yes"; any other index leaves the car saved.
    if (buttonIndex != 1) return;
    // The card is looked up when the button is tapped, not when the alert was opened, and its path
    // must be taken before the model is erased, since the rows shift afterwards.
    auto path = indexPathForCurrentCard();
    auto m = path ? yardMateViewModelAtIndex(path->row) : nullptr;
    // Only a centred card is ever removed.
    if (!m || !m->inventory) return;
    // Has to come before the removal, because trackUnsave finds the listing through the centred
    // card and would otherwise report a neighbour or nothing.
    trackUnsave();
    ZVInventoryRepository::sharedInstance()->unsaveRemoteInventory(m->inventory);
    // The model goes first, so that the item count already matches when the collection view
    // deletes the row. The local reference m keeps the model alive until the method ends.
    yardMateViewModels.erase(m->inventory->inventoryId.value_or(""));
    if (collectionView) {
        collectionView->deleteItemsAtIndexPaths({*path});
        // Moves the remaining cards into place before the label below looks for the one at the
        // centre.
        collectionView->layoutIfNeeded();
    }
    setAndFadeInDealerNameCounter();
    updateNoContentLabel();
}

// Builds the event values as text, with "true"/"false" for one key and "YES"/"NO" for the others.
// is_near_dealer compares the listing's dealer with the user's, whereas is_current_location only
// tells whether the listing's dealer has a newOrUsedDealerId.
os::Dictionary ZVSavedCarsViewController::screenEventParams(const ZVVehicleInventory& listing) const {
    auto listingDealer = listing.dealer();
    bool near = dealer && listingDealer && dealer->dealerId() && dealer->dealerId() == listingDealer->dealerId();
    return os::Dictionary{{"total_inventory_count", std::to_string(yardMateViewModels.size())},
                          {"is_current_location", listingDealer && listingDealer->newOrUsedDealerId() ? "true" : "false"},
                          {"is_near_dealer", near ? "YES" : "NO"},
                          {"is_deal_anchor", listing.isPriceGuaranteed() ? "YES" : "NO"}};
}

// Runs at the end of each reload, so it reports the page once per completed load rather than per
// swipe. Without a centred card the event carries no parameters; with a card but no listing it
// carries just the total.
void ZVSavedCarsViewController::trackScreen() {
    auto path = indexPathForCurrentCard();
    if (!path) {
        zvYardMateTrackEvent("yardmate_saved_cars", kEventTypePageEnter, nullptr, std::nullopt);
        return;
    }
    auto m = yardMateViewModelAtIndex(path->row);
    if (m && m->inventory) {
        zvYardMateTrackEvent("yardmate_saved_cars", kEventTypePageEnter, m->inventory, screenEventParams(*m->inventory));
    } else {
        zvYardMateTrackEvent("yardmate_saved_cars", kEventTypePageEnter, nullptr,
                             os::Dictionary{{"total_inventory_count", std::to_string(yardMateViewModels.size())}});
    }
}

void ZVSavedCarsViewController::trackScreenIfNewSelection() {
    auto path = indexPathForCurrentCard();
    // A card is new if none was remembered, if none is centred now, or if the path differs.
    // Swiping from row 0 to row 1 sends one event; a drag that falls back to row 1 sends none.
    bool isNew = !lastItemIndexPath || !path || !(*lastItemIndexPath == *path);
    if (isNew && path) {
        auto m = yardMateViewModelAtIndex(path->row);
        if (m && m->inventory) {
            setTidForCardInteraction();
            zvYardMateTrackEvent("yardmate_saved_cars", kEventTypePageEnter, m->inventory, screenEventParams(*m->inventory));
        }
    }
    // Stored even when empty, so coming to rest between two cards makes the next card count as
    // new.
    lastItemIndexPath = path;
}

// Relies on the car still being in yardMateViewModels, so it must be called before the removal.
// Without a centred card the event goes out with no listing and "NO".
void ZVSavedCarsViewController::trackUnsave() {
    auto path = indexPathForCurrentCard();
    auto m = path ? yardMateViewModelAtIndex(path->row) : nullptr;
    auto listing = m ? m->inventory : nullptr;
    os::Dictionary params{{"is_deal_anchor", listing && listing->isPriceGuaranteed() ? "YES" : "NO"}};
    setTidForCardInteraction();
    zvYardMateTrackEvent("yardmate_saved_cars", kEventTypeUnsave, listing, params);
}

void ZVSavedCarsViewController::trackTap(const std::string& action) {
    auto path = indexPathForCurrentCard();
    auto m = path ? yardMateViewModelAtIndex(path->row) : nullptr;
    // The tid is set before the event is sent, the same order as in the other events caused by a
    // card.
    setTidForCardInteraction();
    zvYardMateTrackEvent("yardmate_saved_cars", kEventTypeUserSelection, m ? m->inventory : nullptr,
                         os::Dictionary{{"action", action}});
}

void ZVSavedCarsViewController::setTidForCardInteraction() { zvYardMateSetTid("saved_car_card"); }
