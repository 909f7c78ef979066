/*
 * Builds the readable texts of an Error from its domain, code and user info, with fixed fallbacks
 * when the user info has no entry.
 */
#include "os/base/Error.h"

namespace os {

const char* const kLocalizedDescriptionKey = "NSLocalizedDescription";
const char* const kLocalizedFailureReasonKey = "NSLocalizedFailureReason";
const char* const kUnderlyingErrorKey = "NSUnderlyingError";

std::string Error::localizedDescription() const {
    // An entry holding a null value counts as absent and falls through to the generated sentence,
    // so domain "D" with code 3 ends in "(D error 3.)".
    if (const Value* v = userInfo.find(kLocalizedDescriptionKey); v && !v->isNull()) return v->stringValue();
    return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

std::string Error::localizedFailureReason() const {
    if (const Value* v = userInfo.find(kLocalizedFailureReasonKey); v && !v->isNull()) return v->stringValue();
    return "(null)";
}

std::string Error::description() const {
    std::string out = "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + localizedDescription() +
                      "\" UserInfo={";
    // True until the first pair is written, so separators stand only between pairs.
    bool first = true;
    for (const auto& [key, value] : userInfo) {
        if (!first) out += ", ";
        first = false;
        out += key;
        out += '=';
        out += value.stringValue();
    }
    out += '}';
    return out;
}

}  // namespace os
