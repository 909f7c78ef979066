/*
 * Shows one fixed, centred message and cannot be selected; the table controller decides when it
 * appears and how tall it is.
 */
#pragma once
// The phone's full-height row when a style has no incentives.

#include "os/ui/TableViewCell.h"

class ZVNoIncentivesCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVNoIncentivesCell";
    static constexpr const char* kReuseIdentifier = "NoIncentivesCell";
    static constexpr const char* kText = "There are currently no incentives for this vehicle in your area.";

    using os::TableViewCell::TableViewCell;
    // Builds the complete row, message included, so the caller has no text to set.
    static os::Ref<ZVNoIncentivesCell> cell();
    static void registerNibs();
    void updateWidth(double width);

    std::string className() const override { return "ZVNoIncentivesCell"; }
};
