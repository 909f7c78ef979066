#pragma once
#include <string>
#include "os/base/Value.h"

namespace os {

// domain, code and user info, as the platform's error objects have.
struct Error {
    std::string domain;
    long code = 0;
    Dictionary userInfo;

    Error() = default;
    Error(std::string domain, long code, Dictionary userInfo = {})
        : domain(std::move(domain)), code(code), userInfo(std::move(userInfo)) {}

    // userInfo["NSLocalizedDescription"] when present, else
    // "The operation couldn't be completed. (<domain> error <code>.)"
    std::string localizedDescription() const;
    // userInfo["NSLocalizedFailureReason"], or "(null)" when absent.
    std::string localizedFailureReason() const;
    // "Error Domain=<domain> Code=<code> \"<localizedDescription>\" UserInfo={...}"
    std::string description() const;

    bool operator==(const Error& o) const { return domain == o.domain && code == o.code; }
};

extern const char* const kLocalizedDescriptionKey;    // "NSLocalizedDescription"
extern const char* const kLocalizedFailureReasonKey;  // "NSLocalizedFailureReason"
extern const char* const kUnderlyingErrorKey;         // "NSUnderlyingError"

}  // namespace os
