/*
 * Fills a table with feature names, one section per category, from the style features stored on a
 * listing. When the screen appears it either asks the repository for them or shows what the
 * listing already holds. Both ways end in updateInventoryFeatures, which sorts the names into a
 * map keyed by section title and reloads the table. The table callbacks then go from section index
 * to title and from title to names, so titles_ sets the order and the map supplies the rows. A
 * title without an entry in the map still gets its header, with no rows.
 */
#include "app/listings/detail/ZVInventoryFeaturesViewController.h"

#include <cctype>

#include "app/core/ZCInjected.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/styles/ZVStyleFeature.h"
#include "app/vehicles/styles/ZVStyleFeatureCategory.h"
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "app/widgets/tables/ZCTitledSectionHeader.h"
#include "os/gfx/Font.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewCell.h"

namespace {

// The leading decimal number of a style id, after blanks and a sign; none without digits.
std::optional<std::int64_t> leadingNumber(const std::string& text) {
    // Text after the digits is ignored: " -12ab" gives -12, while "ab12", "+" and an empty text
    // give none.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Just one sign is accepted. For "+-5" the index moves past the plus, the next character is no
    // digit, and the result is none.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The size test must come first so that the index never runs past the text. The cast matters
    // because isdigit is undefined for negative char values, which bytes above 127 can be.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        // Tests before multiplying, since signed overflow is undefined. With value
        // 922337203685477580 a next digit 7 still fits and gives INT64_MAX, but for 8 the limit
        // drops to 922337203685477579 and the text is refused. The lowest 64-bit value is refused
        // too, as its magnitude does not fit before the sign is applied.
        if (value > (INT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

// Built once on first use and returned by reference. The constructor copies it, so a screen can
// append titles to its own list without changing the list other screens start from.
const std::vector<std::string>& ZVInventoryFeaturesViewController::fixedTitles() {
    static const std::vector<std::string> titles{"Fuel",        "Engine & Performance", "DriveTrain",
                                                 "Power Features", "Comfort",          "Convenience",
                                                 "Telematics",  "In Car Entertainment", "Front Seats",
                                                 "Rear Seats",  "Instrumentation",     "Safety & Security",
                                                 "Warranty"};
    return titles;
}

const std::vector<std::string>& ZVInventoryFeaturesViewController::fixedExcludedSections() {
    static const std::vector<std::string> names{"Exterior Options", "Mechanical Options", "Interior Options",
                                                "Packages"};
    return names;
}

void ZVInventoryFeaturesViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = [] { return os::make<ZVInventoryFeaturesViewController>(); };
    scene.view = [](os::ViewController& c) {
        auto& screen = static_cast<ZVInventoryFeaturesViewController&>(c);
        auto root = screen.makeRootView(os::Rect(0, 0, 320, 504));
        root->setBackgroundColor(os::Color::white());
        auto table = os::make<os::TableView>(root->bounds(), os::TableViewStyle::Plain);
        table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        table->setRowHeight(44);
        // The identifier is captured by value, so the cell factory kept by the table does not
        // refer back to the screen.
        table->registerPrototypeCell(screen.cellIdentifier(), [id = screen.cellIdentifier()] {
            auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, id);
            cell->textLabel()->setFont(os::Font::systemFont(14));
            cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
            return cell;
        });
        // The view tree is what keeps the table and the spinner alive after this function returns,
        // since the controller stores both weakly.
        root->addSubview(table);
        auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
        spinner->setCenter(os::Point{root->bounds().size.width / 2, 80});
        spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
        spinner->setHidesWhenStopped(true);
        root->addSubview(spinner);
        screen.setView(root);
        screen.setTableView(table);
        screen.setActivityIndicator(spinner);
        auto me = screen.self<ZVInventoryFeaturesViewController>();
        table->setDataSource(std::static_pointer_cast<os::TableViewDataSource>(me));
        table->setDelegate(std::static_pointer_cast<os::TableViewDelegate>(me));
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}

ZVInventoryFeaturesViewController::ZVInventoryFeaturesViewController()
    : titles_(fixedTitles()), excludedSections_(fixedExcludedSections()) {}

os::Ref<ZVFeaturesRepository> ZVInventoryFeaturesViewController::featuresRepository() {
    return zcinject::orShared(featuresRepository_);
}

void ZVInventoryFeaturesViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // Asks only when there is a style id and nothing is stored yet. A load that delivered null
    // leaves styleFeatures null, so the next appearance asks again; a features object without
    // groups counts as loaded and is not requested twice.
    if (inventory_ && inventory_->styleId && !inventory_->styleFeatures)
        loadInventoryFeatures();
    else
        updateInventoryFeatures();
}

void ZVInventoryFeaturesViewController::loadInventoryFeatures() {
    if (!inventory_ || !inventory_->styleId) return;
    // A style id without a number names no style: shown as a failed load, nothing is asked.
    auto styleId = leadingNumber(*inventory_->styleId);
    if (!styleId) {
        updateInventoryFeatures();
        return;
    }
    // The spinner and the hidden table belong together, and the callback below undoes both. The
    // style id is checked before this point so that an unusable one cannot leave the screen
    // waiting.
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    if (auto table = tableView()) table->setHidden(true);
    // Held weakly so that a pending request does not keep a closed screen alive. The screen also
    // passes itself as the cancellation key of the request.
    os::Weak<ZVInventoryFeaturesViewController> weak = self<ZVInventoryFeaturesViewController>();
    featuresRepository()->findByStyleIdCallbackCancellationKey(
        *styleId,
        [weak](bool, os::Ref<ZVStyleFeatures> features) {
            // Once the screen is gone the result is dropped and not stored. The success flag is
            // ignored because null features already lead to the plain display of the titles.
            auto screen = weak.lock();
            if (!screen) return;
            if (screen->inventory_) screen->inventory_->styleFeatures = features;
            if (auto spinner = screen->activityIndicator()) spinner->stopAnimating();
            if (auto table = screen->tableView()) table->setHidden(false);
            screen->updateInventoryFeatures();
        },
        self<os::Object>());
}

void ZVInventoryFeaturesViewController::updateInventoryFeatures() {
    auto features = inventory_ ? inventory_->styleFeatures : nullptr;
    // Without groups the titles and rows gathered so far stay as they are, and the table is still
    // reloaded.
    if (features && !features->groups().empty()) {
        // Categories of one name in several groups make one section with all their features.
        std::map<std::string, std::vector<std::string>> met;
        for (const auto& group : features->groups()) {
            // The comparison is exact and skips the whole group, so its categories add neither
            // titles nor rows.
            if (!group || group->groupName() == "Colors") continue;
            for (const auto& category : group->featureCategories()) {
                if (!category) continue;
                const std::string& name = category->name();
                bool excluded = false;
                for (const auto& e : excludedSections_) excluded = excluded || e == name;
                if (excluded) continue;
                bool known = false;
                for (const auto& t : titles_) known = known || t == name;
                // Unknown categories go to the end of titles_. With the thirteen fixed titles in
                // place, the first new name becomes section index 13, and on a later update it is
                // found and not added again.
                if (!known) titles_.push_back(name);
                // Creates the entry even if no feature has a name, which gives a section with a
                // header and no rows.
                auto& names = met[name];
                for (const auto& feature : category->features())
                    if (feature && feature->name()) names.push_back(*feature->name());
            }
        }
        // Names are collected in a fresh map and then replace the old lists, because this method
        // runs again on later appearances and appending directly would double the rows. Sections
        // not met this time keep their earlier lists.
        for (auto& [name, names] : met) inventoryFeatures_[name] = std::move(names);
    }
    if (auto table = tableView()) table->reloadData();
}

// Returns null both for an index out of range and for a title without features. The pointer leads
// into inventoryFeatures_, so use it at once and do not keep it across a change of the map.
const std::vector<std::string>* ZVInventoryFeaturesViewController::entryForSection(long section) const {
    if (section < 0 || section >= static_cast<long>(titles_.size())) return nullptr;
    auto it = inventoryFeatures_.find(titles_[static_cast<std::size_t>(section)]);
    return it == inventoryFeatures_.end() ? nullptr : &it->second;
}

long ZVInventoryFeaturesViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto entry = entryForSection(section);
    return entry ? static_cast<long>(entry->size()) : 0;
}

std::optional<std::string> ZVInventoryFeaturesViewController::tableViewTitleForHeaderInSection(os::TableView&,
                                                                                             long section) {
    if (section < 0 || section >= static_cast<long>(titles_.size())) return std::nullopt;
    return titles_[static_cast<std::size_t>(section)];
}

os::Ref<os::TableViewCell> ZVInventoryFeaturesViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                           const os::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(cellIdentifier());
    if (!cell) cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, cellIdentifier());
    auto entry = entryForSection(path.section);
    if (entry && path.row >= 0 && path.row < static_cast<long>(entry->size()))
        cell->textLabel()->setText((*entry)[static_cast<std::size_t>(path.row)]);
    return cell;
}

os::Ref<os::View> ZVInventoryFeaturesViewController::tableViewViewForHeaderInSection(os::TableView& table,
                                                                                   long section) {
    auto title = tableViewTitleForHeaderInSection(table, section);
    if (!title) return nullptr;
    // The 28 here has to agree with tableViewHeightForHeaderInSection, which reserves the same
    // height.
    auto header = ZCTitledSectionHeader::make(table.bounds().size.width, 28, 0, os::Color::fromRGB255(238, 238, 238),
                                              os::Font::boldSystemFont(14), os::Color::fromRGB255(51, 51, 51), *title);
    header.title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    return header.view;
}
