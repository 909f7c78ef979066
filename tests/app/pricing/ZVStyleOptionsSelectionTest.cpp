/*
 * Checks the option list alone, without styles, prices or documents: first how groups are made,
 * found and ordered, then how selected, included and excluded marks act on each other. Options are
 * added under a group name and changed by id through the list, and the results are read both from
 * the list and from the option handles the test kept.
 */
#include <gtest/gtest.h>

#include "app/pricing/ZVStyleOptions.h"

namespace {

os::Ref<ZVStyleOption> option(const std::string& id, bool colour = false) {
    auto o = ZVStyleOption::optionWithOptionId(id);
    o->setName(id);
    if (colour) o->setPrimaryRgbColors(std::vector<double>{10, 20, 30});
    return o;
}

TEST(ZVStyleOptionsSelectionTest, GroupsLookupsAndOrder) {
    ZVStyleOptions options;
    EXPECT_EQ(options.groupCount(), 0);
    EXPECT_EQ(options.optionsCount(), 0);
    // With nothing selected there is no list of groups at all, which differs from an empty list.
    EXPECT_FALSE(options.selectedOptionGroups());
    EXPECT_FALSE(options.selectedExteriorColorId());
    EXPECT_TRUE(options.selectedOptionIds().empty());
    EXPECT_FALSE(options.hasOptions());

    auto pack = option("pack");
    options.addStyleOptionGroupName(pack, std::string("Package"));
    options.addStyleOptionGroupName(option("red", true), std::string("Exterior Color"));
    options.addStyleOptionGroupName(option("plain"), std::string("Exterior Color"));  // the last decides
    options.addStyleOptionGroupName(option("extra"), std::nullopt);
    // Red had set the flag, and plain, which has no colour values, cleared it for the whole group.
    EXPECT_FALSE(options.optionGroupWithName(std::string("Exterior Color"))->isColorGroup());
    options.addStyleOptionGroupName(option("blue", true), std::string("Exterior Color"));
    EXPECT_TRUE(options.optionGroupWithName(std::string("Exterior Color"))->isColorGroup());
    // An option added without a group name lands in a group called "Options".
    EXPECT_EQ(options.optionGroupWithIndex(2)->name(), std::optional<std::string>("Options"));
    EXPECT_FALSE(options.optionGroupWithIndex(-1));
    EXPECT_FALSE(options.optionGroupWithIndex(3));
    // Looking up a missing name creates the group, so this call alone raises the count from 3 to
    // 4.
    options.optionGroupWithName(std::string("Safety"));
    EXPECT_EQ(options.groupCount(), 4);

    // The pair holds the option's place first and the group's second: sorting moves Package behind
    // Exterior Color, and {0, 0} becomes {0, 1}.
    EXPECT_EQ(options.indexPathForOption(pack), (std::optional<std::pair<long, long>>{{0, 0}}));
    EXPECT_FALSE(options.indexPathForOption(option("loose")));
    options.sortOptionGroups();
    EXPECT_EQ(options.optionGroupWithIndex(0)->name(), std::optional<std::string>("Exterior Color"));
    EXPECT_EQ(options.indexPathForOption(pack), (std::optional<std::pair<long, long>>{{0, 1}}));
    // Ids compare as canonically equivalent texts.
    auto accented = option("caf\xC3\xA9");
    options.addStyleOptionGroupName(accented, std::string("Package"));
    // One id holds the accented letter as a single character, the other as e with a combining
    // accent, so a byte comparison would find nothing.
    EXPECT_EQ(options.optionById("cafe\xCC\x81"), accented);
}

TEST(ZVStyleOptionsSelectionTest, SelectionIncludesAndReset) {
    ZVStyleOptions options;
    auto a = option("a"), b = option("b");
    auto black = option("black", true), twin1 = option("twin", true), twin2 = option("twin", true);
    options.addStyleOptionGroupName(a, std::string("A"));
    options.addStyleOptionGroupName(b, std::string("B"));
    options.addStyleOptionGroupName(black, std::string("Exterior Color"));
    options.addStyleOptionGroupName(twin1, std::string("Exterior Color"));
    options.addStyleOptionGroupName(twin2, std::string("Exterior Color"));

    options.updateIncludedOptions({"b"});
    EXPECT_FALSE(options.selectedOptionGroups());  // included only
    options.select("a");
    ASSERT_TRUE(options.selectedOptionGroups());
    // Once a is selected, the group of the merely included b is listed too.
    EXPECT_EQ(options.selectedOptionGroups()->size(), 2u);

    options.select("twin");  // the first of two with one id; they never deselect each other
    // Set on the option itself, past select, so both twins are on when the colour rule runs.
    twin2->setSelected(true);
    options.ensureSingleColorSelection(twin1);
    EXPECT_TRUE(twin1->selected() && twin2->selected());
    options.select("black");
    // The id of black differs from theirs, so both twins go.
    EXPECT_FALSE(twin1->selected() || twin2->selected());
    options.deselect("black");
    EXPECT_FALSE(options.selectedExteriorColorId());

    options.updateExcludedOptions({"a", "unknown"});
    // Clears the included and excluded marks but keeps the shopper's selection.
    options.reset();
    EXPECT_FALSE(b->included() || a->excluded());
    EXPECT_TRUE(options.includedOptions().empty() && options.excludedOptions().empty());
    EXPECT_TRUE(a->selected());
    EXPECT_EQ(options.selectedOptionIds(), (std::vector<std::string>{"a"}));
}

}  // namespace
