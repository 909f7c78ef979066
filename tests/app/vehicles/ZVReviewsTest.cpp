// Review records and their JSON: code tables, the collection's look-ups, the merge of pages by
// review id, the "N/A" rules, dealer paging and the editorial written to the recents.
#include <gtest/gtest.h>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/reviews/ZVReviewsAssembler.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/json/JSONReader.h"

namespace {

// Takes the parsed value without a check, so the text passed in has to be valid JSON.
os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }
using Text = std::optional<std::string>;
auto assembler() { return ZVReviewsAssembler::sharedInstance(); }

TEST(ZVReviewsTest, AuthorAndRatingCodeTables) {
    // Pairs a code setter with the getter of its display text, so one loop covers the five author
    // fields. The position of a text in the list is its code: for the driving terrain, 2 is
    // "Mixed" and 3 is "N/A".
    struct Case {
        void (ZVReviewAuthor::*set)(std::int32_t);
        const Text& (ZVReviewAuthor::*text)() const;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {&ZVReviewAuthor::setMilesPerYear, &ZVReviewAuthor::milesPerYearDisplayValue,
         {"Less than 10,000", "Between 10,000 and 15,000", "Between 15,000 and 20,000", "Over 20,000", "N/A"}},
        {&ZVReviewAuthor::setDrivingTerrain, &ZVReviewAuthor::drivingTerrainDisplayValue, {"City", "Highway", "Mixed", "N/A"}},
        {&ZVReviewAuthor::setHeight, &ZVReviewAuthor::heightDisplayValue,
         {"Under 5\"2\"", "Between 5\"2 and 5\"11\"", "Over 6\"", "N/A"}},
        {&ZVReviewAuthor::setAge, &ZVReviewAuthor::ageDisplayValue,
         {"Under 30", "Between 30 and 45", "Between 46 and 60", "Over 60", "N/A"}},
        {&ZVReviewAuthor::setGender, &ZVReviewAuthor::genderDisplayValue, {"Male", "Female", "N/A"}},
    };
    for (const Case& c : cases) {
        // The same author takes the codes one after another, so a text left over from the previous
        // code would show up in the out-of-range checks.
        auto author = ZVReviewAuthor::reviewAuthor();
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            ((*author).*(c.set))(static_cast<std::int32_t>(i));
            EXPECT_EQ(((*author).*(c.text))(), Text(c.texts[i]));
        }
        ((*author).*(c.set))(static_cast<std::int32_t>(c.texts.size()));
        // The list size is the first code past the table, for example 3 for the gender. It gives
        // no text at all, which differs from "N/A", the text of the last valid code.
        EXPECT_EQ(((*author).*(c.text))(), std::nullopt);
        ((*author).*(c.set))(-1);
        EXPECT_EQ(((*author).*(c.text))(), std::nullopt);
    }
    // A new author already has gender code 0, the code for "Male", but no text. The code alone
    // cannot tell an unset gender from a set one; the missing text can.
    EXPECT_EQ(ZVReviewAuthor::reviewAuthor()->gender(), 0);
    EXPECT_EQ(ZVReviewAuthor::reviewAuthor()->genderDisplayValue(), std::nullopt);

    const char* categories[] = {"Performance",     "Comfort",         "Fuel Economy",  "Fun To Drive",
                                "Interior Design", "Exterior Design", "Build Quality", "Reliability"};
    auto rating = ZVReviewRating::reviewRating();
    for (int i = 0; i < 8; ++i) {
        rating->setCategory(i);
        EXPECT_EQ(rating->categoryDisplayName(), Text(categories[i]));
    }
    // A code past the table leaves no name behind from the one before.
    rating->setCategory(8);
    EXPECT_EQ(rating->categoryDisplayName(), std::nullopt);
}

