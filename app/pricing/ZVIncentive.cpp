/*
 * Works out an offer's title, its place among its neighbours and its debug text from the stored
 * fields. Title and order both branch on the kind of the group holding the offer, read through a
 * weak link to the parent, so the offer must have been added to a group that is still alive.
 * Nothing is cached: changing a field or moving the offer to another group changes the next
 * answer. In the ordering, missing numbers count as 0.
 */
#include "app/pricing/ZVIncentive.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/pricing/ZVIncentiveGroup.h"
#include "os/base/Value.h"
#include "os/text/Text.h"

namespace {

// Returns -1 when a goes first. With 500 and 250 and largerFirst true, a > b equals largerFirst,
// giving -1; with 1.9 and 0.9 and largerFirst false it gives 1. Equality is tested first so that
// callers can go on to their next tie-breaker on 0.
int byNumber(double a, double b, bool largerFirst) {
    if (a == b) return 0;
    return (a > b) == largerFirst ? -1 : 1;
}

// Folds the comparison result to -1, 0 or 1, the values byNumber gives. A missing text compares as
// an empty one, so two missing texts tie.
int byText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    int r = os::text::compareLiteral(a.value_or(""), b.value_or(""));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::string plain(double n) { return os::shortestDoubleText(n); }

}  // namespace

// Gives -1 for an offer that is in no group or whose group is gone; the switches below then take
// their default branches.
long ZVIncentive::groupType() const {
    auto p = parent();
    return p ? p->type() : -1;
}

bool ZVIncentive::isLeaseLease() const {
    // An offer without a content type counts as a lease deal, because an empty optional differs
    // from the bonus text.
    return groupType() == 2 && content_ != std::optional<std::string>("CUSTOMER_BONUS_CASH");
}

ZVIncentive::Text ZVIncentive::title() const {
    auto fallback = [this]() -> Text { return name_.value_or(""); };
    switch (groupType()) {
        case 0: {
            // The amount must be known to be present here, since the result of formatPrice is
            // dereferenced without another test.
            if (!rebateAmount_) return fallback();
            std::string t = *formatPrice(rebateAmount_) +
                            (content_ == std::optional<std::string>("CUSTOMER_BONUS_CASH") ? " Bonus Cash" : " Customer Cash");
            // A missing, empty or "UNKNOWN" source adds no suffix. Otherwise underscores become
            // spaces before capitalizing, so "A_B" is handled as the two words "A B".
            if (source_ && !source_->empty() && *source_ != "UNKNOWN") {
                std::string words = *source_;
                for (char& c : words)
                    if (c == '_') c = ' ';
                t += " - " + os::text::capitalized(words);
            }
            return t;
        }
        case 1:
            if (!apr_ || !termMonths_) return fallback();
            return plain(*apr_) + "% APR for " + plain(*termMonths_) + " Months";
        case 2:
            if (isLeaseLease()) {
                if (!monthlyPayment_ || !termMonths_) return fallback();
                return *formatPrice(monthlyPayment_) + " for " + plain(*termMonths_) + " Months";
            }
            if (!rebateAmount_) return fallback();
            return *formatPrice(rebateAmount_) + " Leasing Bonus";
        case 3:
            if (!dealerCashAmount_) return fallback();
            return *formatPrice(dealerCashAmount_) + " Dealer Cash";
        // Other offers take their title from the first seven words of the details. Runs of spaces
        // and line breaks shrink to one space, and the dots are added whatever the length: "Call
        // now" gives "Call now ...", and missing details give "...".
        case 4: {
            std::string t;
            int words = 0;
            std::string text = details_.value_or("");
            std::size_t i = 0;
            while (i < text.size() && words < 7) {
                while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r')) ++i;
                std::size_t start = i;
                while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\r') ++i;
                // Separators at the end of the text leave nothing between start and i; that must
                // not be added or counted as a word.
                if (i > start) {
                    t += text.substr(start, i - start) + " ";
                    ++words;
                }
            }
            return t + "...";
        }
        default:
            // No title at all, unlike the "" that a known kind gives when the name is missing too.
            return std::nullopt;
    }
}

