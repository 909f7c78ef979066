#pragma once
// What a make/model/year wheel tells its screen; each operation gets the wheel first.

#include "os/base/Object.h"

class ZVMMYTableViewController;

class ZVMMYTableViewControllerDelegate {
public:
    virtual ~ZVMMYTableViewControllerDelegate() = default;
    // The wheel is touched or dragged and comes into use.
    virtual void tableControllerWillShowTable(ZVMMYTableViewController& wheel) = 0;
    virtual void tableControllerWillScroll(ZVMMYTableViewController& wheel) = 0;
    virtual void tableControllerDidEndScroll(ZVMMYTableViewController& wheel) = 0;
    // The wheel came to rest on `item`.
    virtual void tableControllerDidSelect(ZVMMYTableViewController& wheel, const os::Ref<os::Object>& item) = 0;
};
