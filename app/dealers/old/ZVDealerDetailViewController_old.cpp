/*
 * Runs a dealer page: a header and contact block pinned over a table of sales reviews, with
 * paging, sorting, calling, texting and a map. The scene calls buildView to make the views,
 * viewDidLoad joins the dealer header to them, and updateContent then starts two independent
 * requests, one for the text number and one for the first review page. Their answers arrive in
 * updateTalkrowSMSView and didLoadReviews in either order. The reviews live on the shared dealer
 * object, from which the table's controller is refilled after a load. The pending flags and the
 * cancellation key tie these requests to the time the screen is visible.
 */
#include "app/dealers/old/ZVDealerDetailViewController_old.h"

#include <algorithm>

#include "app/core/ZCDownloadQueue.h"
#include "app/core/ZCInjected.h"
#include "app/core/ZCNibUtil.h"
#include "app/dealers/ZVTalkrowSMSRepository.h"
#include "app/dealers/old/ZVDealerDetailHeaderView.h"
#include "app/dealers/screens/ZVDealerScreenSetup.h"
#include "app/dealers/screens/ZVMapAnAddress.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/views/ZVDealerSalesReviewTableController.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/reviews/ZVReview.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/scrolling/ZCScrollViewDelegate.h"
#include "os/device/ImageRegistry.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewAnimation.h"

namespace {

// The page is laid out by hand at this fixed width; the heights below feed the running y of
// layoutHeaderBlock.
constexpr double kWidth = 320;
constexpr double kSummaryHeight = 48;
constexpr double kCallHeight = 34;
constexpr double kPhoneHeight = 20;
constexpr double kReviewsStripHeight = 30;
constexpr double kFooterHeight = 54;

// An absent text and an empty one count the same.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

os::Ref<os::Label> makeLabel(const os::Rect& frame, const os::Font& font, unsigned hex) {
    auto l = zclabel::make(frame, font, hex);
    l->setBackgroundColor(os::Color::clear());
    return l;
}

// Ties a button's tap to a member function. The closure holds the screen weakly, because the
// screen owns the button and a strong capture would close a cycle; a tap after the screen is gone
// does nothing.
template <class T> void onTap(const os::Ref<os::Button>& button, const os::Weak<T>& weak, void (T::*action)()) {
    button->addTarget(
        button.get(), [weak, action](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) (s.get()->*action)();
        },
        os::ControlEventTouchUpInside);
}

}  // namespace

void ZVDealerDetailViewController_old::registerScene() {
    // The header nib has to be known before viewDidLoad looks it up, so it is registered along
    // with the scene.
    ZVDealerDetailHeaderView::registerNib();
    zcscene::registerCodeScene<ZVDealerDetailViewController_old>(
        kStoryboard, kSceneIdentifier, [](ZVDealerDetailViewController_old& screen, const os::Rect&) { screen.buildView(); });
}

// Both helpers exist from construction on, because viewDidLoad and the table callbacks use them
// without a null test.
ZVDealerDetailViewController_old::ZVDealerDetailViewController_old()
    : scrollViewDelegate_(os::make<ZCScrollViewDelegate>()),
      dealerSalesReviewsController_(os::make<ZVDealerSalesReviewTableController>()) {}

os::Ref<ZVTalkrowSMSRepository> ZVDealerDetailViewController_old::newTalkrowRepository() {
    // Replaces the repository of the previous load; the member keeps the new one alive while its
    // request is out.
    talkrowRepository_ = ZVTalkrowSMSRepository::newInstance();
    return talkrowRepository_;
}

os::Ref<ZVReviewsRepository> ZVDealerDetailViewController_old::reviewsRepository() {
    return zcinject::orShared(reviewsRepository_);
}

os::Ref<ZCTrackingService> ZVDealerDetailViewController_old::trackingService() {
    return zcinject::orShared(trackingService_);
}

unsigned ZVDealerDetailViewController_old::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

// ---- View ----

