/*
 * Keeps the table of known benefit kinds and the collection that accepts only those. The table is
 * the single source: the order is derived from it, a position is looked up in that order, and the
 * same position then finds the title. Added benefits keep their order of arrival until
 * sortBenefits is called.
 */
#include "app/pricing/ZVCPOBenefits.h"

#include <algorithm>

#include "os/base/Algorithm.h"

// Each pair is id first, title second. The row order is also the sort order, so moving a row
// changes how benefits are sorted.
const std::vector<std::pair<std::string, std::string>>& ZVCPOBenefits::benefitNameIdMapping() {
    static const std::vector<std::pair<std::string, std::string>> mapping{
        {"maxMiles", "Maximum Age/Mileage"},
        {"warranty", "Warranty Terms"},
        {"roadsideAssistance", "Roadside Assistance"},
        {"deductible", "Deductible"},
        {"returnExchangePolicy", "Return/Exchange Policy"},
        {"outOfTownRepair", "Out of Town Repair/Expense"},
        {"freeServiceLoan", "Free Service Loan"},
        {"specialFinanceTerms", "Special Finance Terms"},
        {"transferable", "Transferability"},
        {"carfaxReport", "Vehicle History Report"},
        {"dealerCertificationRequired", "Dealer Certification Required"},
    };
    return mapping;
}

const std::vector<std::string>& ZVCPOBenefits::benefitOrder() {
    static const std::vector<std::string> order = [] {
        std::vector<std::string> ids;
        for (const auto& [id, title] : benefitNameIdMapping()) ids.push_back(id);
        return ids;
    }();
    return order;
}

std::optional<long> ZVCPOBenefits::positionOfBenefitId(const std::optional<std::string>& benefitId) {
    if (!benefitId) return std::nullopt;
    const auto& order = benefitOrder();
    auto it = std::find(order.begin(), order.end(), *benefitId);
    if (it == order.end()) return std::nullopt;
    // For example "maxMiles" gives 0 and "returnExchangePolicy" gives 4.
    return static_cast<long>(it - order.begin());
}

void ZVCPOBenefits::addCPOBenefit(const os::Ref<ZVCPOBenefit>& benefit) {
    // The duplicate test compares objects, not ids, so two separate benefits with the same id are
    // both kept.
    if (!benefit || std::find(benefits_.begin(), benefits_.end(), benefit) != benefits_.end()) return;
    auto position = positionOfBenefitId(benefit->benefitId());
    if (!position) return;
    // The position is a valid row because the order was built row by row from this table. Any name
    // set earlier is overwritten.
    benefit->setName(benefitNameIdMapping()[static_cast<std::size_t>(*position)].second);
    benefits_.push_back(benefit);
}

os::Ref<ZVCPOBenefit> ZVCPOBenefits::benefitForIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= benefits_.size()) return nullptr;
    return benefits_[static_cast<std::size_t>(index)];
}

void ZVCPOBenefits::sortBenefits() {
    // A stable sort keeps benefits of the same kind in the order they were added.
    os::stableSort(benefits_.begin(), benefits_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

void ZVCPOBenefits::createHTMLWithContent(const std::string& text) {
    content_ = "<html><body>" + text + "</body></html>";
}
