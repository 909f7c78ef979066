/*
 * Builds benefit collections from JSON values and writes them back as an array. Both readers skip
 * entries that are not dictionaries and pass the rest to addCPOBenefit, which drops unknown ids
 * and sets the titles. That is why the writer stores just id and description: the title is found
 * again from the id on reading.
 */
#include "app/pricing/ZVCPOBenefitAssembler.h"

#include "app/core/StringHTML.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"

os::Ref<ZVCPOBenefitAssembler> ZVCPOBenefitAssembler::sharedInstance() {
    return os::sharedSingleton<ZVCPOBenefitAssembler>();
}

os::Ref<ZVCPOBenefits> ZVCPOBenefitAssembler::createCPOBenefitsFromStyleConfig(const os::Value* reply) const {
    if (!reply || reply->isNull()) return nullptr;
    auto benefits = ZVCPOBenefits::cpoBenefits();
    if (const os::Array* list = zvjson::array(*reply, "cpoBenefits")) {
        for (const os::Value& entry : *list) {
            if (!entry.isDictionary()) continue;
            auto description = zvjson::text(entry, "description");
            // A missing description stays missing; it does not turn into empty text.
            if (description) description = stringByStrippingHTML(*description);
            benefits->addCPOBenefit(ZVCPOBenefit::cpoBenefitWithIdDescription(zvjson::text(entry, "id"), description));
        }
    }
    return benefits;
}

os::Ref<ZVCPOBenefits> ZVCPOBenefitAssembler::createCPOBenefits(const os::Value* list) const {
    if (!list || !list->array() || list->array()->empty()) return nullptr;
    auto benefits = ZVCPOBenefits::cpoBenefits();
    for (const os::Value& entry : *list->array()) {
        if (!entry.isDictionary()) continue;
        benefits->addCPOBenefit(
            ZVCPOBenefit::cpoBenefitWithIdDescription(zvjson::text(entry, "id"), zvjson::text(entry, "description")));
    }
    // A list whose entries were all dropped still gives an empty collection here, not nullptr.
    return benefits;
}

std::optional<os::Array> ZVCPOBenefitAssembler::writeCPOBenefits(const os::Ref<ZVCPOBenefits>& benefits) const {
    // No collection gives nullopt, while an empty one gives an empty array, which
    // createCPOBenefits reads back as nullptr.
    if (!benefits) return std::nullopt;
    os::Array out;
    for (const auto& b : benefits->benefits()) {
        os::Dictionary d;
        zvjson::setText(d, b->benefitId(), "id");
        zvjson::setText(d, b->benefitDescription(), "description");
        out.push_back(os::Value(std::move(d)));
    }
    return out;
}