void ZVDealerDetailViewController_old::buildView() {
    // Creates the views with placeholder frames and keeps them in members; positions that depend
    // on the dealer are left to layoutHeaderBlock, and the dealer header itself joins in
    // viewDidLoad.
    auto root = makeRootView(os::Rect(0, 0, kWidth, 504));
    root->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    double height = root->bounds().size.height;
    auto me = self<ZVDealerDetailViewController_old>();
    os::Weak<ZVDealerDetailViewController_old> weak = me;

    auto table = os::make<os::TableView>(os::Rect(0, 0, kWidth, height));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    // The aliasing shared_ptr points at the delegate base of this object but shares the screen's
    // own reference count. A shared_ptr made from the bare pointer would start a second count and
    // delete the screen twice.
    table->setDelegate(std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)));
    root->addSubview(table);

    // The block under the dealer header: summary panel, call button, phone number, reviews strip.
    auto block = os::make<os::View>(os::Rect(0, 0, kWidth, 0));
    block->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    auto summary = os::make<os::View>(os::Rect(10, 8, kWidth - 20, kSummaryHeight));
    summary->setBackgroundColor(os::Color::white());
    auto asterisk = os::make<os::ImageView>(os::ImageRegistry::imageNamed("asterisk"));
    asterisk->setFrame(os::Rect(4, 8, 8, 8));
    asterisk->setHidden(true);
    // Ends at 14 + 190 = 204, just short of the sort column at 208.
    // displayReviewCountMessageHideAsteriskAndHideSort widens it when that column is hidden.
    auto count = makeLabel(os::Rect(14, 4, 190, kSummaryHeight - 8), os::Font::systemFont(11), 0x555555);
    count->setNumberOfLines(3);
    auto sortCaption = makeLabel(os::Rect(208, 6, 84, 14), os::Font::systemFont(11), 0x888888);
    sortCaption->setText("Sort reviews");
    sortCaption->setHidden(true);
    auto sort = os::make<os::Button>(os::Rect(208, 20, 84, 22));
    sort->setTitleForState(std::string("Sort"), os::ControlStateNormal);
    sort->setTitleColorForState(os::Color::fromRGB255(29, 120, 200), os::ControlStateNormal);
    sort->titleLabel()->setFont(os::Font::boldSystemFont(14));
    sort->setAccessibilityLabel("Sort Sales Reviews");
    sort->setHidden(true);
    onTap(sort, weak, &ZVDealerDetailViewController_old::updateSort);
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{asterisk, count, sortCaption, sort}) summary->addSubview(v);
    block->addSubview(summary);

    auto call = os::make<os::Button>(os::Rect(10, 0, kWidth - 20, kCallHeight));
    call->setBackgroundColor(os::Color::fromRGB255(88, 162, 0));
    call->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    call->titleLabel()->setFont(os::Font::boldSystemFont(16));
    // Stays hidden until updateTalkrowSMSView knows whether the tap will text or call.
    call->setHidden(true);
    onTap(call, weak, &ZVDealerDetailViewController_old::callOrTextDealer);
    block->addSubview(call);
    auto phone = os::make<os::Button>(os::Rect(10, 0, kWidth - 20, 0));
    phone->setTitleColorForState(os::Color::fromRGB255(29, 120, 200), os::ControlStateNormal);
    phone->titleLabel()->setFont(os::Font::systemFont(13));
    phone->setHidden(true);
    onTap(phone, weak, &ZVDealerDetailViewController_old::callDealer);
    // The constant of this constraint doubles as the row's stored height: updateTalkrowSMSView
    // writes it and layoutHeaderBlock reads it, with 0 meaning no row.
    auto phoneHeight = os::LayoutConstraint::constraintWithItem(phone, os::LayoutAttribute::Height, os::LayoutRelation::Equal,
                                                                nullptr, os::LayoutAttribute::NotAnAttribute, 1, 0);
    phone->addConstraint(phoneHeight);
    block->addSubview(phone);

    auto strip = os::make<os::View>(os::Rect(0, 0, kWidth, kReviewsStripHeight));
    auto stripImage = os::make<os::ImageView>(os::ImageRegistry::imageNamed("segmented_control_on.png"));
    stripImage->setFrame(strip->bounds());
    stripImage->setContentMode(os::ContentMode::ScaleToFill);
    strip->addSubview(stripImage);
    auto stripLabel = makeLabel(os::Rect(12, 0, kWidth - 24, kReviewsStripHeight), os::Font::systemFont(13), 0x333333);
    strip->addSubview(stripLabel);
    block->addSubview(strip);

    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setHidesWhenStopped(true);
    spinner->setHidden(true);
    root->addSubview(spinner);

    // Not added to a view here; setFooter hangs it under the table while more reviews are to come.
    auto footer = os::make<os::View>(os::Rect(0, 0, kWidth, kFooterHeight));
    auto more = os::make<os::Button>(os::Rect(10, 8, kWidth - 20, kFooterHeight - 16));
    more->setBackgroundColor(os::Color::white());
    more->setTitleForState(std::string("Load More Reviews"), os::ControlStateNormal);
    more->setTitleColorForState(os::Color::fromRGB255(29, 120, 200), os::ControlStateNormal);
    more->titleLabel()->setFont(os::Font::boldSystemFont(14));
    onTap(more, weak, &ZVDealerDetailViewController_old::loadMoreAction);
    footer->addSubview(more);
    auto moreSpinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    moreSpinner->setHidesWhenStopped(true);
    moreSpinner->setHidden(true);
    moreSpinner->setCenter(os::Point{kWidth - 40, kFooterHeight / 2});
    footer->addSubview(moreSpinner);

    // Added last so that it covers the half-filled page; updateTalkrowSMSView fades it out.
    auto loading = os::make<os::View>(os::Rect(0, 0, kWidth, height));
    loading->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    loading->setBackgroundColor(os::Color::white());
    loading->setAccessibilityLabel("Loading");
    root->addSubview(loading);

    setView(root);
    table_ = table;
    // An empty spacer that reserves room at the top of the table for the pinned block, which is
    // laid over it and not inside it.
    tableHeaderView_ = os::make<os::View>(os::Rect(0, 0, kWidth, 0));
    headerView_ = block;
    summaryView_ = summary;
    numberOfReviews_ = count;
    sortBy_ = sort;
    sortByLabel_ = sortCaption;
    asteriskImageView_ = asterisk;
    activityIndicator_ = spinner;
    loadMoreActivityIndicator_ = moreSpinner;
    loadMore_ = more;
    loadMoreView_ = footer;
    reviewsView_ = strip;
    reviewsLabel_ = stripLabel;
    callButton_ = call;
    phoneNumberButton_ = phone;
    phoneNumberHeight_ = phoneHeight;
    loadingView_ = loading;
    // Has to come after the members are set, since it reads its views from them.
    layoutHeaderBlock();
}

