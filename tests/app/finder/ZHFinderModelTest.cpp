/*
 * Exercises the finder's facets, search results and styles through small dictionaries and JSON
 * texts with exact expected values. Facets are checked first, because a result takes a list of
 * them as its selection, turns that list into a query string and reads the service's reply in its
 * light. A reply becomes styles and available facets, and entries of the wrong kind in it drop
 * out. To compare two ways of reading one reply, the tests flatten each result into a plain value
 * and compare the two values as wholes. The style tests depend on the process's virtual clock, so
 * there the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "app/finder/model/ZHFacet.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHStyleToVehicle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/json/JSONContent.h"
#include "os/runtime/Clock.h"

namespace {

// The make travels as the facet's detail name, which is how a model facet comes to have the full
// name "Aurelia Varo".
os::Ref<ZHFacet> model(const char* make, const char* name) {
    return ZHFacet::initWithFacetTypeNameDetailName(ZHFacetTypeModel, name, std::string(make));
}

TEST(ZHFacetTest, NamesEqualityAndHash) {
    auto f = model("Aurelia", "Varo");
    EXPECT_EQ(f->fullName(), "Aurelia Varo");
    // Three spellings of one pair: a plus for the space in the formatted name, and lower case with
    // the space dropped in the normalized one. Further down the hyphen of "Mercedes-Benz" is
    // dropped in the same way.
    EXPECT_EQ(f->formattedName(), "Aurelia+Varo");
    EXPECT_EQ(f->normalizedName(), "aureliavaro");
    EXPECT_EQ(f->headerName(), "Model");
    EXPECT_EQ(f->parameterName(), "makeModels");
    EXPECT_EQ(f->trackingName(), "Unknown");
    EXPECT_FALSE(f->isEqual(*model("Brenholt", "Varo")));
    // The type is part of a facet's identity: the same name "X" under types 0 and 1 makes two
    // different facets.
    EXPECT_FALSE(ZHFacet::initWithFacetTypeName(0, "X")->isEqual(*ZHFacet::initWithFacetTypeName(1, "X")));
    // Equal facets hash alike, so sets and indexes find them.
    auto copy = f->copy();
    EXPECT_TRUE(f->isEqual(*copy));
    EXPECT_EQ(f->hash(), copy->hash());
    // The set holds references but hashes and compares the facets behind them. Hashing by pointer
    // would miss the freshly built facet that is looked up next, and the count would be 0.
    std::unordered_set<os::Ref<ZHFacet>, ZHFacetRefHash, ZHFacetRefEqual> set{f};
    EXPECT_EQ(set.count(model("Aurelia", "Varo")), 1u);
    EXPECT_EQ(ZHFacet::normalizedString("Mercedes-Benz"), "mercedesbenz");
    // The long name belongs to the ready-made facet and doesn't survive a copy, which shows "Cpo"
    // instead. Code that needs the long text must ask the ready-made facet, not a copy held in
    // some selection.
    EXPECT_EQ(ZHFacet::cpoCarOnlyFacet()->extendedName(), "Certified Pre-Owned");
    EXPECT_EQ(ZHFacet::cpoCarOnlyFacet()->copy()->extendedName(), "Cpo");
    EXPECT_EQ(ZHFacet::cpoCarOnlyFacet()->trackingValue(), "cpo");
}

TEST(ZHFacetTest, RangeNamesAndStoredForm) {
    // Prices are cut down to whole thousands, not rounded: 9999 gives "$9k" and 15500 gives
    // "$15k". An upper price of 80000 reads as open, so 10000 to 80000 becomes "$10k +". Years are
    // written in full, equal bounds shrink to one year, and a missing upper bound also gives a
    // plus.
    struct Case { std::int32_t type; std::optional<double> min, max; const char* name; } cases[] = {
        {ZHFacetTypePrice, 10000, 80000, "$10k +"}, {ZHFacetTypePrice, 10000, 20000, "$10k - $20k"},
        {ZHFacetTypePrice, 9999, 15500, "$9k - $15k"}, {ZHFacetTypeYear, 2015, 2015, "2015"},
        {ZHFacetTypeYear, 2010, 2014, "2010 - 2014"}, {ZHFacetTypeYear, 2010, std::nullopt, "2010 +"}};
    for (const auto& c : cases)
        EXPECT_EQ(ZHFacet::facetRangeWithFacetTypeMinMax(c.type, c.min, c.max)->name(), c.name) << c.name;
    auto make = ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Aurelia");
    // Two entries for a make mean that the unset detail name and bounds are left out of the stored
    // form, not written as nulls.
    auto stored = make->dictionaryValue();
    EXPECT_EQ(stored.dictionary()->size(), 2u);
    EXPECT_TRUE(ZHFacet::initWithDictionary(stored)->isEqual(*make));
    // Wrong kinds read as absent.
    auto odd = ZHFacet::initWithDictionary(os::Value(os::Dictionary{{"facetType", "5"}, {"name", 7}, {"min", "x"}}));
    // The text "5" isn't converted to a number. A type of the wrong kind falls back to 0, the name
    // to empty text, and the bound stays unset.
    EXPECT_EQ(odd->facetType(), 0);
    EXPECT_EQ(odd->name(), "");
    EXPECT_FALSE(odd->min());
}

TEST(ZHFinderResultTest, QueryStrings) {
    auto aurelia = ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Aurelia");
    auto price = ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypePrice, 10000, 80000);
    // The parts come out in a fixed pattern, each ended by an ampersand. With nothing selected the
    // state defaults to New, yet a selection without a state, such as the year or feature ones,
    // sends no state at all. The upper price of 80000 is left out because it stands for no limit.
    // The second and third cases select the same facets and differ in the idiom: 0 adds the
    // platform, 1 doesn't. Reserved characters inside a name are escaped, so "A&B/C" can't split
    // the query.
    struct Case { ZHFacetList facets; int idiom; bool facetsOnly; const char* query; bool yearRange; } cases[] = {
        {{}, 0, false, "publicationState=New&facetsOnly=false&", false},
        {{ZHFacet::newCarOnlyFacet(), aurelia, model("Aurelia", "Varo"), price}, 0, false,
         "make=Aurelia&makeModels=Aurelia%20Varo&minPrice=10000&publicationState=New&platform=iphone&facetsOnly=false&", false},
        {{ZHFacet::newCarOnlyFacet(), aurelia, model("Aurelia", "Varo"), price}, 1, false,
         "make=Aurelia&makeModels=Aurelia%20Varo&minPrice=10000&publicationState=New&facetsOnly=false&", false},
        {{ZHFacet::usedCarOnlyFacet(), ZHFacet::cpoCarOnlyFacet()}, 0, true, "publicationState=Used,Cpo&facetsOnly=true&", false},
        {{ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, 2015, 2015)}, 0, false,
         "minYear=2015&maxYear=2015&facetsOnly=false&", false},
        {{ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, 2012, 2015)}, 0, false,
         "minYear=2012&maxYear=2015&platform=iphone&facetsOnly=false&", true},
        {{ZHFacet::initWithFacetTypeName(ZHFacetTypeFeatures, "A&B/C")}, 0, false, "features=A%26B%2FC&facetsOnly=false&", false},
    };
    for (const auto& c : cases) {
        ZHFinderResult result(c.facets);
        EXPECT_EQ(result.queryStringForPlatformFacetsOnly(c.idiom, c.facetsOnly), c.query);
        // Bounds of 2015 and 2015 are sent as both minimum and maximum but don't count as a range,
        // while 2012 to 2015 does.
        EXPECT_EQ(result.hasYearRange(), c.yearRange) << c.query;
    }
}

TEST(ZHFinderResultTest, ReplyReading) {
    os::Value style(os::Dictionary{{"styleId", 11}, {"make", "Aurelia"}, {"model", "Varo"}, {"year", 2015},
                                   {"publicationState", "NEW_USED"}, {"msrp", 20000}, {"destination", 850}});
    // Each list holds one good entry and, in two of them, a number that has to be skipped without
    // losing its neighbour. The types aren't a list at all.
    os::Value reply(os::Dictionary{{"styles", os::Array{style, os::Value(7)}},
                                   {"facet-makes", os::Array{"Aurelia", os::Value(3)}},
                                   {"facet-models-by-make", os::Dictionary{{"Aurelia", os::Array{"Varo"}}}},
                                   {"facet-types", "not an array"}});
    // Phone, no state chosen: a used twin, then the style as new.
    auto r = ZHFinderResult::initWithDictionaryAndSelectedFacetsFacetsOnly(reply, {}, false);
    ASSERT_EQ(r->styles().size(), 2u);
    EXPECT_EQ(r->styles()[0]->publicationState(), 1);
    EXPECT_EQ(r->styles()[1]->publicationState(), 0);
    // The price of a new style includes the destination charge: 20000 + 850 = 20850.
    EXPECT_EQ(r->styles()[1]->displayPriceNumber(), 20850);
    auto used = ZHFinderResult::initWithDictionaryAndSelectedFacetsFacetsOnly(reply, {ZHFacet::usedCarOnlyFacet()}, false);
    // Choosing used cars leaves one entry for the same NEW_USED style, since the new half of the
    // pair isn't asked for.
    ASSERT_EQ(used->styles().size(), 1u);
    EXPECT_EQ(used->styles()[0]->publicationState(), 1);
    // The lists are indexed by facet type. Each model gets its make from the key it stood under,
    // hence "Aurelia Varo". A type whose key is missing or malformed has an empty list, so
    // indexing by it needs no extra check.
    const auto& facets = *r->availableFacetsByType();
    EXPECT_EQ(facets[ZHFacetTypeMake].size(), 1u);
    EXPECT_TRUE(facets[ZHFacetTypeType].empty());
    ASSERT_EQ(facets[ZHFacetTypeModel].size(), 1u);
    EXPECT_EQ(facets[ZHFacetTypeModel][0]->fullName(), "Aurelia Varo");
    EXPECT_TRUE(facets[ZHFacetTypePrice].empty());
    // Not an object at all: empty, no crash.
    auto none = ZHFinderResult::initWithDictionary(os::Value(os::Array{}));
    EXPECT_TRUE(none->styles().empty());
}

// What a reader of the result sees, the tablet's detail included.
os::Value readOut(const ZHFinderResult& r) {
    os::Array styles;
    // Absent texts become "-" and absent numbers null, so a value present on one side and missing
    // on the other shows up as a difference.
    for (const auto& s : r.styles()) {
        os::Array techs, assets, features;
        for (const auto& t : s->technologies())
            techs.push_back(os::Value(os::Array{t->name().value_or("-"), t->titledIconPath().value_or("-")}));
        // Assets are reduced to their class and feature groups to their names. A difference deeper
        // inside either of them wouldn't show here.
        for (const auto& a : s->assets()) assets.push_back(os::Value(static_cast<std::int64_t>(a->assetClass())));
        for (const auto& [name, group] : s->featureGroupsByName()) features.push_back(os::Value(name));
        styles.push_back(os::Value(os::Dictionary{
            {"stored", s->dictionaryValue()},
            {"state", s->publicationState()},
            {"price", s->displayPrice().value_or("-")},
            {"submodelId", s->submodelId() ? os::Value(*s->submodelId()) : os::Value(nullptr)},
            {"performance", s->displayPerformance().value_or("-")},
            {"pros", s->pros().value_or("-")},
            {"cons", s->cons().value_or("-")},
            {"nhtsa", s->nhtsaRating() ? os::Value(*s->nhtsaRating()) : os::Value(nullptr)},
            {"review", s->review() ? s->review()->pros().value_or("-") : "-"},
            {"reviews", s->consumerReviews() ? s->consumerReviews()->hasReviews() : false},
            {"iihs", s->iihsRating() ? os::Value(*s->iihsRating()) : os::Value(nullptr)},
            {"techs", techs},
            {"assets", assets},
            {"features", features}}));
    }
    os::Array facets;
    // The lists can be absent as a whole. That gives the same empty array as lists that are all
    // empty, so the two cases look alike in the flattened value.
    if (r.availableFacetsByType())
        for (const auto& list : *r.availableFacetsByType())
            for (const auto& f : list) facets.push_back(os::Value(std::to_string(f->facetType()) + " " + f->fullName()));
    os::Array selected;
    for (const auto& f : r.selectedFacets()) selected.push_back(os::Value(f->fullName()));
    return os::Value(os::Dictionary{{"styles", styles},
                                    {"facets", facets},
                                    {"photo", r.photoSrc() ? os::Value(*r.photoSrc()) : os::Value(nullptr)},
                                    {"selected", selected},
                                    {"yearRange", r.hasYearRange()}});
}

// A reply read compact (as large replies are) gives what the same reply read into a Value gives,
// on both idioms, with and without styles, for each kind of selection: the fixture's broadest
// reply, and one of odd shapes (duplicate keys, nulls, values of other kinds).
TEST(ZHFinderResultTest, CompactReplyReadsAsTheValueDoes) {
    const char* root = std::getenv("ZV_SOURCE_DIR");
    // Stops here when the variable isn't set, because building a std::string from a null pointer
    // is undefined.
    ASSERT_TRUE(root);
    std::ifstream in(std::string(root) + "/fuzz/finder/corpus/finderreply/tablet.json");
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string fixture = bytes.str();
    // A stream on a missing file yields empty text without an error. The size check keeps the test
    // from comparing two empty replies and passing.
    ASSERT_GT(fixture.size(), 1000u);
    // Both readers must agree on which duplicate wins ("make" in the first style, "Aurelia" among
    // the models) and on numbers that don't fit: 12345678901234567890 is beyond a signed 64-bit
    // integer, whose top is 9223372036854775807. The test asks for agreement and doesn't say which
    // value is right.
    const std::string odd = R"({"styles": [
        {"styleId": 1, "make": "Aurelia", "model": "Varo", "year": 2015.0, "publicationState": "NEW_USED",
         "msrp": 20000, "destination": 850, "subModelIds": [4, "x"], "name": null, "make": "Borel",
         "performance": ["0-60 in 6.1 s", 3, "top 240 km/h"], "specs": ["2.0 L"], "pros": "quick", "cons": "thirsty", "horsepower": 240,
         "inventoryNewOnly": "YES", "nhtsa": [5],
         "technologies": [{"name": "Lane keeping"}, {"name": "Night view"}, 5],
         "editorialReview": {"pro": "roomy", "con": "loud"}, "iihs": [1, null, "G"],
         "otherStyles": {"2014": {"styleId": 2, "year": 2014, "msrp": 18000}, "2013": 7, "2012": {"styleId": 3}}},
        7, null,
        {"styleId": 4, "publicationState": "USED", "usedGrp": 9000, "subModelIds": ["y", 4], "otherStyles": []},
        {"styleId": 12345678901234567890, "publicationState": "CPO", "cityMpg": 1e300, "highwayMpg": -3.7}],
      "technologyIconPaths": {"Lane keeping": "/icons/lane.png", "Night view": 4},
      "facet-makes": ["Aurelia", 3, "Borel"], "facet-types": "none", "facet-features": ["AWD", null],
      "facet-models-by-make": {"Aurelia": ["Varo", null], "Borel": "x", "Aurelia": ["Tesso"], "Corvan": []},
      "photoSrc": null,
      "selectedFacets": [{"facetType": 1, "name": "Varo", "detailname": "Aurelia"}, 5, {"facetType": 4, "name": "Used"}]})";
    // In the last selection certified cars are chosen by a plain year facet named "Cpo", not by
    // the ready-made one.
    const std::vector<std::pair<const char*, ZHFacetList>> selections = {
        {"none", {}},
        {"new", {ZHFacet::newCarOnlyFacet()}},
        {"used", {ZHFacet::usedCarOnlyFacet()}},
        {"used and cpo", {ZHFacet::usedCarOnlyFacet(), os::make<ZHFacet>(ZHFacetTypeYear, "Cpo")}},
    };
    for (const std::string* text : {&fixture, &odd}) {
        // The last argument is the size from which a text is kept compact: the largest possible
        // value forces the ordinary form and 0 forces the compact one.
        auto value = os::JSONContent::read(*text, os::JSONReader::Options{}, std::string::npos);
        auto compact = os::JSONContent::read(*text, os::JSONReader::Options{}, 0);
        ASSERT_TRUE(value.ok() && compact.ok());
        // Without these two checks both sides could be in the same form, and the comparison below
        // would prove nothing.
        ASSERT_FALSE(value.value().isCompact());
        ASSERT_TRUE(compact.value().isCompact());
        for (int idiom : {0, 1})
            for (bool facetsOnly : {false, true})
                for (const auto& [name, selected] : selections) {
                    // Names the failing one among 32 combinations: two texts, two idioms, facets
                    // only or not, and four selections.
                    SCOPED_TRACE(std::string(text == &odd ? "odd" : "fixture") + " idiom " + std::to_string(idiom) +
                                 (facetsOnly ? " facets only " : " ") + name);
                    // The update fills a result in place, so each form gets its own result with an
                    // equal selection.
                    auto fromValue = os::make<ZHFinderResult>(selected), fromCompact = os::make<ZHFinderResult>(selected);
                    fromValue->updateWithDictionaryFacetsOnlyIdiom(*value.value().value(), facetsOnly, idiom);
                    fromCompact->updateWithDictionaryFacetsOnlyIdiom(compact.value(), facetsOnly, idiom);
                    const os::Value expected = readOut(*fromValue);
                    EXPECT_EQ(readOut(*fromCompact), expected);
                    // Two empty outcomes would also be equal. When styles are wanted, at least one
                    // must have been read.
                    if (!facetsOnly) {
                        EXPECT_FALSE(expected.dictionary()->find("styles")->array()->empty());
                    }
                }
    }
}

// The default mileage counts the style's years up to the clock's year, read anew each time.
TEST(ZHStyleTest, DefaultMileageFollowsTheClocksYear) {
    // Builds a new style on each call, so the expectations don't depend on when a style works out
    // its mileage.
    auto style2014 = [] { return ZHStyle::initWithDictionary(os::Value(os::Dictionary{{"styleId", 1}, {"year", 2014}})); };
    // 2026 - 2014 = 12 years at 15000 each, which is 180000.
    EXPECT_EQ(style2014()->mileage(), 12 * 15000.0);  // the virtual clock starts in January 2026
    EXPECT_EQ(ZHStyle::currentYear(), 2026);
    // Neither 2026 nor 2027 is a leap year, so 730 days from January 2026 land in January 2028.
    // The checks of 2026 have to come before this step.
    os::Clock::setVirtualNow(os::Clock::now() + 2 * 365 * 86400.0);
    EXPECT_EQ(ZHStyle::currentYear(), 2028);
    EXPECT_EQ(style2014()->mileage(), 14 * 15000.0);
}

TEST(ZHStyleTest, DisplayValuesStoredFormAndComparators) {
    auto a = ZHStyle::initWithDictionary(os::Value(os::Dictionary{
        {"styleId", 1}, {"make", "Brenholt"}, {"model", "Harbor"}, {"year", 2014}, {"cityMpg", 0}, {"highwayMpg", 31},
        {"usedGrp", 0}, {"publicationState", "USED"}, {"subModelIdentifier", "sedan"}, {"photoSrc", "/p.jpg"}}));
    // A city MPG of 0 means unknown and prints as a dash, and a used price of 0 prints as "N/A" in
    // the same spirit.
    EXPECT_EQ(a->displayMpg(), std::optional<std::string>("- /31"));
    EXPECT_EQ(a->displayPrice(), std::optional<std::string>("N/A"));
    // Make, model, year and photo aren't stored. A style read back from this form can't supply
    // them.
    EXPECT_EQ(*a->dictionaryValue().dictionary(),
              (os::Dictionary{{"styleId", 1}, {"subModelIdentifier", "sedan"}, {"publicationState", "USED"}}));
    auto b = ZHStyle::initWithDictionary(os::Value(os::Dictionary{{"styleId", 2}, {"make", "aurelia"}, {"model", "varo"},
                                                                  {"year", 2016}, {"msrp", 25000}, {"cityMpg", 22}}));
    EXPECT_EQ(b->dictionaryValue().dictionary()->size(), 1u);  // no submodel identifier: the id alone
    // A style of a year of new and used cars is stored as such and read back with its MSRP.
    auto both = ZHStyle::initWithDictionary(os::Value(os::Dictionary{
        {"styleId", 3}, {"subModelIdentifier", "sedan"}, {"publicationState", "NEW_USED"}, {"msrp", 16800}, {"destination", 835}, {"usedGrp", 12425}}));
    // Read from a full record, a NEW_USED style shows the new price, 16800 + 835 = 17635, and not
    // the used 12425.
    EXPECT_EQ(both->displayPrice(), std::optional<std::string>("$17,635"));
    EXPECT_EQ(*both->dictionaryValue().dictionary(),
              (os::Dictionary{{"styleId", 3}, {"subModelIdentifier", "sedan"}, {"publicationState", "NEW_USED"}}));
    // A negative result puts the first argument ahead. Here b costs 25000, while a's used price of
    // 0 counts as none.
    auto price = ZHStyle::comparatorOfType(4);
    EXPECT_LT(price(b, a), 0);  // a has no price: last
    // Compared byte by byte, "Brenholt" would come before "aurelia", as capitals sort first.
    // Ignoring case puts aurelia ahead, so a follows b.
    EXPECT_GT(ZHStyle::comparatorOfType(0)(a, b), 0);  // A to Z, case-insensitive
    EXPECT_LT(ZHStyle::comparatorOfType(2)(b, a), 0);  // newest first
    EXPECT_LT(ZHStyle::comparatorOfType(5)(b, a), 0);  // a's city MPG 0 counts as missing
    auto vehicle = ZHStyleToVehicle::sharedInstance()->getVehicleEquivalent(*a);
    EXPECT_EQ(vehicle->make(), std::optional<std::string>("Brenholt"));
    // The year changes from a number in the style to text in the vehicle.
    EXPECT_EQ(vehicle->year(), std::optional<std::string>("2014"));
    EXPECT_EQ(vehicle->submodel(), std::optional<std::string>("sedan"));
    EXPECT_EQ(vehicle->publicationState(), 1);
    ASSERT_TRUE(vehicle->photo());
    EXPECT_EQ(vehicle->photo()->assetPaths(), (std::vector<std::string>{"/p.jpg"}));
    // A copy carries what the lists show and nothing of the pricing.
    auto c = a->copy();
    EXPECT_TRUE(c->isEqual(*a));
    EXPECT_EQ(c->hash(), a->hash());
    EXPECT_EQ(c->makeModelName(), a->makeModelName());
    EXPECT_EQ(c->displayMpg(), a->displayMpg());
    EXPECT_EQ(c->publicationState(), 1);
    EXPECT_EQ(c->photoURLPath(), std::optional<std::string>("/p.jpg"));
    EXPECT_EQ(c->dictionaryValue(), a->dictionaryValue());
    // Reading a style of 2014 gives it a default mileage, but the copy has none.
    EXPECT_FALSE(c->mileage());
}

TEST(ZHFinderResultTest, EqualBySetOfSelectedFacets) {
    auto make = ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Aurelia");
    auto type = ZHFacet::initWithFacetTypeName(ZHFacetTypeType, "Sedan");
    // The second result holds copies in the opposite order, so neither object identity nor
    // position may decide equality.
    ZHFinderResult ab({make, type}), ba({type->copy(), make->copy()}), a({make}), none;
    EXPECT_TRUE(ab.isEqual(ba));
    EXPECT_EQ(ab.hash(), ba.hash());
    EXPECT_FALSE(ab.isEqual(a));
    // Asked in both directions, because a check that one selection is contained in the other would
    // pass in one of them.
    EXPECT_FALSE(a.isEqual(ab));
    EXPECT_FALSE(none.isEqual(a));
    EXPECT_TRUE(none.isEqual(ZHFinderResult()));
    EXPECT_FALSE(ab.isEqual(*make));
    // Read back from its stored form it is the same search.
    EXPECT_TRUE(ZHFinderResult::initWithDictionary(ab.dictionaryValue())->isEqual(ab));
}

}  // namespace
