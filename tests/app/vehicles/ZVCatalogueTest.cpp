/*
 * Checks the vehicle catalogue from the integer publication states up to whole trees of makes,
 * models and years. JSON literals go through the shared assembler, which gives back sorted makes
 * holding models, which in turn hand out their years. The same tree is built from plain values, a
 * compact document and JSON content, and the results are compared as flattened lines. Other tests
 * fix when year objects come into being, how later additions are ordered, and how a submodel
 * document fills a year that already belongs to a model.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/catalogue/ZVMakeModelYearAssembler.h"
#include "os/json/CompactDocument.h"
#include "os/json/JSONContent.h"
#include "os/json/JSONReader.h"

namespace {

// The result is unwrapped without a check, so the literal passed in has to be well-formed JSON.
os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

// The texts do not round-trip for state 3: it is read from "NEW_USED" but written as "USED", which
// reads back as 1. Its display name is "New", so the written text and the shown text differ on
// purpose here. Values outside 0 to 3 have no text at all and map to inventory type 5.
TEST(PublicationStateTest, ConversionsTable) {
    struct Case {
        std::int32_t state;
        const char* text;
        const char* display;
        const char* lower;
        std::int32_t inventoryType;
    } cases[] = {{0, "NEW", "New", "new", 0},
                 {1, "USED", "Used", "used", 4},
                 {2, "CPO", "Cert. Pre-Owned", "cpo", 2},
                 {3, "USED", "New", "new", 0},
                 {4, nullptr, nullptr, nullptr, 5},
                 {-1, nullptr, nullptr, nullptr, 5}};
    // A null in the table means an empty optional. It has to be tested first, because a
    // std::string must not be built from a null pointer.
    auto opt = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
    for (const auto& c : cases) {
        EXPECT_EQ(publicationStateToString(c.state), opt(c.text)) << c.state;
        EXPECT_EQ(publicationStateDisplayName(c.state), opt(c.display)) << c.state;
        EXPECT_EQ(publicationStateToLowercase(c.state), opt(c.lower)) << c.state;
        EXPECT_EQ(inventoryTypeForPublicationState(c.state), c.inventoryType) << c.state;
    }
    // Reading never fails: a text that is not known gives 0, the same value as "NEW". "USED:CPO"
    // shows that a known word at the start is not enough, since it gives 0 and not 1.
    struct Read { const char* text; std::int32_t state; } reads[] = {
        {"NEW", 0}, {"USED", 1}, {"CPO", 2}, {"NEW_USED", 3}, {"new", 0}, {"USED:CPO", 0}, {"", 0}};
    for (const auto& r : reads) EXPECT_EQ(publicationStateFromString(std::string_view(r.text)), r.state) << r.text;
    EXPECT_EQ(publicationStateFromString(std::nullopt), 0);
    EXPECT_EQ(inventoryTypeToString(3), "NEW:USED");
    EXPECT_EQ(inventoryTypeToString(9), "ALL");
}

TEST(ZVCatalogueTest, TreeSortsSkipsCertifiedAndKeepsItsBookkeeping) {
    auto document = json(R"([
      {"make":"brenholt","niceName":"brenholt","models":[
        {"model":"Harbor","niceName":"harbor","pss":[{"ps":"USED","y":[2012,2013]}]}]},
      {"make":"Aurelia","niceName":"aurelia","models":[
        {"model":"Varo","niceName":"varo","pss":[{"ps":"NEW","y":[2015,"2016"]},{"ps":"USED","y":[2015]},
                                                {"ps":"CPO","y":[2014]}]},
        {"model":"solenne","niceName":"solenne","pss":[{"ps":"NEW_USED","y":[2014]}]}]},
      {"make":"Corvane","niceName":"corvane","models":[]},
      "not a make", {"make":7,"models":"none"}
    ])");
    auto makes = ZVMakeModelYearAssembler::sharedInstance()->createMakeSectionList(document);
    ASSERT_TRUE(makes);
    // Five entries give four makes. The bare string is dropped, while the object with the number 7
    // as its make stays as a nameless make and sorts first.
    ASSERT_EQ(makes->size(), 4u);
    EXPECT_EQ((*makes)[1]->name(), std::optional<std::string>("Aurelia"));
    // Sorting ignores case. By character code "brenholt" would come after "Corvane", since
    // lowercase letters follow uppercase ones.
    EXPECT_EQ((*makes)[2]->name(), std::optional<std::string>("brenholt"));
    EXPECT_FALSE((*makes)[0]->name());  // a make whose name is no text

    auto aurelia = (*makes)[1];
    ASSERT_EQ(aurelia->models().size(), 2u);
    EXPECT_EQ(aurelia->models()[0]->name(), std::optional<std::string>("solenne"));
    auto varo = aurelia->models()[1];
    std::vector<std::string> years;
    for (const auto& y : varo->years()) years.push_back(std::to_string(y->year()) + " " + *y->publicationStateName());
    // Years run newest first, and within one year by state, so 2015 New precedes 2015 Used. The
    // text "2016" counts as a year, and the certified 2014 entry is left out.
    EXPECT_EQ(years, (std::vector<std::string>{"2016 New", "2015 New", "2015 Used"}));
    EXPECT_TRUE(varo->inProduction());
    // The skipped certified year does not widen the range either, otherwise this would be 2014.
    EXPECT_EQ(varo->minYear(), 2015);
    EXPECT_EQ(varo->maxYear(), 2016);
    auto solenne = aurelia->models()[0];
    EXPECT_EQ(solenne->years()[0]->publicationState(), 3);
    // State 3 counts as new for production, just as state 0 does for Varo. Harbor below has used
    // years alone and is out of production.
    EXPECT_TRUE(solenne->inProduction());
    EXPECT_TRUE(aurelia->hasNew());
    EXPECT_TRUE(aurelia->hasNewModels());
    // The make's range spans its models: 2014 comes from solenne, not from Varo's skipped
    // certified year.
    EXPECT_EQ(aurelia->minYear(), 2014);
    EXPECT_TRUE(aurelia->hasModelYearForModelYearAndPublicationState("Varo", 2015, 1));
    EXPECT_FALSE(aurelia->hasModelYearForModelYearAndPublicationState("Varo", 2014, 2));
    EXPECT_EQ(varo->years()[2]->fullName(), "2015 Used Aurelia Varo");
    EXPECT_EQ(varo->years()[2]->stringValue(), "Aurelia-Varo-2015-Used");
    EXPECT_EQ(aurelia->nameHeader(), "A");

    auto brenholt = (*makes)[2];
    EXPECT_FALSE(brenholt->models()[0]->inProduction());
    EXPECT_FALSE(brenholt->hasNew());
    EXPECT_FALSE(brenholt->hasNewModels());
    auto corvane = (*makes)[3];
    // A make without models has no range to report and answers 0 for both ends.
    EXPECT_EQ(corvane->minYear(), 0);
    EXPECT_EQ(corvane->maxYear(), 0);
    // A root that is not an array gives an empty optional, which callers can tell from a list with
    // no makes.
    EXPECT_FALSE(ZVMakeModelYearAssembler::sharedInstance()->createMakeSectionList(json("{}")));
}

// The tree as lines: every make, model and year with its state, in order.
std::vector<std::string> catalogueLines(const std::optional<std::vector<os::Ref<ZVMake>>>& makes) {
    std::vector<std::string> lines;
    // A refused document gets a line of its own, so it cannot compare equal to an empty list,
    // which gives no lines.
    if (!makes) return {"none"};
    for (const auto& make : *makes) {
        lines.push_back(make->name().value_or("-") + "/" + make->niceName().value_or("-"));
        for (const auto& model : make->models()) {
            std::string line = "  " + model->name().value_or("-") + ":";
            for (const auto& y : model->years()) line += " " + std::to_string(y->year()) + "." + std::to_string(y->publicationState());
            lines.push_back(line);
        }
    }
    return lines;
}

// The text mixes in awkward input: a huge and a fractional year, null, true, a repeated "pss" key
// and models that are no array. Expected lines come from the plain value reader, so what is
// checked is that the readers agree, not which outcome each oddity has.
TEST(ZVCatalogueTest, CompactDocumentBuildsTheSameTree) {
    const char* text = R"([
      {"make":"brenholt","niceName":"brenholt","models":[
        {"model":"Harbor","niceName":"harbor","pss":[{"ps":"USED","y":[2012,2013,1e12,"2011",null,true]}]}]},
      {"make":"Aurelia","niceName":null,"models":[
        {"model":"Varo","niceName":"varo","pss":[{"ps":"NEW","y":[2015,"2016",2014.7]},{"ps":"USED","y":[2015]},
                                                {"ps":"CPO","y":[2014]},{"ps":"NEW","y":"none"},{"y":[2010]}]},
        {"model":"solenne","niceName":"solenne","pss":[{"ps":"NEW_USED","y":[2014]}],"pss":[{"ps":"USED","y":[2009]}]}]},
      {"make":"Corvane","models":null}, "not a make", {"make":7,"models":"none"}, [1]
    ])";
    auto assembler = ZVMakeModelYearAssembler::sharedInstance();
    const auto expected = catalogueLines(assembler->createMakeSectionList(json(text)));
    // Guards the comparisons below, which would also pass if every reader gave the single line
    // "none".
    ASSERT_GT(expected.size(), 5u);
    auto compact = os::CompactDocument::read(std::string_view(text));
    ASSERT_TRUE(compact.ok());
    EXPECT_EQ(catalogueLines(assembler->createMakeSectionList(compact.value().root())), expected);
    // A threshold of 0 makes even this short text take the compact form, which the next check
    // confirms before the tree is compared.
    auto content = os::JSONContent::read(text, {}, /*compactThreshold*/ 0);
    ASSERT_TRUE(content.ok() && content.value().isCompact());
    EXPECT_EQ(catalogueLines(assembler->createMakeSectionList(content.value())), expected);
    EXPECT_EQ(catalogueLines(assembler->createMakeSectionList(os::CompactDocument::read(std::string_view("{}")).value().root())),
              std::vector<std::string>{"none"});
}

