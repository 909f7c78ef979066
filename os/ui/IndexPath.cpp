/*
 * Formats an index path as text, section first: row 5 of section 2 gives "{2, 5}".
 */
#include "os/ui/IndexPath.h"

namespace os {

std::string IndexPath::description() const {
    return "{" + std::to_string(section) + ", " + std::to_string(row) + "}";
}

}  // namespace os
