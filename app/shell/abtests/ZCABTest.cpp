#include "app/shell/abtests/ZCABTest.h"

#include "app/shell/abtests/ABTestConstants.h"

ZCABTest::ZCABTest(std::string campaign, const std::vector<std::string>& recipes)
    : campaign_(std::move(campaign)), assignedRecipe_(ABTestConstants::Control) {
    recipes_.push_back(ABTestConstants::Control);
    recipes_.insert(recipes_.end(), recipes.begin(), recipes.end());
}

std::string ZCABTest::campaign() const {
    std::lock_guard lock(mutex_);
    return campaign_;
}
void ZCABTest::setCampaign(std::string campaign) {
    std::lock_guard lock(mutex_);
    campaign_ = std::move(campaign);
}
std::string ZCABTest::assignedRecipe() const {
    std::lock_guard lock(mutex_);
    return assignedRecipe_;
}
void ZCABTest::setAssignedRecipe(std::string recipe) {
    std::lock_guard lock(mutex_);
    assignedRecipe_ = std::move(recipe);
}
std::vector<std::string> ZCABTest::recipes() const {
    std::lock_guard lock(mutex_);
    return recipes_;
}
void ZCABTest::setRecipes(std::vector<std::string> recipes) {
    std::lock_guard lock(mutex_);
    recipes_ = std::move(recipes);
}
