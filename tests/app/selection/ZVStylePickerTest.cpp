/*
 * Exercises the panel that drops down from a style bar so that the shopper can pick a vehicle's
 * trim and style. The fixture builds a host screen by hand, wires the picker to it, and records
 * what the picker tells its delegate. Some tests go through simulated taps and pulls, others call
 * the picker's methods directly to reach single steps of a drag. Opening and closing are animated,
 * so a test settles the animations before it checks final frames and reports.
 */
#include <vector>

#include "SelectionTestSupport.h"
#include "app/selection/ZVStylePickerController.h"
#include "os/ui/TableView.h"

using namespace selectiontest;

namespace {

// Keeps each reported style in order, null included, so a test can tell "reported nothing" from
// "reported no style".
class Host : public ZVStylePickerDelegate {
public:
    std::vector<os::Ref<ZVStyle>> picked;
    int willShow = 0;
    void didPickStyle(const os::Ref<ZVStyle>& style) override { picked.push_back(style); }
    void willShowPicker() override { ++willShow; }
};

// The host screen as a pricing screen lays it out: a header holding the style bar, a scrolling
// table below it and a label that stays in place.
class StylePickerTest : public WindowFixture {
protected:
    // The frames fit together: the header starts at 64 and is 44 high, so the table starts at 108
    // and ends at 568. The room expected in the pull test follows from these numbers. The bar's
    // labels are set before awakeFromNib and the picker's views before viewDidLoad, the order in
    // which nib loading would do it.
    void SetUp() override {
        WindowFixture::SetUp();
        container = os::make<os::View>(window->bounds());
        window->addSubview(container);
        header = os::make<os::View>(os::Rect(0, 64, 320, 44));
        bar = os::make<ZVStyleView>(header->bounds());
        auto trim = os::make<os::Label>(os::Rect(10, 2, 300, 18));
        auto name = os::make<os::Label>(os::Rect(10, 22, 300, 18));
        bar->addSubview(trim);
        bar->addSubview(name);
        bar->setTrimLabel(trim);
        bar->setStyleLabel(name);
        bar->setFromNib(true);
        bar->awakeFromNib();
        header->addSubview(bar);
        content = os::make<os::TableView>(os::Rect(0, 108, 320, 460));
        staying = os::make<os::Label>(os::Rect(0, 0, 320, 64));
        container->addSubview(staying);
        container->addSubview(header);
        container->addSubview(content);
        picker = os::make<ZVStylePickerController>();
        picker->setExpandedView(header);
        picker->setScrollView(content);
        picker->setStyleView(bar);
        picker->setStayingInPlaceView(staying);
        picker->setContainerView(container);
        // The header serves both as the view that grows and as the holder.
        picker->setHolderView(header);
        picker->setDelegate(host);
        picker->viewDidLoad();
    }
    os::Ref<os::View> container, header;
    os::Ref<ZVStyleView> bar;
    os::Ref<os::TableView> content;
    os::Ref<os::Label> staying;
    os::Ref<ZVStylePickerController> picker;
    std::shared_ptr<Host> host = std::make_shared<Host>();
};

// Two trims make two sections: LX with rows 0 and 1, EX with row 0. The cheapest style stands
// last, so a default chosen by price cannot be confused with the first row.
const std::vector<StyleSpec> kThreeStyles = {
    {"LX", 11, "LX 4dr Sedan", 24000}, {"LX", 12, "LX AWD 4dr Sedan", 26000}, {"EX", 21, "EX 4dr Sedan", 22000}};

TEST_F(StylePickerTest, PromptSelectsTheOnlyOrDefaultStyleWithoutShowingTheList) {
    struct Case { std::vector<StyleSpec> specs; const char* expected; } cases[] = {
        {{{"LX", 1, "LX Only", 20000}}, "LX Only"},
        {kThreeStyles, "EX 4dr Sedan"},  // the cheapest is the default
    };
    for (const auto& c : cases) {
        // The host is shared by the cases, so the former report has to go before exactly one is
        // expected.
        host->picked.clear();
        auto v = vehicleWith(c.specs);
        picker->setVehicle(v);
        picker->promptForStyleIfRequired();
        ASSERT_EQ(host->picked.size(), 1u);
        ASSERT_TRUE(host->picked[0]);
        EXPECT_EQ(*host->picked[0]->name(), c.expected);
        // The picker also stores its choice in the vehicle, and the host receives that same
        // object.
        EXPECT_EQ(v->selectedStyle(), host->picked[0]);
        EXPECT_EQ(bar->styleLabel()->text(), c.expected);
        EXPECT_EQ(picker->stylePickerView(), nullptr);
        EXPECT_EQ(host->willShow, 0);
    }
    // With a style in force the prompt only refreshes the bar.
    host->picked.clear();
    // The vehicle still has the style chosen in the last case, so the host hears nothing new.
    picker->promptForStyleIfRequired();
    EXPECT_TRUE(host->picked.empty());
}

TEST_F(StylePickerTest, NoDefaultAndNoSelectionReportsNil) {
    auto v = ZVVehicle::vehicle();
    picker->setVehicle(v);
    picker->promptForStyleIfRequired();
    // A vehicle without styles still produces one report, carrying null, so the host is not left
    // waiting for an answer.
    ASSERT_EQ(host->picked.size(), 1u);
    EXPECT_EQ(host->picked[0], nullptr);
    EXPECT_EQ(bar->styleLabel()->text(), "");
}

TEST_F(StylePickerTest, TapOnTheClosedBarReportsTheCurrentStyleAtOnce) {
    auto v = vehicleWith(kThreeStyles);
    // Selects the second LX style, which is not the default, so the report below must come from
    // the selection.
    v->setSelectedStyle(v->styleAtIndexPath(0, 1));
    picker->setVehicle(v);
    os::testing::UIDriver driver(window);
    driver.tap(bar);
    // Checked without settling: a tap on the closed bar reports immediately, and the header keeps
    // its closed height.
    ASSERT_EQ(host->picked.size(), 1u);
    EXPECT_EQ(host->picked[0], v->styleAtIndexPath(0, 1));
    EXPECT_EQ(header->frame().size.height, 44);
}

TEST_F(StylePickerTest, PullOpensTheListAndARowTapSelectsClosesAndReports) {
    auto v = vehicleWith(kThreeStyles);
    picker->setVehicle(v);
    os::testing::UIDriver driver(window);
    // An upward pull does not move the header while the finger moves, and still opens the list.
    ASSERT_TRUE(driver.pan(bar, {{0, -20}, {0, -40}}));
    // The host is told when opening starts, before the animation has run, and the content stops
    // scrolling from then on.
    EXPECT_EQ(host->willShow, 1);
    EXPECT_FALSE(content->isScrollEnabled());
    settle();
    ASSERT_TRUE(picker->isPresenting());
    // 568 - 108 = 460, so the open header is 44 + 460 = 504 high and the table is pushed down by
    // 460, while the label above stays where it is.
    double room = 568 - 108;  // below the style bar
    EXPECT_EQ(header->frame().size.height, 44 + room);
    EXPECT_EQ(content->transform().ty, room);
    EXPECT_EQ(staying->transform().ty, 0);
    auto table = picker->table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->accessibilityLabel(), "Styles Table");
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // The default style's row carries the check mark until a row is tapped.
    auto defaultRow = os::cast<ZVStylePickerCell>(driver.cellAt(table, {1, 0}));
    ASSERT_TRUE(defaultRow);
    EXPECT_FALSE(defaultRow->checkmark()->isHidden());
    EXPECT_EQ(defaultRow->styleNameLabel()->text(), "EX 4dr Sedan");
    EXPECT_NE(defaultRow->namesLabel()->text().find("2.0L I4"), std::string::npos);

