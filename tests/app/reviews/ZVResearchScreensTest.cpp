// The overview's research screens driven as the shopper does, against the fixture back end:
// the editorial review, the owner reviews list and a review's detail, the safety ratings.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/safety/ZVIIHSRatingView.h"
#include "app/reviews/safety/ZVNHTSARatingView.h"
#include "app/reviews/safety/ZVSafetyRatingCells.h"
#include "app/reviews/safety/ZVSafetyRatingViewController.h"
#include "app/reviews/screens/ZVConsumerReviewDetailViewController.h"
#include "app/reviews/screens/ZVConsumerReviewTableViewCell.h"
#include "app/reviews/screens/ZVConsumerReviewsViewController.h"
#include "app/reviews/screens/ZVEditorialReviewController.h"
#include "app/reviews/screens/ZVReviewText.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/vehicles/safety/ZVSafetyRating.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/testing/Testing.h"
#include "os/text/Text.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Layer.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Nib.h"
#include "os/ui/ProgressView.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/TextView.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

constexpr const char* kResearchBoard = "iPhone_Flexible";
// The star at the end stands for the page number, so one pattern holds, fails or counts requests
// for any page of this 2015 model. Tests that care which page was asked for read it from the
// request's target.
const char* const kFerroPages = "/mobilerest/mobile-rest-reviews/halden/ferro/2015/sedan/crr/*";
const char* const kFerroEditorial = "/mobilerest/mobile-rest-reviews/halden/ferro/2015/sedan/editorial";

// Fills in the fields that the request paths are built from. The names are given capitalised, as
// the labels show them, while the paths carry them in lower case.
os::Ref<ZVVehicle> fixtureVehicle(const char* make, const char* model, const char* year, const char* submodel,
                                  std::int32_t state = 0) {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string(make));
    v->setModel(std::string(model));
    v->setYear(std::string(year));
    v->setSubmodel(std::string(submodel));
    v->setPublicationState(state);
    return v;
}

// The publication state picks the tracking page: the owner reviews report under new_model names
// with state 0 and under used_model names with state 1.
os::Ref<ZVVehicle> ferro(const char* year = "2015", std::int32_t state = 0) {
    return fixtureVehicle("Halden", "Ferro", year, "sedan", state);
}

// Puts each screen in a window under a navigation controller and lets it talk to a local fixture
// server, so a test sees real requests, layout and tracking. Tests act through the driver and then
// call settle, or turn while a reply is held.
class ZVResearchScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server comes first because the configuration below takes its base address from it.
        // Both use the environment name Local, and the scenes must be registered before show can
        // instantiate them from the storyboard.
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        tracking = std::make_shared<zvtest::TrackingLog>(false);
        zvtest::provideKitBackends(tracking);
        ZVEditorialReviewController::registerScene();
        ZVConsumerReviewsViewController::registerScenes();
        ZVSafetyRatingViewController::registerScene();
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        // The handler captures this fixture, so it has to be removed under the same key in
        // TearDown, before the fixture is destroyed.
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { ++swipes; }, "ZV_SWIPE_NOTIFICATION");
    }
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        // The configuration is shared by the whole process. Clearing it keeps the next test from
        // using the address of a server that has gone.
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Goes round three times because one reply can start another request, as the editorial review
    // does with its grade. Each round waits for idle and then moves time on by half a second, 1.5
    // seconds in all. A failed wait ends settle but not the test that called it.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(0.5);
        }
        driver.layout();
    }
    // Turns of the main loop without waiting for requests (one may be held).
    void turn() {
        for (int i = 0; i < 3; ++i) driver.advance(0.5);
        driver.layout();
    }
    // Returns null when the scene is missing or is not a T. The vehicle is set before the screen
    // enters the window, since the screen loads by it on appearing. Each call replaces nav and the
    // window's root, which lets go of the screen shown before. Pass false for wait when the reply
    // is held, or settle would wait for it.
    template <class T> os::Ref<T> show(const char* scene, const os::Ref<ZVVehicle>& vehicle, bool wait = true) {
        auto screen = std::dynamic_pointer_cast<T>(os::Storyboard::named(kResearchBoard)->instantiateViewControllerWithIdentifier(scene));
        if (!screen) return nullptr;
        screen->setVehicle(vehicle);
        nav = os::make<os::NavigationController>(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        driver.layout();
        if (wait) settle();
        else turn();
        return screen;
    }
    std::vector<std::string> events(const std::string& page) {
        std::vector<std::string> out;
        // Taking the lines also empties the log, so each call reports what came since the last
        // one, and lines of other pages are dropped with it. Text before the page name is cut off,
        // so results compare from the name onwards.
        for (auto& line : tracking->take())
            if (line.find(page + ":") != std::string::npos) out.push_back(line.substr(line.find(page + ":")));
        return out;
    }

    // Members are destroyed in reverse order, so the navigation controller and window declared
    // below give up their screens before the server goes.
    os::testing::FixtureServer server;
    std::shared_ptr<zvtest::TrackingLog> tracking;
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::testing::UIDriver driver{nullptr};
    int swipes = 0;
};

// ---- Editorial review ----

