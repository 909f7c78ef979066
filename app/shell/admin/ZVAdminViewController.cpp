/*
 * Builds a grouped table of test tools and reacts to its rows, switches and mail button.
 * registerScene lays out the static cells and hands the controls to the screen; refreshControls
 * then copies the current settings into them at load and before each appearance. Sections 0, 2 and
 * 3 get their cells from live data in the table overrides, while the other sections fall back to
 * the static ones. Row taps go through tableViewDidSelectRowAtIndexPath, and the two alerts that
 * need an answer come back through alertViewClickedButtonAtIndex, which recognises them by the
 * stored pointers.
 */
#include "app/shell/admin/ZVAdminViewController.h"

// Rows with behaviour (section, row):
//   0 any  one per environment, sorted by name, check mark on the selected one; tap selects it
//   1 2    "Just restart the app now" alert
//   2 0/1  session count / page views in the current session
//   3 0    location simulation ("Set at <dealer>" or "None"); tap: the simulation alert
//   4 0    crash confirmation; 4 1: the log mail row, 44 points tall
//   5 2    the geofence listing (5 0: remote configuration, 5 1: A/B campaigns, by segue)

#include <exception>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/admin/ZVCampaignsViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/logging/ZVLogFileManager.h"
#include "app/shell/admin/ZVRemoteConfigurationTableViewController.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "kits/injection/ComponentFactory.h"
#include "os/base/Exception.h"
#include "os/device/Device.h"
#include "os/net/URLCache.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/Switch.h"
#include "os/ui/TableViewCell.h"

namespace {

constexpr const char* kNoMailMessage =
    "Sorry, your issue can't be reported right now. This is most likely because no mail accounts are set up on your "
    "mobile device.";

// The element at an index of a list, raising the range exception outside it.
const std::string& elementAt(const std::vector<std::string>& list, std::size_t index) {
    // The raise has to leave the function, because the return below would read past the end of the
    // list. For forceCrash, index 3 on two elements gives "index 3 beyond bounds [0 .. 1]".
    if (index >= list.size())
        os::Exception::raise(os::kRangeException, "*** -[__NSArrayI objectAtIndex:]: index " + std::to_string(index) +
                                                      " beyond bounds [0 .. " + std::to_string(list.size() - 1) + "]");
    return list[index];
}

}  // namespace

ZVAdminViewController::ZVAdminViewController() : os::TableViewController(os::TableViewStyle::Grouped) { setTitle("Admin"); }

// The returned pointer shares ownership with the controller itself but points at its
// AlertViewDelegate base. A separate shared_ptr built from the bare this would have its own count
// and delete the controller a second time.
std::shared_ptr<os::AlertViewDelegate> ZVAdminViewController::alertDelegate() {
    return std::shared_ptr<os::AlertViewDelegate>(self<ZVAdminViewController>(), static_cast<os::AlertViewDelegate*>(this));
}

// Returns a copy of the configuration's list, so callers may keep references into it while they
// change the selection. Without a configuration the list is empty and section 0 has no rows.
std::vector<std::string> ZVAdminViewController::environmentNames() const {
    return networkConfig_ ? networkConfig_->environments() : std::vector<std::string>{};
}

void ZVAdminViewController::viewDidLoad() {
    os::TableViewController::viewDidLoad();
    refreshControls();
}

void ZVAdminViewController::viewWillAppear(bool animated) {
    os::TableViewController::viewWillAppear(animated);
    // Refreshed again on each appearance, since the dealer and the simulation state can change
    // while another screen is on top.
    refreshControls();
}

// Each outlet is a weak reference that may already be gone, so each is locked and tested by
// itself; one missing control does not stop the others from being updated.
void ZVAdminViewController::refreshControls() {
    if (auto toggle = locationDebugSwitch()) toggle->setOn(zvshell::currentLocationSettings().debugMode);
    // Without a configuration the switch shows on, and toggleServicesCachingSwitch then ignores a
    // change because there is nowhere to store it.
    if (auto toggle = servicesCachingSwitch()) toggle->setOn(networkConfig_ ? networkConfig_->isServiceCachingEnabled() : true);
    if (auto label = locationDebugOutputLabel()) label->setText(locationDebugString());
    if (auto table = tableView()) table->reloadData();
}

std::string ZVAdminViewController::locationDebugString() const {
    auto name = zvshell::currentUserLocation().nearestDealerName;
    return "Nearest Dealer: " + (name ? *name : std::string("<none>"));
}

