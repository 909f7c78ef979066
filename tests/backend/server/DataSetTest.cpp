// The committed data set is consistent across endpoints.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "backend/src/DataStore.h"

namespace backend {
namespace {

// Loads the data set from the default directory through DataStore and checks that its parts agree.
// Nested walks go from make to model, year, submodel and style, while listings are followed back
// through their ids to a dealer and a style. The fixture loads the data anew for each test,
// because GoogleTest builds a new fixture object per test; the reviews test at the end loads its
// own copy. The VIN helper recomputes check digits, so a wrong one in the data shows up without
// relying on DataStore.
class DataSetTest : public ::testing::Test {
protected:
    std::shared_ptr<const DataStore> data = DataStore::load(DataStore::defaultDirectory());
};

// Independent of the generator: ISO 3779 transliteration and weights.
bool vinCheckDigitValid(const std::string& vin) {
    if (vin.size() != 17) return false;
    static const std::string letters = "ABCDEFGHJKLMNPRSTUVWXYZ";
    static const int values[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 7, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    // The zero at index 8 keeps the check digit itself out of the sum.
    static const int weights[] = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        char c = vin[static_cast<std::size_t>(i)];
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (auto at = letters.find(c); at != std::string::npos) v = values[at];
        else return false;  // I, O, Q and anything else are not allowed
        // For 1M8GDM9AXKP042788 the products add up to 351. 351 % 11 is 10, which is written as X,
        // the ninth character.
        sum += v * weights[i];
    }
    int check = sum % 11;
    return vin[8] == (check == 10 ? 'X' : char('0' + check));
}

TEST_F(DataSetTest, VinCheckerKnowsGoodAndBadVins) {
    EXPECT_TRUE(vinCheckDigitValid("1M8GDM9AXKP042788"));   // textbook example
    // The changed character has weight 0, so the sum stays 351 and X is still expected; the 1
    // found there fails the comparison.
    EXPECT_FALSE(vinCheckDigitValid("1M8GDM9A1KP042788"));  // wrong check digit
    EXPECT_FALSE(vinCheckDigitValid("1M8GDM9AXKP04278"));   // short
    EXPECT_FALSE(vinCheckDigitValid("IM8GDM9AXKP042788"));  // letter I
}

// Lower bounds are used for makes and models so the data may grow, but years and states are
// compared as exact sets: a missing value fails, and so does an extra one.
TEST_F(DataSetTest, CatalogueHasTheBreadthTheScreensNeed) {
    std::set<int> years;
    std::set<std::string> states;
    int models = 0;
    for (const Json& make : data->catalogue()) {
        for (const Json& model : make["models"]) {
            ++models;
            for (const Json& y : model["years"]) {
                years.insert(y["year"].get<int>());
                for (const Json& s : y["states"]) states.insert(s.get<std::string>());
                // Without this assertion an empty list would skip the price checks below and pass
                // unnoticed. ASSERT also ends the test at the first such year.
                ASSERT_FALSE(y["submodels"].empty()) << model["model"] << " " << y["year"];
                for (const Json& sub : y["submodels"]) {
                    ASSERT_FALSE(sub["styles"].empty());
                    for (const Json& style : sub["styles"]) EXPECT_GT(style["msrp"].get<int>(), 0);
                }
            }
        }
    }
    EXPECT_GE(data->catalogue().size(), 8u);
    EXPECT_GE(models, 30);
    EXPECT_EQ(years, (std::set<int>{2012, 2013, 2014, 2015, 2016}));
    EXPECT_EQ(states, (std::set<std::string>{"NEW", "USED", "CPO"}));
}

TEST_F(DataSetTest, IdsAreUniqueAcrossTheTree) {
    // Submodel and style ids are kept in two sets, so a number may occur once as each without
    // failing.
    std::set<long long> submodels, styles;
    for (const Json& make : data->catalogue())
        for (const Json& model : make["models"])
            for (const Json& y : model["years"])
                for (const Json& sub : y["submodels"]) {
                    // insert returns false in second when the id was seen before, anywhere in the
                    // tree and not just under the same model.
                    EXPECT_TRUE(submodels.insert(sub["subModelId"].get<long long>()).second);
                    for (const Json& style : sub["styles"]) EXPECT_TRUE(styles.insert(style["styleId"].get<long long>()).second);
                }
}

TEST_F(DataSetTest, EverySubmodelHasPhotosInSeveralRenditions) {
    for (const Json& make : data->catalogue())
        for (const Json& model : make["models"])
            for (const Json& y : model["years"])
                for (const Json& sub : y["submodels"]) {
                    const Json* media = data->media(sub["subModelId"].get<long long>());
                    // Must stop here on null, since the loop below dereferences the pointer. The
                    // submodel with the empty roll needs a media entry too.
                    ASSERT_NE(media, nullptr) << model["model"] << " " << y["year"] << " " << sub["subModelName"];
                    int photos = 0;
                    for (const Json& m : *media) {
                        if (m["type"] == "PHOTOS") {
                            ++photos;
                            EXPECT_GE(m["photoSrcs"].size(), 3u);
                            // Sources and sizes are parallel lists, so they must have equal
                            // lengths.
                            EXPECT_EQ(m["photoSrcs"].size(), m["photoSizes"].size());
                        }
                    }
                    // One submodel keeps an empty roll on purpose (the photo screens' empty state).
                    if (sub["subModelId"].get<long long>() != 401230) {
                        EXPECT_GE(photos, 3);
                    }
                }
}

TEST_F(DataSetTest, ListingsAreConsistentWithDealersAndCatalogue) {
    std::set<std::string> vins, ids;
    std::map<std::string, int> byType;
    ASSERT_GE(data->listings().size(), 300u);
    for (const Json& l : data->listings()) {
        // The bad-input cases break these rules on purpose.
        if (l.contains("fixtureCase")) continue;
        // From here on the listing is a regular one. Fixture cases were skipped before their VIN
        // or id could enter the sets, so uniqueness is checked among regular listings.
        std::string vin = l["vin"];
        EXPECT_TRUE(vinCheckDigitValid(vin)) << vin;
        EXPECT_TRUE(vins.insert(vin).second) << "duplicate VIN " << vin;
        EXPECT_TRUE(ids.insert(l["inventoryId"].get<std::string>()).second);
        ++byType[l["inventoryType"].get<std::string>()];

        const Json* dealer = data->dealerById(l["franchiseId"]);
        ASSERT_NE(dealer, nullptr) << l["inventoryId"];
        // The listing names its dealer twice, by franchise and by location; both must lead to the
        // same dealer record.
        EXPECT_EQ((*dealer)["locationId"], l["dealerLocationId"]);

        // Listings hold the style id as text, while styleById is given a number. Text that does
        // not start with a number makes stoll throw, which fails the test.
        auto style = data->styleById(std::stoll(l["styleId"].get<std::string>()));
        ASSERT_TRUE(style) << l["inventoryId"];
        EXPECT_EQ((*style->make)["make"], l["make"]);
        EXPECT_EQ((*style->model)["model"], l["model"]);
        // The catalogue's year is a number and the listing's is text. Json values of different
        // kinds such as 2015 and "2015" are unequal, hence the conversion.
        EXPECT_EQ(std::to_string((*style->year)["year"].get<int>()), l["year"]);
        EXPECT_EQ(std::to_string((*style->submodel)["subModelId"].get<long long>()), l["submodelId"]);
        bool stateSold = false;
        for (const Json& s : (*style->year)["states"]) stateSold |= s == l["inventoryType"];
        EXPECT_TRUE(stateSold) << l["inventoryId"] << " is not sold in that state that year";
        if (l["inventoryType"] != "USED") {
            EXPECT_EQ((*dealer)["make"], l["make"]) << "new and certified come from the franchise";
        }
    }
    // Indexing the map with a type that never occurred yields 0, so a missing type fails this
    // check.
    EXPECT_GT(byType["NEW"], 50);
    EXPECT_GT(byType["USED"], 50);
    EXPECT_GT(byType["CPO"], 50);
}

TEST_F(DataSetTest, DealersClusterAroundZipsInFourStates) {
    EXPECT_GE(data->dealers().size(), 36u);
    std::set<std::string> states;
    for (const Json& z : data->zips()) {
        int near = 0;
        for (const Json& d : data->dealers()) {
            if (milesBetween(z["latitude"], z["longitude"], d["latitude"], d["longitude"]) < 30) ++near;
        }
        // A ZIP counts when five or more dealers lie less than 30 miles away. Several such ZIPs in
        // one state add that state just once.
        if (near >= 5) states.insert(z["stateCode"].get<std::string>());
    }
    EXPECT_GE(states.size(), 4u);
    for (const Json& d : data->dealers()) {
        EXPECT_NE(data->findMake(d["make"]), nullptr) << d["name"];
        EXPECT_NE(data->zip(d["zip"]), nullptr) << d["name"];
    }
}

}  // namespace
}  // namespace backend