TEST(ZVReviewsTest, CollectionStateAndLookups) {
    auto reviews = ZVReviews::reviews();
    EXPECT_EQ(reviews->consumerReviewsCount(), 0);
    // The value -1 stands for no page loaded yet, so page 0 stays usable as a real page number.
    EXPECT_EQ(reviews->lastPageLoaded(), -1);
    EXPECT_FALSE(reviews->hasEditorial());
    EXPECT_FALSE(reviews->hasReviewIndex());
    EXPECT_GE(reviews->consumerReviews().capacity(), 25u);

    // The twin is a different object with the same id. Duplicates are refused by object and not by
    // id: adding the first review twice leaves one entry, while the twin gets an entry of its own.
    auto a = ZVReview::review(true);
    a->setReviewId(std::string("R-1"));
    auto twin = ZVReview::review(true);
    twin->setReviewId(std::string("R-1"));
    reviews->addReview(a);
    reviews->addReview(a);
    reviews->addReview(nullptr);
    EXPECT_EQ(reviews->consumerReviewsCount(), 1);
    EXPECT_FALSE(reviews->hasReviewIndex());  // no editorial yet
    reviews->addReview(twin);
    EXPECT_EQ(reviews->consumerReviewsCount(), 2);
    // Two entries now share this id, and the one added first answers. Ids are compared with their
    // case, so "r-1" finds nothing.
    EXPECT_EQ(reviews->consumerReviewWithId(std::string("R-1")), a);
    EXPECT_FALSE(reviews->consumerReviewWithId(std::string("r-1")));
    EXPECT_FALSE(reviews->consumerReviewWithId(std::nullopt));
    EXPECT_EQ(reviews->consumerReviewWithIndex(1), twin);
    // Valid positions run from 0 to the count minus one. With two reviews, both -1 and 2 give null
    // instead of failing.
    EXPECT_FALSE(reviews->consumerReviewWithIndex(-1));
    EXPECT_FALSE(reviews->consumerReviewWithIndex(2));

    // The flag given at creation decides where addReview puts a review. A non-consumer review
    // fills the single editorial slot and leaves the consumer count alone.
    auto editorial = ZVReview::review(false);
    reviews->addReview(editorial);
    EXPECT_EQ(reviews->editorial(), editorial);
    // Two consumer reviews were not enough for this; it turns true once the editorial is there.
    EXPECT_TRUE(reviews->hasReviewIndex());
    auto newer = ZVReview::review(false);
    // A second editorial replaces the first instead of being added next to it.
    reviews->addReview(newer);
    EXPECT_EQ(reviews->editorial(), newer);
    EXPECT_EQ(reviews->consumerReviewsCount(), 2);

    // A list set as a whole keeps the invariants and answers look-ups.
    reviews->setConsumerReviews({twin, a, twin, nullptr, editorial});
    // Five elements went in and two remain: the repeated twin, the null and the editorial are
    // dropped. The order is kept, so the twin now comes first and answers for the shared id.
    ASSERT_EQ(reviews->consumerReviewsCount(), 2);
    EXPECT_EQ(reviews->consumerReviewWithId(std::string("R-1")), twin);
    // Setting a list also renews what addReview knows to be present, so a review that came in with
    // the list is not added again.
    reviews->addReview(a);
    EXPECT_EQ(reviews->consumerReviewsCount(), 2);

    // These values are set so that the checks after the clear show which of them it resets. Only
    // the last page goes back, from 3 to -1; the editorial, the more-coming flag and the total of
    // 40 stay.
    reviews->setLastPageLoaded(3);
    reviews->setMoreComing(true);
    reviews->setTotalConsumerReviewCount(40);
    reviews->clearConsumerReviews();
    EXPECT_EQ(reviews->consumerReviewsCount(), 0);
    EXPECT_FALSE(reviews->consumerReviewWithId(std::string("R-1")));
    // Clearing has to forget membership along with the list, or this review would be refused as a
    // duplicate.
    reviews->addReview(a);
    EXPECT_EQ(reviews->consumerReviewsCount(), 1);
    EXPECT_EQ(reviews->lastPageLoaded(), -1);
    EXPECT_TRUE(reviews->hasEditorial());
    EXPECT_TRUE(reviews->moreComing());
    EXPECT_EQ(reviews->totalConsumerReviewCount(), 40);
}

