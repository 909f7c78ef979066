#pragma once
// Opens and closes table sections with row animations, one at a time or several together. The
// owner's data source reports a section's rows only while collapsedSection() says it is open.
#include <memory>
#include <set>

#include "app/widgets/tables/ZCCollapsableTableSectionDelegate.h"
#include "os/ui/TableView.h"

class ZCCollapsableTableSectionProxy : public os::Object {
public:
    static constexpr unsigned kNone = 2147483647u;

    ZCCollapsableTableSectionProxy(os::Ref<os::TableView> tableView, const std::shared_ptr<ZCCollapsableTableSectionDelegate>& delegate,
                                   bool allowOpenMultipleSectionsAtOnce);

    const os::Ref<os::TableView>& tableView() const { return tableView_; }
    bool canOpenMultipleSections() const { return canOpenMultipleSections_; }
    unsigned previousOpenSection() const { return previousOpenSection_; }
    // True while the section's rows are shown.
    bool collapsedSection(unsigned section) const { return sectionStates_.count(section) > 0; }
    // True shows the section's rows, false hides them.
    void setCollapsedSection(bool show, unsigned section);
    void scrollOpenedRowsIfInvisible(unsigned section);

private:
    os::Ref<os::TableView> tableView_;
    std::weak_ptr<ZCCollapsableTableSectionDelegate> delegate_;
    bool canOpenMultipleSections_ = false;
    unsigned previousOpenSection_ = kNone;
    std::set<unsigned> sectionStates_;
};
