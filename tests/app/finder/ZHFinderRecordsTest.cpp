// The finder result's selection rules and tracking, the style's tablet keys, and the technology,
// owner-review and year/trim records read from service JSON.
#include <gtest/gtest.h>

#include "app/finder/model/ZHConsumerReviews.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHTech.h"
#include "app/finder/model/ZHType.h"
#include "app/finder/model/ZHStyleToVehicle.h"
#include "app/finder/model/ZHYearTrimResult.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "os/json/JSONReader.h"

namespace {

// Takes the value without looking at whether parsing succeeded, so the text passed in has to be
// valid JSON.
os::Value json(std::string_view text) { return os::JSONReader::read(text).value(); }
os::Ref<ZHFacet> facet(int type, const char* name) { return ZHFacet::initWithFacetTypeName(type, name); }
os::Ref<ZHFacet> year(double lo, double hi) { return ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, lo, hi); }

TEST(ZHFinderResultRulesTest, NewAndUsedStylesByIdiomAndSelection) {
    // One main style of 2015 carries an older one of 2014 under its other years, and both are sold
    // new and used. The selection and the idiom decide how many entries each of them yields.
    auto reply = json(R"J({"styles":[{"styleId":1,"make":"Aurelia","model":"Varo","year":2015,
        "publicationState":"NEW_USED","technologies":[{"name":"Lane Keep"}],
        "otherStyles":{"2014":{"styleId":2,"year":2014,"publicationState":"NEW_USED"}}}],
        "technologyIconPaths":{"Lane Keep":"/tech/lane_keep_titled.png"}})J");
    // States are 0 for new, 1 for used and 2 for certified. With no state chosen, the phone splits
    // each NEW_USED style into a used and a new entry, giving four from two styles. The tablet
    // keeps one entry for each. With used chosen on the tablet, the main style stays at 0 and the
    // 2014 style turns to 1. Asking for certified cars as well adds a twin of the main style, but
    // none of the 2014 one.
    struct Case {
        const char* name;
        ZHFacetList selection;
        int idiom;
        std::vector<std::pair<std::int64_t, int>> styles;  // id, state
    } cases[] = {
        {"phone, no state: used twins first", {}, 0, {{1, 1}, {1, 0}, {2, 1}, {2, 0}}},
        {"tablet, no state: every year once, new", {}, 1, {{1, 0}, {2, 0}}},
        {"phone, used", {ZHFacet::usedCarOnlyFacet()}, 0, {{1, 1}, {2, 1}}},
        {"tablet, used: the main style stays new", {ZHFacet::usedCarOnlyFacet()}, 1, {{1, 0}, {2, 1}}},
        {"used and certified: a certified twin", {ZHFacet::usedCarOnlyFacet(), ZHFacet::cpoCarOnlyFacet()}, 0,
         {{1, 2}, {1, 1}, {2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = os::make<ZHFinderResult>(c.selection);
        // The selection must be in the result before the update, which reads it to decide which
        // states to make.
        r->updateWithDictionaryFacetsOnlyIdiom(reply, false, c.idiom);
        std::vector<std::pair<std::int64_t, int>> got;
        // A style without an id would show up as 0 and fail the comparison, since the expected ids
        // start at 1.
        for (const auto& s : r->styles()) got.emplace_back(s->styleId().value_or(0), s->publicationState());
        EXPECT_EQ(got, c.styles);
        // No case selects a span of years, so the flag comes from the reply, which holds both 2015
        // and 2014.
        EXPECT_TRUE(r->hasYearRange());
    }
    // Icon paths reach the technologies of main styles, on the tablet where technologies are read.
    auto r = os::make<ZHFinderResult>();
    r->updateWithDictionaryFacetsOnlyIdiom(reply, false, 1);
    ASSERT_EQ(r->styles()[0]->technologies().size(), 1u);
    EXPECT_EQ(r->styles()[0]->technologies()[0]->titledIconPath(), "/tech/lane_keep_titled.png");
    // Updating the same result again replaces its styles. Were they added to the old ones, the
    // first style would still have its technology.
    r->updateWithDictionaryFacetsOnlyIdiom(reply, false, 0);
    EXPECT_TRUE(r->styles()[0]->technologies().empty());
}

TEST(ZHFinderResultRulesTest, RemovableFacetsResetAndClone) {
    auto make = facet(ZHFacetTypeMake, "Aurelia");
    auto used = ZHFacet::usedCarOnlyFacet();
    // The phone keeps at least one year facet, and new, used and certified count as such. The used
    // facet can therefore go while the new one stays, but not when it stands alone. The tablet
    // allows every removal listed here. In the last case the facet asked about is another object
    // equal to the selected one, so the match is by value.
    struct Case {
        const char* name;
        ZHFacetList selection;
        os::Ref<ZHFacet> asked;
        bool phone, tablet;
    } cases[] = {
        {"a make", {make, used}, make, true, true},
        {"the only year facet", {make, used}, used, false, true},
        {"one of two year facets", {used, ZHFacet::newCarOnlyFacet()}, used, true, true},
        {"a year facet equal to the only one", {year(2012, 2015)}, year(2012, 2015), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZHFinderResult r(c.selection);
        EXPECT_EQ(r.canRemoveFacetOnIdiom(*c.asked, 0), c.phone);
        EXPECT_EQ(r.canRemoveFacetOnIdiom(*c.asked, 1), c.tablet);
    }

    // Four facets, two of them year facets: the used state and the span 2012 to 2015. Both counts
    // after the reset below are measured against these four.
    auto r = os::make<ZHFinderResult>(ZHFacetList{make, used, facet(ZHFacetTypeFeatures, "Sunroof"), year(2012, 2015)});
    r->updateWithDictionaryFacetsOnlyIdiom(json(R"J({"styles":[{"styleId":5}],"facet-makes":["Aurelia"],"photoSrc":"/p.jpg"})J"),
                                           false, 0);
    r->setMinPrice(10000);
    r->setMaxPrice(20000);
    // The list is handed out by reference, so this push changes the result itself.
    r->browsedFacets().push_back(make);
    auto copy = r->clone();
    EXPECT_TRUE(copy->isEqual(*r));
    // Styles, browsed facets and the year-range flag start afresh in a clone, even though its
    // selection still contains the span 2012 to 2015. What describes the search is carried over:
    // the selection, photo, price bounds and available facets.
    EXPECT_TRUE(copy->styles().empty());
    EXPECT_TRUE(copy->browsedFacets().empty());
    EXPECT_FALSE(copy->hasYearRange());
    EXPECT_EQ(copy->photoSrc(), "/p.jpg");
    EXPECT_EQ(copy->minPrice(), 10000);
    EXPECT_EQ(copy->maxPrice(), 20000);
    ASSERT_TRUE(copy->availableFacetsByType());
    EXPECT_EQ((*copy->availableFacetsByType())[ZHFacetTypeMake].size(), 1u);
    // The clone's selection is its own.
    copy->resetSelected();
    // A reset doesn't empty the selection: two facets remain, and the states then read as new and
    // used.
    EXPECT_EQ(copy->selectedFacets().size(), 2u);
    EXPECT_EQ(r->selectedFacets().size(), 4u);
    EXPECT_EQ(copy->selectedPublicationStates(), (std::set<std::int32_t>{0, 1}));
    // With nothing selected, all three states count as chosen. An empty selection is thus wider
    // than one that has been reset.
    EXPECT_EQ(ZHFinderResult().selectedPublicationStates(), (std::set<std::int32_t>{0, 1, 2}));
}

TEST(ZHFinderResultRulesTest, TrackingParameters) {
    auto model = ZHFacet::initWithFacetTypeNameDetailName(ZHFacetTypeModel, "Varo", std::string("Aurelia"));
    // A model brings its own make, which overwrites "make" and is appended to "findermake".
    // Brenholt followed by Aurelia's Varo gives Aurelia in the first and "Brenholt,Aurelia" in the
    // second. Types are joined by commas, whereas a second price replaces the first. Range names
    // lose their spaces here, so "$10k +" is sent as "$10k+". A single year appears as "2015"
    // under "year" but as "2015-2015" under "finderyear".
    struct Case {
        const char* name;
        ZHFacetList selection;
        os::Dictionary expected;
    } cases[] = {
        {"nothing", {}, {}},
        {"make, model and state",
         {facet(ZHFacetTypeMake, "Brenholt"), model, ZHFacet::newCarOnlyFacet()},
         {{"make", "Aurelia"}, {"model", "Varo"}, {"findermake", "Brenholt,Aurelia"}, {"finderyear", "only_new"}}},
        {"types, features, open price, single year",
         {facet(ZHFacetTypeType, "Sedan"), facet(ZHFacetTypeType, "Coupe"), facet(ZHFacetTypeFeatures, "Sunroof"),
          ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypePrice, 10000, 80000), year(2015, 2015)},
         {{"year", "2015"}, {"type", "Sedan,Coupe"}, {"feature", "Sunroof"}, {"price", "$10k+"}, {"finderyear", "2015-2015"}}},
        {"a later price overrides", {ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypePrice, 10000, 80000),
                                     ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypePrice, 10000, 20000)},
         {{"price", "$10k-$20k"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole dictionaries are compared, so an extra key fails as surely as a wrong value, and
        // an empty selection must send nothing.
        EXPECT_EQ(ZHFinderResult(c.selection).trackingParams(), c.expected);
    }
}

TEST(ZHStyleRecordTest, TabletKeysOnlyOnTheTablet) {
    // One record is read twice, once for each idiom, and contains wrong kinds on purpose: text for
    // the specs, a number among the technologies and a null safety remark.
    auto d = json(R"J({"styleId":9,"make":"Aurelia","model":"Varo Sport/GT","year":2015,"name":"LX 4dr (2.4L 4cyl)",
        "subModelIdentifier":"sedan","subModel":"Sedan","subModelIds":[400],"modelLinkCode":"AUVARO","publicationState":"NEW",
        "performance":["180 hp","2.4L"],"specs":"not an array","pros":"<b>Quiet</b> &amp; roomy","horsepower":180,
        "inventoryNewOnly":"YES","editorialReview":{"pro":"Quiet","zemvaleSays":"Good","safety":null},
        "crr":{"averageCrrRatings":[{"year":2015,"reviewsCount":2}],"reviews":[{"reviewId":"a"}],"moreComing":true},
        "technologies":[{"name":"Lane Keep","availability":"Included"},7],
        "featuresMap":{"Exterior":{"Lights":["LED headlamps"]}},
        "assets":[{"shotTypeAbbreviation":"FQ","photoSrcs":["/f_500.jpg"],"photoSizes":["500"]},
                  {"shotTypeAbbreviation":"RQ","photoSrcs":[]},
                  {"videoId":"v1"},{"shotTypeAbbreviation":"INP"},{"shotTypeAbbreviation":"EXP"},{"caption":"none"}]})J");
    // The phone ignores the detail keys even when the service sends them. They read as empty or
    // absent, so phone code can't tell "not sent" from "not read".
    auto phone = ZHStyle::initWithDictionaryForTablet(d, false);
    EXPECT_TRUE(phone->performance().empty());
    EXPECT_FALSE(phone->pros());
    EXPECT_FALSE(phone->review());
    EXPECT_FALSE(phone->consumerReviews());
    EXPECT_TRUE(phone->assets().empty());
    EXPECT_FALSE(phone->inventoryNewOnly());

    auto tablet = ZHStyle::initWithDictionaryForTablet(d, true);
    // The entries are joined by line breaks. The specs, which aren't a list, give no text at all
    // rather than an empty one.
    EXPECT_EQ(tablet->displayPerformance(), "180 hp\n2.4L");
    EXPECT_FALSE(tablet->displaySpecs());
    EXPECT_EQ(tablet->pros(), "<b>Quiet</b> &amp; roomy");  // as sent
    EXPECT_EQ(tablet->horsepower(), 180);
    // The flag arrives as the text "YES", not as a JSON boolean.
    EXPECT_TRUE(tablet->inventoryNewOnly());
    ASSERT_TRUE(tablet->review());
    EXPECT_EQ(tablet->review()->pros(), "Quiet");
    EXPECT_EQ(tablet->review()->whatZemvaleSays(), "Good");
    EXPECT_FALSE(tablet->review()->safety());
    ASSERT_TRUE(tablet->consumerReviews());
    // No year has been chosen yet, so the first entry among the averages supplies it.
    EXPECT_EQ(tablet->consumerReviews()->selectedYear(), 2015);
    EXPECT_EQ(tablet->technologies().size(), 1u);
    // The outer key of the map names a group and the inner key a category: "Exterior" holds
    // "Lights".
    EXPECT_EQ(tablet->featureGroupsByName().count("Exterior"), 1u);
    EXPECT_EQ(tablet->featureCategoriesByName().count("Lights"), 1u);
    // The photo without widths and the asset of no kind are left out.
    ASSERT_EQ(tablet->assets().size(), 4u);
    // Of the four assets kept, the FQ photo is the one indexed by shot type. INP and EXP have an
    // abbreviation as well but don't appear in this index.
    EXPECT_EQ(tablet->assetsByShotType().size(), 1u);
    // The list is tried in order. RQ was dropped for having no photos, so the search moves on to
    // FQ. With RQ alone, or with no list, nothing is found.
    EXPECT_TRUE(tablet->assetWithShotTypePriority(std::vector<std::string>{"RQ", "FQ"}));
    EXPECT_FALSE(tablet->assetWithShotTypePriority(std::vector<std::string>{"RQ"}));
    EXPECT_FALSE(tablet->assetWithShotTypePriority(std::nullopt));
    // The record has no photo path of its own, so the path comes from the FQ asset.
    EXPECT_EQ(tablet->photoURLPath(), "/f_500.jpg");

    // Lower case, a hyphen for the space, and the slash dropped: "Varo Sport/GT" becomes
    // "varo-sportgt".
    EXPECT_EQ(tablet->reviewModelNiceName(), "varo-sportgt");
    // The name is split at the opening bracket, and the first half keeps its trailing space so
    // that the two halves join up again unchanged. Without a bracket there is no first half, and
    // callers must fall back on the full name themselves.
    EXPECT_EQ(ZHStyle::prefixStyleName(tablet->name()), "LX 4dr ");
    EXPECT_EQ(ZHStyle::suffixStyleName(tablet->name()), "(2.4L 4cyl)");
    EXPECT_FALSE(ZHStyle::prefixStyleName(std::string("LX")));
    // The year and the ids stay numbers while the state is sent in lower case. The submodel id is
    // taken from the list of ids, here the single 400.
    EXPECT_EQ(tablet->trackingParams(),
              (os::Dictionary{{"make", "Aurelia"}, {"model", "Varo Sport/GT"}, {"year", 2015}, {"style", 9},
                              {"model_link_code", "AUVARO"}, {"submodel_id", 400}, {"submodel", "Sedan"},
                              {"publicationState", "new"}}));
    // The tracked form wraps a vehicle, in which the year has become text.
    auto tracked = tablet->trackedStyle()->builtVehicle();
    ASSERT_TRUE(tracked);
    EXPECT_EQ(tracked->year(), "2015");
    EXPECT_EQ(tracked->modelLinkCode(), "AUVARO");

    auto copy = tablet->copy();
    // Equality doesn't look at all the fields: the pros differ below, and the two styles are still
    // equal.
    EXPECT_TRUE(copy->isEqual(*tablet));
    EXPECT_EQ(copy->pros(), "Quiet & roomy");  // through the stripping setter
    EXPECT_EQ(copy->technologies().size(), 1u);
    EXPECT_EQ(copy->horsepower(), 180);
    // Assets and owner reviews don't go along, although the technologies and the horsepower do.
    EXPECT_TRUE(copy->assets().empty());
    EXPECT_FALSE(copy->consumerReviews());
}

TEST(ZHStyleRecordTest, ComparatorsPutAbsentKeysLast) {
    // Returned as a plain object reference because the comparators accept any object, not just
    // finder styles.
    auto style = [](const char* text) { return os::Ref<os::Object>(ZHStyle::initWithDictionaryForTablet(json(text), true)); };
    auto none = style(R"J({"styleId":1})J");
    // Has a value for the year, price, city MPG and horsepower, so it should win over the bare
    // style whichever comparator is asked.
    auto rich = style(R"J({"styleId":2,"make":"b","year":2015,"msrp":20000,"cityMpg":30,"horsepower":200})J");
    auto plain = os::make<os::Object>();
    for (unsigned type = 2; type <= 6; ++type) {
        SCOPED_TRACE(type);
        auto cmp = ZHStyle::comparatorOfType(type);
        EXPECT_LT(cmp(rich, none), 0);
        EXPECT_GT(cmp(none, rich), 0);
        // Two styles that both lack the key must tie. If each claimed to precede the other, a sort
        // would have no consistent order to work with.
        EXPECT_EQ(cmp(none, none), 0);
        EXPECT_LT(cmp(none, plain), 0);  // a finder style before anything else
    }
}

TEST(ZHResearchRecordsTest, TechnologyAndType) {
    auto t = ZHTech::initWithDictionary(json(R"J({"name":"Lane Keep","availability":"included","iconPath":"/i.png",
        "articles":[{"title":"How it works","path":"/a/1"},3],"videos":[{"videoId":"v"}],
        "styles":[{"name":"LX"},{"name":"EX","styleId":5}]})J"));
    // The match is case-sensitive: "included" isn't recognised and falls back to 0, while
    // "Included" gives 3 further down.
    EXPECT_EQ(t->availability(), 0);
    EXPECT_EQ(t->availabilityText(), "Not available for this model");
    // The number 3 among the articles is skipped and the real article stays.
    ASSERT_EQ(t->articles().size(), 1u);
    EXPECT_EQ(t->articles()[0]->path(), "/a/1");
    EXPECT_EQ(t->videoAssets().size(), 1u);
    ASSERT_EQ(t->availableOnStyles().size(), 2u);
    // A style without an id is kept, so code that opens a style from this list has to check for
    // one.
    EXPECT_FALSE(t->availableOnStyles()[0]->styleId());
    EXPECT_EQ(t->availableOnStyles()[0]->name(), "LX");
    // Name, availability text and icon path, joined by " - ".
    EXPECT_EQ(t->description(), "Lane Keep - Not available for this model - /i.png");
    // Lists that are missing and lists of the wrong kind both read as empty.
    auto bare = ZHTech::initWithDictionary(json(R"J({"features":"x"})J"));
    EXPECT_TRUE(bare->articles().empty() && bare->videoAssets().empty() && bare->features().empty());
    for (auto [text, value] : {std::pair{"Available", 1}, {"Optional", 2}, {"Included", 3}}) {
        bare->setAvailabilityWithText(std::string(text));
        EXPECT_EQ(bare->availability(), value);
    }
    auto type = ZHType::initWithDictionary(json(R"J({"finderVehicleType":"Sedan","photoSrc":4})J"));
    // The name comes from "finderVehicleType". The photo path, sent as a number, counts as absent.
    EXPECT_EQ(type->name(), "Sedan");
    EXPECT_FALSE(type->photoURLPath());
}

TEST(ZHResearchRecordsTest, OwnerReviewMerges) {
    auto crr = json(R"J({"averageCrrRatings":[{"year":2015,"reviewsCount":0,"comfort":4.5},{"year":2014,"reviewsCount":0}],
        "reviews":[{"reviewId":"a","overallRating":4,"publicationDate":1000,"author":"Pat","title":"Fine",
                    "suggestedImprovements":"Seats"},{"reviewId":"b"}],"moreComing":true})J");
    auto reviews = ZHConsumerReviews::consumerReviewsWithDictionary(&crr);
    ASSERT_EQ(reviews->reviewCount(), 2);
    auto first = reviews->reviewForIndex(0);
    EXPECT_EQ(first->ratingOverall(), 4);
    // A review without an overall rating reads as 0. A missing comfort rating stays absent, and so
    // does the overall rating of a yearly average, so the two need different checks.
    EXPECT_EQ(reviews->reviewForIndex(1)->ratingOverall(), 0);
    // The service sends milliseconds and the date holds seconds: 1000 becomes 1.0.
    EXPECT_EQ(first->date(), os::Date{1.0});
    EXPECT_EQ(first->authorName(), "Pat");
    EXPECT_EQ(first->title(), "Fine");
    EXPECT_EQ(first->suggestImprovements(), "Seats");
    EXPECT_FALSE(first->ratingComfort());
    EXPECT_EQ(reviews->averageForIndex(0)->ratingComfort(), 4.5);
    EXPECT_FALSE(reviews->averageForIndex(0)->ratingOverall());
    EXPECT_FALSE(reviews->hasReviews());  // every year counts 0, whatever "reviews" holds
    EXPECT_TRUE(reviews->moreComing());
    EXPECT_EQ(reviews->selectedYear(), 2015);
    // The first page, page 0, came with the record itself, so page 1 is the one to ask for next.
    EXPECT_EQ(reviews->nextPage(), 1);

    // A held review isn't added twice: a and b followed by a page of b and c give a, b, c. An
    // explicit null counts as an empty page, so it clears the list when replacing and changes
    // nothing when appending. A missing key or a wrong kind leaves the held reviews alone, even
    // when the caller asked to replace them.
    struct Case {
        const char* name;
        const char* page;
        bool append;
        std::vector<std::string> ids;
    } cases[] = {
        {"a page repeating a held review", R"J({"reviews":[{"reviewId":"b"},{"reviewId":"c"}]})J", true, {"a", "b", "c"}},
        {"page 0 replaces", R"J({"reviews":[{"reviewId":"c"}]})J", false, {"c"}},
        {"null reviews, append", R"J({"reviews":null})J", true, {"a", "b"}},
        {"null reviews, replace", R"J({"reviews":null})J", false, {}},
        {"no reviews key", R"J({"moreComing":false})J", false, {"a", "b"}},
        {"wrong kinds", R"J({"reviews":{"a":1},"moreComing":"yes"})J", true, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts afresh from reviews a and b each time, because the update changes the object in
        // place.
        auto r = ZHConsumerReviews::consumerReviewsWithDictionary(&crr);
        r->updateCrrsAppend(json(c.page), c.append);
        std::vector<std::string> ids;
        for (const auto& review : r->reviews()) ids.push_back(review->reviewId().value_or(""));
        EXPECT_EQ(ids, c.ids);
    }
    // Another year empties the reviews; the same one keeps them; a stranger's index is 0.
    reviews->setSelectedAverage(reviews->averageForIndex(0));
    EXPECT_EQ(reviews->reviewCount(), 2);
    reviews->setSelectedAverage(reviews->averageForIndex(1));
    EXPECT_EQ(reviews->reviewCount(), 0);
    EXPECT_EQ(reviews->selectedYear(), 2014);
    // An index of 0 is also that of the first average, so a caller can't tell from it that the
    // average was unknown.
    EXPECT_EQ(reviews->indexForAverage(ZHAverageConsumerReview::initWithDictionary(os::Dictionary{})), 0);
    // A null record still yields an object, with no average selected and the year 0, so callers
    // needn't check for null.
    auto empty = ZHConsumerReviews::consumerReviewsWithDictionary(nullptr);
    EXPECT_EQ(empty->selectedYear(), 0);
    EXPECT_FALSE(empty->hasReviews());
    EXPECT_FALSE(empty->selectedAverage());
}

TEST(ZHResearchRecordsTest, YearAndTrimOrderAndSelection) {
    // The trims, their features, their styles and the years are all given out of order on purpose,
    // and a bare 5 among the trims has to be skipped.
    auto reply = json(R"J({"trims":[
          {"name":"A","features":["b","a"],"styles":[{"styleId":1,"msrp":30000,"grp":29000}]},
          {"name":"B","styles":[{"styleId":2,"grp":21000,"msrp":20000,"destination":900},{"styleId":3,"msrp":25000},
                                {"styleId":4,"grp":19000}]},
          {"name":"C"}, 5],
        "years":[{"year":2015,"modelYearId":15,"publicationState":"NEW_USED"},{"year":2013,"modelYearId":13}],
        "commonFeatures":["ABS"]})J");
    auto r = ZHYearTrimResult::initWithDictionaryPublicationState(reply, 0);
    std::vector<std::string> trims;
    for (const auto& t : r->trims()) trims.push_back(t->name().value_or(""));
    EXPECT_EQ(trims, (std::vector<std::string>{"C", "B", "A"}));  // no styles counts 0
    std::vector<std::int64_t> ids;
    for (const auto& s : r->trims()[1]->styles()) ids.push_back(s->styleId().value_or(0));
    // The order follows "grp", with a missing one as 0: style 3 has none, style 4 has 19000 and
    // style 2 has 21000. It doesn't follow the price shown, as style 3 costs more than style 2.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 4, 2}));
    // The price for new cars adds the destination charge to the MSRP: 20000 + 900 = 20900.
    EXPECT_EQ(r->trims()[1]->styles()[2]->price(), 20900);
    EXPECT_EQ(r->trims()[2]->features(), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(r->yearPhotos());
    // Years are sorted upwards, so 2013 comes first although the reply begins with 2015.
    EXPECT_EQ((*r->yearPhotos())[0]->year(), 2013);
    // A year sold both new and used has its own value, 3, and isn't split into two entries.
    EXPECT_EQ((*r->yearPhotos())[1]->publicationState(), 3);
    EXPECT_EQ(r->commonTrimFeatures(), std::vector<std::string>{"ABS"});
    auto used = ZHYearTrimResult::initWithDictionaryPublicationState(reply, 1);
    // No used price is in the reply. The price is then 0, with no fallback on the MSRP or "grp".
    EXPECT_EQ(used->trims()[1]->styles()[2]->price(), 0);  // used GRP

    auto style = ZHStyle::initWithDictionaryForTablet(json(R"J({"styleId":2,"year":2015,"subModelIdentifier":"sedan"})J"), false);
    // The year and the id lead to three positions in the sorted lists: 2015 is second among the
    // years, trim B second among C, B, A, and style 2 third among 3, 4, 2.
    r->setSelectedStyle(*style);
    EXPECT_EQ(r->selectedYearIndex(), 1u);
    EXPECT_EQ(r->selectedTrimIndex(), 1u);
    EXPECT_EQ(r->selectedTrim()->selectedStyleIndex(), 2u);
    EXPECT_EQ(r->subModelIdentifier(), "sedan");
    r->updateUserTrimSelection(r->trims().size());  // out of range: nothing changes
    EXPECT_EQ(r->selectedTrimIndex(), 1u);
    r->updateUserYearSelection(0);
    // Choosing a year puts the trim selection back to the first one, so a trim has to be chosen
    // after the year.
    EXPECT_EQ(r->selectedTrimIndex(), 0u);
    r->updateUserYearSelection(7);
    // An index beyond the years clears the selection, unlike the trims, where it is ignored.
    // Callers must expect no selected year.
    EXPECT_FALSE(r->selectedYear());
    auto noYears = ZHYearTrimResult::initWithDictionaryPublicationState(json(R"J({"years":"x"})J"), 0);
    // Years of the wrong kind leave the photo list absent, not empty, so it has to be checked
    // before use.
    EXPECT_FALSE(noYears->yearPhotos());
    EXPECT_FALSE(noYears->selectedYear());
    EXPECT_FALSE(noYears->selectedTrim());
}

}  // namespace