// A model's years are made when first asked for: once, the same objects on every call, in the
// tree's order, with later additions after them.
TEST(ZVCatalogueTest, ModelYearsAreMadeOnceOnFirstUse) {
    auto document = json(R"([{"make":"Aurelia","models":[
        {"model":"Varo","pss":[{"ps":"USED","y":[2013,2015]},{"ps":"NEW","y":[2015]},{"ps":"NEW_USED","y":[2016]}]},
        {"model":"Orla","pss":[{"ps":"USED","y":[2011]}]}]}])");
    auto makes = ZVMakeModelYearAssembler::sharedInstance()->createMakeSectionList(document);
    ASSERT_TRUE(makes && makes->size() == 1u);
    auto make = (*makes)[0];
    // These questions come before the test first calls years(), so their answers must not depend
    // on the caller having asked for the years.
    EXPECT_TRUE(make->hasNewModels());
    EXPECT_TRUE(make->hasModelYearForModelYearAndPublicationState("Varo", 2015, 1));
    EXPECT_FALSE(make->hasModelYearForModelYearAndPublicationState("Varo", 2014, 1));
    EXPECT_FALSE(make->hasModelYearForModelYearAndPublicationState("Orla", 2015, 1));
    auto varo = make->models()[1];
    ASSERT_EQ(varo->name(), std::optional<std::string>("Varo"));
    EXPECT_EQ(varo->minYear(), 2013);
    EXPECT_EQ(varo->maxYear(), 2016);
    EXPECT_TRUE(varo->inProduction());

    // Two threads asking at once see one set of objects.
    std::vector<os::Ref<ZVModelYear>> seen[2];
    // Each thread writes its own slot, and the join comes before seen[1] is read, so the model is
    // the one thing the two threads share.
    std::thread other([&] { seen[1] = varo->years(); });
    seen[0] = varo->years();
    other.join();
    ASSERT_EQ(seen[0].size(), 4u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(varo->years(), seen[0]);
    std::vector<std::string> order;
    for (const auto& y : seen[0]) {
        order.push_back(std::to_string(y->year()) + "." + std::to_string(y->publicationState()));
        EXPECT_EQ(y->model(), varo);
    }
    // The document lists USED before NEW, yet 2015.0 comes before 2015.1: the order is by state
    // within a year, not by position in the text.
    EXPECT_EQ(order, (std::vector<std::string>{"2016.3", "2015.0", "2015.1", "2013.1"}));
    EXPECT_EQ(seen[0][0]->fullName(), "2016 New Aurelia Varo");

    // Keys added later come after the first ones; an object added after keys comes after them.
    auto orla = make->models()[0];
    // A key is a year and a state, here a used 2010. Unlike the object added below, it does move
    // the minimum, from 2011 to 2010.
    orla->addModelYearKeys({{2010, 1}});
    auto added = ZVModelYear::modelYear();
    added->setYear(2009);
    orla->addModelYear(added);
    ASSERT_EQ(orla->years().size(), 3u);
    EXPECT_EQ(orla->years()[0]->year(), 2011);
    EXPECT_EQ(orla->years()[1]->year(), 2010);
    EXPECT_EQ(orla->years()[2], added);
    EXPECT_EQ(orla->minYear(), 2010);  // addModelYear keeps no bookkeeping
}

