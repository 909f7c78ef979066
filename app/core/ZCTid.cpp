#include "app/core/ZCTid.h"

#include "os/text/PercentEncoding.h"
#include "os/text/StringFormat.h"
#include "os/text/Text.h"

namespace {

// Kept as they are: printable ASCII apart from the characters that may not stand in a URL.
// Reserved and unreserved punctuation (". _ - / : ? = #" and the like) stays.
constexpr os::AsciiSet kTidAllowed = os::AsciiSet::visible().removing("\"%<>\\^`{}|");

}  // namespace

ZCTid::ZCTid(Text module, Text type, Text uniqueId, Text displayName)
    : module_(std::move(module)), type_(std::move(type)), uniqueId_(std::move(uniqueId)) {
    if (displayName) displayName_ = os::text::replacing(*displayName, " ", "_");
}

os::Ref<ZCTid> ZCTid::tidWithModuleTypeUniqueIdDisplayName(Text module, Text type, Text uniqueId,
                                                            Text displayName) {
    return os::make<ZCTid>(std::move(module), std::move(type), std::move(uniqueId), std::move(displayName));
}

std::string ZCTid::toString() const {
    std::string joined = os::stringWithFormat("%@.%@.%@.%@", module_, type_, uniqueId_, displayName_);
    std::string cleaned;
    cleaned.reserve(joined.size());
    for (char c : joined) {
        if (c != '\n' && c != '&') cleaned.push_back(c);
    }
    return os::percentEncode(cleaned, kTidAllowed);
}
