// The year and trim picker the style-detail screen opens from "Change Trim", as the launched
// application installs it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TabletLaunchTest.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHYearTrimResult.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHYearTrimController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/labels/ZCVariableFontsLabel.h"
#include "os/device/LocationDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Both text helpers are static, so they are checked here on plain values, with no launch and no
// picker.
TEST(YearTrimTexts, LabelRunsAndListings) {
    // The runs depend on which parts are present. A year and a name with a bracket give two runs,
    // split before the bracket, and the first keeps its trailing space. A name without a bracket
    // is dropped, so 2014 with "LX 4dr Sedan" gives just "2014". Without a year only the bracket
    // is left, and with neither the text is "NA".
    struct Case {
        std::optional<std::int64_t> year;
        std::optional<std::string> name;
        std::vector<std::string> runs;
    } cases[] = {
        {2014, "LX 4dr Sedan (2.4L 4cyl 5A)", {"2014 LX 4dr Sedan ", "(2.4L 4cyl 5A)"}},
        {2014, "LX 4dr Sedan", {"2014"}},
        {std::nullopt, "LX (2.4L)", {"(2.4L)"}},
        {std::nullopt, std::nullopt, {"NA"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ZHYearTrimController::displayRuns(c.year, c.name), c.runs) << c.name.value_or("-");
    // The mark and two spaces stand before each item, the first included, and no line break
    // follows the last one.
    EXPECT_EQ(ZHYearTrimController::joinArrayForListingDisplay({"A", "B", "C"}),
              "\xE2\x97\x8F  A\n\xE2\x97\x8F  B\n\xE2\x97\x8F  C");
    // Without marks the first item starts flush, while the later ones are indented by three
    // spaces.
    EXPECT_EQ(ZHYearTrimController::joinArrayForListingDisplayNoBullets({"A", "B", "C"}), "A\n   B\n   C");
}

class YearTrimLaunchTest : public TabletLaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() { return startAt(39.8100, -89.6500); }
    // Puts the style-detail screen over the tablet root by hand and returns it ready for taps, or
    // null when the storyboard gives no such screen. The host must already be past the gate, since
    // the root is read from its key window. Callers assert both the pointer and loaded() before
    // going on.
    os::Ref<ZHStyleController> open(os::HeadlessHost& host) {
        auto screen = os::cast<ZHStyleController>(
            os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Style"));
        if (!screen) return nullptr;
        // The style and subnav go in before the first call to view(), so that they are already
        // there for whatever the screen does when its view is first asked for.
        screen->setStyle(firstStyle());
        screen->setSubnav(0);
        auto root = host.keyWindow()->rootViewController();
        // Containment runs in a fixed order: child added to the parent, view framed and attached,
        // then the child told that it has moved.
        root->addChildViewController(screen);
        screen->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(screen->view());
        screen->didMoveToParentViewController(root.get());
        settle(host);
        // The help overlay is tapped away and given 1.1 seconds to go, so the tests' own taps and
        // the snapshot come after it.
        screen->helpOverlayTapped();
        host.runFor(1.1);
        settle(host);
        return screen;
    }
};

TEST_F(YearTrimLaunchTest, ChangeTrimOpensThePickerWhichChangesYearTrimAndStyle) {
    auto host = start();
    auto screen = open(*host);
    ASSERT_TRUE(screen && screen->loaded());
    // Taken before the picker opens, because the screen's style is replaced at the end of the
    // test.
    auto styleId = screen->style()->styleId();
    os::testing::UIDriver ui(host->keyWindow());
    std::string why;
    ASSERT_TRUE(ui.tapLabel("Change Trim", &why)) << why;
    // Time moves only when the host runs it: 0.6 seconds for the opening, then settling rounds for
    // the queued work and layout.
    host->runFor(0.6);
    settle(*host);
    auto picker = screen->openedZHYearTrimController();
    ASSERT_TRUE(picker);
    // The tests keep this one result throughout. The picker updates it in place, so the checks
    // after each drag or tap read new values through the same handle.
    auto result = picker->yearTrimResult();
    ASSERT_TRUE(result && result->yearPhotos() && !result->yearPhotos()->empty());
    ASSERT_FALSE(result->trims().empty());
    EXPECT_EQ(picker->yearCarousel()->count(), static_cast<int>(result->yearPhotos()->size()));
    EXPECT_EQ(picker->trimTable()->numberOfRowsInSection(0), static_cast<long>(result->trims().size()));
    auto trim = result->selectedTrim();
    ASSERT_TRUE(trim);
    EXPECT_EQ(picker->styleTable()->numberOfRowsInSection(0), static_cast<long>(trim->styles().size()));
    // Every style row names its catalogue price (the year also sells used cars: it is asked for
    // as used and still reads its MSRP and destination).
    for (const auto& style : trim->styles()) EXPECT_GT(style->price(), 0) << style->name().value_or("");
    // Visible cells cover only the rows on screen, which is why the prices of all the styles were
    // checked on the model first.
    for (const auto& cell : picker->styleTable()->visibleCells()) {
        auto row = os::cast<ZHYearTrimTableCell>(cell);
        ASSERT_TRUE(row && row->title());
        EXPECT_EQ(row->title()->text().find("Price N/A"), std::string::npos) << row->title()->text();
        EXPECT_NE(row->title()->text().find('$'), std::string::npos) << row->title()->text();
    }
    EXPECT_FALSE(picker->styleLabel()->contents().empty());
    // The label's first run opens with the year, as in "2014 LX 4dr Sedan ", so its first four
    // characters must match the selected year.
    EXPECT_EQ(picker->styleLabel()->contents()[0].substr(0, 4), std::to_string(*result->selectedYear()->year()));
    EXPECT_FALSE(picker->activitySpinner()->animating());
    // The page name follows the screen's style: publication state 0 is tracked as new, any other
    // state as used.
    EXPECT_EQ(picker->pageNameForTracking(),
              screen->style()->publicationState() == 0 ? "new_model_mydp_trim_selection" : "used_model_mydp_trim_selection");
    // Extra time before the picture is compared, so that it is taken at rest and not partway
    // through a transition.
    host->runFor(1.1);
    settle(*host);
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/year_trim_picker.png"));

    // The centred year is flat; its right-hand neighbour turns away from its right edge.
    auto carousel = picker->yearCarousel();
    double w = carousel->tileSize().width;
    for (auto& view : carousel->visibleTiles()) {
        auto tile = os::cast<ZCCarouselViewTile>(view);
        ASSERT_TRUE(tile);
        // Signed distance of the tile from the middle of the carousel, in tile widths. With tiles
        // 200 wide, an offset of 100 and bounds 600 wide, the middle is at 400, so a tile centred
        // on 600 has r = 1.
        double r = (tile->center().x - (carousel->contentOffset().x + carousel->bounds().size.width / 2)) / w;
        auto layer = tile->imageView()->layer();
        // The title fades with distance on either side: full at the centre, 0.5 one tile away.
        EXPECT_NEAR(tile->titleLabel()->alpha(), 1 - 0.5 * std::abs(r), 1e-6);
        // Perspective sits on the tile's sublayer transform, so it applies to the image layer
        // inside. It depends on the width alone: -0.0025 for a tile 200 wide.
        EXPECT_NEAR(tile->layer()->sublayerTransform().m34, -1 / (2 * w), 1e-9);
        if (std::abs(r) < 1e-6) {
            EXPECT_EQ(layer->anchorPoint(), os::Point(0.5, 0.5));
        } else if (r > 0) {
            EXPECT_EQ(layer->anchorPoint(), os::Point(1, 0.5));
            // The turn grows with distance up to a limit: -0.15 pi at r = 0.5, -0.3 pi at r = 1,
            // and no further beyond that. The sideways shift below has no such limit; at r = 1
            // with tiles 200 wide it is -90.
            double angle = std::clamp(-0.3 * std::numbers::pi * r, -0.3 * std::numbers::pi, 0.3 * std::numbers::pi);
            auto expected = os::Transform3D::makeTranslation(-0.45 * r * w, 0, 0)
                                .concat(os::Transform3D::makeRotation(angle, 0, 1, 0));
            // m11 is the cosine of the turn, about 0.588 at r = 1. m41 holds the shift and depends
            // on the order of the two steps, so swapping them in the concat would change it.
            EXPECT_NEAR(layer->transform().m11, expected.m11, 1e-9);
            EXPECT_NEAR(layer->transform().m41, expected.m41, 1e-9);
        } else {
            // Tiles to the left hinge on the opposite edge, mirroring those on the right.
            EXPECT_EQ(layer->anchorPoint(), os::Point(0, 0.5));
        }
    }

    // Settling on another year asks its trims; the year's trim and style choice start again.
    std::size_t yearBefore = result->selectedYearIndex();
    ASSERT_GT(yearBefore, 0u);  // the fixture style is not its model's oldest year
    {
        auto trimsBefore = result->trims().front();
        // A drag to the right by 0.9 of a tile brings the previous year to the centre, so index 3
        // would become 2. The scroll must finish before the queues are settled, because the new
        // trims are requested once the carousel comes to rest.
        ui.drag(carousel, os::Point(w * 0.9, 0), os::Point(400, 0));
        ui.finishScrolling(carousel);
        settle(*host);
        // The index is held by both the result and the picker, and the two must move together.
        EXPECT_EQ(result->selectedYearIndex(), yearBefore - 1);
        EXPECT_EQ(picker->selectedYearIndex(), yearBefore - 1);
        EXPECT_EQ(result->selectedTrimIndex(), 0u);
        ASSERT_FALSE(result->trims().empty());
        EXPECT_NE(result->trims().front(), trimsBefore);
        // The older year sells new and used cars: asked for as used, its styles keep their MSRP.
        EXPECT_EQ(result->selectedYear()->publicationState(), 3);
        for (const auto& style : result->trims().front()->styles())
            EXPECT_GT(style->price(), 0) << style->name().value_or("");
        EXPECT_EQ(picker->styleLabel()->contents()[0].substr(0, 4), std::to_string(*result->selectedYear()->year()));
        EXPECT_FALSE(picker->activitySpinner()->animating());
    }

    // Another trim swaps the styles after the dim; the same trim again changes nothing.
    if (result->trims().size() > 1) {
        // Row 1 is used because the year change left trim 0 selected. The selection changes at
        // once, but the table is still dimmed 0.2 seconds later and is back at full alpha only
        // after the longer run.
        ASSERT_TRUE(ui.selectRow(picker->trimTable(), os::IndexPath::forRowInSection(1, 0)));
        EXPECT_EQ(result->selectedTrimIndex(), 1u);
        host->runFor(0.2);
        EXPECT_LT(picker->styleTable()->alpha(), 1.0);
        host->runFor(1.5);
        settle(*host);
        EXPECT_DOUBLE_EQ(picker->styleTable()->alpha(), 1.0);
        EXPECT_EQ(picker->styleTable()->numberOfRowsInSection(0),
                  static_cast<long>(result->trims()[1]->styles().size()));
        ASSERT_TRUE(ui.selectRow(picker->trimTable(), os::IndexPath::forRowInSection(1, 0)));
        // Read with no time run in between: choosing the selected trim again must not start the
        // dim.
        EXPECT_DOUBLE_EQ(picker->styleTable()->alpha(), 1.0);
    }

    // A style tap hands the choice back; the screen adopts it and closes the picker.
    auto chosenTrim = result->selectedTrim();
    ASSERT_TRUE(chosenTrim && !chosenTrim->styles().empty());
    // The second style is preferred so that the tap differs from a default first choice; a trim
    // with one style falls back to row 0.
    std::size_t row = chosenTrim->styles().size() > 1 ? 1 : 0;
    auto chosenId = chosenTrim->styles()[row]->styleId();
    ASSERT_TRUE(ui.selectRow(picker->styleTable(), os::IndexPath::forRowInSection(static_cast<long>(row), 0)));
    host->runFor(0.6);
    settle(*host);
    EXPECT_FALSE(screen->openedZHYearTrimController());
    EXPECT_EQ(screen->style()->styleId(), chosenId);
    if (chosenId != styleId) { EXPECT_NE(screen->style()->styleId(), styleId); }
}

// A failed trims request for a new year leaves the lists as they were and the spinner stopped.
TEST_F(YearTrimLaunchTest, AFailedTrimsRequestLeavesTheLists) {
    auto host = start();
    auto screen = open(*host);
    ASSERT_TRUE(screen && screen->loaded());
    os::testing::UIDriver ui(host->keyWindow());
    ASSERT_TRUE(ui.tapLabel("Change Trim"));
    host->runFor(0.6);
    settle(*host);
    auto picker = screen->openedZHYearTrimController();
    ASSERT_TRUE(picker);
    auto result = picker->yearTrimResult();
    // The year index must be above 0, as the drag below needs an earlier year to go to.
    ASSERT_TRUE(result && result->selectedYearIndex() > 0 && !result->trims().empty());
    // A copy of the list, not a reference, so it keeps the old trims whatever happens to the
    // result.
    auto trimsBefore = result->trims();
    long rowsBefore = picker->trimTable()->numberOfRowsInSection(0);
    // The failure is scripted only once the picker is open and filled. The first trims request
    // therefore succeeds, and the one caused by the drag gets the 500.
    backend::ScriptedReply failure;
    failure.status = 500;
    server.backend().script("GET", "/mobilerest/mobile-rest-trim/*", failure);
    auto carousel = picker->yearCarousel();
    ui.drag(carousel, os::Point(carousel->tileSize().width * 0.9, 0), os::Point(400, 0));
    ui.finishScrolling(carousel);
    settle(*host);
    host->runFor(1.1);
    settle(*host);
    // The whole list is compared, so the same trims must remain in the same order.
    EXPECT_EQ(result->trims(), trimsBefore);
    EXPECT_EQ(picker->trimTable()->numberOfRowsInSection(0), rowsBefore);
    EXPECT_FALSE(picker->activitySpinner()->animating());
    // Done still hands the result back and the screen closes the picker.
    ASSERT_TRUE(ui.tapLabel("Done"));
    host->runFor(0.6);
    settle(*host);
    EXPECT_FALSE(screen->openedZHYearTrimController());
}

}  // namespace
