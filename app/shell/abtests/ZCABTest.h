#pragma once
// One A/B test: its campaign, its recipes ("Control" first) and the recipe assigned to this user
// for this run ("Control" until routing or the campaigns screen says otherwise).
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Object.h"

class ZCABTest : public os::Object {
public:
    ZCABTest(std::string campaign, const std::vector<std::string>& recipes);
    static os::Ref<ZCABTest> create(std::string campaign, const std::vector<std::string>& recipes) {
        return os::make<ZCABTest>(std::move(campaign), recipes);
    }

    std::string campaign() const;
    void setCampaign(std::string campaign);
    std::string assignedRecipe() const;
    void setAssignedRecipe(std::string recipe);  // not checked against recipes()
    std::vector<std::string> recipes() const;
    void setRecipes(std::vector<std::string> recipes);

private:
    mutable std::mutex mutex_;
    std::string campaign_;
    std::string assignedRecipe_;
    std::vector<std::string> recipes_;
};
