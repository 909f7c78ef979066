/*
 * Hosts the Buy and Lease forms in a page controller and shows the active form's result in a
 * shared header. viewDidLoad makes the forms, hands them their records and makes the container the
 * delegate of the one shown; segmentChanged moves that role to the other form. Results come back
 * through the two updateCalculatorHeader methods. The active index ties together the form list,
 * the segments and tracking, so it must change before the segments are redrawn. On leaving the
 * screen, the loan and lease are saved under the listing's id, if there is one.
 */
#include "app/pricing/screens/calculator/ZVCalculatorContainerViewController.h"

#include "app/pricing/calculator/ZVSavedCalculations.h"
#include "app/pricing/screens/calculator/ZVBuyViewController.h"
#include "app/pricing/screens/calculator/ZVLeaseViewController.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/tracking/ZCTrackedInventory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/device/Device.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/Label.h"
#include "os/ui/PageViewController.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"

namespace {

// These heights stack from the top in layoutFrames, with the banner at the bottom. With a listing
// the pages start at 45 + 37 + 82 = 164, without one at 45 + 82 = 127.
constexpr double kSegmentArea = 45;
constexpr double kHeaderHeight = 82;
constexpr double kAdHeight = 50;

// What tracking reads of the listing.
class TrackedListing : public ZCTrackedInventory {
public:
    // Holds the listing strongly, so an event can still read it after the screen has let go of it.
    // The getters read the listing at the time of the call.
    explicit TrackedListing(os::Ref<ZVVehicleInventory> listing) : listing_(std::move(listing)) {}
    Text make() const override { return listing_->make; }
    Text model() const override { return listing_->model; }
    Text year() const override { return listing_->year; }
    Text submodel() const override { return listing_->submodel; }
    Text submodelId() const override {
        // A missing id stays absent instead of turning into the text "0".
        return listing_->submodelId ? Text(std::to_string(*listing_->submodelId)) : std::nullopt;
    }
    bool isNew() const override { return ZVVehicleInventory::typeFromString(listing_->inventoryType()) == 0; }
    Text modelLinkCode() const override { return listing_->modelLinkCode; }
    Text inventoryId() const override { return listing_->inventoryId; }
    Text dealerId() const override {
        // The dealer and its id can each be absent; either way the result is no id.
        if (auto dealer = listing_->dealer(); dealer && dealer->dealerId()) return dealer->dealerId()->text();
        return std::nullopt;
    }

private:
    os::Ref<ZVVehicleInventory> listing_;
};

os::Ref<os::NumberFormatter> wholeDollars() {
    auto f = os::make<os::NumberFormatter>();
    f->setNumberStyle(os::NumberFormatter::Style::Currency);
    f->setMaximumFractionDigits(0);
    return f;
}

// Used for the term: 60 reads "60", where std::to_string on a double would give "60.000000".
std::string numberText(double n) {
    auto f = os::make<os::NumberFormatter>();
    f->setNumberStyle(os::NumberFormatter::Style::None);
    f->setMaximumFractionDigits(6);
    return f->stringFromNumber(n);
}

}  // namespace

// Builds a pointer to the delegate base that shares this controller's existing ownership count.
// Wrapping the raw pointer in a new shared_ptr would create a second owner and delete the
// controller twice.
std::shared_ptr<ZVCalculatorDelegate> ZVCalculatorContainerViewController::asDelegate() {
    return std::shared_ptr<ZVCalculatorDelegate>(self<ZVCalculatorContainerViewController>(),
                                                 static_cast<ZVCalculatorDelegate*>(this));
}

// Asked afresh on each call. Both the banner's visibility and its permission to load rest on this
// one answer, so they follow the same recipe.
bool ZVCalculatorContainerViewController::moreAds() {
    return ZCABTestingService::sharedInstance()->abTestRecipe(ABTestConstants::CampaignAdFree,
                                                              ABTestConstants::AdFreeRecipeMoreAds);
}

void ZVCalculatorContainerViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    os::ViewController::prepareForSegue(segue, sender);
    // The embed segue delivers the page controller here, the one place where it is stored. A
    // destination of another type fails the cast and leaves the stored one alone.
    if (auto pages = std::dynamic_pointer_cast<os::PageViewController>(segue.destinationViewController()))
        pageViewController_ = pages;
}

void ZVCalculatorContainerViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // The component factory is tried first. The storyboard scene is the fallback when there is no
    // factory or it gives no form.
    auto factory = ZCComponentFactory::defaultFactory();
    auto buy = factory ? factory->componentForKey<ZVBuyViewController>("buyViewController") : nullptr;
    auto lease = factory ? factory->componentForKey<ZVLeaseViewController>("leaseViewController") : nullptr;
    if (!buy) buy = std::dynamic_pointer_cast<ZVBuyViewController>(
        os::make<os::Storyboard>(ZVCalculatorViewController::kStoryboard)->instantiateViewControllerWithIdentifier(ZVBuyViewController::kSceneIdentifier));
    if (!lease) lease = std::dynamic_pointer_cast<ZVLeaseViewController>(
        os::make<os::Storyboard>(ZVCalculatorViewController::kStoryboard)->instantiateViewControllerWithIdentifier(ZVLeaseViewController::kSceneIdentifier));
    // The records go in while the forms' views are normally still unloaded, which makes the Buy
    // form work out its tab price. syncUI below needs that price for the segment titles.
    if (buy) buy->setLoan(loan_);
    if (lease) lease->setLease(lease_);
    // Buy goes before Lease so that positions match the segments: 0 is Buy and 1 is Lease when
    // both forms exist.
    viewControllers_.clear();
    if (buy) viewControllers_.push_back(buy);
    if (lease) viewControllers_.push_back(lease);
    // If just one form could be made, a requested index of 1 lies outside the list and falls back
    // to 0.
    activeViewControllerIndex_ = initialIndex_ < static_cast<std::int32_t>(viewControllers_.size()) ? initialIndex_ : 0;
    if (!viewControllers_.empty()) {
        auto first = viewControllers_[static_cast<std::size_t>(activeViewControllerIndex_)];
        // The shown form alone gets the delegate, so the hidden one cannot write its result into
        // the shared header.
        first->setDelegate(asDelegate());
        if (pageViewController_)
            pageViewController_->setViewControllers({first}, os::PageViewControllerNavigationDirection::Forward, true);
    }
    if (auto ad = adView()) ad->setHidden(!moreAds());
    // Comes after the form list is filled, because the segment titles read prices from it.
    syncUI();
}

void ZVCalculatorContainerViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    trackScreenAtIndex(activeViewControllerIndex_);
}

void ZVCalculatorContainerViewController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    // Saved calculations are keyed by the listing's id, so without one there is nothing to save
    // them under.
    if (!inventory_ || !inventory_->inventoryId) return;
    // The forms edit the records in place; a form opened without one made its own.
    auto loan = loan_;
    auto lease = lease_;
    // The static casts depend on Buy at 0 and Lease at 1, which is certain only when both forms
    // were made. With a single form, position 0 could hold the Lease form.
    if (viewControllers_.size() == 2) {
        if (!loan) loan = std::static_pointer_cast<ZVBuyViewController>(viewControllers_[0])->loan();
        if (!lease) lease = std::static_pointer_cast<ZVLeaseViewController>(viewControllers_[1])->lease();
    }
    ZVSavedCalculations::saveForInventoryId(*inventory_->inventoryId, loan, lease);
}

unsigned ZVCalculatorContainerViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

void ZVCalculatorContainerViewController::segmentChanged() {
    auto control = segmentedControl();
    if (!control) return;
    const long s = control->selectedSegmentIndex();
    // A negative index means no segment is selected. One past the list can occur when a form could
    // not be made, since the control still has two segments.
    if (s < 0 || s >= static_cast<long>(viewControllers_.size())) return;
    // The old form is detached before the new one is attached. If both are the same form, this
    // order leaves it attached; the reverse would leave it without a delegate.
    if (activeViewControllerIndex_ >= 0 && activeViewControllerIndex_ < static_cast<std::int32_t>(viewControllers_.size()))
        viewControllers_[activeViewControllerIndex_]->setDelegate(nullptr);
    auto next = viewControllers_[s];
    next->setDelegate(asDelegate());
    // Lease sits to the right of Buy, so going to it slides forward and going to Buy slides back.
    if (pageViewController_)
        pageViewController_->setViewControllers({next},
                                                s == 1 ? os::PageViewControllerNavigationDirection::Forward
                                                       : os::PageViewControllerNavigationDirection::Reverse,
                                                true);
    // Must be set before setupSegmentedControl, which writes this index back into the control.
    // With the old value the selection would jump back to the previous segment.
    activeViewControllerIndex_ = static_cast<std::int32_t>(s);
    setupSegmentedControl();
    trackScreenAtIndex(activeViewControllerIndex_);
}