TEST_F(ZVResearchScreensTest, EditorialReviewLoadsSanitisedSectionsInOrderUnderItsGrade) {
    auto vehicle = ferro();
    auto screen = show<ZVEditorialReviewController>("EditorialReviewController", vehicle);
    ASSERT_TRUE(screen);
    // Checked by path, so the separate request for the grade does not count here.
    EXPECT_EQ(server.requestsTo(kFerroEditorial).size(), 1u);
    auto web = screen->webView();
    EXPECT_FALSE(web->isHidden());
    EXPECT_FALSE(screen->activityIndicator()->isAnimating());
    EXPECT_TRUE(screen->noContentLabel()->isHidden());
    EXPECT_EQ(screen->vehicleModelName()->text(), "Halden Ferro");
    EXPECT_EQ(screen->gradeLabel()->text(), "A");
    EXPECT_FALSE(screen->gradeBox()->isHidden());
    EXPECT_EQ(screen->gradeBox()->backgroundColor(), os::Color::fromRGB255(61, 166, 0));
    EXPECT_DOUBLE_EQ(web->scrollView()->contentInset().top, 235);
    EXPECT_DOUBLE_EQ(web->scrollView()->contentInset().bottom, 50);
    // The fixture's script, script address and handler are gone; the page's own style stays.
    const std::string& html = web->pageHTML();
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("javascript:"), std::string::npos);
    EXPECT_EQ(html.find("onclick"), std::string::npos);
    EXPECT_NE(html.find(std::string("<style type=\"text/css\">") + ZVEditorialReviewController::kStyleSheet + "</style>"),
              std::string::npos);
    // The headings are collected in page order, so the single comparison below checks both which
    // sections appear and their sequence.
    std::vector<std::string> headings;
    for (const auto& box : web->styledBoxes())
        if (box.element == "h3") headings.push_back(box.text.string());
    EXPECT_EQ(headings, (std::vector<std::string>{"Pros", "Cons", "What's New For 2015", "Introduction",
                                                  "Body Styles, Trim Levels, and Options", "Powertrains and Performance",
                                                  "Safety", "Interior Design and Special Features", "Driving Impressions"}));
    // The page opens with text that stands before the first heading, so this does not begin with
    // Pros. The first 20 characters are enough to tell, and they end inside a word.
    EXPECT_EQ(web->pageText().substr(0, 20), "A roomy, quiet midsi");
    EXPECT_EQ(events("new_model_mydp_review"), std::vector<std::string>{"new_model_mydp_review:page_enter"});
    // A second appearance shows the review held and reports again, without a request.
    nav->pushViewControllerAnimated(os::make<os::ViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(server.requestsTo(kFerroEditorial).size(), 1u);
    EXPECT_EQ(events("new_model_mydp_review").size(), 1u);
    // Dragging the page must post the swipe notification. One drag may post it more than once, so
    // the check sets a lower bound only.
    driver.drag(web->scrollView(), {0, -120});
    EXPECT_GE(swipes, 1);
}

// Grades match as whole strings: B+ is not treated as B but keeps the scene's grey. Only C turns
// the text dark, and a missing grade hides the box while the review itself still shows.
TEST_F(ZVResearchScreensTest, EditorialGradeBoxColoursByExactGrade) {
    struct Case {
        std::optional<std::string> grade;
        std::optional<os::Color> box;  // nullopt: the scene's colour
        bool darkText;
    };
    const Case cases[] = {{"A", os::Color::fromRGB255(61, 166, 0), false},   {"B", os::Color::fromRGB255(160, 199, 65), false},
                          {"C", os::Color::fromRGB255(255, 212, 80), true},  {"D", os::Color::fromRGB255(204, 68, 70), false},
                          {"F", os::Color::fromRGB255(204, 68, 70), false},  {"B+", std::nullopt, false},
                          {std::nullopt, std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade.value_or("none"));
        auto vehicle = ferro();
        auto reviews = ZVReviews::reviews();
        auto editorial = ZVReview::review(false);
        editorial->setPros(std::string("<p>Roomy</p>"));
        editorial->setEditorialGrade(c.grade);
        // A vehicle that already holds its editorial is shown without a request. That lets each
        // case set its own grade, and the cleared request list proves that nothing was fetched.
        reviews->setEditorial(editorial);
        vehicle->setReviews(reviews);
        server.clearRequests();
        auto screen = show<ZVEditorialReviewController>("EditorialReviewController", vehicle);
        EXPECT_TRUE(server.requestsTo(kFerroEditorial).empty());
        EXPECT_EQ(screen->gradeBox()->isHidden(), !c.grade);
        EXPECT_EQ(screen->gradeLabel()->text(), c.grade.value_or(""));
        if (c.box) EXPECT_EQ(screen->gradeBox()->backgroundColor(), *c.box);
        else EXPECT_EQ(screen->gradeBox()->backgroundColor(), os::Color::fromRGB255(120, 124, 128));
        // The grade and the label beside it must change colour together, so both are compared with
        // the same value.
        auto text = c.darkText ? os::Color::fromRGB255(85, 85, 85) : os::Color::white();
        EXPECT_EQ(screen->gradeLabel()->textColor(), text);
        EXPECT_EQ(screen->gradeDetailLabel()->textColor(), text);
        // The paragraph tags are gone and the section has gained its heading, on a line of its
        // own.
        EXPECT_EQ(screen->webView()->pageText(), "Pros\nRoomy");
    }
}