// Stacks the block's parts from top to bottom, leaving no gap for a hidden one, then fits the
// pinned view and the spacer to the result. The summary ends at 56, so y starts at 64; a visible
// call button brings it to 102, a phone row of 20 to 126 and the strip to 156. With neither button
// nor phone row the block is 64 + 30 = 94 high. Call it again after changing the button's
// visibility or the phone row's height.
void ZVDealerDetailViewController_old::layoutHeaderBlock() {
    if (!headerView_) return;
    double y = summaryView_ ? summaryView_->frame().maxY() + 8 : 8;
    if (auto call = callButton()) {
        call->setFrame(os::Rect(10, y, kWidth - 20, kCallHeight));
        // A hidden button still gets its frame but takes no room, so viewDidLoad can read its
        // height before it is shown.
        if (!call->isHidden()) y += kCallHeight + 4;
    }
    if (auto phone = phoneNumberButton()) {
        double h = phoneNumberHeight() ? phoneNumberHeight()->constant() : 0;
        phone->setFrame(os::Rect(10, y, kWidth - 20, h));
        if (h > 0) y += h + 4;
    }
    if (reviewsView_) {
        reviewsView_->setFrame(os::Rect(0, y, kWidth, kReviewsStripHeight));
        y += kReviewsStripHeight;
    }
    os::Rect f = headerView_->frame();
    headerView_->setFrame(os::Rect(f.origin.x, f.origin.y, f.size.width, y));
    // During buildView there is no pinned view yet, so the work ends with the block itself.
    if (!scrollTopView_) return;
    os::Rect b = scrollTopView_->frame();
    scrollTopView_->setFrame(os::Rect(b.origin.x, b.origin.y, b.size.width, headerHeight_ + y));
    // The spacer is handed to the table again only when the height has changed, so that the table
    // takes up the new height and the rows start below the pinned block.
    if (tableHeaderView_ && table_ && tableHeaderView_->frame().size.height != headerHeight_ + y) {
        tableHeaderView_->setFrame(os::Rect(0, 0, b.size.width, headerHeight_ + y));
        table_->setTableHeaderView(tableHeaderView_);
    }
    if (activityIndicator_) activityIndicator_->setCenter(os::Point{kWidth / 2, headerHeight_ + y + 40});
    // The pinned view shares its parent with the table's rows, which could otherwise come to lie
    // over it.
    if (auto parent = scrollTopView_->superview()) parent->bringSubviewToFront(scrollTopView_);
}

