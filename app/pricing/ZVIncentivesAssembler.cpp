#include "app/pricing/ZVIncentivesAssembler.h"

#include "app/core/StringHTML.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"

os::Ref<ZVIncentivesAssembler> ZVIncentivesAssembler::sharedInstance() {
    return os::sharedSingleton<ZVIncentivesAssembler>();
}

long ZVIncentivesAssembler::incentiveGroupTypeFromString(const std::optional<std::string>& text) {
    if (text == std::optional<std::string>("REBATES")) return 0;
    if (text == std::optional<std::string>("FINANCING")) return 1;
    if (text == std::optional<std::string>("LEASING")) return 2;
    if (text == std::optional<std::string>("DEALER")) return 3;
    return 4;
}

os::Ref<ZVIncentiveGroups> ZVIncentivesAssembler::createIncentives(const os::Value* reply) const {
    if (!reply || !reply->isDictionary()) return nullptr;
    auto groups = ZVIncentiveGroups::incentiveGroups();
    if (const os::Array* categories = zvjson::array(*reply, "incentives")) {
        for (const os::Value& category : *categories) {
            long type = incentiveGroupTypeFromString(zvjson::text(category, "name"));
            const os::Array* subcategories = zvjson::array(category, "subcategories");
            if (!subcategories) continue;
            for (const os::Value& sub : *subcategories) {
                const os::Array* list = zvjson::array(sub, "incentives");
                if (!list) continue;
                for (const os::Value& entry : *list)
                    if (auto incentive = createIncentive(&entry)) groups->addIncentiveForGroupType(incentive, type);
            }
        }
    }
    groups->sortIncentives();
    return groups;
}

os::Ref<ZVIncentive> ZVIncentivesAssembler::createIncentive(const os::Value* d) const {
    if (!d || !d->isDictionary()) return nullptr;
    auto i = ZVIncentive::incentive();
    auto text = [&](const char* key) { return zvjson::text(*d, key); };
    auto number = [&](const char* key) { return zvjson::number(*d, key); };
    auto html = [&](const char* key) -> std::optional<std::string> {
        auto t = text(key);
        return t ? std::optional<std::string>(stringByStrippingHTML(*t)) : std::nullopt;
    };
    i->setIncentiveId(text("id"));
    i->setType(text("type"));
    i->setName(text("name"));
    i->setContent(text("contentType"));
    i->setSource(text("sourceType"));
    i->setRebateAmount(number("rebateAmount"));
    i->setDealerCashAmount(number("dealerCashAmount"));
    i->setApr(number("apr"));
    i->setMonthlyPayment(number("monthlyPayment"));
    i->setDueAtSigning(number("downPayment"));
    i->setTermMonths(number("termMonths"));
    i->setCashAmount(number("cashAmount"));
    i->setAnnualMileage(number("annualMileage"));
    i->setSecurityDeposit(number("securityDeposit"));
    i->setLeaseCashAmount(number("leaseCashAmount"));
    i->setLeaseResidualPercentage(number("leaseResidualPercentage"));
    i->setLeaseCapReduction(number("leaseCapReduction"));
    i->setLeaseCapitalizationCost(number("leaseCapitalizationCost"));
    i->setLeaseAcquisitionFee(number("leaseAcquisitionFee"));
    i->setExcessMileagePenalty(number("excessMileagePenalty"));
    i->setLeasePurchaseOptionAmount(number("leasePurchaseOptionAmount"));
    i->setCreditRatingTier(text("creditRatingTier"));
    i->setStartDate(text("startDate"));
    i->setEndDate(text("endDate"));
    i->setRestrictions(html("restrictions"));
    i->setComments(html("comments"));
    i->setDetails(html("userMessaging"));
    i->setIsOpen(false);
    return i;
}