// Stands in for a finder facet by answering max() with a fixed value, the one input the year
// checks here supply.
class Facet : public ZVFinderFacet {
public:
    explicit Facet(std::optional<double> max) : max_(max) {}
    std::optional<double> max() const override { return max_; }

private:
    std::optional<double> max_;
};

TEST(ZVCatalogueTest, YearFacets) {
    auto model = ZVModel::model();
    std::vector<os::Ref<ZVModelYear>> years;
    for (int y : {2012, 2016}) {
        auto my = ZVModelYear::modelYear();
        my->setYear(y);
        years.push_back(my);
    }
    model->addModelYears(years);
    // Matching is by range, not by membership: 2014 matches although the model has just 2012 and
    // 2016. Inside the range the closest year is the facet's own value, and outside it is the
    // nearer end, so 2020 gives 2016 and 2001 gives 2012.
    struct Case { double facet; bool matches; std::int32_t closest; } cases[] = {
        {2014, true, 2014}, {2012, true, 2012}, {2020, false, 2016}, {2001, false, 2012}};
    for (const auto& c : cases) {
        EXPECT_EQ(model->matchesYearFacet(Facet(c.facet)), c.matches) << c.facet;
        EXPECT_EQ(model->closestYearToFacet(Facet(c.facet)), c.closest) << c.facet;
    }
}

