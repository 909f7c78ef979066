/*
 * Tells its implementer that opening one section closed another, passed with `collapsed` false.
 */
#pragma once
namespace os { class TableView; }

class ZCCollapsableTableSectionDelegate {
public:
    virtual ~ZCCollapsableTableSectionDelegate() = default;
    virtual void tableViewDidCollapseSection(os::TableView& table, bool collapsed, unsigned section) = 0;
};