TEST(ZVReviewsTest, ReviewDateTextAndDescription) {
    auto review = ZVReview::review(true);
    EXPECT_TRUE(review->isUserReview());
    // Setting a date also computes its display text. The test asks only that the text is not empty
    // and leaves its format open.
    review->setDate(os::Date{1400000000});
    ASSERT_TRUE(review->formattedDate());
    EXPECT_FALSE(review->formattedDate()->empty());
    // A marker that no date would produce. It shows when the text is recomputed: it survives
    // setting an equal date and disappears with a different one.
    review->setFormattedDate(std::string("kept"));
    review->setDate(os::Date{1400000000});  // the same date computes nothing
    EXPECT_EQ(review->formattedDate(), Text("kept"));
    review->setDate(os::Date{1500000000});
    EXPECT_NE(review->formattedDate(), Text("kept"));
    review->setUserReviewBody(std::string("Roomy."));
    // The middle of the description is an address that changes from run to run, so only the
    // beginning and the end are compared.
    EXPECT_TRUE(review->description().starts_with("ZVReview<0x"));
    EXPECT_TRUE(review->description().ends_with("> Roomy."));
    auto editorial = ZVReview::review(false);
    EXPECT_FALSE(editorial->hasEditorialContent());
    // An empty body counts as no content, just like a body that was never set.
    editorial->setEditorialBody(std::string(""));
    EXPECT_FALSE(editorial->hasEditorialContent());
    editorial->setEditorialBody(std::string("<p>Full</p>"));
    EXPECT_TRUE(editorial->hasEditorialContent());
    // The description of an editorial ends with the editorial body, that of a consumer review with
    // the user review body.
    EXPECT_TRUE(editorial->description().ends_with("> <p>Full</p>"));
}

TEST(ZVReviewsTest, EnumNames) {
    using A = ZVReviewsAssembler;
    // Pairs a reader of service names with the names it knows, in code order: the position of a
    // name is the code it has to give.
    struct Case {
        std::int32_t (*read)(const Text&);
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {&A::milesPerYearFromEnumName, {"TO_10K", "BETWEEN_10K_15K", "BETWEEN_15K_20K", "OVER_20K"}},
        {&A::drivingTerrainFromEnumName, {"CITY", "HIGHWAY", "MIXED"}},
        {&A::authorHeightFromEnumName, {"UNDER52", "BETWEEN_52_511", "OVER6"}},
        {&A::authorAgeFromEnumName, {"UNDER_30", "BETWEEN_30_45", "BETWEEN_46_60", "OVER_60"}},
        {&A::authorGenderFromEnumName, {"MALE", "FEMALE"}},
    };
    for (const Case& c : cases) {
        // The code for an unknown or missing name is the number of known names. That is the code
        // whose display text is "N/A": 4 for the miles per year, 2 for the gender.
        auto last = static_cast<std::int32_t>(c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(c.read(std::string(c.names[i])), static_cast<std::int32_t>(i));
        EXPECT_EQ(c.read(std::string("UNSPECIFIED")), last);
        EXPECT_EQ(c.read(std::nullopt), last);
        std::string lower = c.names[0];
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF. The lower-case name must then be treated as unknown.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(c.read(lower), last);
    }
    // This field has no code for "unspecified". Anything but the two known names gives no value,
    // so callers must tell three states apart: 1, 0 and absent.
    EXPECT_EQ(A::hasKidsFromEnumName(std::string("YES")), 1);
    EXPECT_EQ(A::hasKidsFromEnumName(std::string("NO")), 0);
    EXPECT_EQ(A::hasKidsFromEnumName(std::string("UNSPECIFIED")), std::nullopt);
    EXPECT_EQ(A::hasKidsFromEnumName(std::nullopt), std::nullopt);
    // The names stand in the order of the category codes, so they line up with the display names
    // in the code table test. An unknown name gives no value here instead of a code past the
    // table, which lets the reader of review details skip such a rating.
    const char* types[] = {"PERFORMANCE",     "COMFORT",         "FUEL_ECONOMY",  "FUN_TO_DRIVE",
                           "INTERIOR_DESIGN", "EXTERIOR_DESIGN", "BUILD_QUALITY", "RELIABILITY"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(A::ratingCategoryFromEnumName(std::string(types[i])), i);
    EXPECT_EQ(A::ratingCategoryFromEnumName(std::string("TOWING")), std::nullopt);
    EXPECT_EQ(A::ratingCategoryFromEnumName(std::string("comfort")), std::nullopt);
}

// The first review is nearly complete but has an unspecified mileage, an empty suggestion and no
// favourite features. The second leaves out the author fields and names a style the test vehicle
// does not have. Publication dates are in milliseconds.
const char* kPage = R"({"crrReviews":{"totalConsumerReviewCount":57,"moreComing":true,"reviews":[
  {"reviewId":"R-1","publicationDate":1400000000000,"styleId":11,"author":"Sam","kidsUnderTwelve":"NO",
   "milesPerYear":"UNSPECIFIED","drivingTerrain":"MIXED","authorHeight":"OVER6","authorAge":"OVER_60",
   "authorGender":"FEMALE","title":"Great commuter","body":"Quiet.","suggestedImprovements":"",
   "dealerRecommended":1,"overallRating":4.5},
  {"reviewId":"R-2","publicationDate":1500,"styleId":99,"title":"Fine","favoriteFeatures":"Seats",
   "suggestedImprovements":"Cup holders","overallRating":3}]}})";

