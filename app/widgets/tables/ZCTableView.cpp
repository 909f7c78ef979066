/*
 * Passes each operation to the base table and then calls the completion on the same call stack, so
 * it has finished before the method returns. The completion is used by reference and not stored.
 * It may be empty, in which case only the table operation runs.
 */
#include "app/widgets/tables/ZCTableView.h"

void ZCTableView::reloadDataWithCompletion(const Completion& completion) {
    reloadData();
    if (completion) completion();
}

void ZCTableView::reloadRowsAtIndexPathsWithRowAnimationWithCompletion(const std::vector<os::IndexPath>& paths,
                                                                       os::TableViewRowAnimation animation,
                                                                       const Completion& completion) {
    reloadRowsAtIndexPaths(paths, animation);
    if (completion) completion();
}

void ZCTableView::deleteRowsAtIndexPathsWithRowAnimationWithCompletion(const std::vector<os::IndexPath>& paths,
                                                                       os::TableViewRowAnimation animation,
                                                                       const Completion& completion) {
    deleteRowsAtIndexPaths(paths, animation);
    if (completion) completion();
}
