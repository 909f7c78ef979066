#pragma once
// Feeds a table with one section per session ("<display name>:") and one row each: the user
// name and "Sign Out" when signed in, else "Not signed in" and "Sign In". Selecting a row signs
// out or asks to sign in; rows follow "UserProfileUpdated".
#include <vector>

#include "app/core/ZCUserSession.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/AlertView.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZCUserProfileTableController : public os::Object,
                                     public os::TableViewDataSource,
                                     public os::TableViewDelegate,
                                     public os::AlertViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "ProfileCell";

    ZCUserProfileTableController();
    ~ZCUserProfileTableController() override;

    const std::vector<os::Ref<ZCUserSession>>& profiles() const { return profiles_; }
    void setProfiles(std::vector<os::Ref<ZCUserSession>> profiles) { profiles_ = std::move(profiles); }
    os::Ref<os::ViewController> parent() const { return parent_.lock(); }
    void setParent(const os::Ref<os::ViewController>& parent) { parent_ = parent; }
    os::Ref<os::TableView> table() const { return table_.lock(); }
    void setTable(const os::Ref<os::TableView>& table) { table_ = table; }

    long numberOfSectionsInTableView(os::TableView&) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& indexPath) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& indexPath) override;

    void profileUpdated(const os::Notification& notification);

private:
    os::Ref<ZCUserSession> sessionAt(long section) const;

    std::vector<os::Ref<ZCUserSession>> profiles_;
    os::Weak<os::ViewController> parent_;
    os::Weak<os::TableView> table_;
};
