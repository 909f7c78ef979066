/*
 * Shows the dealers of one make as a paged, sortable table under a header with a count and a ZIP
 * field. Loading runs from loadDealers through requestPage to setDealerList, which swaps in the
 * list and refreshes the labels, footer and rows; scrolling past the end asks for the next page by
 * the same route. A new sort order, an accepted ZIP or a simulated location goes through reload,
 * which drops pending work and starts again at page 1. The list, the page number and the pager's
 * generation must stay in step, so reload resets them together before it requests anything.
 */
#include "app/dealers/screens/ZVDealerListViewController.h"

#include <charconv>

#include "app/core/ZCInjected.h"
#include "app/core/ZCTextUtil.h"
#include "app/core/ZCDownloadDelegate.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/dealers/ZVDealerText.h"
#include "app/dealers/screens/ZVDealerDetailViewController.h"
#include "app/dealers/screens/ZVDealerScreenSetup.h"
#include "app/dealers/screens/ZVDealerTableViewCell.h"
#include "app/finder/map/ZCMapUtil.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/location/ZVZipController.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"

namespace {

// The lowest header controls start at 40 and are 28 high, ending at 68, which leaves 10 points
// beneath them. The table, the failure view and the empty-list message are all placed relative to
// this height.
constexpr double kHeaderHeight = 78;
// The sort sheet's options, in the order of the sort values 0, 1 and 2.
const std::vector<std::string> kSortOptions{"Distance", "Dealer Name (Ascending)", "Dealer Name (Descending)"};

// Empty, or a whole number of 0 or more in decimal digits with an optional leading sign.
bool acceptedZipReplacement(const std::string& text) {
    // Deleting text arrives as an empty replacement, so refusing it would make the field
    // impossible to erase.
    if (text.empty()) return true;
    std::size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // A sign with no digits after it is refused: "+" has start 1 and size 1.
    if (start == text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    long long value = 0;
    // Parsing starts after the sign because from_chars does not accept a leading plus. The digits
    // are already checked, so what can still fail is the range: a run of digits too long for a
    // long long sets an error and is refused.
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // A minus sign passes only in front of zero: "-0" is accepted and "-5" is not.
    return text[0] != '-' || value == 0;
}

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, those of the form
// 10xxxxxx. A two-byte letter such as "é" therefore counts as 1, where size() would say 2.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Ties the scene identifier to buildView and declares the push to the dealer page. The rows start
// that push through the selection segue set on their cells, so both places must use kDetailSegue.
void ZVDealerListViewController::registerScene() {
    zcscene::registerCodeScene<ZVDealerListViewController>(
        kStoryboard, kSceneIdentifier, [](ZVDealerListViewController& screen, const os::Rect&) { screen.buildView(); },
        {{.identifier = kDetailSegue, .kind = os::SegueKind::Push,
          .destination = ZVDealerDetailViewController::kSceneIdentifier}});
}

// The list is never left null: it starts with an object here and setDealerList replaces a null
// one, which is why the rest of the code uses dealerList_ without testing it.
ZVDealerListViewController::ZVDealerListViewController() : dealerList_(ZVDealerList::dealerList()) {}

// This and the two accessors below pass their member through orShared at each use, so code in this
// class should call the accessor and not read the member.
os::Ref<ZVDealerRepository> ZVDealerListViewController::dealerRepository() {
    return zcinject::orShared(dealerRepository_);
}

os::Ref<ZCTrackingService> ZVDealerListViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

os::Ref<ZVLocationService> ZVDealerListViewController::locationService() {
    return zcinject::orShared(locationService_);
}

unsigned ZVDealerListViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

// Gives an empty string when there is no make or the make has no name, so labels and tracking can
// use it without a test. loadDealers tests the name itself because it must tell a missing name
// apart.
std::string ZVDealerListViewController::makeName() const { return make_ && make_->name() ? *make_->name() : ""; }

// ---- View ----

void ZVDealerListViewController::buildView() {
    // The frame is a starting size; the subviews are placed from the root's width and height. At a
    // width of 320 the count label is 296 wide and the sort button spans 232 to 308, giving 12
    // points of margin on both sides.
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    root->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    double width = root->bounds().size.width, height = root->bounds().size.height;
    auto self = this->self<ZVDealerListViewController>();

    auto header = zvdealers::headerStrip(width, kHeaderHeight);
    auto count = os::make<os::Label>(os::Rect(12, 8, width - 24, 20));
    count->setFont(os::Font::boldSystemFont(13));
    count->setAdjustsFontSizeToFitWidth(true);
    count->setTextColor(os::Color::fromHex(0x333333));
    count->setLineBreakMode(os::LineBreakMode::TruncateTail);
    count->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto caption = os::make<os::Label>(os::Rect(12, 40, 70, 28));
    caption->setFont(os::Font::systemFont(14));
    caption->setTextColor(os::Color::fromHex(0x666666));
    caption->setText("ZIP Code");
    auto zip = zvshell::zipField(os::Rect(84, 40, 80, 28), std::static_pointer_cast<os::TextFieldDelegate>(self));
    zip->setTextAlignment(os::TextAlignment::Left);
    zip->setBorderStyle(os::TextBorderStyle::RoundedRect);
    zip->setAccessibilityLabel("ZIP Code");
    // The button's closure lives in the view tree, which this controller owns. A strong capture
    // would form a cycle and keep the screen alive after it is closed.
    os::Weak<ZVDealerListViewController> weak = self;
    auto sortButton = ZVLoadMorePager::sortButton(os::Rect(width - 88, 40, 76, 28), this, [weak] {
        if (auto s = weak.lock()) s->sort();
    });
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{count, caption, zip, sortButton}) header->addSubview(v);
    root->addSubview(header);

    auto table = zvdealers::screenTable(os::Rect(0, kHeaderHeight, width, height - kHeaderHeight), "Dealers", self, self);
    // The table keeps the cell factory, so the factory holds the table weakly as well; if the
    // table is gone, the cell is built for a width of 320.
    os::Weak<os::TableView> weakTable = table;
    table->registerPrototypeCell(ZVDealerTableViewCell::kReuseIdentifier, [weakTable, weak]() -> os::Ref<os::TableViewCell> {
        auto t = weakTable.lock();
        auto cell = ZVDealerTableViewCell::prototype(t ? t->bounds().size.width : 320);
        // Tapping a row opens the dealer page through this segue, so the row selection handler has
        // no navigation to do.
        cell->setSelectionSegue(kDetailSegue);
        if (auto button = cell->directionsButton()) {
            // The button stores this action itself, so capturing it strongly would make it own
            // itself.
            os::Weak<os::Button> weakButton = button;
            button->addTarget(
                nullptr, [weak, weakButton](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto s = weak.lock()) s->getDirections(weakButton.lock());
                },
                os::ControlEventTouchUpInside);
        }
        return cell;
    });
    root->addSubview(table);