// The kind comes from this offer's group only, so both offers should belong to the same group.
int ZVIncentive::compare(const ZVIncentive& other) const {
    auto z = zeroIfNilNumber;
    int r = 0;
    switch (groupType()) {
        case 0:
            r = byNumber(z(rebateAmount_), z(other.rebateAmount_), true);
            return r ? r : byText(endDate_, other.endDate_);
        case 1:
            // The lowest rate goes first, and at equal rates the longest term: 0.9 for 60 months,
            // then 0.9 for 36, then 1.9 for 72.
            r = byNumber(z(apr_), z(other.apr_), false);
            if (!r) r = byNumber(z(termMonths_), z(other.termMonths_), true);
            return r ? r : byText(endDate_, other.endDate_);
        case 2: {
            const std::optional<std::string> bonus("CUSTOMER_BONUS_CASH");
            // A lease deal goes before a lease bonus. This is settled before the amounts, because
            // the two are ranked by different fields.
            if (content_ != other.content_) return other.content_ == bonus ? -1 : 1;
            if (content_ == bonus) {
                r = byNumber(z(rebateAmount_), z(other.rebateAmount_), true);
                return r ? r : byText(endDate_, other.endDate_);
            }
            r = byNumber(z(leaseCapReduction_), z(other.leaseCapReduction_), false);
            if (!r) r = byNumber(z(termMonths_), z(other.termMonths_), true);
            return r ? r : byText(endDate_, other.endDate_);
        }
        case 3:
            r = byNumber(z(dealerCashAmount_), z(other.dealerCashAmount_), true);
            return r ? r : byText(endDate_, other.endDate_);
        default:
            if (endDate_ && other.endDate_ && *endDate_ == *other.endDate_)
                return byNumber(z(dealerCashAmount_), z(other.dealerCashAmount_), true);
            return byText(name_, other.name_);
    }
}

std::string ZVIncentive::description() const {
    // Missing values print as "(null)", which keeps them apart from an empty text or a 0.
    auto t = [](const Text& v) { return v.value_or("(null)"); };
    auto n = [](const Number& v) { return v ? os::shortestDoubleText(*v) : std::string("(null)"); };
    return "<ZVIncentive: incentiveId=" + t(incentiveId_) + ", type=" + t(type_) + ", name=" + t(name_) +
           ", content=" + t(content_) + ", source=" + t(source_) + ", rebateAmount=" + n(rebateAmount_) +
           ", dealerCashAmount=" + n(dealerCashAmount_) + ", apr=" + n(apr_) + ", monthlyPayment=" + n(monthlyPayment_) +
           ", dueAtSigning=" + n(dueAtSigning_) + ", termMonths=" + n(termMonths_) + ", cashAmount=" + n(cashAmount_) +
           ", annualMileage=" + n(annualMileage_) + ", securityDeposit=" + n(securityDeposit_) +
           ", leaseCashAmount=" + n(leaseCashAmount_) + ", leaseResidualPercentage=" + n(leaseResidualPercentage_) +
           ", leaseCapReduction=" + n(leaseCapReduction_) + ", leaseCapitalizationCost=" + n(leaseCapitalizationCost_) +
           ", leaseAcquisitionFee=" + n(leaseAcquisitionFee_) + ", excessMileagePenalty=" + n(excessMileagePenalty_) +
           ", leasePurchaseOptionAmount=" + n(leasePurchaseOptionAmount_) + ", creditRatingTier=" + t(creditRatingTier_) +
           ", isOpen=" + (isOpen_ ? "1" : "0") + ", startDate=" + t(startDate_) + ", endDate=" + t(endDate_) +
           ", restrictions=" + t(restrictions_) + ", comments=" + t(comments_) + ", details=" + t(details_) + ">";
}