TEST_F(ZVResearchScreensTest, EditorialWithoutReviewFailedAndLateReplies) {
    // No editorial for this model year: the message, an empty page, no grade box.
    auto larch = fixtureVehicle("Fenwick", "Larch", "2016", "wagon");
    auto screen = show<ZVEditorialReviewController>("EditorialReviewController", larch);
    EXPECT_FALSE(screen->noContentLabel()->isHidden());
    EXPECT_TRUE(screen->gradeBox()->isHidden());
    EXPECT_EQ(screen->webView()->pageText(), "");

    // A failed load shows the message; the next appearance loads again and hides it.
    server.backend().script("GET", kFerroEditorial, {.status = 500, .times = 1});
    auto vehicle = ferro();
    screen = show<ZVEditorialReviewController>("EditorialReviewController", vehicle);
    EXPECT_FALSE(screen->noContentLabel()->isHidden());
    EXPECT_FALSE(screen->webView()->isHidden());
    nav->pushViewControllerAnimated(os::make<os::ViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    // The scripted failure is used up by the first request, so the second one gets the fixture's
    // own review. The count covers both, and the other model's request went to a different path.
    EXPECT_EQ(server.requestsTo(kFerroEditorial).size(), 2u);
    EXPECT_TRUE(screen->noContentLabel()->isHidden());
    EXPECT_EQ(screen->gradeLabel()->text(), "A");

    // A reply that arrives after the screen has gone touches nothing.
    server.backend().hold(kFerroEditorial);
    // Only a weak reference outlives the block below. Once the window has a new root and nav is
    // reset, anything still keeping the screen alive would have to be the pending request, and the
    // last check shows that it does not.
    os::Weak<ZVEditorialReviewController> gone;
    {
        // Not waiting leaves the screen in its loading state: the page is hidden and the indicator
        // turns until a reply comes.
        auto late = show<ZVEditorialReviewController>("EditorialReviewController", ferro(), false);
        EXPECT_TRUE(late->webView()->isHidden());
        EXPECT_TRUE(late->activityIndicator()->isAnimating());
        gone = late;
        window->setRootViewController(os::make<os::ViewController>());
        nav.reset();
    }
    // Waits until the request has reached the server, so that the release really answers one that
    // was sent by the screen now gone.
    ASSERT_TRUE(server.backend().waitForHeld(kFerroEditorial, 1));
    server.backend().release(kFerroEditorial);
    settle();
    EXPECT_FALSE(gone.lock());
}

// Bad fields are passed over one at a time: a number, an array and a null still leave the body to
// show. When the editorial is not an object, or the whole reply is an array, there is nothing to
// show and the message appears instead.
TEST_F(ZVResearchScreensTest, EditorialRepliesOfTheWrongKindsOrHugeSectionsShowWhatTheyCan) {
    const char* path = "/mobilerest/mobile-rest-reviews/halden/ferro/2016/sedan/editorial";
    std::string huge = "<p>";
    // Each copy is 19 characters, so the loop adds 95,000. The open <i at the end of one copy runs
    // into the word that starts the next, which gives the sanitiser thousands of tags that never
    // close properly.
    for (int i = 0; i < 5000; ++i) huge += "word <b>bold</b> <i";  // broken tags, 100 KB
    struct Case {
        std::string body;
        bool message;  // the no-content message shows
    };
    const Case cases[] = {
        {R"({"editorial": {"pro": 5, "con": ["x"], "safety": null, "body": "<p>Only this</p>"}})", false},
        {R"({"editorial": "not an object"})", true},
        {R"([1, 2, 3])", true},
        {R"({"editorial": {"body": ")" + huge + R"("}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        // Drops the reply scripted by the case before, so that each case is answered by its own
        // body.
        server.backend().reset();
        server.backend().script("GET", path, {.body = c.body});
        // A new vehicle each time holds no review yet, so the screen has to ask the server and
        // meets the scripted body.
        auto screen = show<ZVEditorialReviewController>("EditorialReviewController", ferro("2016"));
        EXPECT_EQ(screen->noContentLabel()->isHidden(), !c.message);
        EXPECT_FALSE(screen->webView()->isHidden());
        EXPECT_FALSE(screen->activityIndicator()->isAnimating());
        // The grade comes with a review only: its own request follows the review's.
        EXPECT_EQ(screen->gradeLabel()->text(), c.message ? "" : "F");
        EXPECT_EQ(screen->gradeBox()->isHidden(), c.message);
    }
}

// ---- Owner reviews ----

TEST_F(ZVResearchScreensTest, OwnerReviewsPageInTensPastTheEndUntilTheTotal) {
    // State 1 makes the screen report under the used_model page names that the tracking checks
    // below expect.
    auto vehicle = ferro("2015", 1);
    auto screen = show<ZVConsumerReviewsViewController>("ConsumerReviewsViewController", vehicle);
    ASSERT_TRUE(screen);
    auto sent = server.requestsTo(kFerroPages);
    ASSERT_EQ(sent.size(), 1u);
    // Pages count from 0, and the order before any sorting is by date.
    EXPECT_NE(sent[0].target.find("/crr/0"), std::string::npos);
    EXPECT_NE(sent[0].target.find("sort=DATE"), std::string::npos);
    auto table = screen->tableView();
    EXPECT_FALSE(table->isHidden());
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
    EXPECT_EQ(screen->reviewCountLabel()->text(), "(27 TOTAL)");
    EXPECT_EQ(screen->modelNameLabel()->text(), "Halden Ferro");
    // The footer stays on the table while there are more reviews to fetch. Here 10 of 27 are
    // loaded.
    EXPECT_EQ(table->tableFooterView(), screen->footerView());
    EXPECT_EQ(events("used_model_mydp_consumer_reviews"),
              std::vector<std::string>{"used_model_mydp_consumer_reviews:page_enter"});
    auto cell = std::dynamic_pointer_cast<ZVConsumerReviewTableViewCell>(driver.cellAt(table, os::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    // Finding the prefix at position 0 means that the text starts with it. The next check passes
    // only if the name is already in capitals, because raising it again must change nothing.
    EXPECT_EQ(cell->reviewerNameLabel()->text().rfind("BY ", 0), 0u);
    EXPECT_EQ(os::text::uppercased(cell->reviewerNameLabel()->text()), cell->reviewerNameLabel()->text());

    // Exactly at the end nothing happens; one point further asks for page 1, once.
    server.clearRequests();
    server.backend().hold(kFerroPages);
    // This is the offset at which the last row meets the bottom edge of the table. The comparison
    // is strict, so this exact value asks for nothing and one point more starts a load.
    double end = table->contentSize().height - table->frame().size.height;
    table->setContentOffset({0, end});
    screen->scrollViewDidScroll(*table);
    EXPECT_FALSE(screen->isLoadingMore());
    table->setContentOffset({0, end + 1});
    screen->scrollViewDidScroll(*table);
    // The second call at the same offset comes while page 1 is still held. The loading flag must
    // swallow it, which the count of one request confirms after the release.
    screen->scrollViewDidScroll(*table);
    EXPECT_TRUE(screen->isLoadingMore());
    ASSERT_TRUE(server.backend().waitForHeld(kFerroPages, 1));
    server.backend().release(kFerroPages);
    settle();
    sent = server.requestsTo(kFerroPages);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].target.find("/crr/1"), std::string::npos);
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);
    // The paginate event is logged ahead of the page_enter that follows for the new page. Its
    // page_num counts from 0 like the request path, so the second page reports 1.
    EXPECT_EQ(events("used_model_mydp_consumer_reviews"),
              (std::vector<std::string>{"used_model_mydp_consumer_reviews:paginate:page_num=1:direction=load_more",
                                        "used_model_mydp_consumer_reviews:page_enter"}));

    // A page that fails leaves the footer, and the next pull asks for it again.
    server.backend().script("GET", kFerroPages, {.status = 500, .times = 1});
    // The end is measured again because the table has grown to 20 rows, and the offset used for
    // the first load now lies well inside the content.
    table->setContentOffset({0, table->contentSize().height - table->frame().size.height + 1});
    screen->scrollViewDidScroll(*table);
    settle();
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);
    // The failure must also clear the loading state, otherwise the pull below could not send the
    // request again.
    EXPECT_EQ(table->tableFooterView(), screen->footerView());
    table->setContentOffset({0, table->contentSize().height - table->frame().size.height + 1});
    screen->scrollViewDidScroll(*table);
    settle();
    // The last page is short: 10 + 10 + 7 makes the total of 27. With all reviews loaded the
    // footer goes, and scrolling past the end sends nothing more.
    EXPECT_EQ(table->numberOfRowsInSection(0), 27);
    EXPECT_FALSE(table->tableFooterView());
    server.clearRequests();
    table->setContentOffset({0, table->contentSize().height});
    screen->scrollViewDidScroll(*table);
    settle();
    EXPECT_TRUE(server.requestsTo(kFerroPages).empty());
}

