#pragma once
// Readable gtest output for os/text values.

#include <ostream>

#include "os/text/Range.h"

namespace os {
inline void PrintTo(const Range& r, std::ostream* os) { *os << "{" << r.location << ", " << r.length << "}"; }
}  // namespace os