    auto noContent = zclabel::message(os::Rect(20, kHeaderHeight + 40, width - 40, 44),
                                      "No dealerships found near this ZIP code.", 15, 0x666666, 2,
                                      os::AutoresizingFlexibleWidth);
    root->addSubview(noContent);

    // Added after the table and so drawn above it, covering the first 160 points below the header
    // strip.
    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, kHeaderHeight, width, 160));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(failed);
    loadFailedView_ = failed;

    auto spinner = zvdealers::listSpinner(width, kHeaderHeight);
    root->addSubview(spinner);

    auto ad = zvdealers::addAdStrip(*root, self);

    // Once set, the root owns the subviews through the view tree, and that is what keeps the weak
    // handles stored below valid after the locals go out of scope.
    setView(root);
    tableView_ = table;
    dealerCountLabel_ = count;
    zipcodeTextField_ = zip;
    headerView_ = header;
    noContentLabel_ = noContent;
    activityIndicator_ = spinner;
    adView_ = ad;
}

void ZVDealerListViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto table = tableView()) zvdealers::insetForAdStrip(*table, adView());
    // The footer has to exist before loading starts, because setDealerList hands it to the table
    // when more dealers are coming. loadDealers comes last as it can fill the screen at once when
    // there is no make.
    pager_.makeFooter(view()->frame().size.width);
    setupKeyboardAccessoryView();
    loadDealers();
}

