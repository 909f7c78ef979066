/*
 * Keeps one test's state, with every accessor passing the same mutex to the zclocked helpers.
 * Getters return by value, so changing a returned list does not change the test.
 */
#include "app/shell/abtests/ZCABTest.h"

#include "app/core/ZCLocked.h"
#include "app/shell/abtests/ABTestConstants.h"

ZCABTest::ZCABTest(std::string campaign, const std::vector<std::string>& recipes)
    : campaign_(std::move(campaign)), assignedRecipe_(ABTestConstants::Control) {
    // Passing {"placebo", "new_price_unlock"} gives {"Control", "placebo", "new_price_unlock"}.
    // setRecipes() replaces the whole list and does not put "Control" in front.
    recipes_.push_back(ABTestConstants::Control);
    recipes_.insert(recipes_.end(), recipes.begin(), recipes.end());
}

std::string ZCABTest::campaign() const { return zclocked::read(mutex_, campaign_); }
void ZCABTest::setCampaign(std::string campaign) { zclocked::write(mutex_, campaign_, std::move(campaign)); }
std::string ZCABTest::assignedRecipe() const { return zclocked::read(mutex_, assignedRecipe_); }
void ZCABTest::setAssignedRecipe(std::string recipe) { zclocked::write(mutex_, assignedRecipe_, std::move(recipe)); }
std::vector<std::string> ZCABTest::recipes() const { return zclocked::read(mutex_, recipes_); }
void ZCABTest::setRecipes(std::vector<std::string> recipes) { zclocked::write(mutex_, recipes_, std::move(recipes)); }
