#pragma once
// A table whose reload, row-reload and row-delete take a completion, run at once after the
// table's own operation (before any row animation ends).
#include <functional>

#include "os/ui/TableView.h"

class ZCTableView : public os::TableView {
public:
    using os::TableView::TableView;
    using Completion = std::function<void()>;

    void reloadDataWithCompletion(const Completion& completion);
    void reloadRowsAtIndexPathsWithRowAnimationWithCompletion(const std::vector<os::IndexPath>& paths,
                                                              os::TableViewRowAnimation animation, const Completion& completion);
    void deleteRowsAtIndexPathsWithRowAnimationWithCompletion(const std::vector<os::IndexPath>& paths,
                                                              os::TableViewRowAnimation animation, const Completion& completion);
};