TEST_F(ZVResearchScreensTest, SortReloadsFromTheFirstPageAndDropsAPageOfTheOldOrder) {
    auto vehicle = ferro();
    auto screen = show<ZVConsumerReviewsViewController>("ConsumerReviewsViewController", vehicle);
    auto table = screen->tableView();
    // Discards the events of the first appearance, so that later checks see just what sorting
    // reports.
    tracking->clear();
    // A further page is out when the shopper sorts.
    server.clearRequests();
    server.backend().hold(kFerroPages);
    table->setContentOffset({0, table->contentSize().height - table->frame().size.height + 1});
    screen->scrollViewDidScroll(*table);
    ASSERT_TRUE(server.backend().waitForHeld(kFerroPages, 1));
    ASSERT_TRUE(driver.tapLabel("Sort"));
    // The loop is only turned here, because settle would wait for the page that is still held.
    turn();
    EXPECT_EQ(driver.actionSheetButtons(),
              (std::vector<std::string>{"Highest Rating", "Lowest Rating", "Most Recent", "Cancel"}));
    ASSERT_TRUE(driver.pressActionSheetButton("Lowest Rating"));
    // These are checked straight after the press, before the loop turns: choosing an order hides
    // the old rows and gives up the page in flight at once, without waiting for its reply.
    EXPECT_TRUE(table->isHidden());
    EXPECT_FALSE(screen->isLoadingMore());
    // The value equals the button's place in the sheet, counted from 0.
    EXPECT_EQ(screen->sortOrder(), 1);
    server.backend().release(kFerroPages);
    settle();
    auto sent = server.requestsTo(kFerroPages);
    // The first request is the further page in the old order and the second is page 0 in the new
    // one. Both are answered after the release, but only the second may reach the table.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].target.find("/crr/0"), std::string::npos);
    EXPECT_NE(sent[1].target.find("sort=LOWEST_RATING"), std::string::npos);
    EXPECT_FALSE(table->isHidden());
    // Ten rows and a last page of 0 show that the late page was dropped. Had it been appended
    // there would be more rows, in two different orders.
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
    EXPECT_EQ(vehicle->reviews()->lastPageLoaded(), 0);
    // Lowest first: the rows' stars never rise.
    float previous = -1;
    for (long i = 0; i < 10; ++i) {
        float r = vehicle->reviews()->consumerReviewWithIndex(i)->overallRating();
        // Each rating must be equal to or higher than the one before it. The starting value of -1
        // marks that there is no earlier row to compare with.
        if (previous >= 0) { EXPECT_GE(r, previous); }
        previous = r;
    }
    auto lines = events("new_model_mydp_consumer_reviews");
    // Searches the lines instead of comparing the whole list, so other events of the same page may
    // stand beside the sort event.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "new_model_mydp_consumer_reviews:sort:parent=rating-asc"), lines.end());
    // Cancel changes nothing and still reports the order in force.
    ASSERT_TRUE(driver.tapLabel("Sort"));
    settle();
    server.clearRequests();
    ASSERT_TRUE(driver.pressActionSheetButton("Cancel"));
    settle();
    EXPECT_TRUE(server.requestsTo(kFerroPages).empty());
    EXPECT_EQ(events("new_model_mydp_consumer_reviews"),
              std::vector<std::string>{"new_model_mydp_consumer_reviews:sort:parent=rating-asc"});
}

