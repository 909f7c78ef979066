/*
 * Shows a configuration dictionary as a table in which the section index is the position in the
 * dictionary's key list. The title, cell and height callbacks each fetch that list again and look
 * up by position, so they agree only while the dictionary stays the same. They all go through one
 * lazy accessor, so whichever callback runs first triggers the read. An assigned configuration
 * takes the place of that read.
 */
#include "app/shell/admin/ZVRemoteConfigurationTableViewController.h"

#include <algorithm>

#include "app/shell/abtests/ZCRemoteConfiguration.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/device/Device.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewCell.h"

const std::optional<os::Dictionary>& ZVRemoteConfigurationTableViewController::configuration() {
    if (!loaded_) {
        // Set before the outcome is known, so a missing delegate or configuration is remembered
        // too: the result stays empty and is not read again until setConfiguration supplies one.
        loaded_ = true;
        auto delegate = ZVAppDelegate::sharedInstance();
        auto remote = delegate ? delegate->remoteConfiguration() : nullptr;
        configuration_ = remote ? remote->defaultConfiguration() : std::nullopt;
    }
    return configuration_;
}

void ZVRemoteConfigurationTableViewController::setConfiguration(std::optional<os::Dictionary> configuration) {
    configuration_ = std::move(configuration);
    // Marks even an empty assignment as final; otherwise the next read would overwrite it with the
    // delegate's configuration. The table is not reloaded here.
    loaded_ = true;
}

long ZVRemoteConfigurationTableViewController::numberOfSectionsInTableView(os::TableView&) {
    const auto& c = configuration();
    // Three keys give three sections; without a configuration there are none, and so no rows to
    // ask for.
    return c ? static_cast<long>(c->keys().size()) : 0;
}

long ZVRemoteConfigurationTableViewController::tableViewNumberOfRowsInSection(os::TableView&, long) { return 1; }

std::optional<std::string> ZVRemoteConfigurationTableViewController::tableViewTitleForHeaderInSection(os::TableView&,
                                                                                                     long section) {
    const auto& c = configuration();
    if (!c) return std::string();
    auto keys = c->keys();
    // An index outside the key list gets an empty title instead of reading past the end.
    if (section < 0 || section >= static_cast<long>(keys.size())) return std::string();
    return keys[static_cast<std::size_t>(section)];
}

os::Ref<os::TableViewCell> ZVRemoteConfigurationTableViewController::tableViewCellForRowAtIndexPath(
    os::TableView& table, const os::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifierForIndexPath(kCellIdentifier, path);
    const auto& c = configuration();
    if (!c) return cell;
    auto keys = c->keys();
    const os::Value* value =
        path.section >= 0 && path.section < static_cast<long>(keys.size()) ? c->find(keys[static_cast<std::size_t>(path.section)])
                                                                            : nullptr;
    // A section outside the key list, or a key without a value, shows "N/A". The height method
    // uses the same fallback, so both measure and show the same text.
    cell->textLabel()->setText(value ? value->description() : "N/A");
    // Zero lifts the line limit, so a description with several lines is shown in full.
    cell->textLabel()->setNumberOfLines(0);
    return cell;
}

std::optional<double> ZVRemoteConfigurationTableViewController::tableViewHeightForRowAtIndexPath(os::TableView&,
                                                                                                const os::IndexPath& path) {
    // A nested value's description runs over several lines.
    const auto& c = configuration();
    if (!c) return std::nullopt;
    auto keys = c->keys();
    if (path.section < 0 || path.section >= static_cast<long>(keys.size())) return std::nullopt;
    const os::Value* value = c->find(keys[static_cast<std::size_t>(path.section)]);
    std::string text = value ? value->description() : "N/A";
    // One more than the number of line breaks: three breaks make 4 lines and a height of 22 * 4 +
    // 16 = 104. A single line would give 38 and is raised to 44.
    auto lines = static_cast<double>(std::count(text.begin(), text.end(), '\n') + 1);
    return std::max(44.0, 22 * lines + 16);
}

void ZVRemoteConfigurationTableViewController::registerScene() {
    zcscene::registerCodeScene<ZVRemoteConfigurationTableViewController>(
        "iPhone_Flexible", "RemoteConfiguration",
        [](ZVRemoteConfigurationTableViewController& screen, const os::Rect& bounds) {
            auto table = os::make<os::TableView>(bounds, os::TableViewStyle::Plain);
            table->setSectionHeaderHeight(30);
            // The cell callback dequeues by this identifier, so the prototype has to be registered
            // before the table asks for its first cell.
            table->registerPrototypeCell(kCellIdentifier, [] {
                return os::make<os::TableViewCell>(os::TableViewCellStyle::Default, kCellIdentifier);
            });
            screen.setTableView(table);
        });
}