void ZVDealerDetailViewController_old::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto me = self<ZVDealerDetailViewController_old>();
    // Instantiating the nib with this screen as owner is what sets dealerHeaderView_, through the
    // builder in ZVDealerDetailHeaderView::registerNib.
    if (auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(ZVDealerDetailHeaderView::kNibName)))
        nib->instantiateWithOwner(me);
    // Without a header from the nib an empty one stands in. It has no rating view, so its measured
    // height is 0 and the block moves to the top.
    if (!dealerHeaderView_) dealerHeaderView_ = os::make<ZVDealerDetailHeaderView>(os::Rect(0, 0, kWidth, 0));
    // The order of these three calls is fixed: the flag decides whether initWithDealer shows the
    // distance line, and the measuring depends on whether it shows.
    dealerHeaderView_->setHidesDistance(hideDealerDistance_);
    dealerHeaderView_->initWithDealer(dealer_);
    auto ideal = dealerHeaderView_->idealSizeForDealer(dealer_);
    headerHeight_ = ideal ? ideal->totalHeight : 0;
    os::Rect hf = dealerHeaderView_->frame();
    dealerHeaderView_->setFrame(os::Rect(hf.origin.x, hf.origin.y, hf.size.width, headerHeight_));

    // The pinned block: the dealer header with the block under it, laid over the table's spacer.
    auto top = os::make<os::View>(os::Rect(0, 0, kWidth, headerHeight_ + headerView_->frame().size.height));
    top->addSubview(dealerHeaderView_);
    os::Rect bf = headerView_->frame();
    // Moves the block out of the root's coordinates to directly below the dealer header, inside
    // the pinned view.
    headerView_->setFrame(os::Rect(bf.origin.x, dealerHeaderView_->frame().maxY(), bf.size.width, bf.size.height));
    top->addSubview(headerView_);
    scrollTopView_ = top;
    tableHeaderView_->setFrame(top->frame());
    table_->setTableHeaderView(tableHeaderView_);
    table_->addSubview(top);

    scrollViewDelegate_->setPinnedToTopView(top);
    double callHeight = callButton() ? callButton()->frame().size.height : 0;
    // With a header 56 high and the 34 high button the offset is 34 + 5 - 56 = -17.
    scrollViewDelegate_->setPinnedViewYOffset(callHeight + 5 - headerHeight_);

    // The shadow lies outside the panel's bounds, so masking must be off for it to be drawn. Its
    // path is fixed to the present bounds and has to be set again if the panel is ever resized.
    summaryView_->layer()->setMasksToBounds(false);
    summaryView_->layer()->setShadowOffset(os::Size{0, 5});
    summaryView_->layer()->setShadowOpacity(0.5);
    summaryView_->layer()->setShadowPath(os::Path::rect(summaryView_->bounds()));

    reviewsLabel_->setAccessibilityLabel("Dealer Detail View Picker");
    table_->setAccessibilityLabel("Listings and Reviews Table");
    if (dealer_) setTitle(dealer_->name().value_or(""));
    dealerSalesReviewsController_->setReviews(dealer_ ? dealer_->reviews() : nullptr);
    reviewsLabel_->setText("Reviews");
    reviewsLabel_->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 13));
    reviewsLabel_->setTextColor(os::Color::fromRGB255(51, 51, 51));
    // Repeated now that headerHeight_ and the pinned view exist, which the run in buildView had to
    // do without.
    layoutHeaderBlock();
    updateContent();
}

void ZVDealerDetailViewController_old::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    if (auto call = callButton()) {
        call->layer()->setCornerRadius(5);
        call->setClipsToBounds(true);
    }
}

