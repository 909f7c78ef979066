/*
 * Turns a quote reply into a ZVLoanResult. Reading is lenient: a missing item, a reply that is no
 * dictionary or an unusable value gives zeros, so callers get a result in each case.
 */
#include "app/pricing/calculator/ZVLoanResultAssembler.h"

#include <cmath>

#include "os/base/Singleton.h"

os::Ref<ZVLoanResultAssembler> ZVLoanResultAssembler::sharedInstance() {
    return os::sharedSingleton<ZVLoanResultAssembler>();
}

os::Ref<ZVLoanResult> ZVLoanResultAssembler::getLoanResult(const os::Ref<ZCDownloadQueueItem>& item) const {
    return loanResultFromReply(item ? item->jsonObjectValue() : os::Value());
}

os::Ref<ZVLoanResult> ZVLoanResultAssembler::loanResultFromReply(const os::Value& reply) const {
    auto result = ZVLoanResult::loanResult();
    auto dollars = [&](const char* key) {
        const os::Value* v = reply.isDictionary() ? reply.find(key) : nullptr;
        double n = 0;
        // Amounts may arrive as numbers or as text; the text "412.10" is read as 412.1 and becomes
        // 413.
        if (v && v->isNumber()) n = *v->number();
        else if (v && v->text()) n = os::leadingDouble(*v->text());
        return os::Value(std::ceil(n));
    };
    result->totalLoanAmount = dollars("loanAmount");
    result->monthlyPayment = dollars("monthlyPayment");
    result->securityDeposit = dollars("securityDeposit");
    return result;
}
