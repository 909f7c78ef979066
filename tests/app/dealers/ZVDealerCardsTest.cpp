// The older dealer list's cards and their table controller: heights measured by a sizing tablet
// card, what a card shows, the pinch question one at a time with the location test mode, and
// which calls dial.
#include "app/dealers/tablet/ZVDealerListTableController.h"
#include "app/dealers/tablet/ZVFindDealerCardView_iPad.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/widgets/labels/ZVLabel.h"
#include "app/widgets/tables/ZVSectionHeaderCell.h"
#include "os/gfx/Context.h"
#include "os/ui/Application.h"
#include "os/ui/TableView.h"
#include "tests/app/dealers/DealersTestSupport.h"

namespace {

// Drives the tablet dealer cards through the table controller that serves as data source and
// delegate of a real table view. The sample dealers go into a list, the controller takes the list,
// and the tests read back the heights it measures and the cards the table shows. Calls, map
// requests and location answers travel from card to controller to a recording delegate. The device
// configuration is shared state: tests start on the tablet, some switch to the phone, and teardown
// leaves the phone in force. The last test stands apart and checks the pixels of an underlined
// label.
os::Ref<ZVDealer> cardDealer(const std::string& name, bool premier) {
    auto d = os::make<ZVDealer>();
    d->setName(name);
    d->setStreet(std::string("2100 Lakeside Ave"));
    d->setCityStateZipcode(std::string("Denver, CO 80202"));
    d->setPhoneNumber(std::string("(303) 555-2100"));
    d->setLatitude(39.70);
    d->setLongitude(-104.95);
    d->setSalesRating(std::string("4.5"));
    d->setSalesReviewsCount(31.0);
    d->setPremierDealer(premier);
    return d;
}

// Records what the controller passes on.
class CardEventRecorder : public ZVDealerListControllerDelegate {
public:
    void didCallDealer(const os::Ref<ZVDealer>& d) override { calls.push_back(d); }
    void didSelectMap(const os::Ref<ZVDealer>& d) override { maps.push_back(d); }
    void didSimulateDealerLocation(bool answer, const os::Ref<ZVDealer>&) override { answers.push_back(answer); }
    std::vector<os::Ref<ZVDealer>> calls, maps;
    std::vector<bool> answers;
};

class ZVDealerCardsTest : public dealerstest::DealersTest {
protected:
    void SetUp() override {
        dealerstest::DealersTest::SetUp();
        // Set before the controller is made, so the tablet is already in force when it is
        // constructed.
        os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
        controller = os::make<ZVDealerListTableController>();
        // The fixture's own shared pointer keeps the recorder alive for the whole test, whatever
        // kind of reference the controller holds.
        recorder = std::make_shared<CardEventRecorder>();
        controller->setDelegate(recorder);
        table = os::make<os::TableView>(os::Rect(0, 0, 728, 600));
        window->addSubview(table);
    }
    void TearDown() override {
        dealerstest::DealersTest::TearDown();
        // Done after the base teardown, so the base class cleans up in the configuration the test
        // ended with. Without this line the tablet would stay in force for later tests in the same
        // process.
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    void showDealers(std::vector<os::Ref<ZVDealer>> dealers) {
        auto list = os::make<ZVDealerList>();
        for (const auto& d : dealers) list->addDealer(d);
        controller->setDealerList(list);
        // The aliasing constructor makes a pointer to the interface part of the controller that
        // shares the controller's own reference count. Wrapping the raw pointer by itself would
        // create a second owner and a double delete.
        table->setDataSource(std::shared_ptr<os::TableViewDataSource>(controller, static_cast<os::TableViewDataSource*>(controller.get())));
        table->setDelegate(std::shared_ptr<os::TableViewDelegate>(controller, static_cast<os::TableViewDelegate*>(controller.get())));
        table->reloadData();
        settle();
    }
    // Asks the controller instead of reading the laid-out table, so it also works for rows that
    // are not on screen. The result is dereferenced unchecked, so the controller must answer with
    // a height.
    double height(long row) { return *controller->tableViewHeightForRowAtIndexPath(*table, {0, row}); }
    // Gives null when the cell is of another class, such as the header cell of an empty list.
    os::Ref<ZVFindDealerCardView_iPad> card(long row) {
        return std::dynamic_pointer_cast<ZVFindDealerCardView_iPad>(ui.cellAt(table, {0, row}));
    }

    os::Ref<ZVDealerListTableController> controller;
    std::shared_ptr<CardEventRecorder> recorder;
    os::Ref<os::TableView> table;
};

TEST_F(ZVDealerCardsTest, HeightsComeFromTheSizingCard) {
    std::string longName = "Front Range Kelmont and Ostrava Family Motors of the Greater Lakeside Metropolitan Area";
    auto plain = cardDealer("Lakeside Kelmont", false);
    auto premier = cardDealer("Lakeside Kelmont", true);
    auto longPlain = cardDealer(longName, false);
    auto noPhone = cardDealer("Lakeside Kelmont", false);
    noPhone->setPhoneNumber(std::nullopt);
    auto noName = cardDealer("", false);
    // Replaces the empty string from the line above: the case under test is a missing name, not a
    // blank one.
    noName->setName(std::nullopt);
    showDealers({plain, premier, longPlain, noPhone, noName});

    auto sizing = std::dynamic_pointer_cast<ZVFindDealerCardView_iPad>(controller->sizingCell());
    ASSERT_TRUE(sizing);
    // The sizing card has to take the table's width of 728, because the number of lines a long
    // name wraps to, and so the height, depends on it.
    EXPECT_EQ(sizing->frame().size.width, 728);
    // The badge height and the one-line height are read from the live layout, so the expectations
    // below state differences between rows and not fixed totals.
    double badge = sizing->premierDealerImage->frame().size.height;
    double oneLine = height(0);
    // A premier dealer adds exactly the badge's height, a missing phone number changes nothing,
    // and the long name has to add more than 10 points, enough to show that it wrapped.
    struct Case {
        long row;
        double expected;  // < 0: taller than one line
    } cases[] = {{0, oneLine}, {1, oneLine + badge}, {2, -1}, {3, oneLine}};
    for (const auto& c : cases) {
        if (c.expected < 0)
            EXPECT_GT(height(c.row), oneLine + 10) << c.row;
        else
            EXPECT_EQ(height(c.row), c.expected) << c.row;
    }
    // Without a name: the badge's place, the city line, the stars and the margins.
    sizing->setDealer(noName);
    // The frames on the right belong to whichever dealer the sizing card holds. The line above
    // gives it the nameless dealer first, so both sides describe the same card whichever is
    // evaluated first.
    EXPECT_EQ(height(4), 14 + sizing->address2->frame().size.height + sizing->rating->frame().size.height + 14);
    // The cards on screen are laid out as measured.
    auto shown = card(1);
    ASSERT_TRUE(shown);
    // The badge pushes the name down by its own height: the name starts at 10 on the plain card in
    // row 0 and at 10 + badge here.
    EXPECT_EQ(shown->dealerName->frame().origin.y, 10 + badge);
    EXPECT_FALSE(shown->premierDealerImage->isHidden());
    EXPECT_EQ(card(0)->dealerName->frame().origin.y, 10);
    EXPECT_TRUE(card(0)->premierDealerImage->isHidden());
    // The inner card view ends 4 points above the bottom of the row, so a card view ending at 156
    // needs a measured height of 160. A mismatch would cut the card off or leave a gap.
    EXPECT_EQ(shown->cardView()->frame().maxY() + 4, height(1));
    // A card that has not been given a dealer measures 0.
    EXPECT_EQ(ZVFindDealerCardView::makeCard()->intrinsicHeight(), 0);
}

TEST_F(ZVDealerCardsTest, ACardShowsDistanceVehiclesAndStars) {
    // Whole distances lose their decimal, and of these only exactly 1 takes the singular; 0.8
    // stays plural. 12.25 lies halfway between 12.2 and 12.3 and is not rounded up.
    struct Case {
        double miles;
        const char* text;
    } distances[] = {{1.9, "1.9 miles away"}, {1.4, "1.4 miles away"}, {1.0, "1 mile away"}, {2.0, "2 miles away"}, {0.8, "0.8 miles away"}, {12.25, "12.2 miles away"}};
    auto dealer = cardDealer("Lakeside Kelmont", true);
    // Without a latitude the dealer has no usable coordinates, which leaves the value from
    // setDistance as the source of the text.
    dealer->setLatitude(std::nullopt);
    showDealers({dealer});
    for (const auto& c : distances) {
        dealer->setDistance(c.miles);
        // The dealer is handed over again after a change, so that the card reads its new values.
        card(0)->setDealer(dealer);
        EXPECT_EQ(card(0)->distance->text(), c.text) << c.miles;
    }
    // The text is the sum of new and used vehicles, 3 + 4 = 7. One missing count adds nothing, so
    // 5 and none give 5, and two missing counts give an empty text instead of a zero. A dealer who
    // is not premier gets no text even with the same 3 and 4.
    struct Count {
        bool premier;
        std::optional<double> fresh, used;
        const char* text;
    } counts[] = {{true, 3.0, 4.0, "7 vehicles"}, {true, 5.0, std::nullopt, "5 vehicles"},
                  {true, std::nullopt, std::nullopt, ""}, {false, 3.0, 4.0, ""}};
    for (const auto& c : counts) {
        dealer->setPremierDealer(c.premier);
        dealer->setCountMatchedNewVehicles(c.fresh);
        dealer->setCountMatchedUsedVehicles(c.used);
        card(0)->setDealer(dealer);
        EXPECT_EQ(card(0)->numVehicles->text(), c.text);
    }
    // The call link reads the phone number, and goes without a dialable one.
    EXPECT_FALSE(card(0)->callButton()->isHidden());
    // The text label is taken as the last subview, so this relies on the order in which the
    // button's views are added.
    auto callText = std::dynamic_pointer_cast<ZVLabel>(card(0)->callButton()->subviews().back());
    ASSERT_TRUE(callText);
    EXPECT_EQ(callText->text(), "(303) 555-2100");
    // A text without digits and a missing number are treated alike.
    for (auto phone : {std::optional<std::string>("N/A"), std::optional<std::string>()}) {
        dealer->setPhoneNumber(phone);
        card(0)->setDealer(dealer);
        EXPECT_TRUE(card(0)->callButton()->isHidden());
    }
    EXPECT_EQ(card(0)->address1->text(), "2100 Lakeside Ave");
    EXPECT_EQ(card(0)->address2->text(), "Denver, CO 80202");
    ASSERT_TRUE(card(0)->rating->spellOutLabel());
    EXPECT_EQ(card(0)->rating->spellOutLabel()->text(), "(31)");
    EXPECT_FALSE(card(0)->rating->spellOutLabel()->isHidden());
    // Old reviews only: the stars without the count.
    dealer->setSalesRating(std::string("0"));
    // The count of 31 is still set at this point, so it is the rating of "0" that hides the label.
    card(0)->setDealer(dealer);
    EXPECT_TRUE(card(0)->rating->spellOutLabel()->isHidden());
}

TEST_F(ZVDealerCardsTest, ThePinchAsksOnceAtATimeAndYesMovesTheShopperToTheDealer) {
    auto dealer = cardDealer("Lakeside Kelmont", false);
    // Differs from the 80202 in force at the start, so a move to the dealer shows in the
    // location's ZIP code.
    dealer->setCityStateZipcode(std::string("Denver, CO 80210"));
    showDealers({dealer});
    auto shown = card(0);
    auto location = ZVLocationService::sharedInstance()->userLocation();
    // Repeated calls stand in for the several reports a single pinch gesture makes; they must not
    // stack up alerts.
    shown->handlePinch();
    shown->handlePinch();
    shown->handlePinch();
    ASSERT_EQ(ui.alerts().size(), 1u);
    EXPECT_EQ(ui.alerts()[0].title, "Location Setting");
    EXPECT_EQ(ui.alerts()[0].message, "Do you want to simulate your location to be at this dealership?");
    ASSERT_TRUE(ui.pressAlertButton("No"));
    // A refusal is still passed on to the delegate, but the location keeps its ZIP code and test
    // mode stays off.
    EXPECT_EQ(recorder->answers, (std::vector<bool>{false}));
    EXPECT_FALSE(location->testMode());
    EXPECT_EQ(location->zipCode(), std::optional<std::string>("80202"));

    // Once the first question is answered the card has to accept a pinch again, otherwise a
    // refusal would block it for good.
    shown->handlePinch();
    ASSERT_EQ(ui.alerts().size(), 1u);
    ASSERT_TRUE(ui.pressAlertButton("Yes"));
    EXPECT_EQ(recorder->answers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(location->testMode());
    EXPECT_EQ(location->nearestDealer(), dealer);
    EXPECT_EQ(location->zipCode(), std::optional<std::string>("80210"));
    EXPECT_FALSE(shown->isAskingLocation());
}

TEST_F(ZVDealerCardsTest, CallsDialOnlyOnThePhoneAndNeverWithoutDigits) {
    auto dealer = cardDealer("Lakeside Kelmont", false);
    showDealers({dealer});
    auto app = os::Application::sharedApplication();
    app->clearOpenedURLs();
    card(0)->callDealerNow();
    card(0)->mapItTapped();
    // On the tablet a call opens no URL and is not reported, while the map request still reaches
    // the delegate.
    EXPECT_TRUE(app->openedURLs().empty());
    EXPECT_TRUE(recorder->calls.empty());
    ASSERT_EQ(recorder->maps.size(), 1u);
    EXPECT_EQ(recorder->maps[0], dealer);

    // The controller built for the tablet stays in use, so it has to look at the device when the
    // call is made and not when it was constructed.
    os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    // Digits and the plus sign are kept and the rest is dropped: "+1 303 555 2100 ;,#" becomes
    // tel:+13035552100. The delegate is told of a call just when there was something to dial.
    struct Case {
        std::optional<std::string> phone;
        const char* url;  // nullptr: nothing opened, nobody told
    } cases[] = {{std::string("(303) 555-2100"), "tel:3035552100"},
                 {std::string("+1 303 555 2100 ;,#"), "tel:+13035552100"},
                 {std::string("N/A"), nullptr},
                 {std::nullopt, nullptr}};
    for (const auto& c : cases) {
        app->clearOpenedURLs();
        recorder->calls.clear();
        dealer->setPhoneNumber(c.phone);
        controller->didCallDealer(dealer);
        if (c.url) {
            ASSERT_EQ(app->openedURLs().size(), 1u);
            EXPECT_EQ(app->openedURLs()[0], c.url);
            EXPECT_EQ(recorder->calls.size(), 1u);
        } else {
            EXPECT_TRUE(app->openedURLs().empty());
            EXPECT_TRUE(recorder->calls.empty());
        }
    }
}

TEST_F(ZVDealerCardsTest, AnEmptyListHasNoRowsOnTheTabletAndOneOnThePhone) {
    showDealers({});
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    // The row count depends on the device as well as the list, so the table has to ask for it
    // again after the switch.
    table->reloadData();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    auto empty = std::dynamic_pointer_cast<ZVSectionHeaderCell>(controller->tableViewCellForRowAtIndexPath(*table, {0, 0}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->accessibilityLabel(), "No Dealerships");
    // A list with dealers in its place gives a row a dealer, the empty row gone.
    auto filled = os::make<ZVDealerList>();
    filled->addDealer(cardDealer("Lakeside Kelmont", true));
    filled->addDealer(cardDealer("Harbor Auto", false));
    controller->setDealerList(filled);
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // Row 0 held the message cell a moment ago; the choice of cell has to follow the current list
    // and not what was shown before.
    EXPECT_FALSE(std::dynamic_pointer_cast<ZVSectionHeaderCell>(controller->tableViewCellForRowAtIndexPath(*table, {0, 0})));
}

TEST_F(ZVDealerCardsTest, TheUnderlinedLabelDrawsItsLineAlongTheBottom) {
    auto label = os::make<ZVLabel>(os::Rect(0, 0, 80, 20));
    label->setText("Map It");
    label->setBackgroundColor(os::Color::white());
    window->addSubview(label);
    // The label is 80 by 20 at the window's origin, so y = 19 falls in its last row of points and
    // x = 40 is the middle. The expected colour is 0, 77, 153 of 255, and 0.02 allows about five
    // steps.
    auto line = ui.pixelAt(os::Point{40, 19}).rgba();
    EXPECT_NEAR(line.r, 0, 0.02);
    EXPECT_NEAR(line.g, 77.0 / 255.0, 0.02);
    EXPECT_NEAR(line.b, 153.0 / 255.0, 0.02);
    // Just above the line the white background must show. Red alone tells the two apart, since it
    // is 0 in the line and 1 in white.
    auto above = ui.pixelAt(os::Point{2, 17.5}).rgba();
    EXPECT_NEAR(above.r, 1, 0.02);
}

}  // namespace