// The Done button on this bar leads to dismissKeyboard, which is where a typed ZIP is compared,
// checked and applied. The bar is held by the text field, hence the weak capture.
void ZVDealerListViewController::setupKeyboardAccessoryView() {
    os::Weak<ZVDealerListViewController> weak = self<ZVDealerListViewController>();
    auto bar = ZCKeyboardBar::withDone(view()->frame().size.width, [weak] {
        if (auto s = weak.lock()) s->dismissKeyboard();
    });
    if (auto zip = zipcodeTextField()) zip->setInputAccessoryView(bar);
}

// Recorded on appearance and not on load, so coming back from a dealer page counts as another
// visit.
void ZVDealerListViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

// ---- Loading ----

void ZVDealerListViewController::loadDealers() {
    // Clears an earlier failure message, then hides the table and header behind the spinner. Every
    // way out of the load has to undo this: the branch without a make does it directly, and a
    // request does it in its second callback.
    if (loadFailedView_) loadFailedView_->dismiss();
    if (auto t = tableView()) t->setHidden(true);
    if (auto h = headerView()) h->setHidden(true);
    if (auto s = activityIndicator()) s->startAnimating();
    if (!make_ || !make_->name()) {
        // Nothing to ask for: the empty list shows at once.
        setDealerList(dealerList_);
        if (auto t = tableView()) t->setHidden(false);
        if (auto h = headerView()) h->setHidden(false);
        if (auto s = activityIndicator()) s->stopAnimating();
        return;
    }
    // The first callback runs only on failure and the second after either outcome, so showing the
    // table and stopping the spinner is written once, in the second.
    requestPage(
        [](ZVDealerListViewController& self) {
            // A failed first page states no count: the rows and labels stay as they were.
            if (auto t = self.tableView()) {
                // A zero-sized view takes the place of the load-more footer, since a failed first
                // page has nothing further to fetch.
                t->setTableFooterView(os::make<os::View>(os::Rect()));
                t->reloadData();
            }
            // With nothing held the screen says so and offers to ask again.
            if (self.dealerList_->dealers().empty() && self.loadFailedView_) {
                // The ZIP field is normally filled by setDealerList, which does not run on
                // failure, so the saved ZIP is put in here. Without it the user could not see
                // which area the failed request was for.
                auto user = self.locationService()->userLocation();
                if (auto zip = self.zipcodeTextField()) zip->setText(user ? user->zipCode().value_or("") : "");
                os::Weak<ZVDealerListViewController> again = self.self<ZVDealerListViewController>();
                self.loadFailedView_->showMessage(kLoadFailedText, [again] {
                    if (auto s = again.lock()) s->reload();
                });
            }
        },
        [](ZVDealerListViewController& self) {
            if (auto t = self.tableView()) t->setHidden(false);
            if (auto h = self.headerView()) h->setHidden(false);
            if (auto s = self.activityIndicator()) s->stopAnimating();
        });
}

// Fetches the page in currentPage_ into the screen, so the caller sets that number first. For a
// current reply, a usable list goes to setDealerList and anything else to failed; done then runs
// in both cases.
void ZVDealerListViewController::requestPage(std::function<void(ZVDealerListViewController&)> failed,
                                             std::function<void(ZVDealerListViewController&)> done) {
    os::Weak<ZVDealerListViewController> weak = self<ZVDealerListViewController>();
    // Taken when the request is sent and compared when the reply comes, so a reply belonging to an
    // earlier load can be recognised.
    std::uint64_t generation = pager_.generation();
    dealerRepository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        make_ ? make_->name() : std::nullopt, 0, dealerList_, currentPage_, pageSize(),
        [weak, generation, failed = std::move(failed), done = std::move(done)](bool success, os::Ref<ZVDealerList> list) {
            auto self = weak.lock();
            // A closed screen or an outdated reply runs neither callback. The spinner, footer and
            // page number by then belong to the newer load, and done would change them too early.
            if (!self || !self->pager_.isCurrent(generation)) return;
            // A success without a list is treated as a failure, so the dealers already shown are
            // not replaced by nothing.
            if (success && list) self->setDealerList(list);
            else failed(*self);
            done(*self);
        },
        self<os::Object>());
}

