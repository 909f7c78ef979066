/*
 * Draws one row per session and keeps it current in two ways: the table asks for cells through the
 * data source methods, and a notification repaints a cell already on screen. A section number is
 * the session's index in profiles_, and both paths rely on that. Selecting a row only starts a
 * login or logout; the row's texts change when the session's update notification arrives. The
 * table and the parent controller are held weakly, so either may be gone by then.
 */
#include "app/core/ZCUserProfileTableController.h"

#include "os/ui/Label.h"
#include "os/ui/TableViewCell.h"

namespace {

// Both helpers set both labels, since a reused cell still carries the texts of its former row. The
// session must have a profile here; a missing user name is shown as an empty text.
void showSignedIn(os::TableViewCell& cell, const ZCUserSession& session) {
    cell.textLabel()->setText(session.profile()->username().value_or(""));
    cell.detailTextLabel()->setText("Sign Out");
}

void showSignedOut(os::TableViewCell& cell) {
    cell.textLabel()->setText("Not signed in");
    cell.detailTextLabel()->setText("Sign In");
}

}  // namespace

ZCUserProfileTableController::ZCUserProfileTableController() {
    // The callback captures a bare this, so the registration must not outlive the controller; the
    // destructor removes it.
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [this](const os::Notification& n) { profileUpdated(n); },
        ZCUserSession::kUserProfileUpdatedNotification);
}

ZCUserProfileTableController::~ZCUserProfileTableController() {
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

// Gives nullptr outside the list: with two sessions, 0 and 1 are valid, while -1 and 2 are not.
os::Ref<ZCUserSession> ZCUserProfileTableController::sessionAt(long section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= profiles_.size()) return nullptr;
    return profiles_[static_cast<std::size_t>(section)];
}

long ZCUserProfileTableController::numberOfSectionsInTableView(os::TableView&) {
    return static_cast<long>(profiles_.size());
}

long ZCUserProfileTableController::tableViewNumberOfRowsInSection(os::TableView&, long) { return 1; }

std::optional<std::string> ZCUserProfileTableController::tableViewTitleForHeaderInSection(os::TableView&,
                                                                                          long section) {
    auto session = sessionAt(section);
    if (!session) return std::nullopt;
    return session->displayName() + ":";
}

os::Ref<os::TableViewCell> ZCUserProfileTableController::tableViewCellForRowAtIndexPath(
    os::TableView& tableView, const os::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Value1, kCellIdentifier);
    cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    auto session = sessionAt(indexPath.section);
    // A section without a session is drawn as signed out.
    if (session && session->isAuthenticated()) {
        showSignedIn(*cell, *session);
    } else {
        showSignedOut(*cell);
    }
    return cell;
}

void ZCUserProfileTableController::tableViewDidSelectRowAtIndexPath(os::TableView& tableView,
                                                                    const os::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto session = sessionAt(indexPath.section);
    if (!session) return;
    if (session->isAuthenticated()) {
        session->logout();
    } else {
        // The parent is held weakly, so the session may be handed a null presenter.
        session->login(parent());
    }
}

void ZCUserProfileTableController::profileUpdated(const os::Notification& notification) {
    auto session = notification.userInfo.get(ZCUserSession::kUserSessionKey).objectAs<ZCUserSession>();
    if (!session) return;
    long section = -1;
    for (std::size_t i = 0; i < profiles_.size(); ++i) {
        // Sessions are matched by identity, not by account; an update from a session outside the
        // list is ignored.
        if (profiles_[i] == session) {
            section = static_cast<long>(i);
            break;
        }
    }
    auto tableView = table();
    if (section < 0 || !tableView) return;
    auto cell = tableView->cellForRowAtIndexPath(os::IndexPath::forRowInSection(0, section));
    // The table has a cell only for a row on display. Others need no repaint, as they get their
    // texts when they are next asked for.
    if (!cell) return;
    if (session->isAuthenticated()) {
        const os::Value* has = notification.userInfo.find(ZCUserSession::kHasUserNameKey);
        // A missing flag counts as true. Only an explicit false, signed in but with the name not
        // yet known, shows "Loading...".
        if (!has || has->boolValue()) {
            showSignedIn(*cell, *session);
        } else {
            cell->textLabel()->setText("Loading...");
            cell->detailTextLabel()->setText("");
        }
        cell->setNeedsLayout();
    } else {
        showSignedOut(*cell);
    }
}
