/*
 * Shows a group's title as an ordinary row, which the incentives table puts at row 0 of a section.
 */
#pragma once
// The header row of an incentive group.

#include "os/ui/TableViewCell.h"

class ZVVehicleSectionHeader;

class ZVIncentivesSectionHeaderCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVIncentivesSectionHeaderCell";
    static constexpr const char* kReuseIdentifier = "IncentivesHeaderCell";

    using os::TableViewCell::TableViewCell;
    static os::Ref<ZVIncentivesSectionHeaderCell> cell();
    static void registerNibs();

    const os::Ref<ZVVehicleSectionHeader>& sectionHeader() const { return sectionHeader_; }
    void setTitle(const std::string& title);

    std::string className() const override { return "ZVIncentivesSectionHeaderCell"; }

private:
    // Null until cell() fills it; the content view holds the same object as a subview.
    os::Ref<ZVVehicleSectionHeader> sectionHeader_;
};
