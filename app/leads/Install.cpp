// What the leads subsystem gives the others: the VINs with a lead (which unlock guaranteed
// prices) and the guaranteed-price programme's answers to the inventory screens.
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVLeadsDealerOffers.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/dealers/ZVLeadLookup.h"

namespace {

class RecordedLeads : public ZVLeadLookup {
public:
    bool hasLeadForVin(const std::string& vin) override {
        return ZVInventoryLeadsCollection::sharedInstance()->isLeadSubmittedForVin(vin);
    }
};

}  // namespace

void zvInstallLeads(ZVInstaller& installer) {
    installer.provide<ZVLeadLookup>(std::make_shared<RecordedLeads>());
    installer.provide<ZVInventoryDealerOffers>(std::make_shared<ZVLeadsDealerOffers>());
}