void ZVDealerDetailViewController_old::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // The first load belongs to viewDidLoad; this one makes up for a first page that
    // viewWillDisappear cancelled.
    if (!reloadOnAppear_) return;
    reloadOnAppear_ = false;
    updateContent();
}

void ZVDealerDetailViewController_old::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    // The screen itself is the cancellation key, the same one given to the review requests. The
    // text number request carries no key; its callback merely finds the weak reference empty if
    // the screen is gone.
    auto key = self<os::Object>();
    ZCDownloadQueue::cancelAllWithKeyShared(key);
    reviewsRepository()->cancelRequestsWithKey(key);
    // A cancelled request never answers: the footer is offered again, a first page asked again.
    if (morePending_) {
        morePending_ = false;
        loadMoreActivityIndicator_->stopAnimating();
        loadMoreActivityIndicator_->setHidden(true);
    }
    // Without this the page would come back with an empty table and a turning spinner, as the
    // cancelled request was the one to end them.
    if (firstPagePending_) {
        firstPagePending_ = false;
        reloadOnAppear_ = true;
    }
}

// ---- Content ----

void ZVDealerDetailViewController_old::updateContent() {
    // Starts the page from scratch: the footer and data source are taken off and the table
    // reloaded, so no earlier rows remain while the first page is on its way.
    table_->setTableFooterView(nullptr);
    table_->setDataSource(nullptr);
    table_->reloadData();
    activityIndicator_->setHidden(false);
    activityIndicator_->startAnimating();
    // With no dealer there is nothing to ask for, so both endings run at once: the loading cover
    // fades, the spinner stops and the message for no reviews appears.
    if (!dealer_) {
        updateTalkrowSMSView();
        didLoadReviews();
        return;
    }
    // Set before the request goes out, so that an answer arriving at once can clear it again.
    firstPagePending_ = true;
    os::Weak<ZVDealerDetailViewController_old> weak = self<ZVDealerDetailViewController_old>();
    newTalkrowRepository()->getTalkrowSMSNumberForDealerCallback(dealer_, [weak] {
        // Moves the answer to the main queue, where views may be changed; the screen is locked
        // again there because it may have gone in between.
        os::DispatchQueue::main()->async([weak] {
            if (auto s = weak.lock()) s->updateTalkrowSMSView();
        });
    });
    // Page numbers start at 0. The callback carries no result, so didLoadReviews reads the outcome
    // from the dealer's reviews.
    reviewsRepository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
        dealer_, 0, kPageSize, sortOrder_,
        [weak] {
            if (auto s = weak.lock()) s->didLoadReviews();
        },
        self<os::Object>());
}

// Chooses among three layouts. With a text number the button offers texting and the phone number
// gets its own row below. Without one the button shows the phone number itself and the row
// collapses. With no phone number either, or "N/A", the button is hidden too.
void ZVDealerDetailViewController_old::updateTalkrowSMSView() {
    auto call = callButton();
    auto phone = phoneNumberButton();
    auto phoneHeight = phoneNumberHeight();
    if (dealer_ && hasText(dealer_->talkRowPhoneNumber())) {
        if (call) {
            call->setTitleForState(std::string("Text Us Now"), os::ControlStateNormal);
            call->setHidden(false);
        }
        if (phone) {
            phone->setTitleForState(dealer_->phoneNumber().value_or(""), os::ControlStateNormal);
            phone->setHidden(false);
        }
        if (phoneHeight) phoneHeight->setConstant(kPhoneHeight);
    } else {
        if (phone) phone->setHidden(true);
        if (phoneHeight) phoneHeight->setConstant(0);
        auto number = dealer_ ? dealer_->phoneNumber() : std::nullopt;
        if (number && *number != "N/A") {
            if (call) {
                call->setTitleForState(*number, os::ControlStateNormal);
                call->setHidden(false);
            }
        } else {
            if (call) call->setHidden(true);
            // With no button to keep in view the offset is the whole header height, negated: -56
            // for a header 56 high.
            scrollViewDelegate_->setPinnedViewYOffset(-headerHeight_);
        }
    }
    // Must follow the changes above, because the layout reads both the button's hidden state and
    // the phone row's constant.
    layoutHeaderBlock();
    if (auto loading = loadingView()) {
        // Fades for half a second and then hides the cover. The closures hold the view itself, so
        // it outlives the animation even if the screen does not. A later load runs this again on
        // the already hidden cover without visible effect.
        os::ViewAnimation::animateWithDuration(
            0.5, [loading] { loading->setAlpha(0); }, [loading](bool) { loading->setHidden(true); });
    }
}

