/*
 * Checks the rules a vehicle applies to its trims and styles: the initial condition and mileage,
 * the default and selected style, the options per publication state, the effect of a ZIP change or
 * demotion, and the derived names. Objects are built in memory without a server or store. Styles
 * start without a trim and reach their vehicle once addStyleWithTrimName has put them under one.
 * Several tests check a value, change the object and check again, so the order of their steps
 * matters.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVCPOBenefits.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/runtime/Clock.h"
#include "os/text/Calendar.h"

namespace {

// The style has no trim and therefore no vehicle until it is added to one. The two prices are
// separate because new and used vehicles choose their default style by different ones.
os::Ref<ZVStyle> style(std::int64_t id, std::int64_t msrp, std::int64_t usedGrp = 0) {
    auto s = ZVStyle::styleWithTrim(nullptr);
    s->setStyleId(id);
    s->setMsrp(msrp);
    s->setUsedGrp(usedGrp);
    return s;
}

// A submodel under make "Aurelia", model "Varo", the given year and state.
struct Catalogue {
    os::Ref<ZVMake> make = ZVMake::make();
    os::Ref<ZVModel> model = ZVModel::model();
    os::Ref<ZVModelYear> year = ZVModelYear::modelYear();
    os::Ref<ZVSubmodel> submodel = ZVSubmodel::submodelWithIdIdentifierName(501, "sedan", std::string("Sedan"));
    // Links the chain from make down to submodel, so that a vehicle made from the submodel can
    // take its names, year and state from the levels above.
    Catalogue(int modelYear, std::int32_t state) {
        make->setName(std::string("Aurelia"));
        make->setNiceName(std::string("aurelia"));
        model->setName(std::string("Varo"));
        model->setNiceName(std::string("varo"));
        year->setYear(modelYear);
        year->setPublicationState(state);
        model->addModelYears({year});
        make->addModel(model);
        year->addSubmodel(submodel);
    }
};

// Ages in the cases are counted from this year, so the expectations do not go stale as years pass.
int thisYear() { return os::Calendar().components(os::Clock::date()).year.value(); }

TEST(ZVVehicleTest, VehicleFromASubmodelTakesConditionAndMileageByState) {
    // In state 1 the mileage is 15000 per year of age: 1 year gives 15000 and 3 years give 45000.
    // Age 0 and next year's model, age -1, fall back to 30000, as do the other states whatever
    // their age. State 2 alone starts as "CLEAN".
    struct Case { int age; std::int32_t state; const char* condition; double mileage; } cases[] = {
        {0, 1, "AVERAGE", 30000}, {1, 1, "AVERAGE", 15000}, {3, 1, "AVERAGE", 45000}, {-1, 1, "AVERAGE", 30000},
        {3, 2, "CLEAN", 30000},   {3, 3, "AVERAGE", 30000}, {3, 0, "AVERAGE", 30000}};
    for (const auto& c : cases) {
        Catalogue catalogue(thisYear() - c.age, c.state);
        auto v = ZVVehicle::vehicleWithSubmodel(*catalogue.submodel);
        EXPECT_EQ(v->condition()->conditionId(), c.condition) << c.age << " " << c.state;
        EXPECT_EQ(v->mileage(), c.mileage) << c.age << " " << c.state;
        EXPECT_EQ(v->make(), std::optional<std::string>("Aurelia"));
        EXPECT_EQ(v->makeNiceName(), std::optional<std::string>("aurelia"));
        EXPECT_EQ(v->submodel(), std::optional<std::string>("sedan"));
        EXPECT_EQ(v->submodelId(), 501);
    }
}

TEST(ZVVehicleTest, DefaultStyleRule) {
    // A vehicle starts as new, where the MSRP decides. Styles 2 and 3 tie at 25000, and the lower
    // used GRP of style 3 does not break the tie.
    auto newVehicle = ZVVehicle::vehicle();
    auto a = style(1, 30000, 10), b = style(2, 25000, 30), c = style(3, 25000, 5);
    for (const auto& s : {a, b, c}) newVehicle->addStyleWithTrimName(s, std::string("LX"));
    EXPECT_EQ(newVehicle->defaultStyle(), b);  // the first of the cheapest

    auto used = ZVVehicle::vehicle();
    used->setPublicationState(1);
    // The same prices as above give another result once the vehicle is used: the used GRP of 5
    // beats 10 and 30.
    auto d = style(1, 30000, 10), e = style(2, 25000, 30), f = style(3, 25000, 5);
    for (const auto& s : {d, e, f}) used->addStyleWithTrimName(s, std::string("LX"));
    EXPECT_EQ(used->defaultStyle(), f);  // used GRP decides

    auto chosen = ZVVehicle::vehicle();
    // A default id set beforehand outranks price: style 1 stays the default although the two added
    // after it are cheaper.
    chosen->setDefaultStyleId(1);
    auto g = style(1, 30000), h = style(2, 20000), i = style(3, 10000);
    for (const auto& s : {g, h, i}) chosen->addStyleWithTrimName(s, std::string("LX"));
    EXPECT_EQ(chosen->defaultStyle(), g);

    auto late = ZVVehicle::vehicle();
    // The wanted id arrives last and is the dearest, yet it takes over from the styles added
    // before it.
    late->setDefaultStyleId(3);
    auto j = style(1, 30000), k = style(2, 20000), l = style(3, 40000);
    for (const auto& s : {j, k, l}) late->addStyleWithTrimName(s, std::string("LX"));
    EXPECT_EQ(late->defaultStyle(), l);
}

TEST(ZVVehicleTest, TrimsInOrderOfFirstStyleAndLookups) {
    auto v = ZVVehicle::vehicle();
    auto b1 = style(1, 300), a1 = style(2, 200), b2 = style(3, 100);
    v->addStyleWithTrimName(b1, std::string("B"));
    v->addStyleWithTrimName(a1, std::string("A"));
    v->addStyleWithTrimName(b2, std::string("B"));
    ASSERT_EQ(v->trims().size(), 2u);
    EXPECT_EQ(v->trims()[0]->name(), std::optional<std::string>("B"));
    EXPECT_EQ(v->trims()[0]->styles().size(), 2u);
    // Sorting puts the cheaper style first within its trim, so b2 at 100 moves ahead of b1 at 300.
    // Trim B still precedes A, and allStyles runs through the trims in that order.
    v->sortTrims();
    EXPECT_EQ(v->trims()[0]->styles()[0], b2);
    EXPECT_EQ(v->allStyles(), (std::vector<os::Ref<ZVStyle>>{b2, b1, a1}));
    EXPECT_EQ(v->styleAtIndexPath(1, 0), a1);
    // There are two trims, so trim index 2 is out of range and gives null.
    EXPECT_EQ(v->styleAtIndexPath(2, 0), nullptr);
    EXPECT_EQ(v->indexPathForStyle(b1), (ZVVehicle::IndexPath{0, 1}));
    // This trim knows the vehicle, but the vehicle does not list it. The search goes through the
    // vehicle's own trims and finds nothing.
    auto stray = ZVTrim::trimWithVehicle(v);
    auto strayStyle = style(9, 1);
    stray->addStyle(strayStyle);
    EXPECT_FALSE(v->indexPathForStyle(strayStyle));
    v->selectStyleWithId(2);
    EXPECT_EQ(v->selectedStyle(), a1);
    // No style has the id 77, and the earlier selection is kept instead of cleared.
    v->selectStyleWithId(77);
    EXPECT_EQ(v->selectedStyle(), a1);
    EXPECT_EQ(v->indexPathForSelectedStyle(), (ZVVehicle::IndexPath{1, 0}));
    EXPECT_EQ(b1->vehicle(), v);
}

TEST(ZVVehicleTest, SelectedStateOptionsConditionAndMileage) {
    auto v = ZVVehicle::vehicle();
    v->setPublicationState(3);
    auto s = style(1, 100);
    auto options = ZVStyleOptions::newInstance(s);
    s->setOptionsNew(options);
    v->addStyleWithTrimName(s, std::string("LX"));
    EXPECT_EQ(s->selectedPublicationState(), 0);  // 3 keeps new
    EXPECT_EQ(s->options(), options);
    // Changing from new to used carries the options over: the same object moves to the used slot
    // and the new slot is emptied.
    s->updateSelectedPublicationState(1);
    EXPECT_EQ(s->optionsUsed(), options);
    EXPECT_FALSE(s->optionsNew());
    // Nothing is carried over to state 2, so options() is empty there. Setting options now fills a
    // slot of its own and leaves the used ones alone.
    s->updateSelectedPublicationState(2);
    EXPECT_FALSE(s->options());
    s->setOptions(ZVStyleOptions::newInstance(s));
    EXPECT_EQ(s->optionsUsed(), options);
    // In state 2 the style's options are not enough to count as configured; the benefits set on
    // the vehicle are what turns it.
    EXPECT_FALSE(s->isConfigured());
    v->setCpoBenefits(ZVCPOBenefits::cpoBenefits());
    EXPECT_TRUE(s->isConfigured());

    EXPECT_EQ(s->condition()->conditionId(), "AVERAGE");
    v->setCondition(ZVGRPCondition::grpConditionForId("ROUGH"));
    EXPECT_EQ(s->condition()->conditionId(), "AVERAGE");  // kept from the first read
    // Mileage set on a style is passed on to its vehicle, unlike the condition, which the style
    // holds itself.
    s->setMileage(12000);
    EXPECT_EQ(v->mileage(), 12000);
    EXPECT_FALSE(style(2, 1)->condition());  // no trim, no vehicle
}

TEST(ZVVehicleTest, ZipContentDemotionNamesAndEquality) {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Land Rover/X"));
    v->setModel(std::string("Range Rover"));
    v->setYear(std::string("2016"));
    v->setSubmodel(std::string("hse"));
    auto s = style(1, 100);
    s->setPrice(ZVPrice::stylePrice());
    s->setStoredLRE(os::Value(os::Dictionary{{"total", 1}}));
    v->addStyleWithTrimName(s, std::string("HSE"));
    v->setSelectedStyle(s);
    auto dealers = v->dealers();
    // A ZIP change drops the stored LRE and puts another dealer list in place, but leaves the
    // price. The demotion below goes further and clears the price and the selected style.
    v->clearZipSpecificContent();
    EXPECT_TRUE(s->price());
    EXPECT_FALSE(s->storedLRE());
    EXPECT_NE(v->dealers(), dealers);
    v->demoteToUsed();
    EXPECT_FALSE(s->price());
    EXPECT_FALSE(v->selectedStyle());
    EXPECT_TRUE(v->isUsed());

    // The nice name is lower case without the space and the slash; the review form turns the space
    // into a hyphen and drops the slash.
    EXPECT_EQ(v->makeNiceName(), std::optional<std::string>("landroverx"));
    EXPECT_EQ(v->reviewMakeNiceName(), std::optional<std::string>("land-roverx"));
    EXPECT_EQ(v->fullName(), "2016 Land Rover/X Range Rover hse");
    v->setSubmodel(std::string("sport"));
    // The full name is kept from its first read, so the new submodel does not show in it. The
    // update key below is built from the current values and has "sport".
    EXPECT_EQ(v->fullName(), "2016 Land Rover/X Range Rover hse");
    EXPECT_EQ(v->submodelUpdateKey(), "Land Rover/X;Range Rover;2016;sport;USED");

    auto w = ZVVehicle::vehicle();
    w->setMake(std::string("Land Rover/X"));
    w->setModel(std::string("Range Rover"));
    w->setYear(std::string("2016"));
    w->setSubmodel(std::string("sport"));
    // The two differ in publication state alone as far as equality goes: w has no styles, and
    // still becomes equal once it is used as well.
    EXPECT_FALSE(v->isEqual(*w));
    w->setPublicationState(1);
    EXPECT_TRUE(v->isEqual(*w));
}

TEST(ZVVehicleTest, NamesList) {
    struct Case {
        std::vector<std::string> engines, drives, transmissions;
        const char* expected;
    } cases[] = {
        {{"2.0L I4", "3.5L V6"}, {"FWD"}, {"CVT"}, "2.0L I4 FWD CVT \n  \u2022 3.5L V6  (optional)"},
        {{"2.0L I4"}, {}, {}, "2.0L I4 "},
        {{}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        auto name = ZVStyleName::styleName();
        name->setEngines(c.engines);
        name->setDriveTypes(c.drives);
        name->setTransmissions(c.transmissions);
        EXPECT_EQ(name->namesList(), c.expected);
    }
    EXPECT_EQ(ZVStyleName::styleName()->namesList(), "");
}

}  // namespace
