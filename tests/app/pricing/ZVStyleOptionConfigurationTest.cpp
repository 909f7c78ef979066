/*
 * Feeds JSON straight into ZVStyleOptionAssembler, without a server, and checks the option models
 * it builds and changes. New-car and used-car replies are turned into models attached to a style,
 * a configurator reply updates selection flags and prices on an existing model, and a stored
 * document is read into a model and written back out. The inputs mix good entries with missing
 * fields and wrong types, because the assembler is expected to drop or ignore the bad part and
 * keep the rest.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/json/JSONReader.h"

namespace {

os::Value json(std::string_view text) { return os::JSONReader::read(text).value(); }

// The publication state is set on the style itself, so no vehicle is needed. The price is created
// up front because tests read and write it directly.
os::Ref<ZVStyle> style(std::int64_t id, std::int32_t state) {
    auto s = ZVStyle::styleWithTrim(nullptr);
    s->setStyleId(id);
    s->setSelectedPublicationState(state);
    s->setPrice(ZVPrice::stylePrice());
    return s;
}

std::vector<std::string> groupNames(const ZVStyleOptions& options) {
    std::vector<std::string> out;
    // A group with no name shows as "(none)", which keeps it apart from a group whose name is the
    // empty string; the new-car test expects the latter.
    for (const auto& g : options.styleOptionGroups()) out.push_back(g->name().value_or("(none)"));
    return out;
}

std::vector<std::string> ids(const ZVStyleOptionGroup& group) {
    std::vector<std::string> out;
    for (const auto& o : group.options()) out.push_back(o->optionId());
    return out;
}

// Reply for style 7 in which each later entry lacks something: f2 has only one of three secondary
// colour codes, f3 gives green as text, f5 has no equipmentClass, f6 no colour type, f7 no id, f8
// no attributeGroups, and f9 is not an object. The first four of these still become options; the
// last three do not.
const char* kNewReply = R"J({"7":{"featuresMap":{
  "f1":{"id":"pkg","equipmentClass":"OPTION","price":{"baseMSRP":1200},
        "attributeGroups":{"MAIN":{"attributes":{"NAME":{"value":"Tech Package"}}},
                           "OPTION_INFO":{"attributes":{"OPTION_CATEGORY":{"value":"Package"},
                                                        "OPTION_DESCRIPTION":{"value":"Navigation"}}}}},
  "f2":{"id":"white","equipmentClass":"COLOR",
        "attributeGroups":{"MAIN":{"attributes":{"NAME":{"value":"White"}}},
                           "COLOR_TYPE":{"attributes":{"COLOR_TYPE":{"value":"EXTERIOR"}}},
                           "COLOR_CHIPS":{"attributes":{"PRIMARY_R_CODE":{"value":255},"PRIMARY_G_CODE":{"value":255},
                                                        "PRIMARY_B_CODE":{"value":255},"SECONDARY_R_CODE":{"value":1}}}}},
  "f3":{"id":"black","equipmentClass":"COLOR",
        "attributeGroups":{"MAIN":{"attributes":{"NAME":{"value":"Black"}}},
                           "COLOR_TYPE":{"attributes":{"COLOR_TYPE":{"value":"interior"}}},
                           "FABRIC_TYPE":{"attributes":{"FABRIC_TYPE_1":{"value":"LEATHER"}}},
                           "COLOR_CHIPS":{"attributes":{"PRIMARY_R_CODE":{"value":0},"PRIMARY_G_CODE":{"value":"0"},
                                                        "PRIMARY_B_CODE":{"value":0}}}}},
  "f4":{"id":"oak","equipmentClass":"COLOR",
        "attributeGroups":{"MAIN":{"attributes":{"NAME":{"value":"Oak"}}},
                           "COLOR_TYPE":{"attributes":{"COLOR_TYPE":{"value":"INTERIOR_TRIM"}}},
                           "FABRIC_TYPE":{"attributes":{"FABRIC_TYPE_1":{"value":"WOOD"}}}}},
  "f5":{"id":"nocat","attributeGroups":{"OPTION_INFO":{"attributes":{"OPTION_CATEGORY":{"value":"Package"}}}}},
  "f6":{"id":"notype","equipmentClass":"COLOR","attributeGroups":{}},
  "f7":{"equipmentClass":"OPTION","attributeGroups":{}},
  "f8":{"id":"noattrs"},
  "f9":"not an entry"}}})J";

TEST(ZVStyleOptionConfigurationTest, NewCarReplyBuildsASortedModel) {
    auto s = style(7, 0);
    // An existing model is put on the style first, to show that the reply replaces it instead of
    // adding to it.
    auto earlier = ZVStyleOptions::newInstance(s);
    s->setOptions(earlier);
    auto reply = json(kNewReply);
    ZVStyleOptionAssembler assembler;
    assembler.updateStyleOptionsJson(s, &reply);
    auto options = s->optionsNew();
    ASSERT_TRUE(options);
    EXPECT_NE(options, earlier);  // the configuration replaces the model and its selection
    // The group with the empty name collects the entries that could not be classified and comes
    // last, although a plain string sort would put it first.
    EXPECT_EQ(groupNames(*options), (std::vector<std::string>{"Exterior Color", "Interior Color", "Interior Trim Color",
                                                             "Package", ""}));
    auto white = options->optionById("white");
    EXPECT_TRUE(white->isColor());
    // With only SECONDARY_R_CODE present the triple is incomplete, so there is no secondary colour
    // at all rather than one padded with zeros.
    EXPECT_FALSE(white->secondaryRgbColors());
    EXPECT_TRUE(options->optionGroupWithName(std::string("Exterior Color"))->isColorGroup());
    auto black = options->optionById("black");
    // The fabric is appended to an interior colour's name: Black and LEATHER give "Black -
    // Leather". The lower-case "interior" in the reply is accepted as well. Oak is interior trim
    // with fabric WOOD and keeps its bare name.
    EXPECT_EQ(black->name(), std::optional<std::string>("Black - Leather"));
    EXPECT_FALSE(black->primaryRgbColors());  // the green code is text
    EXPECT_EQ(options->optionById("oak")->name(), std::optional<std::string>("Oak"));
    auto pkg = options->optionById("pkg");
    EXPECT_EQ(pkg->optionDescription(), std::optional<std::string>("Navigation"));
    EXPECT_EQ(pkg->price()->msrp(), 1200);
    // This entry does state the category Package, but without an equipmentClass it is not filed
    // there.
    EXPECT_EQ(options->optionById("nocat")->parent()->name(), std::optional<std::string>(""));
    EXPECT_EQ(options->optionById("notype")->parent()->name(), std::optional<std::string>(""));
    // An entry without attributeGroups is dropped, whereas notype, whose attributeGroups is merely
    // empty, is kept.
    EXPECT_FALSE(options->optionById("noattrs"));

    // No entry for the style, or no feature map: nothing changes; an empty map gives an empty model.
    auto other = json(R"({"8":{"featuresMap":{}},"7":{"featuresMap":[]}})");
    assembler.updateStyleOptionsJson(s, &other);
    EXPECT_EQ(s->optionsNew(), options);
    auto empty = json(R"({"7":{"featuresMap":{}}})");
    assembler.updateStyleOptionsJson(s, &empty);
    ASSERT_NE(s->optionsNew(), options);
    EXPECT_FALSE(s->optionsNew()->hasOptions());
    EXPECT_EQ(s->optionsNew()->groupCount(), 0);
    // Nothing is checked after these two calls; they pass if a null style and a null reply are
    // tolerated.
    assembler.updateStyleOptionsJson(nullptr, &empty);
    assembler.updateStyleOptionsJson(s, nullptr);
}

TEST(ZVStyleOptionConfigurationTest, UsedCarRepliesAddOnceInReplyAndNameOrder) {
    auto s = style(9, 1);
    ZVStyleOptionAssembler assembler;
    assembler.updateStyleUsedOptionsJson(s, nullptr);
    ASSERT_TRUE(s->optionsUsed());  // made even without a reply
    auto reply = json(R"J({"colors":[{"value":"c1","displayName":"Red","rgbValue":"200, 10 ,10"},
                                   {"value":"c2","displayName":"Plain"},{"displayName":"no id"},7],
                         "options":[{"id":"o1","name":"b"},{"id":"o2","name":"A","price":{"baseMSRP":50}},
                                    {"id":"o3"},{"id":"o4","name":"a"},{"name":"no id"}]})J");
    assembler.updateStyleUsedOptionsJson(s, &reply);
    assembler.updateStyleUsedOptionsJson(s, &reply);  // a second reply adds nothing twice
    auto options = s->optionsUsed();
    EXPECT_EQ(groupNames(*options), (std::vector<std::string>{"Select Exterior Color", "Add Optional Equipment"}));
    auto colours = options->optionGroupWithName(std::string("Select Exterior Color"));
    // The entry without a value and the bare 7 are skipped. Colours keep the order of the reply:
    // sorted by name, Plain (c2) would come before Red (c1).
    EXPECT_EQ(ids(*colours), (std::vector<std::string>{"c1", "c2"}));
    // Spaces on either side of a comma do not matter: "200, 10 ,10" gives 200, 10, 10.
    EXPECT_EQ(options->optionById("c1")->primaryRgbColors(), (std::optional<std::vector<double>>{{200, 10, 10}}));
    // Being in the colour group is not enough; without an rgbValue the option does not count as a
    // colour.
    EXPECT_FALSE(options->optionById("c2")->isColor());
    auto extras = options->optionGroupWithName(std::string("Add Optional Equipment"));
    // Character-code order; the entry without a name is never ordered before another.
    EXPECT_EQ(ids(*extras), (std::vector<std::string>{"o2", "o4", "o1", "o3"}));
    EXPECT_EQ(options->optionById("o2")->price()->msrp(), 50);

    auto certified = style(9, 2);  // no model can be held for state 2
    assembler.updateStyleUsedOptionsJson(certified, &reply);
    EXPECT_FALSE(certified->options());
}

// The text must split into exactly three parts at the commas, otherwise the result is white, 255
// three times; that covers "12,34", "1,2,3,4" and missing text. Each part is then read as a whole
// number on its own, and one that cannot be read becomes 0, so "1.5,2,99999999999999999999" gives
// 0, 2, 0. Values are not limited to 0 to 255: -1 stays -1.
TEST(ZVStyleOptionConfigurationTest, ColourValuesFromText) {
    using V = std::vector<double>;
    struct Case {
        std::optional<std::string> text;
        V rgb;
    } cases[] = {
        {std::string("12,34,56"), {12, 34, 56}}, {std::string("12, 34, 56"), {12, 34, 56}},
        {std::string("12,34"), {255, 255, 255}}, {std::string(""), {255, 255, 255}},
        {std::nullopt, {255, 255, 255}},         {std::string("-1,+2,x"), {-1, 2, 0}},
        {std::string("1,2,3,4"), {255, 255, 255}}, {std::string("1.5,2,99999999999999999999"), {0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        EXPECT_EQ(ZVStyleOptionAssembler::createRGBValuesFromString(c.text), c.rgb);
    }
}

TEST(ZVStyleOptionConfigurationTest, ConfiguratorReplyTypesAndColourRule) {
    auto s = style(7, 0);
    auto reply = json(kNewReply);
    ZVStyleOptionAssembler assembler;
    assembler.updateStyleOptionsJson(s, &reply);
    auto options = s->options();
    options->select("white");
    s->price()->setInvoice(25000);
    // Passes null for the current options and the chosen option, so any change to the model comes
    // from the reply text alone.
    auto apply = [&](const char* text) {
        assembler.updateStyleOptionsStyleCurrentOptionsSelectedOption(json(text), *s, nullptr, nullptr);
    };
    // Mixes wrong types with good ones: the 7 spoils the whole furtherAdditions list, the numeric
    // selectedOption is ignored, and grp is text and so is not taken. baseMSRP is a real number
    // and is applied.
    apply(R"({"furtherAdditions":["pkg",7],"selectedOption":5,"includedItems":["white"],
              "grp":{"totalWithOptions":{"baseMSRP":31000,"grp":"29500"}}})");
    EXPECT_FALSE(options->optionById("pkg")->selected());  // a list with a number is absent
    EXPECT_TRUE(options->optionById("white")->selected());
    // The reply has no invoice, so the one set earlier stays; prices are merged field by field,
    // not replaced as a whole.
    EXPECT_EQ(s->price()->invoice(), 25000);
    EXPECT_EQ(s->price()->msrp(), 31000);
    EXPECT_FALSE(s->price()->grp());
    // White is named as both deselected and selected. It has to end up selected, so the
    // deselection must be applied before the selection.
    apply(R"({"deselectedOption":"white","selectedOption":"white","furtherAdditions":["pkg"],"excludedItems":["oak"]})");
    EXPECT_TRUE(options->optionById("white")->selected());
    EXPECT_TRUE(options->optionById("pkg")->selected());
    EXPECT_TRUE(options->optionById("oak")->excluded());
    // White is selected too but is not in this list; the exterior colour is reported through
    // selectedExteriorColorId() instead. Code that needs the full selection has to read both.
    EXPECT_EQ(options->selectedOptionIds(), (std::vector<std::string>{"pkg"}));
    EXPECT_EQ(options->selectedExteriorColorId(), std::optional<std::string>("white"));
    // An empty reply clears the exclusion of oak but leaves pkg selected: exclusions last for one
    // reply, selections persist.
    apply(R"({})");
    EXPECT_FALSE(options->optionById("oak")->excluded());  // the next reply resets
    EXPECT_TRUE(options->optionById("pkg")->selected());

    auto bare = style(1, 0);  // no options model: only the price is applied
    bare->setOptions(nullptr);
    // There is no model in which to look up "x", yet the call must still reach the price and set
    // grp to 100.
    assembler.updateStyleOptionsStyleCurrentOptionsSelectedOption(
        json(R"({"selectedOption":"x","grp":{"totalWithOptions":{"grp":100}}})"), *bare, nullptr, nullptr);
    EXPECT_EQ(bare->price()->grp(), 100);
}

// Reads a stored document in which most parts are damaged in some way, then checks what the writer
// produces for empty and null input.
TEST(ZVStyleOptionConfigurationTest, DamagedOptionsDocumentLosesOnlyBadEntries) {
    auto s = style(101364435, 0);
    // The groups list holds a plain string, a group without a name, two groups both called
    // Package, and a colour group whose options are an object instead of a list.
    auto document = json(R"({"plagueFree":0,"groups":["text",{"options":[{"optionId":"lost"}]},
        {"name":"Package","options":[{"optionId":"a","selected":"yes","rgb":[1,2]},{"name":"no id"},5,
                                     {"optionId":"b","selected":true,"price":[1]}]},
        {"name":"Package","options":[{"optionId":"c","included":true}]},
        {"name":"Exterior Color","options":{"optionId":"d"}}]})");
    ZVStyleOptionAssembler assembler;
    auto options = assembler.createStyleOptions(&document, s);
    ASSERT_TRUE(options);
    // One group remains. The nameless group goes together with its option "lost", the colour group
    // has no usable options, and the two Package groups are merged, so a, b and c sit together in
    // document order.
    EXPECT_EQ(groupNames(*options), (std::vector<std::string>{"Package"}));
    EXPECT_EQ(ids(*options->optionGroupWithIndex(0)), (std::vector<std::string>{"a", "b", "c"}));
    // Only a real boolean selects an option; the text "yes" does not.
    EXPECT_FALSE(options->optionById("a")->selected());
    // Two numbers in rgb do not make a colour, and without a colour option the group is not a
    // colour group either.
    EXPECT_FALSE(options->optionById("a")->isColor());
    EXPECT_FALSE(options->optionGroupWithIndex(0)->isColorGroup());
    // A price of the wrong type is lost on its own; option b stays, along with its selection.
    EXPECT_FALSE(options->optionById("b")->price());
    EXPECT_EQ(options->selectedOptions().size(), 1u);
    EXPECT_TRUE(options->optionById("c")->included());
    // The included flag read for c does not make includedOptions() list it, so the two are not
    // interchangeable.
    EXPECT_TRUE(options->includedOptions().empty());
    // A document without groups gives an empty model rather than null, so callers can use the
    // result directly.
    auto noGroups = json(R"({"plagueFree":1})");
    auto empty = assembler.createStyleOptions(&noGroups, s);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->hasOptions());
    EXPECT_EQ(assembler.writeStyleOptions(nullptr), std::nullopt);
    auto written = assembler.writeStyleOptions(ZVStyleOptions::newInstance(s));
    EXPECT_EQ(written->get("plagueFree"), os::Value(1));
    // An empty model writes groups as an empty array; the key is not left out.
    EXPECT_EQ(written->get("groups"), os::Value(os::Array{}));
    auto plain = assembler.writeOption(ZVStyleOption::optionWithOptionId("z"));
    // An option with only an id writes the id and its three flags, even when those are false;
    // name, price and colour keys are left out when there is no value. The comparison also fixes
    // the key order.
    EXPECT_EQ(plain.keys(), (std::vector<std::string>{"optionId", "selected", "included", "excluded"}));
    // A null option gives an empty dictionary, whereas a null model above gives nullopt, so
    // callers must test the two differently.
    EXPECT_TRUE(assembler.writeOption(nullptr).empty());
    // Pins the size of the built-in list; adding or removing a style there means changing this
    // number as well.
    EXPECT_EQ(ZVStyleOptionAssembler::plaguedStyles().size(), 54u);
}

}  // namespace
