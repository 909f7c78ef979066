// The shell's tests install the shell alone: the sections other subsystems build are stood in for
// by the shell's placeholder, registered before each test, so the roots and assemblies can be
// driven without those subsystems. The application itself has no such stand-ins.
#include "ShellStandIns.h"

#include <gtest/gtest.h>

#include "app/shell/ZVInstaller.h"
#include "app/shell/assembly/ZVSceneRegistry.h"

namespace {

struct StandIn {
    const char* storyboard;
    const char* identifier;
    const char* title;
};

constexpr StandIn kStandIns[] = {
    {"iPhone", "VehicleSearch", "Research"},
    {"iPhone", "DealerDetails", "Dealer Details"},
    {"iPhone_AutoLayout", "NearestDealerViewController", "Nearby Dealers"},
    {"iPhone_AutoLayout", "LinkToYardMateViewController", "Yard Mate"},
    {"iPhone_Flexible", "YardMate", "Yard Mate"},
    {"iPhone_Flexible", "DealerSearch", "Find a Dealer"},
    {"iPhone_Flexible", "CalculatorContainer", "Calculators"},
    {"iPhone_Flexible", "RecentSearches", "Recent Searches"},
    {"iPhone_Flexible", "AdvancedSearch", "Advanced Search"},
    {"iPhone_Flexible", "BuyViewController", "Buy"},
    {"iPhone_Flexible", "LeaseViewController", "Lease"},
    {"iPhone_Flexible", "VehicleOverviewViewController", "Vehicle Overview"},
    {"iPad", "Finder", "Finder"},
    {"iPad", "Recent", "Recently Viewed"},
};

class StandInScenes : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { shelltest::addStandInScenes(); }
};

const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StandInScenes);
    return true;
}();

}  // namespace

void shelltest::addStandInScenes() {
    ZVInstaller::shared().addScenes([] {
        for (const auto& s : kStandIns) ZVSceneRegistry::registerPlaceholder(s.storyboard, s.identifier, s.title);
    });
}