TEST(ZVReviewsTest, OwnerPageReadAndMergedTwice) {
    auto vehicle = ZVVehicle::vehicle();
    auto style = ZVStyle::styleWithTrim(nullptr);
    // The id must be set before the page is read, because the reader looks for the review's style
    // among the vehicle's styles at that moment.
    style->setStyleId(11);
    vehicle->addStyleWithTrimName(style, std::string("EX"));
    auto page = json(kPage);
    assembler()->updateVehicleWithReviews(vehicle, &page);
    auto reviews = vehicle->reviews();
    ASSERT_TRUE(reviews);
    EXPECT_EQ(reviews->vehicle(), vehicle);
    ASSERT_EQ(reviews->consumerReviewsCount(), 2);
    EXPECT_EQ(reviews->totalConsumerReviewCount(), 57);
    EXPECT_TRUE(reviews->moreComing());
    EXPECT_EQ(reviews->lastPageLoaded(), -1);  // paging is the repository's
    auto first = reviews->consumerReviewWithIndex(0);
    EXPECT_EQ(first->reviewId(), Text("R-1"));
    // Milliseconds become seconds: 1400000000000 divided by 1000 is 1400000000.
    EXPECT_EQ(first->date(), os::Date{1400000000});
    EXPECT_EQ(first->style(), style);
    // A consumer review does not point back to the vehicle; the collection that holds it does.
    EXPECT_FALSE(first->vehicle());
    EXPECT_EQ(first->author()->name(), Text("Sam"));
    EXPECT_EQ(first->author()->hasKids(), 0);
    // "UNSPECIFIED" is not one of the four known mileage names, so it gives code 4, whose text is
    // "N/A".
    EXPECT_EQ(first->author()->milesPerYear(), 4);
    EXPECT_EQ(first->author()->milesPerYearDisplayValue(), Text("N/A"));
    EXPECT_EQ(first->author()->heightDisplayValue(), Text("Over 6\""));
    EXPECT_EQ(first->author()->ageDisplayValue(), Text("Over 60"));
    EXPECT_EQ(first->author()->genderDisplayValue(), Text("Female"));
    // An empty string and a missing key end up the same in these two fields: both read as "N/A".
    EXPECT_EQ(first->crrSuggestedImprovements(), Text("N/A"));
    EXPECT_EQ(first->crrFavoriteFeatures(), Text("N/A"));
    EXPECT_TRUE(first->drrDealerRecommended());
    EXPECT_FLOAT_EQ(first->overallRating(), 4.5f);
    auto second = reviews->consumerReviewWithIndex(1);
    // The fraction is kept: 1500 milliseconds are 1.5 seconds, not 1 or 2.
    EXPECT_EQ(second->date(), os::Date{1.5});
    EXPECT_FALSE(second->style());  // the vehicle has no style 99
    EXPECT_EQ(second->author()->hasKids(), std::nullopt);
    EXPECT_EQ(second->crrFavoriteFeatures(), Text("Seats"));
    EXPECT_FALSE(second->drrDealerRecommended());

    // The same page again, with new texts, a moved date and no style: the same objects, updated.
    auto again = json(R"({"crrReviews":{"moreComing":"yes","reviews":[
      {"reviewId":"R-1","publicationDate":1,"styleId":12,"title":"Still great","dealerRecommended":256,"overallRating":5},
      {"reviewId":"R-3","title":"New"}]}})");
    assembler()->updateVehicleWithReviews(vehicle, &again);
    // Pages are merged by review id. R-1 is updated in place, R-3 is appended, and R-2 stays
    // although this page does not mention it, which makes three.
    ASSERT_EQ(reviews->consumerReviewsCount(), 3);
    EXPECT_EQ(reviews->consumerReviewWithIndex(0), first);
    EXPECT_EQ(first->userReviewTitle(), Text("Still great"));
    // Texts follow the latest page even where it has none, so the missing body clears "Quiet.".
    // The date and the style keep what the first page gave them.
    EXPECT_EQ(first->userReviewBody(), std::nullopt);
    EXPECT_EQ(first->date(), os::Date{1400000000});
    EXPECT_EQ(first->style(), style);
    EXPECT_FALSE(first->drrDealerRecommended());  // 256 keeps no low bit
    EXPECT_EQ(first->author()->name(), std::nullopt);
    EXPECT_EQ(reviews->consumerReviewWithIndex(2)->userReviewTitle(), Text("New"));
    // The total also follows the latest page: without the key the earlier 57 is gone. The text
    // "yes" is neither a boolean nor a number, so the more-coming flag reads as false.
    EXPECT_EQ(reviews->totalConsumerReviewCount(), std::nullopt);
    EXPECT_FALSE(reviews->moreComing());
}