TEST(ZVCatalogueTest, SubmodelDocumentFillsTheModelYear) {
    auto model = ZVModel::model();
    auto year = ZVModelYear::modelYear();
    year->setPublicationState(1);
    model->addModelYears({year});
    auto a = ZVMakeModelYearAssembler::sharedInstance();

    // The count is a text here, not a number. The year is then marked as having no submodels
    // available, even though the array holds one.
    a->createSubmodelListWithModelYear(json(R"({"resultsCount":"3","subModels":[{"subModelName":"X"}]})"), *year);
    EXPECT_TRUE(year->submodelsNotAvailable());
    EXPECT_FALSE(year->hasSubmodels());

    auto other = ZVModelYear::modelYear();
    other->setPublicationState(1);
    model->addModelYears({other});
    a->createSubmodelListWithModelYear(json(R"({"resultsCount":3,"subModels":[
        {"subModelId":501,"subModel":"sedan","subModelName":"Sedan","photos":["p_600.jpg","p_150.jpg"],
         "baseStyleId":9001,"lowestMSRP":24000,"usedGrpRetail":17000,"cpo":null},
        {"subModelId":502,"subModelName":"SEDAN"},
        {"subModelId":"503","subModel":null,"subModelName":"Coupe"},
        17]})"), *other);
    // Four entries leave two. The number 17 is no object, and "SEDAN" repeats "Sedan" apart from
    // case, so the first of the pair stays. The stated count of 3 does not decide the size.
    ASSERT_EQ(other->submodels().size(), 2u);
    // Submodels are sorted by name, so the last object in the text comes first.
    auto coupe = other->submodels()[0];
    EXPECT_EQ(coupe->name(), std::optional<std::string>("Coupe"));
    EXPECT_EQ(coupe->identifier(), "");
    EXPECT_FALSE(coupe->submodelId());  // a text is no id
    auto sedan = other->submodels()[1];
    EXPECT_EQ(sedan->submodelId(), 501);
    // A number is accepted where a text is kept, the reverse of the submodel id, where the text
    // "503" is refused.
    EXPECT_EQ(sedan->baseStyleId(), std::optional<std::string>("9001"));
    // The widths are taken from the file names and come out ascending, though the text lists 600
    // first.
    EXPECT_EQ(sedan->photo()->assetWidths(), (std::vector<long>{150, 600}));
    // For this used year the price is usedGrpRetail, 17000, and not the lowestMSRP of 24000.
    EXPECT_EQ(sedan->startingFrom(), 17000);
    EXPECT_EQ(sedan->modelYear(), other);
    EXPECT_FALSE(coupe->startingFrom());
}

}  // namespace
