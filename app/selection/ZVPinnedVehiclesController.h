#pragma once
// The list of pinned styles: a style list that follows the pinned styles as they load and change.
#include "app/selection/ZVStyleListController.h"

class ZVPinnedVehiclesController : public ZVStyleListController {
public:
    ~ZVPinnedVehiclesController() override;
    void viewDidLoad() override;
    std::string className() const override { return "ZVPinnedVehiclesController"; }

private:
    void pinnedStylesChanged();
    bool observing_ = false;
};
