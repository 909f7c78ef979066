// What the leads subsystem gives the others: the VINs with a lead (which unlock guaranteed
// prices), the guaranteed-price programme's answers to the inventory screens and the listing
// detail's contact-dealer panel, the certificate screen, the lead form with its thank-you page,
// the SecondGo offer flow and the unlocked-prices card.
#include "app/leads/ZVInventoryLeadsCollection.h"
#include "app/leads/ZVLeadsDealerOffers.h"
#include "app/leads/alert/ZVUnlockedPricesAlertViewController.h"
#include "app/leads/certificate/ZVDealAnchorThankYouViewController.h"
#include "app/leads/forms/ZVLeadViewController.h"
#include "app/leads/panel/ZVContactDealerViewController.h"
#include "app/leads/secondgo/ZVSecondGoLeadViewController.h"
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
    installer.addScenes([] {
        ZVContactDealerViewController::registerScene();
        ZVDealAnchorThankYouViewController::registerScene();
        ZVLeadViewController::registerScene();
        ZVSecondGoLeadViewController::registerScene();
        ZVUnlockedPricesAlertViewController::registerScene();
    });
}
