#pragma once
// Which makes' ordinary prices may be shown struck through next to a guaranteed price: every
// make but the few on the do-not-cross list, compared exactly (case, blanks and hyphens count).
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

class ZVDealAnchorConfigurationService : public os::Object {
public:
    static os::Ref<ZVDealAnchorConfigurationService> sharedInstance();
    ZVDealAnchorConfigurationService() { populateDoNotCrossMakesList(); }

    // "Acura", "Audi", "Infiniti", "Lexus", "Mercedes-Benz", replacing any earlier list.
    void populateDoNotCrossMakesList();
    // NO when the list holds a name equal to the make; YES otherwise (and for no make).
    bool isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const;

    const std::vector<std::string>& doNotCrossMakesList() const { return doNotCrossMakesList_; }
    void setDoNotCrossMakesList(std::vector<std::string> list) { doNotCrossMakesList_ = std::move(list); }

    std::string className() const override { return "ZVDealAnchorConfigurationService"; }

private:
    std::vector<std::string> doNotCrossMakesList_;
};
