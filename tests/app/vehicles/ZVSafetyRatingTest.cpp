// Crash-test results: grade texts, star texts, the row sets by model year, and the JSON read from
// the service and written to the recents.
#include <gtest/gtest.h>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/safety/ZVSafetyRatingAssembler.h"
#include "os/json/JSONReader.h"

namespace {

os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }
auto assembler() { return ZVSafetyRatingAssembler::sharedInstance(); }

// Collects the row titles in display order, so one comparison checks the choice of rows and their
// order together.
std::vector<std::string> titles(const os::Ref<ZVSafetyRating>& r) {
    std::vector<std::string> out;
    for (const auto& row : r->NHTSARatings()) out.push_back(row->ratingCategory());
    return out;
}

TEST(ZVSafetyRatingTest, GradeTexts) {
    struct Case {
        std::optional<std::string> text;
        std::int32_t code;
    };
    // Case is ignored but spaces are not, so "Good " is not recognised. Unknown, empty and missing
    // texts share code 0, which means an unknown grade cannot be told from a missing one
    // afterwards.
    for (auto [text, code] : {Case{"Good", 1}, Case{"good", 1}, Case{"ACCEPTABLE", 2}, Case{"Marginal", 3},
                              Case{"poor", 4}, Case{"Excellent", 0}, Case{"", 0}, Case{std::nullopt, 0},
                              Case{"Good ", 0}})
        EXPECT_EQ(ZVSafetyRating::iihsRatingFromString(text), code) << text.value_or("nil");
    // Codes 1 to 4 have a grade; 0, 5 and -1 all read "Not Tested", so a code outside the table
    // still gives a text.
    const char* names[] = {"Not Tested", "Good", "Acceptable", "Marginal", "Poor", "Not Tested"};
    for (int code = 0; code <= 5; ++code) EXPECT_EQ(ZVSafetyRating::iihsRatingToString(code), names[code]);
    EXPECT_EQ(ZVSafetyRating::iihsRatingToString(-1), "Not Tested");
}

TEST(ZVSafetyRatingTest, StarTexts) {
    struct Case {
        const char* json;
        std::optional<double> stars;
    };
    // A JSON number is taken whole, so 4.5 stays 4.5. A text counts only by its first character,
    // which must be a digit from 0 to 5: "4.5" gives 4, "10" gives 1, and "6" and "Five" give
    // nothing.
    for (auto [text, stars] : {Case{"4", 4.0}, Case{"4.5", 4.5}, Case{"\"5 stars overall\"", 5.0}, Case{"\"4.5\"", 4.0},
                               Case{"\"10\"", 1.0}, Case{"\"0\"", 0.0}, Case{"\"6\"", std::nullopt},
                               Case{"\"Five\"", std::nullopt}, Case{"\"\"", std::nullopt}, Case{"true", std::nullopt},
                               Case{"[5]", std::nullopt}}) {
        // Wrapping the text in an array makes any kind of value readable as an element. The
        // pointer passed on the next line points into this local value, which has to stay alive
        // during the call.
        auto value = json((std::string("[") + text + "]").c_str());
        EXPECT_EQ(ZVSafetyRatingAssembler::nhtsaRatingFromString(&(*value.array())[0]), stars) << text;
    }
    EXPECT_EQ(ZVSafetyRatingAssembler::nhtsaRatingFromString(nullptr), std::nullopt);
}

TEST(ZVSafetyRatingTest, RowsByModelYear) {
    struct Case {
        std::optional<std::string> year;
        bool pre2011;
    };
    // The year is the number at the start of the text, so "2009 model" is 2009 while "MY2009" has
    // none. Years from 1 to 2010 would select the five older rows; a missing, zero or oversized
    // year selects the four newer ones.
    for (auto [year, pre] : {Case{"2010", true}, Case{"1999", true}, Case{"2011", false}, Case{"", false},
                             Case{std::nullopt, false}, Case{"0", false}, Case{"2009 model", true}, Case{"MY2009", false},
                             Case{"99999999999999", false}}) {
        auto vehicle = ZVVehicle::vehicle();
        vehicle->setYear(year);
        auto rating = ZVSafetyRating::safetyRatingWithVehicle(vehicle);
        EXPECT_EQ(rating->isPre2011NHTSA(), pre) << year.value_or("nil");
        EXPECT_EQ(rating->NHTSARatings().size(), pre ? 5u : 4u);
    }
    EXPECT_FALSE(ZVSafetyRating::safetyRatingWithVehicle(nullptr)->isPre2011NHTSA());

    auto vehicle = ZVVehicle::vehicle();
    vehicle->setYear(std::string("2010"));
    auto rating = ZVSafetyRating::safetyRatingWithVehicle(vehicle);
    rating->setDriver(4);
    rating->setSideImpact(2);
    EXPECT_EQ(titles(rating), (std::vector<std::string>{"Passenger", "Driver", "Side Impact", "Side Impact Rear", "Rollover"}));
    EXPECT_EQ(rating->NHTSARatings()[1]->rating(), 4);
    // A row appears even when its value was never set, so the display has to cope with a row
    // without stars.
    EXPECT_EQ(rating->NHTSARatings()[0]->rating(), std::nullopt);
    EXPECT_NE(rating->NHTSARatings()[0], rating->NHTSARatings()[0]);  // new rows on each call
    // The year is read from the vehicle on each call. Changing it switches the rows of the
    // existing rating object, without building a new one.
    vehicle->setYear(std::string("2015"));
    // Both row sets have a "Rollover" title, but the newer set takes its value from this separate
    // field.
    rating->setRolloverPost2011(3);
    EXPECT_EQ(titles(rating), (std::vector<std::string>{"Overall Vehicle", "Overall Front", "Overall Side Impact", "Rollover"}));
    EXPECT_EQ(rating->NHTSARatings()[3]->rating(), 3);
    auto iihs = rating->IIHSRatings();
    ASSERT_EQ(iihs.size(), 4u);
    EXPECT_EQ(iihs[0]->ratingCategory(), "Frontal Offset Test");
    EXPECT_EQ(iihs[1]->ratingCategory(), "Side Impact Test");
    // The side impact code 2 set above appears here as its grade text; the fields never set read
    // "Not Tested".
    EXPECT_EQ(iihs[1]->ratingGrade(), "Acceptable");
    EXPECT_EQ(iihs[2]->ratingCategory(), "Roof Strength Test");
    EXPECT_EQ(iihs[3]->ratingCategory(), "Rear Crash Protection");
    EXPECT_EQ(iihs[3]->ratingGrade(), "Not Tested");
}

