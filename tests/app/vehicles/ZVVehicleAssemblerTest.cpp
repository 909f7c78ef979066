/*
 * Vehicles are filled from summary JSON, written to a dictionary and read back, and fed values
 * that are missing or of the wrong kind. The round trip first gathers a vehicle from several
 * assemblers, each adding its own part (media, reviews, safety ratings, style features), and then
 * passes it through JSON text. The restored object must agree in values, in the order of trims and
 * styles, and in the links from its parts back to itself. The first two tests share one summary,
 * whose odd entries are there on purpose.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVCPOBenefits.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/catalogue/ZVVehicleAssembler.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"

namespace {

os::Value json(const char* text) { return os::JSONReader::read(std::string_view(text)).value(); }

// The trims arrive as B, A, B, so order of arrival and sorted order differ. Style 13 carries the
// awkward values: null names, an msrp held as text and no price record.
const char* kSummary = R"({
  "averageRating":4.4,"modelLinkCode":"AUVARO","subModelId":777,
  "styles":[
    {"styleId":11,"trim":"B","name":"B Sedan","msrp":32000,"usedGrpRetail":21000,"selectedPublicationState":0,
     "cityMpg":28,"highwayMpg":36,"combinedMpg":31,
     "styleNameWithOptions":{"shortName":"B","engines":["2.0L I4"],"driveTypes":["FWD"],"transmissions":["CVT"]},
     "photoUrl-T":"/p/b_T.jpg","price":{"baseMSRP":32000,"grp":30500}},
    {"styleId":12,"trim":"A","name":"A Sedan","msrp":28000,"options":{"plagueFree":1,"groups":[]}},
    {"styleId":13,"trim":"B","name":null,"styleNameWithOptions":null,"msrp":"31000"}
  ]})";

TEST(ZVVehicleAssemblerTest, SummaryFilesStylesUnderTrimsInArrivalOrder) {
    auto v = ZVVehicle::vehicle();
    auto summary = json(kSummary);
    ZVVehicleAssembler::sharedInstance()->updateVehicleWithSummary(*v, &summary);
    // Three styles give two trims, because style 13 joins style 11 under the B that already
    // exists.
    ASSERT_EQ(v->trims().size(), 2u);
    EXPECT_EQ(v->trims()[0]->name(), std::optional<std::string>("B"));
    EXPECT_EQ(v->trims()[0]->styles().size(), 2u);
    EXPECT_EQ(v->submodelId(), 777);
    EXPECT_EQ(v->averageRating(), 4.4);
    // Taken as 0, the msrp of style 13 lies below the 28000 of style 12 and the 32000 of style 11,
    // which makes it the default.
    EXPECT_EQ(v->defaultStyle()->styleId(), 13);  // msrp read as text is 0
    auto s13 = v->styleWithId(13);
    EXPECT_FALSE(s13->name());
    EXPECT_FALSE(s13->styleName());
    ASSERT_TRUE(s13->price());  // an empty record
    // The price object exists even when the document has none, so whether a price is known must be
    // asked of its fields and not of the object.
    EXPECT_FALSE(s13->price()->msrp());
    EXPECT_TRUE(v->styleWithId(12)->optionsNew());
    EXPECT_EQ(v->styleWithId(11)->styleName()->shortName(), std::optional<std::string>("B"));

    auto both = json(R"({"submodelId":5,"subModelId":6})");
    ZVVehicleAssembler::sharedInstance()->updateVehicleWithSummary(*v, &both);
    // Both spellings of the key are read, as the 777 above shows for "subModelId"; when both are
    // present, "submodelId" wins.
    EXPECT_EQ(v->submodelId(), 5);
    auto noStyles = ZVVehicle::vehicle();
    auto empty = json(R"({"styles":[]})");
    ZVVehicleAssembler::sharedInstance()->updateVehicleWithSummary(*noStyles, &empty);
    // An empty styles array counts as no list at all, so it does not mark the summary as loaded.
    EXPECT_FALSE(noStyles->hasStylesList());
    EXPECT_FALSE(noStyles->hasSummary());
}

TEST(ZVVehicleAssemblerTest, FullVehicleWrittenAndReadBack) {
    auto a = ZVVehicleAssembler::sharedInstance();
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Aurelia"));
    v->setModel(std::string("Varo"));
    v->setYear(std::string("2015"));
    v->setSubmodel(std::string("sedan"));
    v->setSubmodelName(std::string("Sedan"));
    v->setPublicationState(1);
    auto summary = json(kSummary);
    a->updateVehicleWithSummary(*v, &summary);
    // The sort comes before writing, so the loop over trims below checks that the document keeps
    // the order in force and not the order of arrival.
    v->sortTrims();
    // The summary test shows 13 as the default style. Choosing 12 means the check after reading
    // back passes only if the selection itself was stored.
    v->selectStyleWithId(12);
    v->setCondition(ZVGRPCondition::grpConditionForId("ROUGH"));
    v->setMileage(61000);
    auto photo = ZVVehicleMedia::vehicleMedia();
    photo->addPaths({"v_150.jpg", "v_600.jpg"});
    v->setPhoto(photo);
    auto benefits = ZVCPOBenefits::cpoBenefits();
    benefits->addCPOBenefit(ZVCPOBenefit::cpoBenefitWithIdDescription(std::string("warranty"), std::string("1 year")));
    v->setCpoBenefits(benefits);
    auto media = json(R"([{"id":"p","type":"PHOTOS","photoSrcs":["m_300.jpg"]}])");
    ZVVehicleMediaAssembler::sharedInstance()->updateVehicleWithMediaList(*v, &media);
    auto reviews = json(R"({"editorial":{"pro":"<p>Quiet</p>","review":"<p>Quick</p>"}})");
    ZVReviewsAssembler::sharedInstance()->updateVehicleWithReviews(v, &reviews);
    auto safety = json(R"({"nhtsaOverall":5,"iihsRoofStrength":"good"})");
    ZVSafetyRatingAssembler::sharedInstance()->updateVehicleWithSafetyRating(v, &safety);
    auto used = ZVStyleOptions::newInstance(v->styleWithId(11));
    auto red = ZVStyleOption::optionWithOptionId("red");
    red->setSelected(true);
    // The group name matters: the selected option in this group is what selectedExteriorColorId()
    // reports after the round trip.
    used->addStyleOptionGroupName(red, std::string("Select Exterior Color"));
    v->styleWithId(11)->setOptionsUsed(used);
    // Only keys known to the display order are used here, so that writing the features later can
    // give back exactly this document.
    auto featuresDocument = json(R"({"colorsMap":{"Exterior":[{"title":"Red","primaryRgbValue":"200,0,0"}]},
                                     "featuresMap":{"Mechanical":{"Fuel":["EPA 28 city"]}}})");
    v->styleWithId(11)->setFeatures(ZVStyleAssembler::sharedInstance()->createFeatures(&featuresDocument));

    auto written = a->writeVehicle(v);
    ASSERT_TRUE(written);
    // The key may be missing, but if it is written it must not hold 0, since the vehicle was set
    // to 1.
    EXPECT_FALSE(written->contains("publicationState") && (*written)["publicationState"] == os::Value(0));
    // Through JSON text and back, as the recents document stores it.
    auto text = os::JSONWriter::write(os::Value(os::Array{os::Value(*written)})).value();
    // createVehicles takes an array, which is why the single vehicle was wrapped in one before it
    // was turned into text.
    auto restored = a->createVehicles(os::JSONReader::read(std::string_view(text)).value());
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->size(), 1u);
    auto r = (*restored)[0];
    EXPECT_TRUE(r->isEqual(*v));
    EXPECT_EQ(r->publicationState(), 1);
    EXPECT_EQ(r->condition(), v->condition());
    EXPECT_EQ(r->mileage(), 61000);
    EXPECT_EQ(r->selectedStyle()->styleId(), 12);
    ASSERT_EQ(r->trims().size(), v->trims().size());
    for (std::size_t t = 0; t < r->trims().size(); ++t) {
        EXPECT_EQ(r->trims()[t]->name(), v->trims()[t]->name());
        ASSERT_EQ(r->trims()[t]->styles().size(), v->trims()[t]->styles().size());
        for (std::size_t s = 0; s < r->trims()[t]->styles().size(); ++s)
            EXPECT_EQ(r->trims()[t]->styles()[s]->styleId(), v->trims()[t]->styles()[s]->styleId());
    }
    auto s11 = r->styleWithId(11);
    EXPECT_EQ(s11->price()->grp(), 30500);
    // The summary gave this style a state of 0, while the vehicle was set to 1; the restored style
    // has 1.
    EXPECT_EQ(s11->selectedPublicationState(), 1);
    ASSERT_TRUE(s11->optionsUsed());
    // "red" was added to the used options alone, so options() must be handing out that set for
    // this style.
    EXPECT_EQ(s11->options()->selectedExteriorColorId(), std::optional<std::string>("red"));
    ASSERT_TRUE(s11->features());
    EXPECT_EQ(os::Value(*ZVStyleAssembler::sharedInstance()->writeFeatures(s11->features())), featuresDocument);
    EXPECT_EQ(s11->cityMPG(), 28);
    // Widths are taken from the file names: v_150.jpg gives 150 and v_600.jpg gives 600.
    EXPECT_EQ(r->photo()->assetWidths(), (std::vector<long>{150, 600}));
    EXPECT_EQ(r->mediaList()->totalCount(), 1);
    // The test supplied only the id "warranty" and a description, so this name is derived from the
    // id.
    EXPECT_EQ(r->cpoBenefits()->benefitForIndex(0)->name(), std::optional<std::string>("Warranty Terms"));
    ASSERT_TRUE(r->reviews() && r->reviews()->editorial());
    // Back links must lead to the restored vehicle; one still pointing at the source vehicle would
    // fail here.
    EXPECT_EQ(r->reviews()->vehicle(), r);
    EXPECT_EQ(r->reviews()->editorial()->vehicle(), r);
    EXPECT_EQ(r->reviews()->editorial()->pros(), std::optional<std::string>("<p>Quiet</p>"));
    ASSERT_TRUE(r->safetyRatings());
    EXPECT_EQ(r->safetyRatings()->vehicle(), r);
    EXPECT_EQ(r->safetyRatings()->overallVehicleRating(), 5);
    // The rating was given as the word "good" and is held as the number 1.
    EXPECT_EQ(r->safetyRatings()->roofStrength(), 1);
    // Written again, the restored vehicle gives the same document.
    EXPECT_EQ(os::Value(*a->writeVehicle(r)), os::Value(*written));
}

TEST(ZVVehicleAssemblerTest, MissingValuesAndWrongKinds) {
    auto a = ZVVehicleAssembler::sharedInstance();
    // Apart from the make, each value here has a kind or content its reader does not accept. Such
    // a value is treated as absent and does not make the whole vehicle fail.
    auto v = a->createVehicle(json(R"({"make":"Aurelia","year":2015,"grpCondition":9,"styles":{"x":1},
                                       "publicationState":"1","photos":"none","cpoBenefits":[]})"));
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->mileage());
    EXPECT_FALSE(v->condition());
    // The year is kept as text, and a JSON number is not converted to it.
    EXPECT_FALSE(v->year());
    // The text "1" is not converted to a number either, so the state is 0.
    EXPECT_EQ(v->publicationState(), 0);
    EXPECT_FALSE(v->hasStylesList());
    EXPECT_FALSE(v->mediaList());
    EXPECT_FALSE(v->cpoBenefits());
    auto noCondition = a->createVehicle(json(R"({"make":"Aurelia"})"));
    EXPECT_FALSE(noCondition->condition());
    EXPECT_FALSE(a->createVehicle(json("[]")));
    EXPECT_FALSE(a->createVehicles(json("{}")));
    // Elements that are not objects are skipped: three go in, one vehicle comes out.
    EXPECT_EQ(a->createVehicles(json(R"([1,{"make":"A"},null])"))->size(), 1u);
    EXPECT_FALSE(a->writeVehicle(nullptr));

    // A certified style read with "options" gets no selection; a style without msrp writes none.
    auto cpo = ZVStyleAssembler::sharedInstance()->createStyle(
        json(R"({"styleId":5,"selectedPublicationState":2,"options":{"plagueFree":1,"groups":[]}})"));
    // Style 12 in the summary has the same "options" value and does get a selection; here the
    // publication state of 2 prevents it.
    EXPECT_FALSE(cpo->optionsNew() || cpo->optionsUsed());
    auto plain = ZVStyle::styleWithTrim(nullptr);
    auto d = ZVStyleAssembler::sharedInstance()->writeStyle(plain);
    EXPECT_FALSE(d->contains("msrp"));
    // A state that was never set is left out of the document too, instead of being written as a
    // default.
    EXPECT_FALSE(d->contains("selectedPublicationState"));
}

}  // namespace
