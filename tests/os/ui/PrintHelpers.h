/*
 * Makes failed gtest comparisons print geometry and colours through description(); the overloads
 * sit in their types' namespace so that argument-dependent lookup finds them.
 */
#pragma once
// Readable gtest output for geometry values.
#include <ostream>

#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"

namespace os {
inline void PrintTo(const Rect& r, std::ostream* os) { *os << r.description(); }
inline void PrintTo(const Point& p, std::ostream* os) { *os << p.description(); }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.description(); }
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.description(); }
}  // namespace os
