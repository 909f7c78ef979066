#pragma once
// Told when a filter section header is tapped.
class ZVInventoryFilterHeaderDelegate {
public:
    virtual ~ZVInventoryFilterHeaderDelegate() = default;
    virtual void changeExpansionAtSection(long section) = 0;
};
