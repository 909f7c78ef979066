#pragma once
// Names the device-specific variant of an interface file.

#include <string>

class ZCNibUtil {
public:
    ZCNibUtil() = delete;
    // «DealerCell» -> «DealerCell_iPad» on a tablet, «DealerCell_iPhone» on a phone.
    static std::string platformNibName(const std::string& name);
};
