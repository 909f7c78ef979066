#pragma once
// Scrolls a table so that a cell just expanded or collapsed is in view.
#include "os/base/Object.h"
#include "os/ui/IndexPath.h"
#include "os/ui/TableView.h"

class ZVCellExpansionController : public os::Object {
public:
    // `headerHeight`: what covers the top of the table (a section header), 0 for nothing.
    void tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(os::TableView& table, const os::IndexPath& path, bool expanded,
                                                             float headerHeight);
};