TEST_F(ZVResearchScreensTest, ARowOpensItsReviewWithTextsAndBarsFromTheDetails) {
    auto vehicle = ferro();
    auto screen = show<ZVConsumerReviewsViewController>("ConsumerReviewsViewController", vehicle);
    auto table = screen->tableView();
    // Row 2 is the third review. The index of the row is also the index used below to fetch the
    // review from the vehicle.
    ASSERT_TRUE(driver.selectRow(table, os::IndexPath(0, 2)));
    driver.finishTransitions();
    settle();
    auto detail = std::dynamic_pointer_cast<ZVConsumerReviewDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    auto review = vehicle->reviews()->consumerReviewWithIndex(2);
    // The detail screen must hold the very review object of the list, not an equal copy, since
    // ratings loaded there are expected to be found again on a later visit.
    EXPECT_EQ(detail->review(), review);
    EXPECT_EQ(detail->vehicle(), vehicle);
    EXPECT_EQ(detail->yearMakeModelLabel()->text(), "2015 Halden Ferro");
    char average[32];
    std::snprintf(average, sizeof average, "Average Rating %.1f", static_cast<double>(review->overallRating()));
    EXPECT_EQ(detail->averageRatingLabel()->text(), average);
    EXPECT_EQ(detail->starRatingLabel()->text(), zvreviews::starText(review->overallRating()));
    ASSERT_FALSE(review->consumerRatings().empty());
    for (const auto& rating : review->consumerRatings()) {
        auto bar = detail->progressViewForCategory(rating->category());
        // Category 2 and categories for which the screen has no bar are left out of the
        // comparison.
        if (rating->category() == 2 || !bar) continue;
        // Values run up to 5 and progress up to 1, so a rating of 4 fills 0.8 of its bar. The
        // tolerance allows for single precision.
        EXPECT_NEAR(bar->progress(), rating->value() / 5.0f, 1e-6) << rating->category();
        EXPECT_EQ(bar->progressTintColor(), ZVConsumerReviewDetailViewController::barColorForRating(rating->value()));
    }
    EXPECT_EQ(events("new_model_mydp_consumer_review_details"),
              std::vector<std::string>{"new_model_mydp_consumer_review_details:page_enter"});
    for (const auto& bar : detail->progressViews()) EXPECT_DOUBLE_EQ(bar->frame().size.height, 5);

    // Opened again with its details failing: the ratings held from the first visit show.
    nav->popViewControllerAnimated(false);
    settle();
    server.backend().script("GET", "/api/vehiclereviews/v2/*", {.status = 500});
    ASSERT_TRUE(driver.selectRow(table, os::IndexPath(0, 2)));
    driver.finishTransitions();
    settle();
    auto again = std::dynamic_pointer_cast<ZVConsumerReviewDetailViewController>(nav->topViewController());
    ASSERT_TRUE(again);
    // Opening the row again builds a new screen, so its bars cannot be left over from the first.
    // They can only come from the ratings that the shared review object kept.
    ASSERT_NE(again, detail);
    const auto& first = review->consumerRatings().front();
    EXPECT_NEAR(again->progressViewForCategory(first->category())->progress(), first->value() / 5.0f, 1e-6);
}

