/*
 * Feature documents are read into ordered groups, categories and features, written back, flattened
 * into rows and reordered by photo, and a last test loads them per style over a local server. Data
 * goes from JSON text through the style assembler into a features object, which the display checks
 * then query by position. The repository test adds the asynchronous path, in which a callback
 * reports the end of the load and the result is left on the style. It needs the shared network
 * configuration to point at the fixture server before the first request.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/styles/ZVFeaturesRepository.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "backend/testing/FixtureServer.h"
#include "os/json/JSONReader.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

std::vector<std::string> names(const std::vector<os::Ref<ZVStyleFeature>>& features) {
    std::vector<std::string> out;
    // A feature without a name becomes "-", so the list keeps its length and a missing name shows
    // up in the comparison.
    for (const auto& f : features) out.push_back(f->name().value_or("-"));
    return out;
}

TEST(ZVStyleFeaturesTest, DisplayOrderOfGroupsCategoriesAndColours) {
    // "Sparkle" and "Oddity" are keys that the display order does not know, and "Empty" is a group
    // without categories; none of the three may appear in what is read.
    auto document = json(R"({
      "colorsMap":{"Interior":[{"title":"Tan","primaryRgbValue":"200,180,140"}],
                   "Exterior":[{"title":"white","primaryRgbValue":"255,255,255"},{"title":"Black","primaryRgbValue":"0,0,0"},
                               {"title":"Red","primaryRgbValue":"255,0,0","secondaryRgbValue":null}],
                   "Sparkle":[{"title":"Glitter"}]},
      "featuresMap":{"Warranty":{"Basic":["3 years"]},
                     "Interior":{"Telematics":["Link"],"Front Seats":["Heated"],"Cargo":["Net"]},
                     "Exterior":{"Tires and Wheels":["17 in. alloy"]},
                     "Empty":{}, "Oddity":{"Thing":["x"]}}})");
    auto features = ZVStyleAssembler::sharedInstance()->createFeatures(&document);
    std::vector<std::string> groups;
    for (const auto& g : features->groups()) groups.push_back(g->groupName());
    // Colours come from a separate map yet form the first group. Warranty stands first in
    // featuresMap and last here.
    EXPECT_EQ(groups, (std::vector<std::string>{"Colors", "Exterior", "Interior", "Warranty"}));
    auto colors = features->colorGroup();
    ASSERT_TRUE(colors);
    auto categories = colors->featureCategories();
    ASSERT_EQ(categories.size(), 2u);  // "Sparkle" has no place in the colour row
    EXPECT_EQ(categories[0]->name(), "Exterior");
    // The document lists white, Black, Red, so the colours are sorted on reading and the later
    // index 1 means Red.
    EXPECT_EQ(names(categories[0]->features()), (std::vector<std::string>{"Black", "Red", "white"}));
    EXPECT_TRUE(categories[0]->features()[0]->isExterior());
    auto red = categories[0]->features()[1]->primaryColor();
    ASSERT_TRUE(red);
    // Components are scaled from 0-255 to 0-1, so 255 gives 255 / 255 = 1.0. The null secondary
    // value does not cost Red its primary colour.
    EXPECT_EQ(red->r(), 1.0);
    // Two components are too few and empty text has none; both give no colour at all rather than a
    // partly filled one.
    EXPECT_FALSE(ZVStyleFeature::colorFromComponents(std::string("1,2")));
    EXPECT_FALSE(ZVStyleFeature::colorFromComponents(std::string("")));

    auto interior = features->groups()[2];
    std::vector<std::string> order;
    for (const auto& c : interior->featureCategories()) order.push_back(c->name());
    // The expected order is neither that of the document, which has Telematics first, nor
    // alphabetical, which would put Cargo first.
    EXPECT_EQ(order, (std::vector<std::string>{"Front Seats", "Telematics", "Cargo"}));

    // Written back, only what the display order shows.
    auto written = ZVStyleAssembler::sharedInstance()->writeFeatures(features);
    ASSERT_TRUE(written);
    EXPECT_FALSE((*written)["colorsMap"].dictionary()->contains("Sparkle"));
    EXPECT_FALSE((*written)["featuresMap"].dictionary()->contains("Oddity"));
    os::Value back(*written);
    auto again = ZVStyleAssembler::sharedInstance()->createFeatures(&back);
    // The comparison is with the first written form, not the source document, because the first
    // write has already dropped the unknown keys. From there on, reading and writing must change
    // nothing.
    EXPECT_EQ(os::Value(*ZVStyleAssembler::sharedInstance()->writeFeatures(again)), back);

    // A null document still gives a features object, only without groups, and writing that object
    // yields both maps, empty.
    auto none = ZVStyleAssembler::sharedInstance()->createFeatures(nullptr);
    EXPECT_TRUE(none->groups().empty());
    auto emptyColours = json(R"({"colorsMap":{},"featuresMap":null})");
    EXPECT_FALSE(ZVStyleAssembler::sharedInstance()->createFeatures(&emptyColours)->colorGroup());
    EXPECT_EQ(os::Value(*ZVStyleAssembler::sharedInstance()->writeFeatures(none)), json(R"({"colorsMap":{},"featuresMap":{}})"));
}

TEST(ZVStyleFeaturesTest, FlatRowsAndExteriorPhotos) {
    auto document = json(R"({"featuresMap":{"Exterior":{"Tires and Wheels":["a","b","c"],"Roof and Glass":["d","e"]}},
                             "colorsMap":{"Exterior":[{"title":"Black"},{"title":"Red"},{"title":"White"}]}})");
    auto features = ZVStyleAssembler::sharedInstance()->createFeatures(&document);
    auto exterior = features->groups()[1];
    // Each category adds a heading row to its features: (1 + 3) + (1 + 2) = 7, with headings at
    // rows 0 and 4.
    EXPECT_EQ(exterior->rowCount(), 7);
    for (long i = 0; i < 7; ++i) EXPECT_EQ(exterior->flatIndexIsCategory(i), i == 0 || i == 4) << i;
    EXPECT_FALSE(exterior->featureForFlatIndex(4));
    EXPECT_EQ(exterior->featureForFlatIndex(5)->name(), std::optional<std::string>("d"));
    // Row 7 is one past the end and gives null, as a heading row does, so null alone does not tell
    // the two apart.
    EXPECT_FALSE(exterior->featureForFlatIndex(7));
    EXPECT_EQ(exterior->categoryNameForFlatIndex(2), "");
    EXPECT_EQ(exterior->categoryNameForFlatIndex(4), "Roof and Glass");
    EXPECT_EQ(exterior->featureAtIndex(0)->featureType(), 1);
    // This index leaves headings out: 3 is "d", the first feature under its heading, and 1 is "b",
    // further down its category.
    EXPECT_EQ(exterior->featureAtIndex(3)->rowHeight(), 44);
    EXPECT_EQ(exterior->featureAtIndex(1)->rowHeight(), 26);

    auto photo = [](const char* caption, const char* shot) {
        auto p = os::make<ZCPhotoAsset>(json("{}"));
        p->setCaption(std::string(caption));
        p->setShotTypeCode(std::string(shot));
        return p;
    };
    features->assignExteriorColorPhotoAssets({photo("2016 Varo in White", "TDS"), photo("Red side view", "FQ"),
                                              photo("Shown in RED", "TDS")});
    // Red and White are named in captions and move ahead of Black, which has no photo. White's
    // photo was passed first, yet Red still precedes it.
    EXPECT_EQ(names(features->colorGroup()->featureCategories()[0]->features()),
              (std::vector<std::string>{"Red", "White", "Black"}));
}

class ZVFeaturesRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
    }
    // The configuration is shared by the whole process, so it is cleared while the server member
    // still exists and no later test is left with its address.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }
    os::testing::FixtureServer server;
};

TEST_F(ZVFeaturesRepositoryTest, LoadsOnceAndReportsFailures) {
    auto style = ZVStyle::styleWithTrim(nullptr);
    style->setStyleId(9001);
    server.backend().script("GET", "/mobilerest/mobile-rest-styleinfo/9001/features",
                            {.body = std::string(R"({"featuresMap":{"Mechanical":{"Fuel":["EPA 28 city"]}}})")});
    int calls = 0;
    bool onMain = true;
    auto repository = ZVFeaturesRepository::sharedInstance();
    repository->loadFeaturesForStyleWithCallbackAndCancellationKey(style, [&] { ++calls; onMain = onMain && os::DispatchQueue::isMainThread(); }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    // The flag starts as true and proves something only together with the count of 1 above.
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(style->hasFeatures());
    EXPECT_EQ(style->features()->groups()[0]->groupName(), "Mechanical");
    repository->loadFeaturesForStyleWithCallbackAndCancellationKey(style, [&] { ++calls; }, nullptr);
    EXPECT_EQ(calls, 1);  // never synchronously
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 2);
    // Two loads, one request: the second call found the features already there and still reported
    // through the callback.
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-styleinfo/*").size(), 1u);

    auto failing = ZVStyle::styleWithTrim(nullptr);
    // No response is scripted for this id, so the load fails; the callback must run all the same,
    // and the style stays without features.
    failing->setStyleId(404404);
    repository->loadFeaturesForStyleWithCallbackAndCancellationKey(failing, [&] { ++calls; }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(failing->hasFeatures());

    // An optional separates a callback that never ran, which leaves it empty, from one that
    // reported false.
    std::optional<bool> found;
    repository->findByStyleIdCallbackCancellationKey(404404, [&](bool ok, os::Ref<ZVStyleFeatures> f) {
        found = ok;
        EXPECT_FALSE(f);
    }, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(found, false);
}

}  // namespace
