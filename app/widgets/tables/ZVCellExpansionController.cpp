/*
 * Compares the cell's edges with the visible part of the content and leaves the table alone when
 * enough is showing; otherwise it works out a new offset, not below 0.
 */
#include "app/widgets/tables/ZVCellExpansionController.h"

#include <algorithm>

#include "app/core/ZCUtil.h"
#include "os/ui/TableViewCell.h"

void ZVCellExpansionController::tableScrollCellAtIndexPathIsExpandedWithHeaderHeight(os::TableView& table,
                                                                                    const os::IndexPath& path,
                                                                                    bool expanded, float headerHeight) {
    const double o = table.contentOffset().y;
    const double h = table.frame().size.height;
    const double H = headerHeight;
    double top = 0, bottom = 0;
    if (auto cell = table.cellForRowAtIndexPath(path)) {
        top = cell->frame().minY();
        bottom = cell->frame().maxY();
    }
    // The whole cell is in view with 10 points to spare: for o 100 and h 400, a cell from 150 to
    // 480 gives 390.
    if (o < top && top < o + h && (bottom - o) + 10 < h) return;
    const double edge = expanded ? bottom : top;
    if (o + H < edge && edge < o + h) return;
    double y;
    if (expanded) {
        const double margin = ZCUtil::isiPad() ? 70 : 40;
        // Shows the bottom edge plus the margin, but never scrolls past the cell's top. With h 400
        // and margin 40, a cell from 600 to 800 gives 440.
        y = std::min(top, bottom - h + margin);
    } else {
        y = top - H - 15;
    }
    y = std::max(0.0, y);
    table.setContentOffsetAnimated({table.contentOffset().x, y}, expanded);
}
