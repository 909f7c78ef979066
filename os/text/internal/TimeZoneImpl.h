#pragma once
// Private to os/text: the ICU zone behind os::TimeZone.

#include <memory>
#include <string>

#include <unicode/timezone.h>

#include "os/text/TimeZone.h"

namespace os {

struct TimeZone::Impl {
    std::string name;
    std::unique_ptr<const icu::TimeZone> zone;
    std::unique_ptr<icu::TimeZone> clone() const { return std::unique_ptr<icu::TimeZone>(zone->clone()); }
};

}  // namespace os