void ZVCalculatorContainerViewController::setupSegmentedControl() {
    auto control = segmentedControl();
    if (!control) return;
    const long s = activeViewControllerIndex_;
    // Gives the price text of the form not shown. A form that is missing or has no price yet
    // yields the no-payment text.
    auto otherPrice = [&](long index) -> std::string {
        if (index >= static_cast<long>(viewControllers_.size())) return ZVCalculatorViewController::kNoPayment;
        return viewControllers_[index]->priceStringForTab().value_or(ZVCalculatorViewController::kNoPayment);
    };
    // Only the inactive segment carries a price, as the active form's payment is in the header.
    // With Buy active and a lease text of "$299", the segments read "Buy" and "Lease ($299)".
    if (s == 0) {
        control->setTitleForSegmentAtIndex(std::string("Buy"), 0);
        control->setTitleForSegmentAtIndex("Lease (" + otherPrice(1) + ")", 1);
    } else {
        control->setTitleForSegmentAtIndex("Buy (" + otherPrice(0) + ")", 0);
        control->setTitleForSegmentAtIndex(std::string("Lease"), 1);
    }
    control->setSelectedSegmentIndex(s);
}

void ZVCalculatorContainerViewController::syncUI() {
    setupSegmentedControl();
    auto strip = inventoryHeaderView();
    if (inventory_) {
        // layoutFrames reads this height at the end of the method, so it must be set first. At 0
        // the header and pages move up to fill the strip's place.
        inventoryHeaderHeight_ = kInventoryHeaderHeight;
        if (strip) strip->setHidden(false);
        if (auto label = makeModelYearLabel()) {
            // Year, make, model and submodel, an absent one leaving no gap.
            std::string text;
            for (const auto* part : {&inventory_->year, &inventory_->make, &inventory_->model, &inventory_->submodel}) {
                // The first test catches an absent part, the second one that is present but empty.
                // A space goes in front of a part only once there is text, so there is none at
                // either end.
                if (!*part || (*part)->empty()) continue;
                text += (text.empty() ? "" : " ") + **part;
            }
            label->setText(text);
        }
    } else {
        inventoryHeaderHeight_ = 0;
        if (strip) strip->setHidden(true);
    }
    layoutFrames();
}

void ZVCalculatorContainerViewController::trackScreenAtIndex(std::int32_t index) {
    std::shared_ptr<const ZCTrackedInventory> tracked;
    // Stays null without a listing, and the page name below changes to match.
    if (inventory_) tracked = std::make_shared<TrackedListing>(inventory_);
    // Sent on each appearance and each segment change, so coming back to the screen counts as
    // another page entry. The index travels as text, "0" or "1".
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(inventory_ ? "calculator_vin" : "calculator"), kEventTypePageEnter, nullptr, tracked,
        os::Dictionary{{"index", os::Value(std::to_string(index))}}));
}

// Counterpart of updateCalculatorHeaderWithMessage. Each shows its own labels and hides the
// other's, so payment and message do not overlap in the header. The scene hides the payment labels
// at first, so they appear with the first result.
void ZVCalculatorContainerViewController::updateCalculatorHeaderWithMonthlyPaymentTermTotalCost(double monthlyPayment,
                                                                                              double term,
                                                                                              double totalCost) {
    const auto dollars = wholeDollars();
    if (auto label = monthlyPaymentLabel()) {
        label->setText(dollars->stringFromNumber(monthlyPayment));
        label->setHidden(false);
    }
    if (auto label = totalCostLabel()) {
        // The sentence is plain and only the amount is bold. With US formatting, a term of 60 and
        // a total of 24000 read "Estimated cost for 60 months: $24,000".
        os::AttributedString text("Estimated cost for " + numberText(term) + " months: ");
        text.append(dollars->stringFromNumber(totalCost), {.font = os::Font::fontWithName("HelveticaNeue-Bold", 15)});
        label->setAttributedText(text);
        label->setHidden(false);
    }
    if (auto label = monthlyPaymentStaticLabel()) label->setHidden(false);
    if (auto label = messageLabel()) label->setHidden(true);
}

