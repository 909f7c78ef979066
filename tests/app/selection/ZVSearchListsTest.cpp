/*
 * Checks the lists a shopper walks through to choose a car: makes, models, model years, and the
 * sortable list of styles. For the first three a local fixture server supplies the catalogue, and
 * the tests call a list's segue preparation directly, catching in a stub the facets meant for the
 * results screen. The model facet found in one list is fed into the next, so the main test follows
 * the same chain as the screens. The style tests build their records in place and read back sorted
 * ids and cell labels.
 */
#include <gtest/gtest.h>

#include "SelectionTestSupport.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/selection/ZVSearchMakeController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Label.h"
#include "app/selection/ZVSearchModelController.h"
#include "app/selection/ZVSearchModelYearController.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "app/selection/ZVStyleListController.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/ui/StoryboardSegue.h"

namespace {

// Plays the destination of the segue. It must be a view controller, so that a segue can carry it,
// and a facet holder, so that the list under test has somewhere to put its facets.
class FinderStub : public os::ViewController, public ZVSelectedFacetsHolder {
public:
    ZHFacetList facets;
    void setSelectedFacets(const ZHFacetList& f) override { facets = f; }
};

std::vector<std::string> names(const ZHFacetList& list) {
    std::vector<std::string> out;
    for (const auto& f : list) out.push_back(f->fullName());
    return out;
}

class SearchListsTest : public ::testing::Test {
protected:
    // The order matters: singletons left by an earlier test go first, then the configuration
    // points at this test's server, and after that the repositories are used. The load gets an
    // empty completion block, so the wait for idle is what lets it finish before a test reads the
    // catalogue.
    void SetUp() override {
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        ZVMakeModelYearRepository::sharedInstance()->loadAllMakesCancellationKey([] {}, nullptr);
        ZHBaseFacetRepository::sharedInstance();
        os::testing::waitForIdle();
    }
    // The shared configuration outlives the fixture but the server does not, so it is cleared
    // before the members are destroyed.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }
    // The facets a list hands the result list for a row.
    template <class List> std::vector<std::string> handedOn(List& list, const char* segue, os::IndexPath path) {
        // A new stub for each call starts without facets, so a list that hands nothing on gives an
        // empty vector instead of the previous row's answer.
        auto stub = os::make<FinderStub>();
        os::StoryboardSegue s(segue, os::SegueKind::Push, nullptr, stub);
        list.prepareForSegue(s, os::SegueSender(path));
        return names(stub->facets);
    }
    os::testing::FixtureServer server;
};

TEST_F(SearchListsTest, BrandModelAndYearListsHandOnTheirFacets) {
    auto makes = os::make<ZVSearchMakeController>();
    auto list = makes->makes();
    // Ends the test before front() is called on an empty list, which would be undefined behaviour.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->name(), "Aurelia");

    auto models = os::make<ZVSearchModelController>();
    models->setMakeFacet(list.front());
    EXPECT_EQ(models->title(), "Aurelia");
    // Aurelia sells new models in the fixture: both top rows.
    ASSERT_EQ(models->topRows(), (std::vector<std::string>{"All Aurelia Models", "All New Aurelia Models"}));
    EXPECT_EQ(models->sectionTitles(),
              (std::vector<std::string>{"", "Current Aurelia Models", "Out of Production Aurelia Models"}));
    ASSERT_FALSE(models->currentModels().empty());
    EXPECT_EQ(handedOn(*models, "Finder", {0, 0}), (std::vector<std::string>{"Aurelia"}));
    // The comparison is order sensitive: the state facet goes ahead of the make.
    EXPECT_EQ(handedOn(*models, "Finder", {0, 1}), (std::vector<std::string>{"New", "Aurelia"}));
    // Section 1, row 3 is the fourth current model, so this line depends on the order of the
    // fixture's catalogue. The facet found here feeds the year list below.
    auto varo = models->facetForRow({1, 3});
    ASSERT_TRUE(varo);
    EXPECT_EQ(varo->fullName(), "Aurelia Varo");
    // The registered base facet, not a copy.
    EXPECT_EQ(varo, ZHBaseFacetRepository::sharedInstance()->baseFacetsByName().at("Aurelia Varo"));

    auto years = os::make<ZVSearchModelYearController>();
    years->setMakeModelFacet(varo);
    EXPECT_EQ(years->title(), "Varo");
    EXPECT_EQ(years->sectionTitles(), (std::vector<std::string>{"", "New Varo", "Certified Pre-Owned Varo", "Used Varo"}));
    EXPECT_EQ(handedOn(*years, "Finder", {0, 0}), (std::vector<std::string>{"Aurelia Varo"}));
    const auto& used = years->yearsInSection(3);
    ASSERT_FALSE(used.empty());
    // The year is taken from the section's own first row, so the expectation holds whichever year
    // the fixture lists first. The facets go state, year, model.
    auto year = std::to_string(used[0]->year());
    EXPECT_EQ(handedOn(*years, "Finder", {3, 0}), (std::vector<std::string>{"Used", year, "Aurelia Varo"}));
    // New model years are optional in the fixture data; with none there is no row 0 to hand on.
    if (!years->yearsInSection(1).empty()) {
        EXPECT_EQ(handedOn(*years, "Finder", {1, 0})[0], "New");
    }
}

// Without the back end the brand list says that it could not be loaded, not a blank page.
TEST(SearchListsWithoutBackEndTest, TheBrandListSaysItCouldNotBeLoaded) {
    os::resetAllSingletons();
    os::testing::FixtureServer server;
    ZCNetworkConfiguration::setSharedConfiguration(
        os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    // The server is started to get a well-formed address and stopped before the base facet
    // repository is created, so that its facets cannot arrive. This is also why the test does not
    // use the fixture above, whose SetUp loads the catalogue from a running server.
    server.backend().stop();
    ZHBaseFacetRepository::sharedInstance();
    os::testing::waitForIdle();
    ZVSearchMakeController::registerScene();
    auto brands = os::cast<ZVSearchMakeController>(
        os::Storyboard::named(ZVSearchMakeController::kStoryboard)->instantiateViewControllerWithIdentifier(
            ZVSearchMakeController::kSceneIdentifier));
    ASSERT_TRUE(brands);
    // The result is dropped: the call is made for its effect on the controller, before the table
    // is asked for.
    brands->view();
    ASSERT_TRUE(brands->makes().empty());
    auto table = brands->tableView();
    ASSERT_TRUE(table);
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    auto empty = os::cast<os::Label>(table->backgroundView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), ZVSearchMakeController::kNoBrandsText);
    // There is no TearDown for this test, so it clears the configuration itself.
    ZCNetworkConfiguration::setSharedConfiguration(nullptr);
}

TEST_F(SearchListsTest, AMakeTheCatalogueDoesNotKnowStillOffersItsAllRow) {
    auto models = os::make<ZVSearchModelController>();
    // The facet is built by hand and is in no catalogue. The row for all models needs just the
    // make's name, while the row for new models is left out.
    models->setMakeFacet(ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Unknown Works"));
    EXPECT_EQ(models->topRows(), (std::vector<std::string>{"All Unknown Works Models"}));
    EXPECT_TRUE(models->currentModels().empty());
    auto years = os::make<ZVSearchModelYearController>();
    years->setMakeModelFacet(ZHFacet::initWithFacetTypeNameDetailName(ZHFacetTypeModel, "Ghost", std::string("Unknown Works")));
    // Sections 1 to 3 are the new, certified and used years; section 0 holds the top row and is
    // not covered here.
    for (long s = 1; s <= 3; ++s) EXPECT_TRUE(years->yearsInSection(s).empty());
}

class StyleListTest : public selectiontest::WindowFixture {};

// Builds a style in which 0 stands for a missing price or city mileage. No publication state is
// set.
os::Ref<ZHStyle> style(std::int64_t id, const char* make, std::int64_t year, std::int64_t msrp, std::int64_t city) {
    return ZHStyle::initWithDictionary(os::Value(os::Dictionary{
        {"styleId", id}, {"make", make}, {"model", "M"}, {"year", year}, {"msrp", msrp}, {"cityMpg", city}}));
}

TEST_F(StyleListTest, SortingKeepsMissingValuesLastAndTiesInOrder) {
    auto list = os::make<ZVStyleListController>();
    list->setStyles({style(1, "Brenholt", 2014, 0, 20), style(2, "aurelia", 2016, 30000, 0), style(3, "Corvane", 2016, 20000, 25)});
    auto ids = [&] {
        std::vector<std::int64_t> out;
        for (const auto& s : list->styles()) out.push_back(*s->styleId());
        return out;
    };
    // Sorts by make without regard to case: "aurelia" comes before "Brenholt", where a plain byte
    // comparison would put the lower-case name last.
    list->sort(0);
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{2, 1, 3}));
    list->sort(2);  // newest first; equal years keep their order
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{2, 3, 1}));
    list->sort(4);  // no price last
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{3, 2, 1}));
    list->sort(5);  // city MPG 0 last
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{3, 1, 2}));
    auto empty = os::make<ZVStyleListController>();
    empty->sort(0);  // nothing to sort, no table: no crash
    // Cells: certified price through the price formatter, the display price otherwise.
    auto cpo = ZHStyle::initWithDictionary(os::Value(os::Dictionary{{"styleId", 9}, {"publicationState", "CPO"}, {"cpoPrice", 21500}}));
    EXPECT_EQ(ZVStyleCell::priceForStylePublicationState(*cpo, 2), std::optional<std::string>("$21,500"));
    auto cell = ZVStyleCell::create();
    // After the last sort the first style is number 3: city 25, no highway value, hence the dash.
    // It has no publication state and is shown as new.
    cell->setStyle(list->styles()[0]);
    EXPECT_EQ(cell->mpgLabel()->text(), "25/ - mpg");
    EXPECT_EQ(cell->publicationStateLabel()->text(), "2016 New");
    // Each price says what it is, beside it: MSRP and destination for a new style, the used or
    // certified price otherwise; no price, no caption.
    struct PriceCase {
        os::Dictionary record;
        const char* price;
        const char* caption;
    } prices[] = {
        {{{"styleId", 12}, {"publicationState", "NEW"}, {"msrp", 16800}, {"destination", 835}}, "$17,635", "Total MSRP"},
        {{{"styleId", 13}, {"publicationState", "NEW_USED"}, {"msrp", 16800}}, "$16,800", "Total MSRP"},
        {{{"styleId", 14}, {"publicationState", "USED"}, {"usedGrp", 12425}}, "$12,425", "Used GRP"},
        {{{"styleId", 15}, {"publicationState", "CPO"}, {"usedGrp", 12425}, {"cpoPrice", 13170}}, "$13,170", "Certified Price"},
    };
    // The new style adds destination to MSRP, 16800 + 835 = 17635; without a destination the MSRP
    // stands alone. The CPO record carries both used and certified prices, and the certified one
    // wins.
    for (const auto& p : prices) {
        SCOPED_TRACE(p.caption);
        // The same cell serves every record, so text left over from the one before would show up
        // as a mismatch.
        cell->setStyle(ZHStyle::initWithDictionary(os::Value(p.record)));
        EXPECT_EQ(cell->priceLabel()->text(), p.price);
        EXPECT_EQ(cell->priceCaptionLabel()->text(), p.caption);
        // The caption must start at or after the right edge of the price, whatever the width of
        // the price text.
        EXPECT_GE(cell->priceCaptionLabel()->frame().minX(), cell->priceLabel()->frame().maxX());
    }
    // The cell last showed "Certified Price", so an empty caption proves that the old one is
    // cleared.
    cell->setStyle(ZHStyle::initWithDictionary(os::Value(os::Dictionary{{"styleId", 16}, {"publicationState", "CPO"}})));
    EXPECT_EQ(cell->priceCaptionLabel()->text(), "");
    // The title names the body style as the shopper reads it, the identifier only without a name.
    auto named = ZHStyle::initWithDictionary(os::Value(os::Dictionary{
        {"styleId", 10}, {"make", "Aurelia"}, {"model", "Tessaro"}, {"subModel", "SUV"}, {"subModelIdentifier", "suv"}}));
    cell->setStyle(named);
    EXPECT_EQ(cell->titleLabel()->text(), "Aurelia Tessaro SUV");
    auto unnamed = ZHStyle::initWithDictionary(os::Value(os::Dictionary{
        {"styleId", 11}, {"make", "Aurelia"}, {"model", "Tessaro"}, {"subModelIdentifier", "suv"}}));
    cell->setStyle(unnamed);
    EXPECT_EQ(cell->titleLabel()->text(), "Aurelia Tessaro suv");
}

}  // namespace
