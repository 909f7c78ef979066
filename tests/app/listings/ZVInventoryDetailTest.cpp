// The listing detail and its standard-features screen, with a stand-in contact panel: filling
// from new, used, certified and incomplete listings, stars, the gallery's starting photo, the
// details load behind the spinner, saving and removal, copying the VIN, the pinned panel, the
// segues and the detail's tracking.
#include "app/listings/ZVInventoryListViewController.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/listings/detail/ZVInventoryFeaturesViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/dealers/ZVDealerHolder.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/vehicles/styles/ZVFeaturesRepository.h"
#include "app/vehicles/styles/ZVStyleFeature.h"
#include "app/vehicles/styles/ZVStyleFeatureCategory.h"
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "os/device/Pasteboard.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextView.h"
#include "tests/app/listings/ListingsTestSupport.h"

// Drives the listing detail and the features screen as a user would, inside a navigation
// controller in a real window. Only the listings part is installed; the contact panel and the
// dealer page are small fakes that record what they are given. detailed() makes a listing that
// needs no further loading, show() puts its detail on screen and lays it out, and the tests then
// read the views, tap buttons or call the tracking methods. Where timing counts, the server holds
// or scripts its reply before the screen is shown or the button is tapped.
void zvInstallListings(ZVInstaller& installer);

namespace {

using listingstest::ListingsTest;
using listingstest::trackingLog;
using Lines = std::vector<std::string>;
// Taken from the repository, so the path held on the server is the very one the app requests.
const char* kDetailsPath = ZVInventoryRepository::kInventoriesForIdsPath;

// Stands in for the leads subsystem's panel: records what the detail hands it.
class FakePanel : public os::ViewController, public ZVContactDealerPanel {
public:
    // Weak, because the detail owns its panel; a strong reference back would keep both alive for
    // ever.
    os::Weak<ZVInventoryDetailViewController> detail;
    // Appended to, never replaced, so a test can see how often a listing was handed over and not
    // just the last one.
    std::vector<os::Ref<ZVVehicleInventory>> inventories;
    std::vector<std::pair<std::string, long>> ratings;
    void setInventoryDetailViewController(const os::Ref<ZVInventoryDetailViewController>& d) override { detail = d; }
    void setInventory(const os::Ref<ZVVehicleInventory>& i) override { inventories.push_back(i); }
    void setupDealerReviewsWithRatingCount(const std::string& stars, long count) override {
        ratings.emplace_back(stars, count);
    }
    // Builds a plain view in code; a width of 320 and a height of 64 give the detail something to
    // lay out and pin.
    void loadView() override { setView(os::make<os::View>(os::Rect(0, 0, 320, 64))); }
    std::string className() const override { return "FakePanel"; }
};

// Stands in for the dealer page, which takes its dealer through the holder interface.
class FakeDealerPage : public os::ViewController, public ZVDealerHolder {
public:
    os::Ref<ZVDealer> dealer;
    // Keeps the object it is given, so the segue test can check that it is the listing's own
    // dealer.
    void setDealer(os::Ref<ZVDealer> d) override { dealer = std::move(d); }
    std::string className() const override { return "FakeDealerPage"; }
};

// Builds the tree of groups, categories and features from nested lists and keeps their order,
// which matters because section titles and rows are checked in order. For example, {"Mechanical",
// {{"Fuel", {"Tank 13 gal"}}}} gives one group with one category that holds one feature.
os::Ref<ZVStyleFeatures> features(std::vector<std::pair<std::string, std::vector<std::pair<std::string, Lines>>>> groups) {
    auto f = ZVStyleFeatures::styleFeatures();
    for (auto& [groupName, categories] : groups) {
        auto group = ZVStyleFeatureGroup::featureGroupWithName(groupName);
        for (auto& [name, names] : categories) {
            // The category learns its parent here and the parent gets the category two lines down;
            // both links are made so the tree can be walked either way.
            auto category = ZVStyleFeatureCategory::featureCategoryWithNameAndParentGroup(name, group);
            for (auto& n : names) category->addFeature(ZVStyleFeature::featureWithName(n));
            group->addFeatureCategory(category);
        }
        f->addFeatureGroup(group);
    }
    return f;
}

class ZVInventoryDetailTest : public ListingsTest {
protected:
    void SetUp() override {
        ListingsTest::SetUp();
        // Has to run before registerScenes(), which sets up the scenes of what has been installed.
        zvInstallListings(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
        os::SceneDefinition panel;
        panel.controller = [] { return os::make<FakePanel>(); };
        // The fakes are registered last, so no later registration can take their place under these
        // two names.
        os::Storyboard::registerScene("iPhone_Flexible", "ContactDealerViewController", std::move(panel));
        os::SceneDefinition dealerPage;
        dealerPage.controller = [] { return os::make<FakeDealerPage>(); };
        os::Storyboard::registerScene("iPhone_Flexible", "DealerDetailViewController", std::move(dealerPage));
    }

    os::Ref<ZVVehicleInventory> detailed(ListingSpec spec = {}) {
        auto l = listing(spec);
        // Marks the listing as complete, so the detail fills at once and sends no request. The
        // loading test uses listing() instead because it needs that request.
        l->hasDetails = true;
        l->stockNumber = std::string("S123");
        return l;
    }

    // The detail for `l`, pushed on a navigation controller and laid out.
    os::Ref<ZVInventoryDetailViewController> show(const os::Ref<ZVVehicleInventory>& l) {
        // Goes through the storyboard, so that the scene's own views are the ones under test.
        auto vc = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("InventoryViewController"));
        EXPECT_TRUE(vc);
        // Set before the controller gets into a window, because the screen fills itself from the
        // listing when it appears.
        vc->setInventory(l);
        // Kept in the fixture, so the screen stays alive after this method returns and tests can
        // push on it. A second show() replaces it.
        nav = os::make<os::NavigationController>(vc);
        window->setRootViewController(nav);
        // Appearance work runs first and the layout follows, so frames and constraint values are
        // final when the test reads them.
        os::testing::runUntilIdle();
        ui.layout();
        return vc;
    }
    static os::Ref<ZVInventoryFeaturesViewController> featuresScreen() {
        return std::dynamic_pointer_cast<ZVInventoryFeaturesViewController>(
            os::Storyboard::named("iPhone_Flexible")
                ->instantiateViewControllerWithIdentifier(ZVInventoryFeaturesViewController::kSceneIdentifier));
    }
    // Works only for a detail whose view is loaded, as after show(), and only with the fake panel
    // registered in SetUp.
    FakePanel& panelOf(const os::Ref<ZVInventoryDetailViewController>& vc) {
        return *std::dynamic_pointer_cast<FakePanel>(vc->contactDealerViewController());
    }