void ZVDealerDetailViewController_old::setFooter(bool moreComing) {
    // A null footer removes the button, so it cannot ask for a page beyond the last.
    table_->setTableFooterView(moreComing ? loadMoreView_ : nullptr);
    if (scrollTopView_) table_->bringSubviewToFront(scrollTopView_);
}

void ZVDealerDetailViewController_old::didLoadReviews() {
    firstPagePending_ = false;
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    dealerSalesReviewsController_->setReviews(reviews);
    // Given back only now that the controller has the new reviews; updateContent took it away. The
    // pointer shares ownership with the controller, as the delegate pointers do with the screen.
    table_->setDataSource(std::shared_ptr<os::TableViewDataSource>(
        dealerSalesReviewsController_, static_cast<os::TableViewDataSource*>(dealerSalesReviewsController_.get())));
    table_->setContentOffset(os::Point{0, 0});
    setFooter(reviews && reviews->moreComing());

    double count = reviews ? reviews->totalConsumerReviewCount().value_or(0) : 0;
    double rating = dealer_ && dealer_->salesRating() ? os::Value(*dealer_->salesRating()).doubleValue() : 0;
    // Reviews without a rating are treated as old ones. For example, 12 reviews with rating 0
    // bring the asterisk, its message and the sort button; 12 with rating 4.5 bring the sort
    // button and no message; a count of 0 brings "No Sales Reviews yet" and no sort button.
    bool oldReviews = rating == 0 && count > 0;
    std::string message;
    if (oldReviews) {
        if (auto stars = dealerHeaderView_ ? dealerHeaderView_->ratingView() : nullptr) stars->showAsterisk();
        message = kOldReviewsMessage;
    } else if (!(count > 0)) {
        message = "No Sales Reviews yet";
    }
    displayReviewCountMessageHideAsteriskAndHideSort(message, !oldReviews, !(count > 0));
    // Runs after the data source is back in place, otherwise the table would still find no rows.
    table_->reloadData();
    activityIndicator_->stopAnimating();
    activityIndicator_->setHidden(true);
    trackScreen();
}

void ZVDealerDetailViewController_old::displayReviewCountMessageHideAsteriskAndHideSort(const std::string& message,
                                                                                       bool hideAsterisk, bool hideSort) {
    numberOfReviews_->setText(message);
    os::Rect f = numberOfReviews_->frame();
    // The text takes over the sort column's width when sorting is not offered.
    numberOfReviews_->setFrame(os::Rect(f.origin.x, f.origin.y, hideSort ? 290 : 190, f.size.height));
    sortBy_->setHidden(hideSort);
    sortByLabel_->setHidden(hideSort);
    if (auto asterisk = asteriskImageView()) asterisk->setHidden(hideAsterisk);
}

void ZVDealerDetailViewController_old::loadMoreAction() {
    // One page at a time: a second tap while one is coming would ask for the same page again.
    if (!dealer_ || morePending_) return;
    morePending_ = true;
    loadMoreActivityIndicator_->setHidden(false);
    loadMoreActivityIndicator_->startAnimating();
    auto reviews = dealer_->reviews();
    // Continues after the last page held: 0 leads to page 1, and with no reviews object -1 + 1
    // asks for page 0.
    long page = (reviews ? reviews->lastPageLoaded() : -1) + 1;
    os::Weak<ZVDealerDetailViewController_old> weak = self<ZVDealerDetailViewController_old>();
    reviewsRepository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
        dealer_, page, kPageSize, sortOrder_,
        [weak] {
            if (auto s = weak.lock()) s->didLoadMoreReviews();
        },
        self<os::Object>());
}

