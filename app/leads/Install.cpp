// What the leads subsystem gives the others: the VINs with a lead (which unlock guaranteed
// prices), the guaranteed-price programme's answers to the inventory screens and the listing
// detail's contact-dealer panel and the certificate screen. The lead forms stand as placeholders
// until their screens are built.
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVLeadsDealerOffers.h"
#include "app/leads/certificate/ZVDealAnchorThankYouViewController.h"
#include "app/leads/panel/ZVContactDealerViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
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
    installer.addScenes([] {
        ZVContactDealerViewController::registerScene();
        const std::string storyboard = ZVContactDealerViewController::kStoryboard;
        ZVSceneRegistry::registerPlaceholder(storyboard, "LeadFormNavigationController", "Get a Price Quote", true);
        ZVSceneRegistry::registerPlaceholder(storyboard, "SecondGoLeadNavigationController", "Get a Price Quote", true);
        ZVDealAnchorThankYouViewController::registerScene();
    });
}