// Needs both test mode and a dealer name: a nearest dealer found without test mode still reads
// "None". The select handler compares against this exact text, so the two must change together; a
// set simulation can't be mistaken for it because its text starts with "Set at ".
std::string ZVAdminViewController::simulationRowText() const {
    auto location = zvshell::currentUserLocation();
    if (location.testMode && location.nearestDealerName) return "Set at " + *location.nearestDealerName;
    return "None";
}

void ZVAdminViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    if (segue.identifier() == kConfigSegue) segue.destinationViewController()->setTitle("Remote Configuration");
}

long ZVAdminViewController::tableViewNumberOfRowsInSection(os::TableView& table, long section) {
    // Only section 0 varies in length. Sections 2 and 3 take their counts, two and one, from the
    // placeholder cells put in by registerScene, so a new row there needs a placeholder as well.
    if (section == 0) return static_cast<long>(environmentNames().size());
    return os::TableViewController::tableViewNumberOfRowsInSection(table, section);
}

os::Ref<os::TableViewCell> ZVAdminViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                               const os::IndexPath& path) {
    os::Ref<os::TableViewCell> cell;
    if (path.section == 0) {
        cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "envirCell");
        auto names = environmentNames();
        // A row outside the list gives an empty caption instead of an out-of-range read. With
        // three environments, rows 0 to 2 have names and row 3 would be blank.
        std::string name = path.row >= 0 && path.row < static_cast<long>(names.size()) ? names[path.row] : "";
        cell->textLabel()->setText(name);
        bool selected = networkConfig_ && networkConfig_->selectedEnvironment() == name;
        zvshell::setAccessory(cell, selected ? os::TableViewCellAccessoryType::Checkmark : os::TableViewCellAccessoryType::None);
    } else if (path.section == 2) {
        cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "SessionInfoCell");
        auto session = ZCSessionManager::sharedInstance();
        // Row 0 is the session count and any other row shows the page views, so a third row in
        // this section would need its own case here.
        cell->textLabel()->setText(path.row == 0 ? "Session Count: " + std::to_string(session->sessionCount())
                                                 : "Page Views in Current Session: " + std::to_string(session->pageViewCount()));
        cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    } else if (path.section == 3) {
        cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "LocationSimulationCell");
        cell->textLabel()->setText(simulationRowText());
    } else {
        // Static cells are returned as they are, which is why the tag below is set only on the
        // cells made in this method.
        return os::TableViewController::tableViewCellForRowAtIndexPath(table, path);
    }
    cell->setTag(path.row);
    return cell;
}

std::optional<double> ZVAdminViewController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                              const os::IndexPath& path) {
    if (path.section == 4 && path.row == 1) return 44.0;
    // These sections are filled in code and use a fixed height. Section 0 has no static cells at
    // all, so there is no stored height for its rows.
    if (path.section == 0 || path.section == 2 || path.section == 3) return 44.0;
    return os::TableViewController::tableViewHeightForRowAtIndexPath(table, path);
}

// Handles the rows that act in code. The two segue rows of section 5 and the switch and mail rows
// have no branch here, so for them this only clears the highlight.
void ZVAdminViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.section == 0) {
        auto names = environmentNames();
        // The names are fetched anew for the tap, so the row is checked against the current list
        // and not the one last drawn.
        if (path.row < 0 || path.row >= static_cast<long>(names.size())) return;
        const std::string& name = names[static_cast<std::size_t>(path.row)];
        // The order matters: the configuration is switched and the choice stored before
        // resetNetworkConnections asks for a new session user, so that request is made with the
        // new environment already selected. The reload comes last and moves the check mark.
        if (networkConfig_) networkConfig_->setSelectedEnvironment(name);
        // An injected defaults object takes precedence; the standard one is used only when none
        // was set.
        auto defaults = userDefaults_ ? userDefaults_ : os::UserDefaults::standardUserDefaults();
        defaults->setObjectForKey(os::Value(name), kEnvironmentsDefaultKey);
        defaults->synchronize();
        resetNetworkConnections();
        table.reloadData();
    } else if (path.section == 1 && path.row == 2) {
        // This alert has no delegate because its single button needs no answer.
        os::make<os::AlertView>(std::nullopt, std::string("Just restart the app now"), nullptr, std::string("OK"))->show();
    } else if (path.section == 3 && path.row == 0) {
        // The old alert is dropped first, so a late click from it no longer matches the stored
        // pointer in alertViewClickedButtonAtIndex.
        simulateDealerAlertView_ = nullptr;
        if (simulationRowText() != "None") {
            // Only this form of the alert has a second button. The click handler relies on that:
            // "No" is index 0, "Yes" is index 1 and the button count is 2.
            simulateDealerAlertView_ = os::make<os::AlertView>(std::string("Location Simulation"),
                                                               std::string("Stop simulating my location at this dealership?"),
                                                               alertDelegate(), std::string("No"),
                                                               std::vector<std::string>{"Yes"});
        } else {
            simulateDealerAlertView_ = os::make<os::AlertView>(
                std::string("Location Simulation"), std::string("Use Dealer Listings to simulate location at a dealership"),
                alertDelegate(), std::string("OK"));
        }
        simulateDealerAlertView_->show();
    } else if (path.section == 4 && path.row == 0) {
        simulateCrash();
    } else if (path.section == 5 && path.row == 2) {
        zvshell::logInfo("Showing all geofences");
        showGeofenceDebugView();
    }
}