// The text has no half stars, so a rating is rounded to the nearest whole: 3.5 gives four stars
// and 2.49 gives two. Ratings below 0 or above 5 are held to that range.
TEST(ZVConsumerReviewText, StarsBarsAndSectionsAsATable) {
    struct Stars {
        double rating;
        const char* text;
    };
    for (const auto& c : {Stars{3.5, "★★★★☆"}, Stars{0, "☆☆☆☆☆"}, Stars{5, "★★★★★"}, Stars{2.49, "★★☆☆☆"},
                          Stars{4, "★★★★☆"}, Stars{-3, "☆☆☆☆☆"}, Stars{9, "★★★★★"}})
        EXPECT_EQ(zvreviews::starText(c.rating), c.text) << c.rating;

    // The colours split the scale of five into thirds, at 5/3 (about 1.67) and 10/3 (about 3.33).
    // The lower limit belongs to amber, so 1.6 is red and 5/3 is amber, while 3.3 is still amber
    // and 3.34 is green.
    struct Bar {
        float value;
        os::Color colour;
    };
    const auto red = os::Color::fromRGB255(191, 45, 45), amber = os::Color::fromRGB255(255, 205, 50),
               green = os::Color::fromRGB255(88, 162, 0);
    for (const auto& c : {Bar{1.6f, red}, Bar{0, red}, Bar{5.0f / 3.0f, amber}, Bar{1.7f, amber}, Bar{3.3f, amber},
                          Bar{3.34f, green}, Bar{5, green}})
        EXPECT_EQ(ZVConsumerReviewDetailViewController::barColorForRating(c.value), c.colour) << c.value;

    struct Sections {
        std::optional<std::string> favourite, improvements;
        const char* text;
    };
    // A section is left out when its text is absent or exactly N/A. The match is by case, so n/a
    // in small letters is kept and shown under its heading.
    const Sections sections[] = {
        {std::string("N/A"), std::string("n/a"), "Title\n\nBody\n\nSuggested Improvements\n\nn/a"},
        {std::string("Seats"), std::string("N/A"), "Title\n\nBody\n\nFavorite Features\n\nSeats"},
        {std::nullopt, std::nullopt, "Title\n\nBody"},
    };
    for (const auto& c : sections) {
        auto review = ZVReview::review(true);
        review->setUserReviewTitle(std::string("Title"));
        review->setUserReviewBody(std::string("Body"));
        review->setCrrFavoriteFeatures(c.favourite);
        review->setCrrSuggestedImprovements(c.improvements);
        auto text = ZVConsumerReviewDetailViewController::reviewText(*review);
        EXPECT_EQ(text.string(), c.text);
        // The first run is the title in bold and the second starts the body in the smaller regular
        // face.
        EXPECT_EQ(text.runs().front().attributes.font->fontName(), "HelveticaNeue-Bold");
        EXPECT_EQ(text.runs().front().attributes.font->pointSize(), 17);
        EXPECT_EQ(text.runs()[1].attributes.font->fontName(), "HelveticaNeue");
        EXPECT_EQ(text.runs()[1].attributes.font->pointSize(), 13);
    }
    auto bare = ZVReview::review(true);
    // A review without an author or style gives empty texts, with no lone BY prefix.
    EXPECT_EQ(zvreviews::authorText(*bare), "");
    EXPECT_EQ(zvreviews::trimText(*bare), "");
    auto author = ZVReviewAuthor::reviewAuthor();
    author->setName(std::string("dana from ohio"));
    bare->setAuthor(author);
    EXPECT_EQ(zvreviews::authorText(*bare), "BY DANA FROM OHIO");

    // The trim goes before the style name unless the name already begins with it.
    struct TrimCase {
        const char *trim, *style, *text;
    };
    // The name has to begin with the trim as a whole word. Sport is not repeated before Sport 4dr
    // Sedan, but S is still put in front of it, because there S is only the first letter of
    // another word.
    for (TrimCase c : {TrimCase{"Sport", "Sport 4dr Sedan", "Sport 4dr Sedan"}, TrimCase{"Sport", "4dr Sedan", "Sport 4dr Sedan"},
                       TrimCase{"S", "Sport 4dr Sedan", "S Sport 4dr Sedan"}, TrimCase{"Sport", "Sport", "Sport"}}) {
        auto trim = ZVTrim::trimWithVehicle(ZVVehicle::vehicle());
        trim->setName(std::string(c.trim));
        auto style = ZVStyle::styleWithTrim(trim);
        style->setName(std::string(c.style));
        // The review is given just the style; the trim text finds the trim through it. The same
        // review serves all the cases, since each one replaces the style.
        bare->setStyle(style);
        EXPECT_EQ(zvreviews::trimText(*bare), c.text) << c.trim << " / " << c.style;
    }
}

