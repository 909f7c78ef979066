/*
 * Picks the texting number out of a parsed reply, tolerating its absence.
 */
#include "app/dealers/ZVTalkrowSMSAssembler.h"

std::string ZVTalkrowSMSAssembler::createSMSNumber(const os::Dictionary& json) const {
    const os::Value* value = json.find("smsNumber");
    if (value && value->text()) return *value->text();
    return "";
}