// The order matters. Pending downloads are cancelled and the pager restarted before the list is
// emptied, so an old reply cannot refill it. The sort order is copied onto the list because the
// next request is given that list, and the page goes back to 1 because requestPage reads it.
void ZVDealerListViewController::reload() {
    ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())
        ->cancelDownloadsWithKey(self<os::Object>());
    pager_.restart();
    dealerList_->setSortOrder(sortOrder_);
    dealerList_->clearAllDealers();
    currentPage_ = 1;
    // Refreshed straight after clearing so that the table's row count agrees with the now empty
    // list; otherwise it could ask for rows that no longer exist.
    if (auto t = tableView()) t->reloadSections({0}, os::TableViewRowAnimation::Fade);
    loadDealers();
}

// Installs a list and brings everything derived from it up to date: ZIP field, count, footer,
// rows, empty message and the shown-dealers event. It serves first pages, later pages and the case
// without a make alike.
void ZVDealerListViewController::setDealerList(os::Ref<ZVDealerList> list) {
    dealerList_ = list ? std::move(list) : ZVDealerList::dealerList();
    auto user = locationService()->userLocation();
    if (auto zip = zipcodeTextField()) zip->setText(user ? user->zipCode().value_or("") : "");
    if (auto label = dealerCountLabel())
        label->setText(ZCTextUtil::countText(std::to_string(dealerList_->totalCount()), makeName() + " dealership",
                                             makeName() + " dealerships") +
                       " within " + ZCTextUtil::countText(ZVLocationSettings::sharedInstance()->searchRadius(), "mile", "miles"));
    if (auto t = tableView()) {
        // The load-more footer stays only while the list says more are coming; otherwise a
        // zero-sized view removes it.
        t->setTableFooterView(dealerList_->moreComing() ? pager_.footerView() : os::make<os::View>(os::Rect()));
        t->reloadData();
    }
    // Goes by the total count and not by the rows held, so the message appears only when the
    // search as a whole found nothing.
    if (auto label = noContentLabel()) label->setHidden(dealerList_->totalCount() >= 1);
    // The offset is the index of the first dealer on the page just loaded. With a page size of 20,
    // page 1 gives 0 and page 3 gives 40, so the event lists the new dealers only. This relies on
    // the list accumulating pages.
    trackDealersShownWithOffset(static_cast<long>(pageSize()) * (currentPage_ - 1));
}

// ---- Table ----

long ZVDealerListViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(dealerList_->dealers().size());
}

os::Ref<os::TableViewCell> ZVDealerListViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                     const os::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZVDealerTableViewCell>(table.dequeueReusableCellWithIdentifier(cellIdentifier()));
    // If no cell of the expected type can be dequeued, a plain one is returned, because the table
    // needs a cell for each row it asks about.
    if (!cell) return os::make<os::TableViewCell>();
    auto dealer = dealerList_->dealerAtIndex(path.row);
    if (!dealer) return cell;
    if (auto l = cell->dealerNameLabel()) l->setText(dealer->name().value_or(""));
    // A dealer without a distance gets an empty label, which also wipes the text a reused cell had
    // from its previous row.
    if (auto l = cell->distanceLabel()) l->setText(dealer->distance() ? dealer->formattedDistance() + " mi" : "");
    if (auto l = cell->starRatingLabel()) l->setText(zvdealers::starLine(dealer->salesRating()));
    if (auto l = cell->ratingCountLabel()) l->setText(zvdealers::bracketedCount(dealer->salesReviewsCount()));
    os::Weak<ZVDealerListViewController> weak = self<ZVDealerListViewController>();
    cell->addGestureRecognizer(os::make<os::PinchGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>& r) {
            if (auto s = weak.lock()) s->simulateNearestDealer(r);
        },
        this));
    return cell;
}