TEST(ZVSafetyRatingTest, ReadOverwritesAndWritesBack) {
    auto vehicle = ZVVehicle::vehicle();
    auto empty = json("{}");
    // An empty object, a null and an array create no rating, so the vehicle still has none after
    // the three calls.
    assembler()->updateVehicleWithSafetyRating(vehicle, &empty);
    assembler()->updateVehicleWithSafetyRating(vehicle, nullptr);
    auto list = json("[1]");
    assembler()->updateVehicleWithSafetyRating(vehicle, &list);
    EXPECT_FALSE(vehicle->safetyRatings());

    // Mixes usable and unusable values. A grade given as the number 3 reads as 0, not as
    // "Marginal", and "Four" leaves its star value absent because it does not start with a digit.
    auto reply = json(R"({"iihsRoofStrength":"good","iihsSideImpact":"Excellent","iihsFrontalOffset":3,
      "nhtsaOverall":"5 stars","nhtsaFrontal":"Four","nhtsaSide":4,"nhtsaDriver":null,"nhtsaRolloverPost2011":"3"})");
    assembler()->updateVehicleWithSafetyRating(vehicle, &reply);
    auto rating = vehicle->safetyRatings();
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->vehicle(), vehicle);
    EXPECT_EQ(rating->roofStrength(), 1);
    EXPECT_EQ(rating->sideImpact(), 0);
    EXPECT_EQ(rating->frontalOffset(), 0);
    EXPECT_EQ(rating->overallVehicleRating(), 5.0);
    EXPECT_EQ(rating->overallFrontalCrashRating(), std::nullopt);
    EXPECT_EQ(rating->overallSideCrashRating(), 4);
    EXPECT_EQ(rating->driver(), std::nullopt);
    // The four grades are always written, as texts, so the unknown "Excellent" comes back as "Not
    // Tested". Star values are written as numbers and only where present: "5 stars" becomes 5, and
    // the frontal key is missing.
    EXPECT_EQ(os::Value(*assembler()->writeSafetyRating(rating)),
              json(R"({"iihsFrontalOffset":"Not Tested","iihsSideImpact":"Not Tested","iihsRoofStrength":"Good",
                       "iihsRearCrashProtection":"Not Tested","nhtsaOverall":5,"nhtsaSide":4,"nhtsaRolloverPost2011":3})"));

    // A later reply overwrites every field of the same object: a missing key clears a value.
    auto later = json(R"({"iihsRearCrashProtection":"Poor","nhtsaPassenger":2})");
    assembler()->updateVehicleWithSafetyRating(vehicle, &later);
    // The object is reused, so a holder of the earlier reference sees the new values.
    EXPECT_EQ(vehicle->safetyRatings(), rating);
    EXPECT_EQ(rating->roofStrength(), 0);
    EXPECT_EQ(rating->rearCrashProtection(), 4);
    EXPECT_EQ(rating->overallVehicleRating(), std::nullopt);
    EXPECT_EQ(rating->passenger(), 2);

    // A rating without any result still writes its four grades.
    auto blank = ZVSafetyRating::safetyRatingWithVehicle(nullptr);
    os::Value written(*assembler()->writeSafetyRating(blank));
    EXPECT_EQ(written, json(R"({"iihsFrontalOffset":"Not Tested","iihsSideImpact":"Not Tested",
                                "iihsRoofStrength":"Not Tested","iihsRearCrashProtection":"Not Tested"})"));
    auto other = ZVVehicle::vehicle();
    assembler()->updateVehicleWithSafetyRating(other, &written);
    // Those four grades are enough for a rating to be created on reading, and "Not Tested" turns
    // back into code 0.
    ASSERT_TRUE(other->safetyRatings());
    EXPECT_EQ(other->safetyRatings()->frontalOffset(), 0);
    EXPECT_EQ(other->safetyRatings()->passenger(), std::nullopt);
    EXPECT_EQ(assembler()->writeSafetyRating(nullptr), std::nullopt);
}

}  // namespace