namespace {

// Listings carry text fields, and the converter turns one into a vehicle for some callers and into
// a finder style for others.
TEST(ZHStyleToVehicleTest, ListingsBecomeVehiclesAndStyles) {
    ZVVehicleInventory listing;
    listing.make = "Aurelia";
    listing.model = "Varo";
    listing.year = "2015";
    listing.submodel = "Sedan LX";
    listing.setInventoryType(std::string("CPO"));
    auto converter = ZHStyleToVehicle::sharedInstance();
    auto vehicle = converter->getVehicleEquivalentFromInventory(listing);
    // The short submodel keeps the trim part, "LX", and the full "Sedan LX" goes into the submodel
    // name.
    EXPECT_EQ(vehicle->submodel(), "LX");
    EXPECT_EQ(vehicle->submodelName(), "Sedan LX");
    EXPECT_EQ(vehicle->year(), "2015");
    EXPECT_EQ(vehicle->publicationState(), 2);
    auto style = converter->getStyleEquivalentFromInventory(listing);
    EXPECT_EQ(style->makeName(), "Aurelia");
    // The style needs a number for the year, so the listing's text "2015" is converted.
    EXPECT_EQ(style->year(), 2015);
    // The style takes the whole submodel text as its identifier, not the shortened "LX" of the
    // vehicle.
    EXPECT_EQ(style->subModelIdentifier(), "Sedan LX");
    EXPECT_EQ(style->publicationState(), 2);
    ZVVehicleInventory odd;
    odd.setInventoryType(std::string("LEASE"));
    // An inventory type that isn't recognised gives state 0, the same as a new car.
    EXPECT_EQ(converter->getVehicleEquivalentFromInventory(odd)->publicationState(), 0);
    // A listing without a submodel leaves the vehicle's submodel absent, not empty.
    EXPECT_FALSE(converter->getVehicleEquivalentFromInventory(odd)->submodel());
}

}  // namespace