TEST(ZVReviewsTest, ValuesOfAnotherKindReadAsAbsent) {
    // One vehicle takes the five texts in turn, so anything that one of them wrongly leaves behind
    // is still there for the checks after the loop.
    auto vehicle = ZVVehicle::vehicle();
    for (const char* text : {R"({"editorial":"text","crrReviews":[1,2]})", R"({"crrReviews":{"reviews":{"a":1}}})",
                             R"({"crrReviews":null,"editorial":null})", "[]", "5"}) {
        // The reader's result is used directly here, and null is passed on if it holds no value.
        // The assembler has to accept null as well.
        auto value = os::JSONReader::read(std::string_view(text));
        assembler()->updateVehicleWithReviews(vehicle, value ? &value.value() : nullptr);
    }
    ASSERT_TRUE(vehicle->reviews());  // made even for nothing to apply
    EXPECT_FALSE(vehicle->reviews()->hasEditorial());
    EXPECT_EQ(vehicle->reviews()->consumerReviewsCount(), 0);
    auto odd = json(R"({"editorial":{"pro":5,"review":["x"],"con":"<p>Con</p>"},"crrReviews":{"moreComing":2,
      "totalConsumerReviewCount":"12","reviews":[7,null,{"reviewId":42,"title":{"t":1},"overallRating":"4",
      "publicationDate":"soon","dealerRecommended":"1","author":3}]}})");
    assembler()->updateVehicleWithReviews(vehicle, &odd);
    // The editorial is an object, so it is read even though two of its three fields are of the
    // wrong kind. The number and the array read as absent, and the good field next to them is
    // kept.
    auto editorial = vehicle->reviews()->editorial();
    ASSERT_TRUE(editorial);
    // Unlike a consumer review, the editorial does point back to its vehicle.
    EXPECT_EQ(editorial->vehicle(), vehicle);
    EXPECT_EQ(editorial->pros(), std::nullopt);
    EXPECT_EQ(editorial->editorialBody(), std::nullopt);
    EXPECT_EQ(editorial->cons(), Text("<p>Con</p>"));
    EXPECT_TRUE(vehicle->reviews()->moreComing());  // a non-zero number
    // A number inside a string is not converted, so "12" counts as no total.
    EXPECT_EQ(vehicle->reviews()->totalConsumerReviewCount(), std::nullopt);
    // Elements that are no objects still read as reviews without values, as null-safe reads give.
    ASSERT_EQ(vehicle->reviews()->consumerReviewsCount(), 3);
    // None of the three reviews has a readable id, as 42 is a number and not a text. Absent ids do
    // not match each other, so the reviews stay separate entries.
    auto last = vehicle->reviews()->consumerReviewWithIndex(2);
    EXPECT_EQ(last->reviewId(), std::nullopt);
    EXPECT_EQ(last->userReviewTitle(), std::nullopt);
    EXPECT_EQ(last->date(), std::nullopt);
    EXPECT_FALSE(last->drrDealerRecommended());
    // The rating has no absent state: a text such as "4" leaves it at 0, the same as a review
    // without a rating.
    EXPECT_EQ(last->overallRating(), 0);
}

