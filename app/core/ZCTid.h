#pragma once
// A tracking id: names the control that led the user to the next page (the page it was on, the
// kind of control, and which one). Travels with the next page view in its text form.

#include <optional>
#include <string>

#include "os/base/Object.h"

class ZCTid : public os::Object {
public:
    using Text = std::optional<std::string>;  // nullopt: missing, written "(null)"

    // Module, type and unique id are kept as given; every blank of the display name becomes "_".
    ZCTid(Text module, Text type, Text uniqueId, Text displayName);
    static os::Ref<ZCTid> tidWithModuleTypeUniqueIdDisplayName(Text module, Text type, Text uniqueId,
                                                                Text displayName);

    const Text& module() const { return module_; }
    void setModule(Text module) { module_ = std::move(module); }
    const Text& type() const { return type_; }
    void setType(Text type) { type_ = std::move(type); }
    const Text& uniqueId() const { return uniqueId_; }
    const Text& displayName() const { return displayName_; }

    // "module.type.uniqueId.displayName" without line feeds and ampersands, percent-encoded as a
    // whole URL text: «home.button.Used%20Cars.Used_Cars».
    std::string toString() const;
    std::string description() const override { return toString(); }

private:
    Text module_;
    Text type_;
    Text uniqueId_;
    Text displayName_;
};