std::optional<double> ZVDealerListViewController::tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) {
    return ZVDealerTableViewCell::kHeight;
}

void ZVDealerListViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
}

// Finds the dealer through the table's selected row, so the row must still be selected when this
// runs. If the row or dealer is missing, the dealer page receives neither title nor dealer.
void ZVDealerListViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    auto detail = std::dynamic_pointer_cast<ZVDealerDetailViewController>(segue.destinationViewController());
    auto table = tableView();
    if (!detail || !table) return;
    auto path = table->indexPathForSelectedRow();
    if (!path) return;
    auto dealer = dealerList_->dealerAtIndex(path->row);
    if (!dealer) return;
    if (dealer->name()) detail->setTitle(*dealer->name());
    detail->setDealer(dealer);
}

void ZVDealerListViewController::scrollViewDidScroll(os::ScrollView& scrollView) {
    // The pager decides whether this scroll position should start a load, given whether more
    // dealers are coming. Scroll events arrive many times per drag, so nothing below may run
    // before this test.
    if (!pager_.beginLoadMore(scrollView, dealerList_->moreComing())) return;
    // Raised before the request because requestPage reads it. If page 3 fails, the failure
    // callback puts it back to 2, so the next attempt asks for 3 again and no page is skipped. A
    // reply overtaken by reload never reaches that callback and so cannot disturb the reset page
    // number.
    ++currentPage_;
    if (auto t = tableView()) t->setTableFooterView(pager_.footerView());
    requestPage(
        [](ZVDealerListViewController& self) {
            // The dealers shown stay; the next pull past the end asks for the same page again.
            --self.currentPage_;
            if (auto t = self.tableView()) t->setTableFooterView(os::make<os::View>(os::Rect()));
        },
        [](ZVDealerListViewController& self) {
            // Runs after success and failure alike; leaving the flag set after a failure would
            // block further loading.
            self.pager_.setLoadingMore(false);
            self.trackLoadMoreDealers();
        });
}

void ZVDealerListViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    ZVLoadMorePager::postSwipe(self<os::Object>());
}

// ---- Sorting ----

void ZVDealerListViewController::sort() {
    ZVLoadMorePager::showSortSheet("Sort Dealerships",
                                   std::static_pointer_cast<os::ActionSheetDelegate>(self<ZVDealerListViewController>()),
                                   kSortOptions, view());
}

void ZVDealerListViewController::actionSheetClickedButtonAtIndex(os::ActionSheet& sheet, long buttonIndex) {
    // The chosen option's position in kSortOptions is the sort value itself, so reordering that
    // list would change what each value means. When no option results, the order stays as it is.
    if (auto order = ZVLoadMorePager::chosenOption(sheet, buttonIndex, kSortOptions)) setSortOrder(*order);
    trackSort();
}

void ZVDealerListViewController::setSortOrder(std::int32_t order) {
    // Choosing the current order again returns here, which avoids throwing away the loaded pages
    // for the same result.
    if (order == sortOrder_) return;
    // Stored before reload, which copies it onto the list. Keeping it in the controller lets it
    // outlast the lists that replies swap in.
    sortOrder_ = order;
    reload();
}

// ---- ZIP entry ----

bool ZVDealerListViewController::textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range,
                                                                        const std::string& replacement) {
    // Checks where the edit starts and what is inserted, not the resulting length. Pasting seven
    // digits at position 0 passes here and is turned down later by the five-character test in
    // validateAndUpdateRegion.
    return range.location < 5 && acceptedZipReplacement(replacement);
}

// Done confirms the ZIP even when it is unchanged: current-location mode is then switched off with
// no reload. Changed text goes through validation first, and the keyboard closes in both cases.
void ZVDealerListViewController::dismissKeyboard() {
    auto zip = zipcodeTextField();
    if (!zip) return;
    std::string text = zip->text();
    auto user = locationService()->userLocation();
    std::string current = user ? user->zipCode().value_or("") : "";
    if (text != current) {
        validateAndUpdateRegion(text);
    } else {
        ZVLocationSettings::sharedInstance()->setUseCurrentLocation(false);
        trackingService()->setTid("done");
    }
    zip->resignFirstResponder();
}