TEST(ZVReviewsTest, DealerPagesSetMoreComingFromTheTotal) {
    std::string reviews;
    // Builds ten reviews with the ids D-0 to D-9, with a comma in front of every one but the
    // first.
    for (int i = 0; i < 10; ++i) reviews += std::string(i ? "," : "") + R"({"reviewId":"D-)" + std::to_string(i) + R"(","styleId":1})";
    struct Case {
        const char* total;
        bool moreComing;
    };
    // For a dealer the page's own flag, true in every case here, is ignored. More is coming only
    // if the whole part of the total exceeds the ten reviews held: 10.9 counts as 10 and gives
    // false, 11.2 counts as 11 and gives true. A null total gives false.
    for (auto [total, more] : {Case{"10", false}, Case{"25", true}, Case{"null", false}, Case{"10.9", false}, Case{"11.2", true}}) {
        // A new dealer per case, since merging into an earlier collection would blur the count of
        // ten.
        auto dealer = os::make<ZVDealer>();
        auto page = json(("{\"drrReviews\":{\"moreComing\":true,\"totalConsumerReviewCount\":" + std::string(total) +
                          ",\"reviews\":[" + reviews + "]}}").c_str());
        assembler()->updateDealerWithReviews(dealer, &page);
        ASSERT_TRUE(dealer->reviews());
        EXPECT_EQ(dealer->reviews()->consumerReviewsCount(), 10);
        EXPECT_EQ(dealer->reviews()->moreComing(), more) << total;
        // The reviews name style 1, but for a dealer no style is attached.
        EXPECT_FALSE(dealer->reviews()->consumerReviewWithIndex(0)->style());
    }
    auto dealer = os::make<ZVDealer>();
    // Reviews under the vehicle key are not read for a dealer. The collection is still created and
    // stays empty.
    auto ownerShape = json(R"({"crrReviews":{"reviews":[{"reviewId":"x"}]}})");
    assembler()->updateDealerWithReviews(dealer, &ownerShape);
    ASSERT_TRUE(dealer->reviews());
    EXPECT_EQ(dealer->reviews()->consumerReviewsCount(), 0);
}

TEST(ZVReviewsTest, ReviewDetailsSkipUnknownTypes) {
    auto review = ZVReview::review(true);
    auto details = json(R"({"ratings":[{"type":"PERFORMANCE","value":4.5},{"type":"TOWING","value":1},
      {"value":2},{"type":"COMFORT"},"RELIABILITY",{"type":"RELIABILITY","value":"5"}]})");
    assembler()->updateReviewWithReviews(*review, &details);
    // Three of the six elements survive. The unknown type, the object without a type and the bare
    // string are skipped; a known type without a usable number is kept with the value 0.
    ASSERT_EQ(review->consumerRatings().size(), 3u);
    EXPECT_EQ(review->consumerRatings()[0]->categoryDisplayName(), Text("Performance"));
    EXPECT_FLOAT_EQ(review->consumerRatings()[0]->value(), 4.5f);
    EXPECT_EQ(review->consumerRatings()[1]->category(), 1);
    EXPECT_EQ(review->consumerRatings()[1]->value(), 0);  // the Comfort score is the service's own
    EXPECT_EQ(review->consumerRatings()[2]->category(), 7);
    EXPECT_EQ(review->consumerRatings()[2]->value(), 0);
    // The ratings are replaced, not added to, so a null list empties what the earlier details had
    // filled.
    auto none = json(R"({"ratings":null})");
    assembler()->updateReviewWithReviews(*review, &none);
    EXPECT_TRUE(review->consumerRatings().empty());
}

