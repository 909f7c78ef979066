#pragma once
// Readable gtest output for os/text values.

#include <ostream>

#include "os/text/TextRange.h"

namespace os {
inline void PrintTo(const TextRange& r, std::ostream* os) { *os << "{" << r.location << ", " << r.length << "}"; }
}  // namespace os