void ZVDealerListViewController::validateAndUpdateRegion(const std::string& text) {
    os::Weak<ZVDealerListViewController> weak = self<ZVDealerListViewController>();
    // Queued on the main queue for two reasons: the validation callback can use it from whatever
    // thread it runs on, and an alert raised straight from dismissKeyboard waits until that method
    // has closed the keyboard.
    auto alertLater = [weak] {
        os::DispatchQueue::main()->async([weak] {
            if (auto s = weak.lock()) s->showInvalidZipAlert();
        });
    };
    // A wrong length is settled here without asking the ZIP controller, so "1234" leads directly
    // to the alert.
    if (characterCount(text) != 5) {
        alertLater();
        return;
    }
    auto tracking = trackingService();
    ZVZipController::sharedInstance()->validateAndSetZipWithCallback(text, [weak, alertLater, tracking](std::optional<os::Error> error) {
        if (error) {
            alertLater();
            return;
        }
        // Moves to the main queue because the steps below touch views and the list.
        os::DispatchQueue::main()->async([weak, tracking] {
            // These two steps come before the test for the screen, and the tracking service is
            // captured strongly, so an accepted ZIP takes effect even if the user has left
            // meanwhile. Only the event and the reload need the screen.
            ZVLocationSettings::sharedInstance()->setUseCurrentLocation(false);
            tracking->setTid("done");
            auto self = weak.lock();
            if (!self) return;
            self->trackZipcodeChanged();
            self->reload();
        });
    });
}

void ZVDealerListViewController::showInvalidZipAlert() {
    auto alert = os::make<os::AlertView>(std::string(kZipAlertTitle), std::string("Please enter a valid 5-digit ZIP code."),
                                         std::static_pointer_cast<os::AlertViewDelegate>(self<ZVDealerListViewController>()),
                                         std::string("Cancel"), std::vector<std::string>{"Try Again"});
    alert->show();
}

// Both alerts of this screen report here and are told apart by title, so the two title constants
// must stay different.
void ZVDealerListViewController::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    std::string title = alert.title().value_or("");
    if (title == kZipAlertTitle) {
        auto zip = zipcodeTextField();
        if (buttonIndex == 1) {
            // Button 1 is Try Again: it reopens the keyboard with the rejected text still in the
            // field for correction. The other button puts the saved ZIP back.
            if (zip) zip->becomeFirstResponder();
        } else {
            auto user = locationService()->userLocation();
            if (zip) zip->setText(user ? user->zipCode().value_or("") : "");
            trackingService()->setTid("cancel");
        }
    } else if (title == kLocationAlertTitle) {
        if (buttonIndex == 1 && simulatedDealer_) {
            locationService()->enterTestModeAtDealer(simulatedDealer_);
            reload();
        }
        // Cleared for either answer, because while the flag is set simulateNearestDealer ignores
        // further pinches.
        isHandlingPinch_ = false;
    }
}

// ---- Location test mode and directions ----

void ZVDealerListViewController::simulateNearestDealer(const os::Ref<os::GestureRecognizer>& recognizer) {
    // A pinch reports repeatedly while the fingers move. The flag lets the first report through
    // and drops the rest until the alert is answered, so alerts do not pile up.
    if (isHandlingPinch_) return;
    isHandlingPinch_ = true;
    auto cell = recognizer ? std::dynamic_pointer_cast<ZVDealerTableViewCell>(recognizer->view()) : nullptr;
    auto table = tableView();
    auto path = cell && table ? table->indexPathForCell(cell) : std::nullopt;
    auto dealer = path ? dealerList_->dealerAtIndex(path->row) : nullptr;
    if (!dealer) {
        // No alert will follow on this path, so the flag is released here; otherwise pinching
        // would stay dead for the life of the screen.
        isHandlingPinch_ = false;
        return;
    }
    // Remembered because the answer arrives later in the alert callback, which knows only the
    // button index.
    simulatedDealer_ = dealer;
    auto alert = os::make<os::AlertView>(
        std::string(kLocationAlertTitle),
        "Do you want to simulate your location to " + dealer->name().value_or("") + "?",
        std::static_pointer_cast<os::AlertViewDelegate>(self<ZVDealerListViewController>()), std::string("No"),
        std::vector<std::string>{"Yes"});
    alert->show();
}