    ASSERT_TRUE(driver.selectRow(table, {0, 1}));
    // The vehicle has its new selection at once, while the host hears of it after the panel has
    // closed.
    EXPECT_EQ(v->selectedStyle(), v->styleAtIndexPath(0, 1));
    EXPECT_TRUE(host->picked.empty());  // reported at the end of the closing animation
    settle();
    ASSERT_EQ(host->picked.size(), 1u);
    EXPECT_EQ(host->picked[0], v->styleAtIndexPath(0, 1));
    EXPECT_FALSE(picker->isPresenting());
    // Closing takes the panel and its shadow away and restores height, offset and scrolling, so
    // the next opening starts from the same state.
    EXPECT_EQ(picker->stylePickerView(), nullptr);
    EXPECT_EQ(picker->topShadowView(), nullptr);
    EXPECT_EQ(header->frame().size.height, 44);
    EXPECT_EQ(content->transform().ty, 0);
    EXPECT_TRUE(content->isScrollEnabled());
    EXPECT_EQ(bar->styleLabel()->text(), "LX AWD 4dr Sedan");
    EXPECT_EQ(bar->trimLabel()->text(), "LX");
}

TEST_F(StylePickerTest, DragFollowsTheFingerWithinTheRoom) {
    auto v = vehicleWith(kThreeStyles);
    picker->setVehicle(v);
    // Builds the panel without a gesture, so the drag steps can be called with exact offsets.
    picker->setupView();
    ASSERT_TRUE(picker->stylePickerView());
    // 44 + 100.2 = 144.2 is rounded up to 145, and the content moves by the same growth, 145 - 44
    // = 101.
    picker->openPickerToPointWithVelocity({0, 100.2}, {});
    EXPECT_EQ(header->frame().size.height, 145);  // ceiling
    EXPECT_EQ(content->transform().ty, 101);
    // 44 - 10 = 34 is less than the closed height, so the header keeps its 145.
    picker->openPickerToPointWithVelocity({0, -10}, {});  // above the closed height: ignored
    EXPECT_EQ(header->frame().size.height, 145);
    double limit = picker->stylePickerFrame().size.height + picker->stylePickerView()->frame().size.height;
    picker->openPickerToPointWithVelocity({0, limit + 50}, {});  // past the room: ignored
    EXPECT_EQ(header->frame().size.height, 145);
    // The same call ends a drag in either state: here the panel is only part open, so it opens
    // fully.
    picker->completePanGesture();
    settle();
    EXPECT_TRUE(picker->isPresenting());
    // Releasing a pan on the open panel closes it and reports the style in force.
    picker->completePanGesture();
    settle();
    ASSERT_EQ(host->picked.size(), 1u);
    // No style was selected on this vehicle, so the default is the one in force.
    EXPECT_EQ(host->picked[0], v->defaultStyle());
}

TEST_F(StylePickerTest, RowHeightsMeasureBothTexts) {
    auto v = vehicleWith(kThreeStyles);
    auto style = v->styleAtIndexPath(0, 0);
    // Gives the first row two engines before the picker receives the vehicle, so its second text
    // needs more height than that of the row below it.
    style->styleName()->setEngines(std::vector<std::string>{"2.0L I4", "2.5L I4"});
    picker->setVehicle(v);
    picker->setupView();
    auto table = picker->table();
    // The height comes back as an optional and is read directly, so these rows must have one.
    double two = *picker->tableViewHeightForRowAtIndexPath(*table, {0, 0});
    double one = *picker->tableViewHeightForRowAtIndexPath(*table, {0, 1});
    EXPECT_GT(two, one);
    EXPECT_GT(one, 16);
}

}  // namespace