// Writes the switch state to the location service, then marks the view for layout and forces the
// pass at once instead of waiting for the next one. Without the service the setting stays as it
// was, but the layout still runs.
void ZVAdminViewController::toggleLocationDebugMode() {
    auto toggle = locationDebugSwitch();
    if (!toggle) return;
    if (auto location = zvService<ZVShellLocation>()) location->setDebugMode(toggle->isOn());
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void ZVAdminViewController::toggleServicesCachingSwitch() {
    auto toggle = servicesCachingSwitch();
    if (toggle && networkConfig_) networkConfig_->setIsServiceCachingEnabled(toggle->isOn());
}

// Only asks for confirmation. The alert is kept in forceCrashAlertView_ so that the click handler
// can tell it from the simulation alert; the crash itself starts there.
void ZVAdminViewController::simulateCrash() {
    forceCrashAlertView_ = os::make<os::AlertView>(std::string("Are you sure?"), std::string("Tap on 'Crash' to crash the app"),
                                                   alertDelegate(), std::string("Cancel"), std::vector<std::string>{"Crash"});
    forceCrashAlertView_->show();
}

void ZVAdminViewController::forceCrash() noexcept {
    static const std::vector<std::string> list = {"one", "two"};
    // The process ends inside the handler, where the exception is the current one: the terminate
    // handler reports it in every build. (An exception leaving a noexcept function may reach
    // std::terminate before any handler holds it, which optimised builds do.)
    try {
        (void)elementAt(list, 3);
    } catch (...) {
        std::terminate();
    }
    // Reached only if elementAt were to return normally. The function is declared noreturn, so it
    // must not fall off its end.
    std::abort();
}

void ZVAdminViewController::emailLog() {
    // Checked before the log is read or the composer made, so a device that can't send mail gets
    // only the explanation.
    if (!os::MailComposeViewController::canSendMail()) {
        os::make<os::AlertView>(std::nullopt, std::string(kNoMailMessage), nullptr, std::string("OK"))->show();
        return;
    }
    os::Data joined;
    // The log blocks are joined in the order they are returned, with nothing put between them. Two
    // blocks of 100 and 50 bytes become one attachment of 150.
    for (const auto& block : ZVLogFileManager::errorLogData()) joined.insert(joined.end(), block.begin(), block.end());
    auto composer = os::make<os::MailComposeViewController>();
    // As in alertDelegate, the pointer shares the controller's ownership while pointing at the
    // mail delegate base.
    composer->setMailComposeDelegate(std::shared_ptr<os::MailComposeViewControllerDelegate>(
        self<ZVAdminViewController>(), static_cast<os::MailComposeViewControllerDelegate*>(this)));
    composer->addAttachmentDataMimeTypeFileName(joined, "text/plain", "errorLog.txt");
    composer->setSubject("iPhone app log data");
    // The same log goes into the body as well as the attachment. The false marks it as plain text,
    // so angle brackets in a log line are not taken as markup.
    composer->setMessageBodyIsHTML(std::string(joined.begin(), joined.end()), false);
    std::vector<std::string> to;
    // Without a configured address the recipient list stays empty and the tester has to fill it
    // in.
    if (auto address = zvshell::textSetting(kSupportAddressSetting)) to.push_back(*address);
    composer->setToRecipients(to);
    presentViewController(composer, true);
}

// Finds the screen by its component key instead of a segue. If the factory, the component or the
// navigation controller is missing, nothing is pushed and no message is shown.
void ZVAdminViewController::showGeofenceDebugView() {
    auto factory = os::kit::ComponentFactory::defaultFactory();
    auto screen = factory ? factory->componentForKey<os::ViewController>("geofencesDebugViewController") : nullptr;
    auto nav = navigationController();
    if (screen && nav) nav->pushViewControllerAnimated(screen, true);
}

// Drops what was obtained from the previous environment. The response cache is cleared first, even
// when there is no user session, so that later requests aren't answered with responses cached
// before the switch.
void ZVAdminViewController::resetNetworkConnections() {
    if (auto cache = os::URLCache::sharedURLCache()) cache->removeAllCachedResponses();
    auto session = zvService<ZVShellUserSession>();
    if (!session) {
        zvshell::logInfo("Attempting to create new user for environment, success? NO");
        return;
    }
    // Forgetting comes before creating; in the other order a creation that finished at once would
    // lose its new profile here.
    session->forgetSessionProfile();
    // The callback captures nothing from the screen, so it may run after the screen has been
    // closed. Its result is only logged.
    session->createSessionUserReportingSuccess([](bool success) {
        zvshell::logInfo(std::string("Attempting to create new user for environment, success? ") + (success ? "YES" : "NO"));
    });
}

void ZVAdminViewController::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    if (&alert == forceCrashAlertView_.get()) {
        // Index 0 is "Cancel" and index 1 is "Crash", the only button that goes on.
        if (buttonIndex != 1) return;
        // Logged before the call because forceCrash does not return, so nothing after it would
        // run.
        zvshell::logErrorSynchronously("Force crashing the app!!");
        forceCrash();
    }
    // The button count separates the stop question from the one-button hint that is kept in the
    // same field.
    if (&alert == simulateDealerAlertView_.get() && buttonIndex == 1 && alert.numberOfButtons() == 2) {
        // Test mode is looked up again, as it may have ended while the alert was open. The table
        // is reloaded in either case, so that the simulation row shows the present state.
        if (zvshell::currentUserLocation().testMode)
            if (auto location = zvService<ZVShellLocation>()) location->exitTestMode();
        if (auto table = tableView()) table->reloadData();
    }
}