void ZVCalculatorContainerViewController::updateCalculatorHeaderWithMessage(const std::string& message) {
    if (auto label = messageLabel()) {
        label->setText(message);
        label->setHidden(false);
    }
    for (const auto& label : {monthlyPaymentLabel(), monthlyPaymentStaticLabel(), totalCostLabel()})
        if (label) label->setHidden(true);
}

std::optional<bool> ZVCalculatorContainerViewController::adViewShouldLoadWithParams(ZCAdView&, const os::Dictionary&) {
    // Always returns a definite yes or no, not an empty optional.
    return moreAds();
}

void ZVCalculatorContainerViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    // Frames are computed by hand, so they must be set again after each layout pass to follow a
    // change of bounds.
    layoutFrames();
}

void ZVCalculatorContainerViewController::layoutFrames() {
    // syncUI also ends here, and before the view has loaded there are no bounds to measure.
    if (!isViewLoaded()) return;
    const os::Rect bounds = view()->bounds();
    const double w = bounds.size.width, h = bounds.size.height;
    if (auto control = segmentedControl()) control->setFrame(os::Rect(10, 8, w - 20, 29));
    // y runs down the screen: each block is placed at y and then adds its height. The strip adds 0
    // when no listing is set.
    double y = kSegmentArea;
    if (auto strip = inventoryHeaderView()) {
        strip->setFrame(os::Rect(0, y, w, inventoryHeaderHeight_));
        if (auto label = makeModelYearLabel()) label->setFrame(os::Rect(10, 0, w - 20, inventoryHeaderHeight_));
    }
    y += inventoryHeaderHeight_;
    if (auto header = headerView_.lock()) header->setFrame(os::Rect(0, y, w, kHeaderHeight));
    if (auto label = monthlyPaymentLabel()) label->setFrame(os::Rect(10, 6, w - 20, 34));
    if (auto label = monthlyPaymentStaticLabel()) label->setFrame(os::Rect(10, 40, w - 20, 16));
    if (auto label = totalCostLabel()) label->setFrame(os::Rect(10, 58, w - 20, 20));
    if (auto label = messageLabel()) label->setFrame(os::Rect(20, 6, w - 40, kHeaderHeight - 12));
    y += kHeaderHeight;
    auto ad = adView();
    // A hidden banner takes no room from the pages, though it still gets its frame. On a 568-point
    // view with the strip shown, the pages get 568 - 50 - 164 = 354 points with the banner and 404
    // without it. The max stops a very short view from giving a negative height.
    const double adHeight = ad && !ad->isHidden() ? kAdHeight : 0;
    if (ad) ad->setFrame(os::Rect(0, h - kAdHeight, w, kAdHeight));
    if (auto pages = pageContainerView_.lock()) pages->setFrame(os::Rect(0, y, w, std::max(0.0, h - adHeight - y)));
}

void ZVCalculatorContainerViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> {
        auto container = os::make<ZVCalculatorContainerViewController>();
        container->setTitle("Calculators");
        return container;
    };
    scene.view = [](os::ViewController& c) {
        auto& container = static_cast<ZVCalculatorContainerViewController&>(c);
        // The outlets set below are weak, so each view must be added to its parent in this
        // function. Otherwise it would be destroyed on return and its outlet would read null.
        auto self = container.self<ZVCalculatorContainerViewController>();
        auto root = container.makeRootView(os::Device::currentDevice()->screenBounds());
        root->setBackgroundColor(os::Color::white());
        container.setView(root);

        auto segmentArea = os::make<os::View>(os::Rect(0, 0, root->bounds().size.width, kSegmentArea));
        segmentArea->setBackgroundColor(os::Color::withWhite(0.94));
        segmentArea->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        root->addSubview(segmentArea);
        auto control = os::make<os::SegmentedControl>(std::vector<std::string>{"Buy", "Lease"});
        control->setSelectedSegmentIndex(0);
        // The container owns the view that owns this control. A strong capture would close a cycle
        // and keep the container alive for good.
        os::Weak<ZVCalculatorContainerViewController> weak = self;
        control->addTarget(&container, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->segmentChanged();
        }, os::ControlEventValueChanged);
        root->addSubview(control);
        container.segmentedControl_ = control;

        auto strip = os::make<os::View>(os::Rect(0, kSegmentArea, root->bounds().size.width, kInventoryHeaderHeight));
        strip->setBackgroundColor(os::Color::withRGBA(0.2, 0.24, 0.3, 1));
        // Keeps the name from drawing outside the strip when its height is 0.
        strip->setClipsToBounds(true);
        auto name = os::make<os::Label>(os::Rect(10, 0, 300, kInventoryHeaderHeight));
        name->setFont(os::Font::boldSystemFont(15));
        name->setTextColor(os::Color::white());
        name->setLineBreakMode(os::LineBreakMode::TruncateTail);
        strip->addSubview(name);
        root->addSubview(strip);
        container.inventoryHeaderView_ = strip;
        container.makeModelYearLabel_ = name;

        auto header = os::make<os::View>(os::Rect(0, kSegmentArea, root->bounds().size.width, kHeaderHeight));
        header->setBackgroundColor(os::Color::withRGBA(0.93, 0.96, 0.99, 1));
        auto payment = os::make<os::Label>();
        payment->setFont(os::Font::boldSystemFont(30));
        payment->setTextAlignment(os::TextAlignment::Center);
        payment->setTextColor(os::Color::withRGBA(0, 0.45, 0.74, 1));
        // Payment, caption and total start hidden, so the header shows no empty figures before a
        // form reports.
        payment->setHidden(true);
        auto caption = os::make<os::Label>();
        caption->setText("Estimated Monthly Payment");
        caption->setFont(os::Font::systemFont(12));
        caption->setTextColor(os::Color::withWhite(0.4));
        caption->setTextAlignment(os::TextAlignment::Center);
        caption->setHidden(true);
        auto total = os::make<os::Label>();
        total->setFont(os::Font::systemFont(14));
        total->setTextAlignment(os::TextAlignment::Center);
        total->setAdjustsFontSizeToFitWidth(true);
        total->setHidden(true);
        auto message = os::make<os::Label>();
        message->setFont(os::Font::systemFont(15));
        message->setNumberOfLines(2);
        message->setTextAlignment(os::TextAlignment::Center);
        message->setTextColor(os::Color::withWhite(0.3));
        for (const auto& label : {payment, caption, total, message}) header->addSubview(label);
        root->addSubview(header);
        container.headerView_ = header;
        container.monthlyPaymentLabel_ = payment;
        container.monthlyPaymentStaticLabel_ = caption;
        container.totalCostLabel_ = total;
        container.messageLabel_ = message;

        // The 300 is just a starting height; layoutFrames sets the real one from the bounds.
        auto pages = os::make<os::View>(os::Rect(0, kSegmentArea + kHeaderHeight, root->bounds().size.width, 300));
        root->addSubview(pages);
        container.pageContainerView_ = pages;

        auto ad = os::make<ZCAdView>(os::Rect(0, root->bounds().size.height - kAdHeight, root->bounds().size.width, kAdHeight));
        root->addSubview(ad);
        ad->setViewController(self);
        // Shares the container's ownership count in the same way as asDelegate.
        ad->setDelegate(std::shared_ptr<ZCAdViewDelegate>(self, static_cast<ZCAdViewDelegate*>(&container)));
        // A nib loader would make this call, but this view is built in code. It comes after the
        // controller and delegate are set, so both are in place when it runs.
        ad->awakeFromNib();
        container.adView_ = ad;
    };
    // The page controller is embedded in pageContainerView_, so the view builder above must have
    // run first. The embedded controller then reaches the container through prepareForSegue.
    scene.segues = {{.identifier = kEmbedSegue,
                     .kind = os::SegueKind::Embed,
                     .makeDestination = []() -> os::Ref<os::ViewController> { return os::make<os::PageViewController>(); },
                     .container = [](os::ViewController& c) -> os::Ref<os::View> {
                         return static_cast<ZVCalculatorContainerViewController&>(c).pageContainerView_.lock();
                     }}};
    os::Storyboard::registerScene(ZVCalculatorViewController::kStoryboard, kSceneIdentifier, std::move(scene));
}
