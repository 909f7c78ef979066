/*
 * Turns the decoded incentives reply into sorted groups of offers. It walks categories,
 * subcategories and entries, builds an offer from each dictionary entry, drops those past their
 * end date, and files the rest under the kind named by the category. Sorting comes last, once the
 * offers are linked to their groups.
 */
#include "app/pricing/ZVIncentivesAssembler.h"

#include <cmath>
#include <cstdio>

#include "app/core/StringHTML.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/text/TimeZone.h"

namespace {

// Today in the device's time zone as "yyyy-MM-dd", the form end dates come in.
std::string todayText() {
    double now = os::Clock::now();
    os::TimeZone zone;
    // The zone offset is added before dividing so that the day changes at local midnight. Floor
    // matters before 1970: -3600 seconds belongs to day -1, where truncation would give day 0.
    long long days = static_cast<long long>(std::floor((now + zone.secondsFromGMT(os::Date{now})) / 86400.0));
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    long long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    // Years are counted from March here, which puts the leap day last; January and February
    // therefore add 1 to the year at the end. Day 0 gives z 719468, era 4, doe 135080, yoe 369,
    // doy 306 and mp 10, hence 1970-01-01.
    long long doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9, y = yoe + era * 400 + (m <= 2);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", y, m, d);
    return text;
}

// Checks the shape only, not whether the month and day exist. The fixed width with leading zeros
// is what lets two such texts be compared as dates.
bool isPlainDay(const std::string& t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (i != 4 && i != 7 && (t[i] < '0' || t[i] > '9')) return false;
    return true;
}

}  // namespace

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
    // An offer whose last day has passed is not offered: it is neither listed nor counted.
    const std::string today = todayText();
    // An offer is still listed on its end date: with today "2024-05-02", an end of "2024-05-01" is
    // dropped and "2024-05-02" stays. A missing end date, or one in another form such as a date
    // with a time, never counts as expired.
    auto expired = [&](const ZVIncentive& i) {
        const auto& end = i.endDate();
        return end && isPlainDay(*end) && *end < today;
    };
    if (const os::Array* categories = zvjson::array(*reply, "incentives")) {
        for (const os::Value& category : *categories) {
            // Categories with unknown or missing names all share kind 4, so their offers end up in
            // one group.
            long type = incentiveGroupTypeFromString(zvjson::text(category, "name"));
            const os::Array* subcategories = zvjson::array(category, "subcategories");
            if (!subcategories) continue;
            for (const os::Value& sub : *subcategories) {
                const os::Array* list = zvjson::array(sub, "incentives");
                if (!list) continue;
                for (const os::Value& entry : *list)
                    if (auto incentive = createIncentive(&entry); incentive && !expired(*incentive))
                        groups->addIncentiveForGroupType(incentive, type);
            }
        }
    }
    // Must follow the adding, because comparing offers reads the kind through the parent link.
    groups->sortIncentives();
    return groups;
}

// The offer returned has no parent yet, so its title stays empty until it is added to a group.
os::Ref<ZVIncentive> ZVIncentivesAssembler::createIncentive(const os::Value* d) const {
    if (!d || !d->isDictionary()) return nullptr;
    auto i = ZVIncentive::incentive();
    auto text = [&](const char* key) { return zvjson::text(*d, key); };
    auto number = [&](const char* key) { return zvjson::number(*d, key); };
    // Strips markup from a text that is present and keeps a missing one missing.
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
    // These details supply the title words for offers of kind 4.
    i->setDetails(html("userMessaging"));
    i->setIsOpen(false);
    return i;
}
