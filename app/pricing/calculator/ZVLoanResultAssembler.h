#pragma once
// Reads a loan quote: each value rounded up to the next whole dollar, a missing one 0.

#include "app/core/ZCDownloadQueueItem.h"
#include "app/pricing/calculator/ZVLoanResult.h"

class ZVLoanResultAssembler : public os::Object {
public:
    static os::Ref<ZVLoanResultAssembler> sharedInstance();
    os::Ref<ZVLoanResult> getLoanResult(const os::Ref<ZCDownloadQueueItem>& item) const;
    os::Ref<ZVLoanResult> loanResultFromReply(const os::Value& reply) const;

    std::string className() const override { return "ZVLoanResultAssembler"; }
};