namespace backend {
namespace {

TEST(DataSetReviewsTest, EveryModelYearButOneHasAnEditorialGradeAndAllButOneSafetyRatings) {
    auto data = DataStore::load(DataStore::defaultDirectory());
    std::vector<std::string> untested, unreviewed;
    for (const Json& make : data->catalogue())
        for (const Json& model : make["models"])
            for (const Json& y : model["years"]) {
                // Editorials are looked up by a key such as "kelmont/dace/2012", while safety
                // ratings use the model year id written as text.
                std::string key = make["niceName"].get<std::string>() + "/" + model["niceName"].get<std::string>() + "/" +
                                  std::to_string(y["year"].get<int>());
                if (!data->editorials().contains(key)) {
                    unreviewed.push_back(key);
                    // Skipping the rest keeps the grade look-up to keys that exist. It also means
                    // a year without an editorial is not tested for safety ratings, so it can't
                    // appear in untested.
                    continue;
                }
                EXPECT_TRUE(data->editorials()[key]["grade"].is_string()) << key;
                if (!data->safety().contains(std::to_string(y["modelYearId"].get<long long>()))) untested.push_back(key);
            }
    EXPECT_EQ(untested, (std::vector<std::string>{"kelmont/dace/2012"}));
    EXPECT_EQ(unreviewed, (std::vector<std::string>{"fenwick/larch/2016"}));
    for (const Json& d : data->dealers()) EXPECT_TRUE(data->dealerReviews().contains(d["locationId"].get<std::string>()));
    // Some owner reviews carry a rating type beyond the eight the application knows.
    std::size_t extra = 0;
    for (const auto& [sub, list] : data->ownerReviews().items())
        for (const Json& r : list) extra += r.contains("extraRatings") ? 1 : 0;
    EXPECT_GT(extra, 0u);
}

}  // namespace
}  // namespace backend