// ---- Safety ratings ----

os::Ref<ZVVehicle> ratedVehicle(const char* year, std::int64_t styleId) {
    auto v = ferro(year);
    auto style = ZVStyle::styleWithTrim(nullptr);
    // The safety request is addressed by this id: 200100492 is asked for at
    // mobile-rest-safety/200100492.
    style->setStyleId(styleId);
    v->setDefaultStyle(style);
    return v;
}

struct SafetyRow {
    std::string title, value;
};

// Reads a section as the shopper sees it, telling the two kinds of cell apart by type. A cell of
// neither kind adds no row, so callers check the size before they index the result.
std::vector<SafetyRow> safetyRows(os::testing::UIDriver& driver, const os::Ref<os::TableView>& table, long section) {
    std::vector<SafetyRow> out;
    for (long r = 0; r < table->numberOfRowsInSection(section); ++r) {
        auto cell = driver.cellAt(table, os::IndexPath(section, r));
        if (auto n = std::dynamic_pointer_cast<NHTSARatingTableViewCell>(cell))
            out.push_back({n->testCategoryLabel()->text(), n->starRatingLabel()->text()});
        else if (auto i = std::dynamic_pointer_cast<IIHSRatingTableViewCell>(cell))
            out.push_back({i->testCategoryLabel()->text(), i->ratingLabel()->text()});
    }
    return out;
}

TEST_F(ZVResearchScreensTest, SafetyRowsByModelYearWithAbsentZeroAndUntestedResults) {
    // The 2014 fixture model: overall not rated, frontal 0, roof strength not tested.
    auto vehicle = ratedVehicle("2014", 200100492);
    auto screen = show<ZVSafetyRatingViewController>("SafetyRatingViewController", vehicle);
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    EXPECT_FALSE(table->isHidden());
    EXPECT_TRUE(screen->noContentLabel()->isHidden());
    // Section 0 holds the NHTSA star ratings and section 1 the IIHS grades.
    auto nhtsa = safetyRows(driver, table, 0);
    ASSERT_EQ(nhtsa.size(), 4u);
    EXPECT_EQ(nhtsa[0].title, "Overall Vehicle");
    EXPECT_EQ(nhtsa[0].value, "Not Tested");
    // A result of 0 is a real rating and shows five empty stars, whereas an absent one reads Not
    // Tested. The two also differ in colour, as the cells below show.
    EXPECT_EQ(nhtsa[1].value, "☆☆☆☆☆");
    EXPECT_EQ(nhtsa[2].value, "★★★★☆");
    EXPECT_EQ(nhtsa[3].value, "★★★☆☆");
    auto zero = std::dynamic_pointer_cast<NHTSARatingTableViewCell>(driver.cellAt(table, os::IndexPath(0, 1)));
    // The green part of 0.8 is 204 out of 255, one less than the 205 in the amber of the review
    // bars, so the two colours are not interchangeable.
    EXPECT_EQ(zero->starRatingLabel()->textColor(), os::Color::withRGBA(1.0, 0.8, 50.0 / 255.0, 1));
    auto untested = std::dynamic_pointer_cast<NHTSARatingTableViewCell>(driver.cellAt(table, os::IndexPath(0, 0)));
    EXPECT_EQ(untested->starRatingLabel()->textColor(), os::Color::withWhite(0.6, 1));
    auto iihs = safetyRows(driver, table, 1);
    ASSERT_EQ(iihs.size(), 4u);
    EXPECT_EQ(iihs[0].title, "Frontal Offset Test");
    EXPECT_EQ(iihs[0].value, "G");
    EXPECT_EQ(iihs[1].value, "M");
    EXPECT_EQ(iihs[2].value, "Not Tested");
    EXPECT_EQ(iihs[3].value, "P");
    auto good = std::dynamic_pointer_cast<IIHSRatingTableViewCell>(driver.cellAt(table, os::IndexPath(1, 0)));
    EXPECT_EQ(good->ratingLabel()->backgroundColor(), os::Color::fromRGB255(88, 162, 0));
    EXPECT_EQ(good->ratingLabel()->textColor(), os::Color::white());
    auto grey = std::dynamic_pointer_cast<IIHSRatingTableViewCell>(driver.cellAt(table, os::IndexPath(1, 2)));
    // An untested grade has grey text on a white badge, while a tested one has white text on its
    // grade's colour.
    EXPECT_EQ(grey->ratingLabel()->backgroundColor(), os::Color::white());
    EXPECT_EQ(grey->ratingLabel()->textColor(), os::Color::withWhite(0.6, 1));
    EXPECT_DOUBLE_EQ(grey->ratingLabel()->layer()->cornerRadius(), 4.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(*table, 0), 33.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(*table, 1), 60.0);
    EXPECT_TRUE(screen->tableViewViewForHeaderInSection(*table, 0));
    EXPECT_EQ(events("new_model_mydp_safety"), std::vector<std::string>{"new_model_mydp_safety:page_enter"});
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-safety/200100492").size(), 1u);
}