void ZVDealerDetailViewController_old::didLoadMoreReviews() {
    // Reopens loadMoreAction for the next tap. Unlike didLoadReviews this leaves the scroll
    // position alone, so the shopper stays where the new rows join on.
    morePending_ = false;
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    dealerSalesReviewsController_->setReviews(reviews);
    setFooter(reviews && reviews->moreComing());
    table_->reloadData();
    loadMoreActivityIndicator_->stopAnimating();
    loadMoreActivityIndicator_->setHidden(true);
    trackReviewsLoadMore();
    trackScreen();
}

// ---- Sorting ----

void ZVDealerDetailViewController_old::updateSort() {
    // Built button by button so that the indexes are the sort codes and Cancel comes last.
    auto sheet = os::make<os::ActionSheet>();
    sheet->setTitle(std::string("Sort Sales Reviews"));
    sheet->setDelegate(std::shared_ptr<os::ActionSheetDelegate>(self<ZVDealerDetailViewController_old>(),
                                                                static_cast<os::ActionSheetDelegate*>(this)));
    for (const char* title : {"Highest Rating", "Lowest Rating", "Most Recent"}) sheet->addButtonWithTitle(title);
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("Cancel"));
    os::Rect from = sortBy_->frame();
    // The button's frame is relative to the summary panel, while the sheet is shown from the
    // pinned view, so the rectangle is converted first.
    if (scrollTopView_) from = sortBy_->convertRectToView(sortBy_->bounds(), scrollTopView_);
    sheet->showFromRect(from, scrollTopView_ ? scrollTopView_ : view(), true);
}

void ZVDealerDetailViewController_old::actionSheetDidDismissWithButtonIndex(os::ActionSheet& sheet, long buttonIndex) {
    // Lets through the indexes 0 to 2, which serve directly as sort codes; Cancel and a dismissal
    // without a button, reported as a negative index, change nothing.
    if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0 || buttonIndex > 2) return;
    sortDealerReviews(buttonIndex);
}

void ZVDealerDetailViewController_old::sortDealerReviews(long sortCode) {
    // Choosing the current order again keeps the loaded pages and sends no request.
    if (sortCode == sortOrder_) return;
    sortOrder_ = static_cast<std::int32_t>(sortCode);
    // A page still out for the earlier order must not land in the list of the new one.
    reviewsRepository()->cancelRequestsWithKey(self<os::Object>());
    morePending_ = false;
    if (loadMoreActivityIndicator_) {
        loadMoreActivityIndicator_->stopAnimating();
        loadMoreActivityIndicator_->setHidden(true);
    }
    // The pages held are in the old order, so they are dropped before page 0 is asked for in the
    // new one.
    if (dealer_ && dealer_->reviews()) dealer_->reviews()->clearConsumerReviews();
    updateContent();
    // Reads sortOrder_, so it has to come after the new code is stored.
    trackReviewSort();
}

// ---- Rows ----

std::optional<double> ZVDealerDetailViewController_old::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                      const os::IndexPath& path) {
    return dealerSalesReviewsController_->tableViewHeightForRowAtIndexPath(table, path);
}

void ZVDealerDetailViewController_old::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // The controller handles the tap before it is tracked, because the event reports the review's
    // expanded flag and should see the state after the tap.
    dealerSalesReviewsController_->tableViewDidSelectRowAtIndexPath(table, path);
    trackDealerReviewExpansion(path.row);
    if (scrollTopView_)
        if (auto parent = scrollTopView_->superview()) parent->bringSubviewToFront(scrollTopView_);
}

void ZVDealerDetailViewController_old::scrollViewDidScroll(os::ScrollView& scrollView) {
    // Passes the table's scrolling on to the helper that was given the pinned view and its offset.
    scrollViewDelegate_->scrollViewDidScroll(scrollView);
}

// ---- Calling and texting ----

void ZVDealerDetailViewController_old::callOrTextDealer() {
    // Makes the same test as updateTalkrowSMSView, so the action agrees with the title given
    // there; change both together.
    if (dealer_ && hasText(dealer_->talkRowPhoneNumber()))
        sendTalkrowSMS();
    else
        callDealer();
}

void ZVDealerDetailViewController_old::callDealer() {
    // The dial address holds only the phone's digits; a phone without digits dials nothing.
    auto url = dealer_ ? dealer_->phoneNumberURL() : nullptr;
    if (!url) return;
    os::Application::sharedApplication()->openURL(url->absoluteString());
    trackDialed();
}

