/*
 * Sets a table's background and calls dim() on the visible cells that implement ZCDimmable. The
 * animated variant runs the same function inside a view animation block; `index` is passed along
 * but does not affect the result.
 */
#include "app/widgets/tables/TableDim.h"

#include "app/widgets/tables/ZCDimmable.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/ViewAnimation.h"

// Cells off screen are not reached, so a row scrolled in later is not dimmed by this call.
void dimCellsWithVisiblCellIndexColor(os::TableView& table, int, const os::Color& color) {
    table.setBackgroundColor(color);
    for (const auto& cell : table.visibleCells())
        if (auto dimmable = std::dynamic_pointer_cast<ZCDimmable>(cell)) dimmable->dim();
}

void dimTableWithVisibleCellIndexColorAnimate(os::TableView& table, int index, const os::Color& color, bool animate) {
    if (!animate) {
        dimCellsWithVisiblCellIndexColor(table, index, color);
        return;
    }
    os::ViewAnimation::animateWithDuration(0.2, 0, os::ViewAnimationOptionAllowUserInteraction,
                                           [&] { dimCellsWithVisiblCellIndexColor(table, index, color); });
}