TEST(ZVReviewsTest, EditorialWrittenAndReadBack) {
    auto vehicle = ZVVehicle::vehicle();
    // A vehicle without a collection passes null here, and the result is an empty dictionary.
    EXPECT_TRUE(assembler()->writeReviews(vehicle->reviews()).empty());
    // Each field gets its own letter, so two swapped keys would be noticed. Note that "review"
    // fills the editorial body, while "body" is a separate field.
    auto all = json(R"({"editorial":{"pro":"a","con":"b","body":"c","interior":"d","driving":"e","whatsNew":"f",
      "powertrain":"g","fvZemvaleSays":"h","safety":"i","zemvaleSays":"j","introduction":"k","review":"l"},
      "crrReviews":{"reviews":[{"reviewId":"R-1"}],"totalConsumerReviewCount":1}})");
    assembler()->updateVehicleWithReviews(vehicle, &all);
    auto e = vehicle->reviews()->editorial();
    EXPECT_EQ(std::vector<Text>({e->pros(), e->cons(), e->body(), e->interior(), e->driving(), e->whatsNew(),
                                 e->powerTrain(), e->fvWhatZemvaleSays(), e->safety(), e->whatZemvaleSays(),
                                 e->introduction(), e->editorialBody()}),
              std::vector<Text>({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}));
    // The page sets no grade, so one is set by hand; otherwise its absence from the written
    // dictionary would prove nothing.
    e->setEditorialGrade(std::string("A"));
    // Only the editorial is written: no owner reviews, grade, total or paging.
    EXPECT_EQ(os::Value(assembler()->writeReviews(vehicle->reviews())),
              json(R"({"editorial":{"pro":"a","con":"b","interior":"d","introduction":"k","driving":"e","powertrain":"g",
                       "whatsNew":"f","fvZemvaleSays":"h","zemvaleSays":"j","safety":"i","body":"c","review":"l"}})"));
    // The order of the keys is fixed by the writer and not taken from the page read: "body" came
    // third there and is written next to last.
    auto keys = assembler()->writeReviews(vehicle->reviews())["editorial"].dictionary()->keys();
    EXPECT_EQ(keys, (std::vector<std::string>{"pro", "con", "interior", "introduction", "driving", "powertrain",
                                              "whatsNew", "fvZemvaleSays", "zemvaleSays", "safety", "body", "review"}));

    auto partial = ZVVehicle::vehicle();
    // Absent fields are left out when writing, not stored as nulls, so an editorial with two
    // fields gives back exactly these two keys.
    auto two = json(R"({"editorial":{"pro":"<p>Pro</p>","review":"<p>All</p>"}})");
    assembler()->updateVehicleWithReviews(partial, &two);
    os::Value written(assembler()->writeReviews(partial->reviews()));
    EXPECT_EQ(written, two);
    // Reading into a new vehicle shows that the written dictionary alone is enough to restore the
    // editorial.
    auto back = ZVVehicle::vehicle();
    assembler()->updateVehicleWithReviews(back, &written);
    EXPECT_EQ(back->reviews()->editorial()->pros(), Text("<p>Pro</p>"));
    EXPECT_EQ(back->reviews()->editorial()->cons(), std::nullopt);
    EXPECT_EQ(back->reviews()->editorial()->editorialGrade(), std::nullopt);
    // A single missing review gives no value at all, while a missing collection gives an empty
    // dictionary.
    EXPECT_EQ(assembler()->writeReview(nullptr), std::nullopt);
}

TEST(ZVReviewsTest, DispatcherAndStandaloneCreators) {
    // The object carries a field of each kind of review, so the flag and not the content decides
    // how it is read.
    auto object = json(R"({"reviewId":"R-9","pro":"p"})");
    EXPECT_FALSE(assembler()->createReviewIsConsumerForVehicle(nullptr, true, nullptr));
    auto consumer = assembler()->createReviewIsConsumerForVehicle(&object, true, nullptr);
    EXPECT_TRUE(consumer->isUserReview());
    EXPECT_EQ(consumer->reviewId(), Text("R-9"));
    auto editorial = assembler()->createReviewIsConsumerForVehicle(&object, false, nullptr);
    EXPECT_FALSE(editorial->isUserReview());
    EXPECT_EQ(editorial->pros(), Text("p"));
    auto collection = ZVReviews::reviews();
    // A null list and an empty one both leave the collection as it was.
    assembler()->updateConsumerReviewWithConsumerReview(nullptr, *collection);
    os::Array empty;
    assembler()->updateConsumerReviewWithConsumerReview(&empty, *collection);
    EXPECT_EQ(collection->consumerReviewsCount(), 0);
}

}  // namespace
