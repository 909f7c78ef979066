/*
 * Joins a base name and the current platform's name with an underscore.
 */
#include "app/core/ZCNibUtil.h"

#include "app/core/ZCUtil.h"
#include "os/text/StringFormat.h"

std::string ZCNibUtil::platformNibName(const std::string& name) {
    return os::stringWithFormat("%@_%@", name, ZCUtil::platformName());
}
