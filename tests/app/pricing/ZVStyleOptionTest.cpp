/*
 * Drives vehicle options through their whole life: making them, putting them into named groups,
 * ordering, selecting and pricing them, and writing them to a document and reading them back.
 * Options are shared objects, so the tests keep the handles they add and read the selected,
 * included and excluded flags from them after calling the list or the assembler. The last two
 * tests go through the assembler, once out to a document and back, and once with a configurator
 * reply that changes both the flags and the price of the style.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"

namespace {

// Without rgb the option has no colour values and is not a colour. A null name leaves it nameless,
// which the round trip below uses for the roof option.
os::Ref<ZVStyleOption> option(const std::string& id, std::optional<std::string> name,
                              std::optional<std::vector<double>> rgb = std::nullopt) {
    auto o = ZVStyleOption::optionWithOptionId(id);
    o->setName(std::move(name));
    o->setPrimaryRgbColors(std::move(rgb));
    return o;
}

// A nameless option appears as "-", so it still takes its place in the compared list.
std::vector<std::string> names(const std::vector<os::Ref<ZVStyleOption>>& options) {
    std::vector<std::string> out;
    for (const auto& o : options) out.push_back(o->name().value_or("-"));
    return out;
}

TEST(ZVStyleOptionTest, ColoursDeriveOnceAndPriceFollowsTheStyleState) {
    auto red = option("1", "Red", std::vector<double>{255, 0, 0});
    ASSERT_TRUE(red->isColor());
    // The channel value 255 becomes 1.0, and alpha is 1.0 although the list holds three numbers.
    EXPECT_EQ(red->primaryColor()->r(), 1.0);
    EXPECT_EQ(red->primaryColor()->a(), 1.0);
    // Pure blue has a red channel of 0, so a second derivation would show as 0.0 in the next
    // check.
    red->setPrimaryRgbColors(std::vector<double>{0, 0, 255});
    EXPECT_EQ(red->primaryColor()->r(), 1.0);  // kept as first derived
    EXPECT_FALSE(option("2", "Roof rack")->isColor());
    EXPECT_FALSE(option("3", "Two values", std::vector<double>{1, 2})->isColor());

    auto price = ZVPrice::stylePrice();
    price->setMsrp(500);
    price->setUsedGRPPrivate(300);
    price->setUsedGRPRetail(350);
    // Three different amounts tell which one was read: state 0 gives the MSRP of 500, state 1 the
    // private 300, state 2 the retail 350, and state 3 the retail amount too.
    struct Case { std::int32_t state; double expected; } cases[] = {{0, 500}, {1, 300}, {2, 350}, {3, 350}};
    for (const auto& c : cases) {
        auto vehicle = ZVVehicle::vehicle();
        vehicle->setPublicationState(c.state);
        auto style = ZVStyle::styleWithTrim(nullptr);
        // The state is set on the vehicle while the option gets only the style, so the price is
        // found by going from option to style to vehicle.
        vehicle->addStyleWithTrimName(style, "LX");
        auto o = option("9", "Wheels");
        o->setPrice(price);
        o->setStyle(style);
        EXPECT_EQ(o->optionPrice(), c.expected) << c.state;
    }
    EXPECT_FALSE(option("8", "No price")->optionPrice());
}

TEST(ZVStyleOptionTest, OptionAndGroupOrders) {
    auto group = ZVStyleOptionGroup::styleOptionGroupWithName("Package");
    // Byte order would put both capitals first and "leather seats" last, so the expected order
    // needs a comparison that ignores case.
    for (const char* n : {"leather seats", "Alloy Wheels", "Moonroof"}) group->addOption(option(n, n));
    group->sortOptions();
    EXPECT_EQ(names(group->options()), (std::vector<std::string>{"Alloy Wheels", "leather seats", "Moonroof"}));

    // These groups stay empty, so their colour flag is set by hand and does not come from an added
    // option.
    auto g = [](const char* name, bool colour) {
        auto group = ZVStyleOptionGroup::styleOptionGroupWithName(std::string(name));
        group->setIsColorGroup(colour);
        return group;
    };
    ZVStyleOptions options;
    options.setStyleOptionGroups({g("Safety", false), g("Wheels", false), g("Interior Color", true), g("audio", false),
                                  g("Package", false), g("Additional Fees", false), g("Exterior Color", true)});
    options.sortOptionGroups();
    std::vector<std::string> order;
    for (const auto& group : options.styleOptionGroups()) order.push_back(*group->name());
    // Package and Safety come before Additional Fees, against the order of the names. The groups
    // after them go by name without regard to case: audio stands before Wheels, which byte order
    // would reverse.
    EXPECT_EQ(order, (std::vector<std::string>{"Exterior Color", "Interior Color", "Package", "Safety",
                                               "Additional Fees", "audio", "Wheels"}));
}

TEST(ZVStyleOptionTest, GroupMembershipAndSelectedIndexes) {
    auto group = ZVStyleOptionGroup::styleOptionGroupWithName(std::string("Package"));
    auto a = option("A", "A"), b = option("B", "B"), c = option("C", "C");
    a->setSelected(true);
    c->setIncluded(true);
    group->addOption(a);
    // Adding the same object twice changes nothing, but a second object with a known id gets its
    // own place: a, b, c and the other "A" make 4.
    group->addOption(a);
    group->addOption(b);
    group->addOption(c);
    group->addOption(option("A", "A"));  // another object with the same id
    EXPECT_EQ(group->optionsCount(), 4);
    // The test sets no parent itself; addOption does it.
    EXPECT_EQ(a->parent(), group);
    // Here a counts as selected and c as included, while b has neither flag. The selected index
    // runs over these two, so index 1 skips b.
    EXPECT_EQ(group->selectedOptionsCount(), 2);
    EXPECT_EQ(group->optionWithSelectedIndex(0), a);
    EXPECT_EQ(group->optionWithSelectedIndex(1), c);
    EXPECT_EQ(group->optionWithSelectedIndex(2), nullptr);
    // Valid indexes are 0 to 3; one step outside at either end gives null.
    EXPECT_EQ(group->optionWithIndex(-1), nullptr);
    EXPECT_EQ(group->optionWithIndex(4), nullptr);
}

TEST(ZVStyleOptionsTest, SingleColourRuleAndIds) {
    ZVStyleOptions options;
    auto white = option("white", "White", std::vector<double>{255, 255, 255});
    auto black = option("black", "Black", std::vector<double>{0, 0, 0});
    auto trimA = option("ta", "Oak", std::vector<double>{100, 60, 20});
    auto trimB = option("tb", "Ash", std::vector<double>{200, 200, 180});
    auto pack = option("pack", "Tech Package");
    options.addStyleOptionGroupName(pack, std::string("Package"));
    options.addStyleOptionGroupName(white, std::string("Exterior Color"));
    options.addStyleOptionGroupName(black, std::string("Exterior Color"));
    options.addStyleOptionGroupName(trimA, std::string("Interior Trim Color"));
    options.addStyleOptionGroupName(trimB, std::string("Interior Trim Color"));
    // A name makes its group on first use and finds it again later, so five options end in three
    // groups.
    EXPECT_EQ(options.groupCount(), 3);

    options.select("black");
    options.select("white");
    EXPECT_TRUE(white->selected());
    EXPECT_FALSE(black->selected());
    EXPECT_EQ(options.selectedOptions().size(), 1u);
    // Both are colours of one group, yet choosing the second keeps the first: the rule of a single
    // colour does not apply to Interior Trim Color.
    options.select("ta");
    options.select("tb");
    EXPECT_TRUE(trimA->selected() && trimB->selected());

    // An included colour loses to the shopper's colour of the same group.
    options.updateIncludedOptions({"black"});
    EXPECT_TRUE(white->selected());
    EXPECT_FALSE(black->included());

    options.select("pack");
    // The exterior colour has its own getter and is left out of the id list. There pack stands
    // first though it was selected last, so the list does not follow the order of selection.
    EXPECT_EQ(options.selectedExteriorColorId(), std::optional<std::string>("white"));
    EXPECT_EQ(options.selectedOptionIds(), (std::vector<std::string>{"pack", "ta", "tb"}));
    options.select("no such id");
    EXPECT_EQ(options.optionGroupWithIndex(3), nullptr);
}

TEST(ZVStyleOptionsTest, OptionsDocumentRoundTripAndUntrustedStyles) {
    auto style = ZVStyle::styleWithTrim(nullptr);
    style->setStyleId(101364435);  // one of the listed styles
    auto options = ZVStyleOptions::newInstance(style);
    auto red = option("red", "Red", std::vector<double>{200, 10, 10});
    red->setSelected(true);
    red->setOptionDescription("Metallic");
    auto price = ZVPrice::stylePrice();
    price->setMsrp(395);
    red->setPrice(price);
    options->addStyleOptionGroupName(red, std::string("Exterior Color"));
    auto roof = option("roof", std::nullopt);
    roof->setExcluded(true);
    options->addStyleOptionGroupName(roof, std::string("Package"));

    auto assembler = ZVStyleOptionAssembler::newInstance();
    auto document = assembler->writeStyleOptions(options);
    ASSERT_TRUE(document);
    os::Value value(*document);
    auto back = assembler->createStyleOptions(&value, style);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasOptions());
    EXPECT_EQ(back->groupCount(), 2);
    auto redBack = back->optionById("red");
    ASSERT_TRUE(redBack);
    EXPECT_TRUE(redBack->selected());
    EXPECT_EQ(redBack->optionDescription(), std::optional<std::string>("Metallic"));
    EXPECT_EQ(redBack->price()->msrp(), 395);
    EXPECT_TRUE(redBack->isColor());
    EXPECT_TRUE(back->optionById("roof")->excluded());
    // The flag was set on the option itself and comes back there, while the list's collection of
    // excluded options stays empty.
    EXPECT_TRUE(back->excludedOptions().empty());
    EXPECT_EQ(back->selectedOptions().size(), 1u);

    // With the style id set above, a document without this entry is refused with null. The same
    // document is accepted once the id is 1, so the demand depends on the style.
    document->remove("plagueFree");
    os::Value unmarked(*document);
    EXPECT_EQ(assembler->createStyleOptions(&unmarked, style), nullptr);
    style->setStyleId(1);
    EXPECT_TRUE(assembler->createStyleOptions(&unmarked, style));
    // The style has id 1 by now, so this null comes from the value being a string and not from the
    // missing entry.
    os::Value wrong("groups");
    EXPECT_EQ(assembler->createStyleOptions(&wrong, style), nullptr);
}

TEST(ZVStyleOptionAssemblerTest, ConfiguratorReplyUpdatesSelectionAndPrice) {
    auto vehicle = ZVVehicle::vehicle();
    auto style = ZVStyle::styleWithTrim(nullptr);
    vehicle->addStyleWithTrimName(style, "LX");
    style->setPrice(ZVPrice::stylePrice());
    auto options = ZVStyleOptions::newInstance(style);
    for (const char* id : {"a", "b", "c", "d"}) options->addStyleOptionGroupName(option(id, id), std::string("Package"));
    options->select("a");
    options->updateExcludedOptions({"d"});
    style->setOptions(options);
    // One reply takes several paths: a is deselected but returns as included, b and c become
    // selected through different keys, and the empty excludedItems lifts the earlier exclusion of
    // d.
    auto reply = os::JSONReader::read(std::string_view(
        R"({"deselectedOption":"a","selectedOption":"b","furtherAdditions":["c"],"includedItems":["a"],
            "excludedItems":[],"grp":{"totalWithOptions":{"baseMSRP":31000,"grp":29500,"baseInvoice":"x"}}})")).value();
    ZVStyleOptionAssembler().updateStyleOptionsStyleCurrentOptionsSelectedOption(reply, *style, options, nullptr);
    EXPECT_FALSE(options->optionById("a")->selected());
    EXPECT_TRUE(options->optionById("a")->included());
    EXPECT_TRUE(options->optionById("b")->selected() && options->optionById("c")->selected());
    EXPECT_FALSE(options->optionById("d")->excluded());
    EXPECT_EQ(style->price()->msrp(), 31000);
    EXPECT_EQ(style->price()->grp(), 29500);
    // The text "x" is not taken as an amount, so the invoice stays unset while the two numbers
    // beside it are stored.
    EXPECT_FALSE(style->price()->invoice());
}

}  // namespace