void ZVDealerListViewController::getDirections(const os::Ref<os::View>& sender) {
    if (!sender) return;
    // Climbs from the tapped button to its cell, which may be two levels up (button, content view,
    // cell) or three when another view lies between. If neither level is a cell, the tap does
    // nothing.
    auto up = sender->superview();
    auto candidate = up ? up->superview() : nullptr;
    auto cell = std::dynamic_pointer_cast<os::TableViewCell>(candidate);
    if (!cell && candidate) cell = std::dynamic_pointer_cast<os::TableViewCell>(candidate->superview());
    auto table = tableView();
    if (!cell || !table) return;
    // The row is looked up at the moment of the tap, since a reused cell can stand for a different
    // dealer than when its button was set up.
    auto path = table->indexPathForCell(cell);
    if (!path) return;
    if (auto dealer = dealerList_->dealerAtIndex(path->row)) ZCMapUtil::mapDirectionsToDealer(dealer);
}

// ---- Tracking ----

void ZVDealerListViewController::track(const char* type, os::Dictionary params) {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), ZCTrackingName(type), nullptr, nullptr, std::move(params)));
}

void ZVDealerListViewController::trackScreen() {
    track("page_enter", os::Dictionary{{"make", os::Value(makeName())}});
    os::Dictionary attributes;
    attributes.set("Make", os::Value(makeName()));
    os::kit::CrashReporter::sharedInstance()->logContentView("Dealer SRP", "Shopping", "dealerSRP_iPhone", attributes);
}

void ZVDealerListViewController::trackDealersShownWithOffset(long offset) {
    // The start index is sent counting from 1: offset 0 is reported as "1" and offset 40 as "41".
    os::Dictionary params{{"make", os::Value(makeName())}, {"loc_id_start_index", os::Value(std::to_string(offset + 1))}};
    const auto& dealers = dealerList_->dealers();
    // An offset past the end, as with an empty list, leaves out both lists, yet the event is still
    // sent.
    if (offset >= 0 && static_cast<std::size_t>(offset) < dealers.size()) {
        std::string ids, distances;
        for (std::size_t i = static_cast<std::size_t>(offset); i < dealers.size(); ++i) {
            const auto& d = dealers[i];
            // Dealers without an id are skipped in both strings so that the entries stay paired by
            // position. A missing distance is written as "nil" for the same reason: ids "7,9" may
            // go with distances "3.2,nil".
            if (!d || !d->locationId() || d->locationId()->text().empty()) continue;
            if (!ids.empty()) {
                ids += ",";
                distances += ",";
            }
            ids += d->locationId()->text();
            distances += d->distance() ? d->formattedDistance() : "nil";
        }
        params.set("loc_id_list", os::Value(ids));
        params.set("dealerDistances", os::Value(distances));
    }
    track("list", std::move(params));
}

// The page number was raised before the request, so the first successful load-more reports page 2.
void ZVDealerListViewController::trackLoadMoreDealers() {
    track("paginate", os::Dictionary{{"make", os::Value(makeName())},
                                     {"direction", os::Value(std::string("load_more"))},
                                     {"page_num", os::Value(static_cast<std::int64_t>(currentPage_))}});
}

void ZVDealerListViewController::trackSort() {
    trackingService()->setTid("sort");
    track("sort", os::Dictionary{{"make", os::Value(makeName())}});
}

void ZVDealerListViewController::trackZipcodeChanged() {
    track("submit", os::Dictionary{{"make", os::Value(makeName())}, {"name", os::Value(std::string("update_zip"))}});
}

void ZVDealerListViewController::trackGetDirections() {
    track("user_selection", os::Dictionary{{"make", os::Value(makeName())}, {"name", os::Value(std::string("map_link"))}});
}
