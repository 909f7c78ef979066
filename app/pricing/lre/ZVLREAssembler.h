#pragma once
// The ownership-cost document (the service's reply and a stored style's "lre" object) to and
// from its records. Values of another kind than expected read as absent.

#include <optional>

#include "app/pricing/lre/ZVStyleLRE.h"
#include "os/base/Value.h"

class ZVLREAssembler : public os::Object {
public:
    static os::Ref<ZVLREAssembler> sharedInstance();

    // nullptr for none or anything but a dictionary.
    os::Ref<ZVStyleLRE> createStyleLRE(const os::Value* dictionary, const os::Ref<ZVStyle>& style) const;
    // nullptr for none or anything but an array; elements that are no number are skipped.
    os::Ref<ZVLRE> createLRE(const os::Value* array) const;
    std::optional<os::Dictionary> writeStyleLRE(const os::Ref<ZVStyleLRE>& lre) const;
    std::optional<os::Array> writeLRE(const os::Ref<ZVLRE>& lre) const;

    std::string className() const override { return "ZVLREAssembler"; }
};