void ZVDealerDetailViewController_old::sendTalkrowSMS() {
    auto composer = zvdealers::dealerTextComposer(
        dealer_, std::shared_ptr<os::MessageComposeViewControllerDelegate>(
                     self<ZVDealerDetailViewController_old>(), static_cast<os::MessageComposeViewControllerDelegate*>(this)));
    // When no composer can be had, nothing is shown and no click is tracked.
    if (!composer) return;
    trackTalkrowClick();
    presentViewController(composer, true);
}

void ZVDealerDetailViewController_old::messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController&,
                                                                                      os::MessageComposeResult result) {
    // Only a sent text is tracked and only a failure is reported; the composer is closed in each
    // case.
    switch (result) {
        case os::MessageComposeResult::Sent: trackTalkrowMessageSent(); break;
        case os::MessageComposeResult::Failed: zvdealers::showTextFailedAlert(); break;
        case os::MessageComposeResult::Cancelled: break;
    }
    dismissViewControllerAnimated(true);
}

// ---- Map ----

void ZVDealerDetailViewController_old::didSelectMap() {
    auto map = ZVMapAnAddress::initWithData(dealer_);
    map->setTitle("Dealerships");
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(map, true);
    trackMapSelected();
}

// ---- Tracking ----

std::string ZVDealerDetailViewController_old::reviewSortCriteriaName(long sortCode) {
    switch (sortCode) {
        case 0: return "rating-desc";
        case 1: return "rating-asc";
        case 2: return "date-asc";
        default: return "";
    }
}

void ZVDealerDetailViewController_old::track(const char* type, os::Dictionary added) {
    // The dealer's own parameters go in first and the event's after them, so on an equal key the
    // event's value wins. Without a dealer just the event's are sent.
    os::Dictionary params = dealer_ ? dealer_->toTrackingParams() : os::Dictionary{};
    for (const auto& [k, v] : added) params.set(k, v);
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), ZCTrackingName(type), nullptr, nullptr, std::move(params)));
}

void ZVDealerDetailViewController_old::trackScreen() { track("page_enter", {}); }

void ZVDealerDetailViewController_old::trackDealerReviewExpansion(long row) {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    auto review = reviews ? reviews->consumerReviewWithIndex(row) : nullptr;
    // A row without a review is reported as "collapse".
    bool expanded = review && review->expanded();
    track("link_click", os::Dictionary{{"name", os::Value(std::string("full_review"))},
                                       {"link_type", os::Value(std::string("display_toggle"))},
                                       {"link_action", os::Value(std::string(expanded ? "expand" : "collapse"))},
                                       {"position", os::Value(static_cast<std::int64_t>(row + 1))}});
}

void ZVDealerDetailViewController_old::trackDialed() { track("dial", {}); }

void ZVDealerDetailViewController_old::trackReviewSort() {
    trackingService()->setTid("sort");
    track("sort", os::Dictionary{{"criteria", os::Value(reviewSortCriteriaName(sortOrder_))}});
}

void ZVDealerDetailViewController_old::trackReviewsLoadMore() {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    // Pages count from 0 inside and from 1 in the event: a last loaded page of 1 is sent as 2.
    // didLoadMoreReviews calls this once the page has arrived, not at the tap.
    std::int64_t page = (reviews ? reviews->lastPageLoaded() : -1) + 1;
    track("paginate", os::Dictionary{{"direction", os::Value(std::string("load_more"))}, {"page_num", os::Value(page)}});
}

void ZVDealerDetailViewController_old::trackMapSelected() {
    track("user_selection", os::Dictionary{{"name", os::Value(std::string("map_link"))}});
}

void ZVDealerDetailViewController_old::trackTalkrowClick() {
    track("link_click", os::Dictionary{{"name", os::Value(std::string("talkrow_btn_click"))},
                                       {"widget", os::Value(std::string("button"))}});
}

void ZVDealerDetailViewController_old::trackTalkrowMessageSent() {
    // Carries the same name and widget as the click event, so the event type is what tells a sent
    // text from a tap on the button.
    track("text_message_submit", os::Dictionary{{"name", os::Value(std::string("talkrow_btn_click"))},
                                                {"widget", os::Value(std::string("button"))}});
}