    os::Ref<os::NavigationController> nav;
    os::testing::UIDriver ui;
};

// "(none)" separates a label that is missing from the scene from one whose text is empty.
std::string label(const os::Ref<os::Label>& l) { return l ? l->text() : "(none)"; }
std::string textOf(const os::Ref<os::TextView>& t) { return t ? t->text() : "(none)"; }

// ---- Features ----

TEST_F(ZVInventoryDetailTest, FeatureSectionsFollowTheFixedTitlesThenTheStylesOwnCategories) {
    struct Case {
        const char* name;
        os::Ref<ZVStyleFeatures> features;
        std::vector<std::pair<long, Lines>> expectRows;  // section -> rows
        // Titles expected after the fixed ones; empty when the style's categories all belong to
        // fixed sections or are left out.
        Lines extraTitles;
    };
    // There are 13 fixed sections, numbered 0 to 12, so a style's own categories start at 13. In
    // the second case Exterior comes before Mechanical although the style lists them the other way
    // round, which puts "Tires and Wheels" at 13 and "Suspension" at 14. In the third case only
    // "Comfort" leaves a trace, as a row of fixed section 4.
    const Case cases[] = {
        {"fuel and suspension",
         features({{"Mechanical", {{"Fuel", {"Tank 13 gal"}}, {"Suspension", {"Independent front"}}}}}),
         {{0, {"Tank 13 gal"}}, {13, {"Independent front"}}, {1, {}}},
         {"Suspension"}},
        {"groups in their order",
         features({{"Mechanical", {{"Suspension", {"A"}}}}, {"Exterior", {{"Tires and Wheels", {"B"}}}}}),
         {{13, {"B"}}, {14, {"A"}}},
         {"Tires and Wheels", "Suspension"}},
        {"excluded categories and colours never show",
         features({{"Colors", {{"Exterior", {"Red"}}}},
                   {"Exterior", {{"Exterior Options", {"x"}}, {"Packages", {"y"}}}},
                   {"Interior", {{"Interior Options", {"z"}}, {"Comfort", {"Air"}}}},
                   {"Mechanical", {{"Mechanical Options", {"w"}}}}}),
         {{4, {"Air"}}},
         {}},
        {"one name in two groups is one section with both",
         features({{"Exterior", {{"Lighting", {"Fog lamps"}}}}, {"Interior", {{"Lighting", {"Ambient"}}}}}),
         {{13, {"Fog lamps", "Ambient"}}},
         {"Lighting"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = detailed();
        l->styleId = std::string("200100080");
        // Features set in advance stand for a finished load; the last check of the loop makes sure
        // that nothing was requested for them.
        l->styleFeatures = c.features;
        auto screen = featuresScreen();
        screen->setInventory(l);
        nav = os::make<os::NavigationController>(screen);
        window->setRootViewController(nav);
        // Another appearance changes nothing and adds no title twice.
        for (int appearance = 0; appearance < 2; ++appearance) {
            os::testing::runUntilIdle();
            // Called by hand on top of the appearance caused by the window, so even the first
            // round has filled the screen more than once.
            screen->viewWillAppear(false);
            Lines titles = ZVInventoryFeaturesViewController::fixedTitles();
            titles.insert(titles.end(), c.extraTitles.begin(), c.extraTitles.end());
            EXPECT_EQ(screen->titles(), titles);
            auto table = screen->tableView();
            ASSERT_EQ(table->numberOfSections(), static_cast<long>(titles.size()));
            for (const auto& [section, rows] : c.expectRows) {
                ASSERT_EQ(table->numberOfRowsInSection(section), static_cast<long>(rows.size())) << section;
                for (std::size_t r = 0; r < rows.size(); ++r) {
                    // Asks the data source directly, so rows that would lie outside the visible
                    // part of the table are checked too.
                    auto cell = screen->tableViewCellForRowAtIndexPath(*table, {section, static_cast<long>(r)});
                    EXPECT_EQ(cell->textLabel()->text(), rows[r]);
                }
            }
        }
        EXPECT_TRUE(server.requestsTo(ZVFeaturesRepository::pathForStyleId("200100080")).empty());
    }
}

TEST_F(ZVInventoryDetailTest, FeaturesLoadOncePerListingAndAFailureIsAskedAgain) {
    auto l = detailed();
    l->styleId = std::string("200100080");
    auto screen = featuresScreen();
    screen->setInventory(l);
    nav = os::make<os::NavigationController>(screen);
    window->setRootViewController(nav);
    os::testing::runUntilIdle();
    // Waits for the features reply; the listing itself then holds the result, which is what spares
    // a second request.
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(l->styleFeatures);
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_GT(screen->tableView()->numberOfRowsInSection(0), 0);  // "Fuel" of the fixture
    // The features are now on the listing, so the count of requests must stay at one.
    screen->viewWillAppear(false);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(ZVFeaturesRepository::pathForStyleId("200100080")).size(), 1u);

    // An unknown style: the fixed headers without rows, and the next appearance asks again.
    auto unknown = detailed();
    unknown->styleId = std::string("999");
    // The same screen gets another listing, so the rows of the one before must not count as loaded
    // for it.
    screen->setInventory(unknown);
    screen->viewWillAppear(false);
    ASSERT_TRUE(os::testing::waitForIdle());
    // A failed load leaves this null, and null is what makes the next appearance ask again; hence
    // the two requests counted below.
    EXPECT_FALSE(unknown->styleFeatures);
    screen->viewWillAppear(false);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo(ZVFeaturesRepository::pathForStyleId("999")).size(), 2u);

    // A style id without a number names no style: nothing is asked.
    auto bad = detailed();
    bad->styleId = std::string("abc");
    // A new screen, so that its 13 empty sections cannot be left over from the unknown style.
    auto fresh = featuresScreen();
    fresh->setInventory(bad);
    nav->pushViewControllerAnimated(fresh, false);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Both paths are checked: text without digits could reach the server as it stands or as the
    // number 0.
    EXPECT_TRUE(server.requestsTo(ZVFeaturesRepository::pathForStyleId("0")).empty());
    EXPECT_TRUE(server.requestsTo(ZVFeaturesRepository::pathForStyleId("abc")).empty());
    EXPECT_EQ(fresh->tableView()->numberOfSections(), 13);
    EXPECT_EQ(fresh->tableView()->numberOfRowsInSection(0), 0);
}

// ---- Filling ----

TEST_F(ZVInventoryDetailTest, FillsPricesFactsAndDealerForEachKindOfListing) {
    // One row per kind of listing. The expected texts are compared as one list, so a failure shows
    // all of them together.
    struct Case {
        const char* name;
        ListingSpec spec;
        // Sets what a ListingSpec has no field for. It runs before the screen is shown, since the
        // detail reads the listing while filling.
        std::function<void(ZVVehicleInventory&)> adjust;
        Lines expect;  // title, left caption, left price, msrp, invoice, mileage caption, mileage,
                       // distance, phone, options, comments height
    };
    // A new listing shows its market price and MPG where the others show their sale price and
    // mileage. A phone number of "N/A" counts as none. An options list with an element that is not
    // text, as in the certified case, is not shown in part but reads "Not Available".
    const Case cases[] = {
        {"new",
         {.type = "NEW", .msrp = std::string("35500")},
         [](ZVVehicleInventory& l) {
             // For a new listing this price fills the left label, $34,550, while the MSRP of
             // $35,500 has a label of its own.
             l.setGrpPrice(std::string("34550"));
             l.setInvoicePrice(std::string("33370"));
             l.mpgInfo = std::string("18/25");
             l.options = os::Array{os::Value(std::string("Heated Seats")), os::Value(std::string("Tow Package"))};
             l.dealer()->setPhoneNumber(std::string("(217) 555-0100"));
             l.dealerComments = std::string("One owner.");
         },
         {"2015 Aurelia Solenne", "Market Price", "$34,550", "$35,500", "$33,370", "MPG", "18/25", "(3.4 mi away)",
          "(217) 555-0100", "Heated Seats, Tow Package", ">0"}},
        {"used",
         {.type = "USED", .price = std::string("18900"), .mileage = std::string("42000")},
         [](ZVVehicleInventory& l) { l.dealer()->setPhoneNumber(std::string("N/A")); },
         {"2015 Aurelia Solenne", "Sale Price", "$18,900", "N/A", "N/A", "Mileage", "42,000", "(3.4 mi away)",
          "Phone number not available", "Not Available", "0"}},
        {"certified",
         {.type = "CPO", .price = std::string("21000"), .mileage = std::string("12000"), .dealerDistance = 12.3},
         [](ZVVehicleInventory& l) { l.options = os::Array{os::Value(std::string("A")), os::Value(3.0)}; },
         {"Certified Pre-Owned 2015 Aurelia Solenne", "Sale Price", "$21,000", "N/A", "N/A", "Mileage", "12,000",
          "(12.3 mi away)", "Phone number not available", "Not Available", "0"}},
        {"gaps",
         {.type = "USED", .dealerDistance = std::nullopt},
         [](ZVVehicleInventory& l) {
             // Without a make the title closes up to "2015 Solenne", with no double space; without
             // a dealer the distance is empty and the phone line shows its fallback text.
             l.make.reset();
             l.vin.reset();
             l.setDealer(nullptr);
         },
         {"2015 Solenne", "Sale Price", "N/A", "N/A", "N/A", "Mileage", "", "", "Phone number not available",
          "Not Available", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = detailed(c.spec);
        c.adjust(*l);
        auto vc = show(l);
        // The comments area is collapsed through this constraint: 0 without comments, some
        // positive height with them. The exact height depends on the text, so the test only tells
        // the two apart.
        double commentsHeight = vc->sellersCommentsHeightConstraint()->constant();
        Lines got{label(vc->yearMakeModelLabel()), label(vc->leftPriceTextLabel()), label(vc->leftPriceLabel()),
                  label(vc->msrpPriceLabel()),     label(vc->invoicePriceLabel()), label(vc->mileageTextLabel()),
                  label(vc->mileageLabel()),       label(vc->dealerDistanceLabel()),
                  label(vc->dealerPhoneNumberLabel()), textOf(vc->installedOptionsTextView()),
                  commentsHeight > 0 ? ">0" : std::to_string(static_cast<int>(commentsHeight))};
        EXPECT_EQ(got, c.expect);
        // Exactly one entry, and the same object: the panel gets the listing itself, once per
        // showing.
        EXPECT_EQ(panelOf(vc).inventories, std::vector<os::Ref<ZVVehicleInventory>>{l});
        // Guards against a missing value being written into a label as the word "nil".
        for (const auto& text : got) EXPECT_EQ(text.find("nil"), std::string::npos);
    }
}

// The rating is rounded to whole stars with halves going up, so 4.5 gives five, 4.4 gives four and
// 3.5 gives four. Text that is not a number counts as zero, and values outside 0 to 5 are held to
// the nearer end: 7 gives five stars, -2 gives none.
TEST_F(ZVInventoryDetailTest, StarsFromTheSalesRating) {
    const std::pair<const char*, const char*> cases[] = {
        {"4.5", "\u2605\u2605\u2605\u2605\u2605"}, {"4.4", "\u2605\u2605\u2605\u2605\u2606"},
        {"3.5", "\u2605\u2605\u2605\u2605\u2606"}, {"N/A", "\u2606\u2606\u2606\u2606\u2606"},
        {"7", "\u2605\u2605\u2605\u2605\u2605"},   {"-2", "\u2606\u2606\u2606\u2606\u2606"},
        {"", "\u2606\u2606\u2606\u2606\u2606"},
    };
    for (const auto& [rating, stars] : cases) EXPECT_EQ(ZVInventoryDetailViewController::starText(rating), stars) << rating;
}

TEST_F(ZVInventoryDetailTest, GalleryStartsAtTheShownPhotoOrTheFirst) {
    auto roll = ZVVehicleMediaList::vehicleMediaList();
    // Three photos in a known order, so an index from 0 to 2 names one of them.
    for (const char* path : {"/a/car_1_1000.jpg", "/a/car_2_1000.jpg", "/a/car_3_1000.jpg"}) {
        auto media = ZVVehicleMedia::vehicleMedia();
        media->addPaths({path});
        roll->addVehiclePhoto(media);
    }
    ASSERT_EQ(roll->photoRoll().size(), 3u);
    const std::pair<std::optional<std::string>, long> cases[] = {
        {std::string("/a/car_2_500.jpg"), 1},   // prefix of the sized address
        {std::string("/a/car_3_1000.jpg"), 2},  // the same address
        {std::string("/a/car_9_500.jpg"), 0},   // nothing matches
        {std::string("/a/car_2"), 0},           // an unsized address must be equal
        {std::nullopt, 0},
    };
    // Index 0 stands for both "the first photo" and "no match", so the rows expecting 1 and 2 are
    // the ones that prove a match.
    for (const auto& [url, index] : cases) {
        auto l = detailed();
        l->photos = roll;
        l->enlargedUrl = url;
        EXPECT_EQ(ZVInventoryDetailViewController::startingIndexForInventory(*l), index) << url.value_or("(none)");
    }
}

// ---- Loading ----

TEST_F(ZVInventoryDetailTest, DetailsLoadBehindTheSpinnerAndKeepTheSavedState) {
    // A listing of the fixture with only its summary, saved by the shopper meanwhile.
    auto l = listing({.type = "NEW", .vin = "ZA1C15LA2FL100001"});
    // Replaces the id made up by listing() with the one the fixture server knows, so that the
    // details request finds its listing.
    l->inventoryId = std::string("N-100001");
    // Set before the load, because the reply must fill in the details without overwriting what the
    // shopper did in the meantime.
    l->saved = true;
    // Held before the screen is shown; otherwise the reply could arrive before the spinner is
    // checked.
    server.backend().hold(kDetailsPath);
    auto vc = show(l);
    // Makes sure that the request has really reached the server, so the two checks below see the
    // waiting state.
    ASSERT_TRUE(server.backend().waitForHeld(kDetailsPath, 1));
    EXPECT_TRUE(vc->activityIndicator()->isAnimating());
    EXPECT_TRUE(vc->scrollView()->isHidden());
    server.backend().release(kDetailsPath);
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::runUntilIdle();
    EXPECT_FALSE(vc->activityIndicator()->isAnimating());
    EXPECT_FALSE(vc->scrollView()->isHidden());
    EXPECT_TRUE(l->saved);
    EXPECT_TRUE(vc->saveButton()->isSelected());
    // The panel gets the listing once in the whole course, not once before the load and again
    // after it.
    EXPECT_EQ(panelOf(vc).inventories.size(), 1u);
}

// ---- Actions ----

TEST_F(ZVInventoryDetailTest, SaveRemoveAndCopyWithTheirBannersAndEvents) {
    bool created = false;
    // Saving goes to the shopper's account, so a session has to exist before the first tap.
    ZCRemoteUserSession::createSessionUser([&created](bool ok, std::optional<os::Value>) { created = ok; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(created);
    // The pasteboard is shared by the whole device, so text from elsewhere is cleared before the
    // copy is checked.
    os::Pasteboard::generalPasteboard()->setString(std::nullopt);
    auto l = detailed({.vin = "VIN7"});
    auto vc = show(l);
    // Drops what opening the screen has tracked, so the list taken later holds the events of the
    // taps alone.
    trackingLog()->clear();
    ASSERT_TRUE(ui.tap(vc->saveButton()));
    // Already true before the server has answered: the listing and the button change at the tap,
    // and the account follows.
    EXPECT_TRUE(l->saved);
    EXPECT_TRUE(vc->saveButton()->isSelected());
    auto banner = std::dynamic_pointer_cast<os::Label>(ui.findByText(ZVInventoryDetailViewController::kSavedBannerText));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->backgroundColor(), os::Color::withRGBA(1.0, 0.4, 0.2, 1.0));
    // Slides down (0.3 s), stays 1.5 s, slides back up (0.3 s) and is removed.
    EXPECT_EQ(banner->frame(), os::Rect(0, 0, vc->view()->frame().size.width, 44));
    // The frame is already the final one while the slide still runs, because an animation moves
    // only what is drawn.
    EXPECT_EQ(banner->superview(), vc->view());
    // Just past the 0.3 s of the slide down.
    ui.advance(0.31);
    EXPECT_EQ(banner->frame().origin.y, 0);  // held in place while the way back up waits
    // 1.91 s in all: the way back up began at 1.8 s and ends at 2.1 s, so the banner is still in
    // the view.
    ui.advance(1.6);
    EXPECT_TRUE(banner->superview());
    // 2.21 s in all, past the end at 2.1 s, when the banner has to be gone.
    ui.advance(0.3);
    EXPECT_FALSE(banner->superview());
    ASSERT_TRUE(os::testing::waitForIdle());
    // Checked only after the account has answered; the repository and not just the listing now
    // counts it as saved.
    EXPECT_TRUE(ZVInventoryRepository::sharedInstance()->isSaved(l));

    // Removal asks first; the "unsave" event goes at the tap, whatever the answer.
    ASSERT_TRUE(ui.tap(vc->saveButton()));
    auto alerts = ui.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Remove from Yard Mate\u2120?");
    EXPECT_EQ(alerts[0].buttons, (Lines{"Cancel", "Yes"}));
    // Leaves the listing saved, so the next tap asks again instead of saving.
    ASSERT_TRUE(ui.pressAlertButton("Cancel"));
    EXPECT_TRUE(l->saved);
    ASSERT_TRUE(ui.tap(vc->saveButton()));
    ASSERT_TRUE(ui.pressAlertButton("Yes"));
    EXPECT_FALSE(l->saved);
    EXPECT_FALSE(vc->saveButton()->isSelected());

    ASSERT_TRUE(ui.tap(vc->copyVINButton()));
    // The stock number is the one set by detailed(), and both parts go into a single text.
    EXPECT_EQ(os::Pasteboard::generalPasteboard()->string(), std::optional<std::string>("VIN: VIN7, Stock #: S123"));
    auto copied = std::dynamic_pointer_cast<os::Label>(ui.findByText(ZVInventoryDetailViewController::kCopiedBannerText));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->backgroundColor(), os::Color::withRGBA(85 / 255.0, 85 / 255.0, 85 / 255.0, 1));
    // Two "unsave" lines for two taps on a saved listing, the cancelled one and the confirmed one.
    // Copying the VIN adds no line.
    EXPECT_EQ(trackingLog()->take(), (Lines{"mobile_app_used_model_car_inventory_vin_detail:save:is_da=0",
                                            "mobile_app_used_model_car_inventory_vin_detail:unsave:is_da=0",
                                            "mobile_app_used_model_car_inventory_vin_detail:unsave:is_da=0"}));

    // A save the account refuses is undone, and the button follows.
    server.backend().script("POST", "/api/users/*", {.status = 500, .times = 1});
    // The scripted failure is used up by one request. The button shows the save at once and goes
    // back when the refusal arrives, so both states are checked in turn.
    ASSERT_TRUE(ui.tap(vc->saveButton()));
    EXPECT_TRUE(vc->saveButton()->isSelected());
    ASSERT_TRUE(os::testing::waitForIdle());
    os::testing::runUntilIdle();
    EXPECT_FALSE(l->saved);
    EXPECT_FALSE(vc->saveButton()->isSelected());

    // No VIN: nothing is copied.
    os::Pasteboard::generalPasteboard()->setString(std::nullopt);
    // The pasteboard was emptied just before, so text from the earlier copy cannot hide a wrong
    // result.
    l->vin.reset();
    vc->copyVin();
    EXPECT_FALSE(os::Pasteboard::generalPasteboard()->string());
}

TEST_F(ZVInventoryDetailTest, ThePanelPinsOnceScrolledPastItsPlace) {
    auto vc = show(detailed());
    float origin = vc->originalOriginY();
    // With the panel at the very top the first two offsets would be the same, and the test would
    // not show where pinning starts.
    ASSERT_GT(origin, 0);
    auto scroll = vc->scrollView();
    // The constraint takes the part of the offset beyond the panel's place and never goes below
    // zero: at its place it is 0, and 30 points further it is 30.
    for (const auto& [offset, constant] : std::vector<std::pair<double, double>>{{0, 0}, {origin, 0}, {origin + 30, 30}}) {
        scroll->setContentOffset({0, offset});
        // Called directly, so the constraint is up to date on the next line whether or not setting
        // the offset notifies the delegate.
        vc->scrollViewDidScroll(*scroll);
        EXPECT_EQ(vc->containerViewTopConstraint()->constant(), constant) << offset;
        // The frame is measured in the scrolled content. Moving down there by as much as the
        // content moves up keeps the panel still on screen.
        EXPECT_EQ(vc->contactDealerContainerView()->frame().origin.y, origin + constant);
    }
}

TEST_F(ZVInventoryDetailTest, SeguesHandTheListingOnAndTheHiddenSaveButtonStaysHidden) {
    auto l = detailed();
    auto vc = show(l);
    EXPECT_FALSE(vc->vehicleImageView()->isUserInteractionEnabled());  // no photos
    vc->performSegueWithIdentifier("FeatureDetailSegue");
    // The new screen is looked up on top of the stack, so the push has to be finished first.
    ui.finishTransitions();
    auto features = std::dynamic_pointer_cast<ZVInventoryFeaturesViewController>(nav->topViewController());
    ASSERT_TRUE(features);
    // The same object, so features loaded on that screen are kept on the listing the detail shows.
    EXPECT_EQ(features->inventory(), l);
    EXPECT_EQ(features->title(), "Standard Features");
    // Without animation, so the detail is on top again at once and the next segue starts from it.
    nav->popViewControllerAnimated(false);
    vc->performSegueWithIdentifier("DealerDetailsSegue");
    ui.finishTransitions();
    auto page = std::dynamic_pointer_cast<FakeDealerPage>(nav->topViewController());
    ASSERT_TRUE(page);
    // Handed over through the holder interface, so the detail needs no knowledge of the page's
    // class.
    EXPECT_EQ(page->dealer, l->dealer());
    EXPECT_EQ(page->title(), "Main Street Motors");

    auto hidden = detailed();
    // Built by hand instead of with show(), because the flag has to be set before the view is
    // loaded and filled.
    auto other = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("InventoryViewController"));
    other->setInventory(hidden);
    other->setHideSaveButton(true);
    nav->pushViewControllerAnimated(other, false);
    os::testing::runUntilIdle();
    EXPECT_TRUE(other->saveButton()->isHidden());
}

// ---- Tracking ----

TEST_F(ZVInventoryDetailTest, PageViewAndTheEventFamily) {
    // The guaranteed price is what turns is_da into 1 in the lines below. A certified listing
    // reports under the used page name.
    auto l = detailed({.type = "CPO", .guaranteed = std::string("19999")});
    l->dealer()->setPhoneNumber(std::string("(217) 555-0100"));
    auto vc = show(l);
    // take() also empties the log, so the next call returns only what the calls in between have
    // sent.
    auto lines = trackingLog()->take();
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, as opening the screen may track other things before the page
    // view.
    EXPECT_EQ(lines.back(), "mobile_app_used_model_car_inventory_vin_detail:page_enter");
    vc->trackViewCertificate();
    vc->trackTalkrowImpression();
    vc->trackTalkrowClick();
    vc->trackTalkrowMessageSent();
    vc->trackTalkrowMessageCancel();
    vc->trackEmailClick();
    vc->trackEmailSent();
    vc->trackEmailCancel();
    vc->trackCallDealer();
    vc->trackUnlockPrice();
    vc->trackLeadForm();
    const std::string p = "mobile_app_used_model_car_inventory_vin_detail:";
    // One line per call, in the order of the calls. The text message events keep the name of the
    // button click that led to them, and the email events do the same. The phone number is reduced
    // to its digits: (217) 555-0100 becomes 2175550100.
    EXPECT_EQ(trackingLog()->take(),
              (Lines{p + "user_selection:is_da=1:name=view_certificate:dealer_id=D-VIN1",
                     p + "link_impression:is_da=1:name=talkrow_btn_impression:widget=button",
                     p + "link_click:is_da=1:name=talkrow_btn_click:widget=button",
                     p + "text_message_submit:is_da=1:name=talkrow_btn_click:widget=button",
                     p + "text_message_cancel:is_da=1:name=talkrow_btn_click:widget=button",
                     p + "link_click:is_da=1:name=email_btn_click:widget=button",
                     p + "email_sent:is_da=1:name=email_btn_click:widget=button",
                     p + "email_cancel:is_da=1:name=email_btn_click:widget=button",
                     p + "dial:is_da=1:phone_number=2175550100:position=0",
                     p + "user_selection:is_da=1:name=unlock_da",
                     p + "user_selection:is_da=1:name=show_lead_form"}));

    // A new listing without a dealer: the new page name, no dealer entries.
    auto bare = detailed({.type = "NEW"});
    bare->setDealer(nullptr);
    auto other = show(bare);
    // Showing the second detail tracks its own page view, which is dropped here.
    trackingLog()->clear();
    other->trackViewCertificate();
    other->trackCallDealer();
    // dealer_id and phone_number are left out altogether, not sent empty, while position stays.
    // Without a guaranteed price is_da is 0.
    EXPECT_EQ(trackingLog()->take(),
              (Lines{"mobile_app_new_model_car_inventory_vin_detail:user_selection:is_da=0:name=view_certificate",
                     "mobile_app_new_model_car_inventory_vin_detail:dial:is_da=0:position=0"}));
}

}  // namespace