void ZVAdminViewController::mailComposeControllerDidFinishWithResult(os::MailComposeViewController&, os::MailComposeResult,
                                                                     std::optional<os::Error>) {
    // Closes the composer the same way whether the mail was sent, saved, cancelled or failed.
    dismissViewControllerAnimated(true);
}

// ---- Scene ----

namespace {

// Cells that hold their own controls are made with selectable false, so that a touch beside the
// switch or button doesn't highlight the row.
os::Ref<os::TableViewCell> plainCell(const std::string& caption, bool selectable = true) {
    auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default);
    cell->textLabel()->setText(caption);
    if (!selectable) cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    return cell;
}

}  // namespace

// Also registers the screens reached from here, so one call covers the segues named at the end as
// well.
void ZVAdminViewController::registerScene() {
    ZVRemoteConfigurationTableViewController::registerScene();
    ZVCampaignsViewController::registerScene();
    zcscene::registerCodeScene<ZVAdminViewController>(
        "iPhone_Flexible", "Admin",
        [](ZVAdminViewController& screen, const os::Rect& bounds) {
            // On the tablet the admin section sits right of the root's 52-point tray.
            bool tablet = os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad;
            // On a tablet 768 points wide the table gets 716. The cell contents below are measured
            // from this reduced width, not from the bounds.
            double width = bounds.size.width - (tablet ? 52 : 0);
            auto table = os::make<os::TableView>(os::Rect(0, 0, width, bounds.size.height), os::TableViewStyle::Grouped);
            os::Weak<ZVAdminViewController> weak = screen.self<ZVAdminViewController>();
            // Turns a member function into a control handler. The screen is captured weakly, so a
            // control does not keep it alive, and an event that arrives after the screen is gone
            // does nothing.
            auto action = [weak](void (ZVAdminViewController::*method)()) {
                return [weak, method](const os::Ref<os::Control>&, const os::Event*) {
                    if (auto self = weak.lock()) ((*self).*method)();
                };
            };

            auto debugCell = plainCell("", false);
            auto debugCaption = os::make<os::Label>(os::Rect(15, 4, width - 100, 24));
            debugCaption->setText("Location Debug Mode");
            debugCell->contentView()->addSubview(debugCaption);
            auto debugSwitch = os::make<os::Switch>(os::Rect(width - 71, 6, 51, 31));
            debugSwitch->setAccessibilityLabel("Location Debug Mode");
            debugSwitch->addTarget(&screen, action(&ZVAdminViewController::toggleLocationDebugMode),
                                   os::ControlEventValueChanged);
            debugCell->contentView()->addSubview(debugSwitch);
            // The screen keeps only a weak reference to its controls; the cell's content view
            // holds the switch once it has been added there.
            screen.setLocationDebugSwitch(debugSwitch);
            auto output = os::make<os::Label>(os::Rect(15, 28, width - 100, 18));
            output->setFont(os::Font::systemFont(12));
            output->setTextColor(os::Color::darkGray());
            debugCell->contentView()->addSubview(output);
            screen.setLocationDebugOutputLabel(output);

            auto cachingCell = plainCell("Services Caching", false);
            auto cachingSwitch = os::make<os::Switch>(os::Rect(width - 71, 6, 51, 31));
            cachingSwitch->setAccessibilityLabel("Services Caching");
            cachingSwitch->addTarget(&screen, action(&ZVAdminViewController::toggleServicesCachingSwitch),
                                     os::ControlEventValueChanged);
            cachingCell->contentView()->addSubview(cachingSwitch);
            screen.setServicesCachingSwitch(cachingSwitch);

            auto mailCell = plainCell("", false);
            // The button fills the height of the row and starts emailLog itself, so row 1 of
            // section 4 needs no branch in the select handler.
            auto mail = os::make<os::Button>(os::Rect(15, 0, width - 30, 44));
            mail->setTitleForState(std::string("Email Log File"), os::ControlStateNormal);
            mail->setTitleColorForState(os::Color::withRGBA(0, 114 / 255.0, 188 / 255.0, 1), os::ControlStateNormal);
            mail->addTarget(&screen, action(&ZVAdminViewController::emailLog), os::ControlEventTouchUpInside);
            mailCell->contentView()->addSubview(mail);

            auto configCell = plainCell("Remote Configuration");
            // The segue stored on the cell opens the next screen. The geofence cell below has none
            // and is opened by the select handler.
            configCell->setSelectionSegue(kConfigSegue);
            zvshell::setAccessory(configCell, os::TableViewCellAccessoryType::DisclosureIndicator);
            auto campaignsCell = plainCell("A/B Campaigns");
            campaignsCell->setSelectionSegue(kCampaignsSegue);
            zvshell::setAccessory(campaignsCell, os::TableViewCellAccessoryType::DisclosureIndicator);
            auto geofenceCell = plainCell("Show Geofences");
            zvshell::setAccessory(geofenceCell, os::TableViewCellAccessoryType::DisclosureIndicator);

            // The positions here are the section numbers tested throughout the table methods, and
            // the cell order gives the row numbers. Moving either means changing those tests as
            // well.
            std::vector<os::StaticTableSection> sections(6);
            sections[0].headerTitle = "Environment";
            sections[1].headerTitle = "Debug";
            sections[1].cells = {debugCell, cachingCell, plainCell("Apply Changes")};
            sections[1].heights = {52, 44, 44};
            sections[2].headerTitle = "Analytics Session";
            sections[3].headerTitle = "Location Simulation";
            sections[4].headerTitle = "Diagnostics";
            sections[4].cells = {plainCell("Force Crash"), mailCell};
            sections[5].headerTitle = "Inspect";
            sections[5].cells = {configCell, campaignsCell, geofenceCell};
            // Sections 0, 2 and 3 are filled in code; their row counts here are placeholders.
            sections[2].cells = {plainCell(""), plainCell("")};
            sections[3].cells = {plainCell("")};
            // Sections without a height list get 44 points per row. In Debug the frames are 52, 44
            // and 44 points high.
            for (auto& section : sections)
                for (std::size_t i = 0; i < section.cells.size(); ++i)
                    section.cells[i]->setFrame(
                        os::Rect(0, 0, width, i < section.heights.size() ? section.heights[i] : 44.0));
            table->setSectionHeaderHeight(38);
            table->setAccessibilityLabel("Admin Table");
            table->setStaticSections(std::move(sections));
            screen.setTableView(table);
        },
        {{.identifier = kConfigSegue, .kind = os::SegueKind::Push, .destination = "RemoteConfiguration"},
         {.identifier = kCampaignsSegue, .kind = os::SegueKind::Push, .destination = "Campaigns"}});
}
