/*
 * Works out a table's height by asking its data source and delegate directly, or resizes the table
 * to the content size it already reports. The two functions are independent.
 */
#include "app/widgets/tables/TableHeights.h"

#include "os/ui/IndexPath.h"
#include "os/ui/TableViewDataSource.h"

double totalContentHeight(os::TableView& table) {
    auto source = table.dataSource();
    if (!source) return 0;
    const long sections = source->numberOfSectionsInTableView(table);
    if (sections < 1) return 0;
    auto delegate = table.tableDelegate();
    double total = 0;
    for (long s = 0; s < sections; ++s) {
        if (delegate)
            if (auto header = delegate->tableViewViewForHeaderInSection(table, s)) total += header->frame().size.height;
        const long rows = source->tableViewNumberOfRowsInSection(table, s);
        for (long r = 0; r < rows; ++r) {
            // The delegate may decline a row: with rowHeight 44 and answers of none, 60 and none,
            // three rows add 44 + 60 + 44 = 148.
            std::optional<double> h;
            if (delegate) h = delegate->tableViewHeightForRowAtIndexPath(table, os::IndexPath::forRowInSection(r, s));
            total += h.value_or(table.rowHeight());
        }
    }
    return total;
}

void expand(os::TableView& table) {
    auto f = table.frame();
    f.size = table.contentSize();
    table.setFrame(f);
}
