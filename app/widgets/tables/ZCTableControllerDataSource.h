/*
 * Hands a table its whole content as a list of shared section references.
 */
#pragma once
#include <vector>

#include "app/widgets/tables/ZCTableSection.h"

class ZCTableControllerDataSource {
public:
    virtual ~ZCTableControllerDataSource() = default;
    virtual std::vector<os::Ref<ZCTableSection>> tableContent() = 0;
};