TEST_F(ZVResearchScreensTest, SafetyBefore2011HeldRatingsAndFailures) {
    // A 2010 vehicle already holding its results: five rows from "Passenger", no request.
    auto old = ratedVehicle("2010", 1);
    // Attaching the ratings before the screen is shown makes it use them as they are, which the
    // empty request list at the end confirms. Results that are not set here stay absent.
    auto ratings = ZVSafetyRating::safetyRatingWithVehicle(old);
    ratings->setPassenger(4.5);
    ratings->setDriver(0.0);
    old->setSafetyRatings(ratings);
    auto screen = show<ZVSafetyRatingViewController>("SafetyRatingViewController", old);
    auto rows = safetyRows(driver, screen->tableView(), 0);
    // Model years before 2011 have five rows, one more than the 2014 model above, and start with
    // Passenger instead of the overall rating.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].title, "Passenger");
    // These cells cut a half off: 4.5 gives four stars. The star view tested further down fills
    // all five for the same value, so the two must not be expected to agree.
    EXPECT_EQ(rows[0].value, "★★★★☆");
    EXPECT_EQ(rows[1].value, "☆☆☆☆☆");
    EXPECT_EQ(rows[4].title, "Rollover");
    EXPECT_EQ(rows[4].value, "Not Tested");
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-safety/*").empty());

    // Failed, malformed and slow-then-failed replies: the message, the table hidden, no crash.
    for (backend::ScriptedReply reply : {backend::ScriptedReply{.status = 500}, backend::ScriptedReply{.malformed = true},
                                         backend::ScriptedReply{.body = std::string("[1,2]")}}) {
        // Clears the previous script first, so each kind of bad reply is tried alone. The last one
        // is valid JSON but an array where an object is needed, and it has to end like a failure.
        server.backend().reset();
        server.backend().script("GET", "/mobilerest/mobile-rest-safety/*", reply);
        // A fresh vehicle holds no ratings, so the screen cannot skip the request that is meant to
        // fail.
        auto failing = show<ZVSafetyRatingViewController>("SafetyRatingViewController", ratedVehicle("2015", 200100496));
        EXPECT_TRUE(failing->tableView()->isHidden());
        EXPECT_FALSE(failing->noContentLabel()->isHidden());
        EXPECT_FALSE(failing->activityIndicator()->isAnimating());
    }
}

TEST(ZVSafetyRatingViews, StarsAndGradeBadgesFromTheirNibs) {
    // The nibs have to be registered before they can be found by name below.
    ZVNHTSARatingView::registerNib();
    ZVIIHSRatingView::registerNib();
    auto stars = os::Nib::nibWithName("ZHNHTSARatingView")->instantiateFirst<ZVNHTSARatingView>();
    ASSERT_TRUE(stars);
    ASSERT_EQ(stars->stars().size(), 5u);
    auto full = os::ImageRegistry::imageNamed("StarBlueSm_Filled");
    auto empty = os::ImageRegistry::imageNamed("StarBlueSm_Empty");
    // Both images must exist, or the comparisons further down would pass by matching null with
    // null.
    ASSERT_TRUE(full);
    ASSERT_TRUE(empty);
    // The second star starts exactly one image width in, so the stars touch without a gap.
    EXPECT_DOUBLE_EQ(stars->stars()[1]->frame().origin.x, full->size().width);
    stars->setRatingValue(4.5);
    // This view has no half star either, and 4.5 fills all five.
    for (const auto& s : stars->stars()) EXPECT_EQ(s->image(), full);
    EXPECT_TRUE(stars->notAvailableView()->isHidden());
    stars->setRatingValue(3.0);
    EXPECT_EQ(stars->stars()[2]->image(), full);
    EXPECT_EQ(stars->stars()[3]->image(), empty);
    stars->setRatingValue(0.0);
    for (const auto& s : stars->stars()) EXPECT_EQ(s->image(), empty);
    // No value differs from 0.0: the stars lose their images altogether and the not available view
    // takes their place, where a zero keeps five empty stars.
    stars->setRatingValue(std::nullopt);
    for (const auto& s : stars->stars()) EXPECT_FALSE(s->image());
    EXPECT_FALSE(stars->notAvailableView()->isHidden());

    auto grade = os::Nib::nibWithName("ZHIIHSRatingView")->instantiateFirst<ZVIIHSRatingView>();
    ASSERT_TRUE(grade);
    EXPECT_DOUBLE_EQ(grade->ratingIcon()->frame().origin.x, 8);
    // For this view 0 means no grade, so the title with Not Tested shows and the icon has no
    // image. A grade such as 3 swaps them, hiding the title and showing the Marginal icon.
    grade->setRatingValue(0);
    EXPECT_FALSE(grade->ratingTitle()->isHidden());
    EXPECT_EQ(grade->ratingTitle()->text(), "Not Tested");
    EXPECT_FALSE(grade->ratingIcon()->image());
    grade->setRatingValue(3);
    EXPECT_TRUE(grade->ratingTitle()->isHidden());
    EXPECT_EQ(grade->ratingIcon()->image(), os::ImageRegistry::imageNamed("IIHSRating_Marginal"));
    // Makes sure that the icon was really found, since the comparison above would also hold if
    // both sides were null.
    EXPECT_TRUE(grade->ratingIcon()->image());
}

}  // namespace
