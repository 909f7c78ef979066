/*
 * Runs the filter sheet: it copies the filters and sort order out of an inventory query, lets the
 * user edit the copies, and writes them back only on Apply. On each appearance it takes the
 * choices, builds the groups from the available facets and then fills the controls, in that order,
 * because later steps read what earlier ones set. Taps in the table change both a row's flag and
 * the working copy. The search radius and ZIP code go to the shared location services as they are
 * edited, without waiting for Apply. The last part builds the views of the two scenes.
 */
#include "app/listings/filter/ZVInventoryFilterViewController.h"

#include <algorithm>
#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCInjected.h"
#include "app/core/ZCZipEntryFilter.h"
#include "app/listings/filter/ZVFilterColorTableViewCell.h"
#include "app/listings/filter/ZVFilterFacetValues.h"
#include "app/listings/filter/ZVFilterHeaderView.h"
#include "app/listings/filter/ZVFilterTableViewCell.h"
#include "app/shell/settings/ZVLogSliderService.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/listings/ZVListingTrackedVehicle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/location/ZVRegion.h"
#include "app/vehicles/location/ZVZipController.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/text/NumberFormatter.h"
#include "os/text/Text.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Nib.h"
#include "os/ui/RangeSlider.h"
#include "os/ui/Slider.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Switch.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"

namespace {

// One row of the sort group: the option's text, the key given to its ZVFilter, the code compared
// with the query's sort order, and the short text for the collapsed header.
struct SortRow {
    const char* title;
    const char* key;
    std::uint32_t code;
    const char* detail;
};
// A tapped row is turned into its code by position through kSortCodes, so both tables have to list
// the codes in the same order.
constexpr SortRow kSortRows[] = {{"Mileage: Low to high", "mileage", 8, "Mileage"},
                                 {"Price: Low to high", "price", 2, "Price"},
                                 {"Distance: Close to far", "distance", 7, "Distance"}};
constexpr const char* kSortGroupName = "sortBy";

// Group titles by facet key; other keys have none.
constexpr std::pair<const char*, const char*> kGroupTitles[] = {
    {"bodyType", "Body Type"},           {"feature", "Feature"},         {"trim", "Trim"},
    {"intColorRGB", "Interior Color"},   {"extColorRGB", "Exterior Color"}, {"transmission", "Transmission"},
    {"engineSize", "Engine"},            {"driveTrain", "Drive Train"}};

// Slider values are rounded outward to these steps, the lower thumb down and the upper thumb up,
// both in the labels and in the query.
constexpr double kPriceStep = 500;
constexpr double kMileageStep = 5000;
// The upper ends equal the slider maxima that buildControls sets before any facet has been read.
constexpr ZVFilterFacetValues::Bounds kPriceFallback{0, 250000};
constexpr ZVFilterFacetValues::Bounds kMileageFallback{0, 200000};

// A key outside the table gives an empty title; appendFacetGroup still makes its group, only
// without title text.
std::string titleForKey(const std::string& key) {
    for (const auto& [k, title] : kGroupTitles)
        if (key == k) return title;
    return "";
}

// The size test has to come first: for a key shorter than three characters the subtraction would
// wrap around and compare would throw. "intColorRGB" passes, "trim" does not.
bool endsWithRGB(const std::string& key) { return key.size() >= 3 && key.compare(key.size() - 3, 3, "RGB") == 0; }

std::string join(const std::vector<std::string>& values, const char* separator) {
    std::string out;
    for (const auto& v : values) {
        // The separator goes in only once there is text, so "a" and "b" with ", " give "a, b", and
        // an empty list gives an empty string.
        if (!out.empty()) out += separator;
        out += v;
    }
    return out;
}

// A whole number in plain digits; other values as the shortest decimal text.
std::string numberText(double v) {
    // Below 1e15 a whole double fits a long long, so the cast is defined; infinities and NaN fail
    // isfinite and fall through to %g. 1250000.0 gives "1250000" here, while %g, with its six
    // significant digits, would write "1.25e+06".
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string priceText(double v) { return formatPrice(v).value_or(""); }

std::string mileageText(double v) {
    // The formatter is made on a thread's first call and kept for later ones, as each move of the
    // mileage slider formats two numbers.
    static thread_local os::Ref<os::NumberFormatter> formatter = [] {
        auto f = os::make<os::NumberFormatter>();
        f->setNumberStyle(os::NumberFormatter::Style::Decimal);
        f->setMaximumFractionDigits(0);
        return f;
    }();
    return formatter->stringFromNumber(v);
}

// User-perceived characters of a ZIP text (code points; the field takes only digits and signs).
std::size_t characterCount(const std::string& text) {
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Masking with 0xC0
    // leaves 0x80 for them, so they are not counted: the two bytes 0xC3 0xA9 count once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

os::Ref<ZVLocationSettings> locationSettings() { return ZVLocationService::sharedInstance()->locationSettings(); }
os::Ref<ZVLocation> userLocation() { return ZVLocationService::sharedInstance()->userLocation(); }
// Gives nullopt both when there is no user location and when that location has no ZIP code; the
// callers do not tell the two cases apart.
std::optional<std::string> storedZip() {
    auto location = userLocation();
    return location ? location->zipCode() : std::nullopt;
}

}  // namespace

// The service turns the radius slider's position, from 0 to 1, into miles for rangeSliderChanged.
ZVInventoryFilterViewController::ZVInventoryFilterViewController()
    : rangeSliderService_(os::make<ZVLogSliderService>(10, 3500)) {}

ZVInventoryFilterViewController::~ZVInventoryFilterViewController() { delegate_.reset(); }

// The publication state picks the first word: 0 gives "new", 2 gives "cpo", and any other value,
// or a sheet without a query, gives "used", as in "used_model_car_inventory_srp_filter".
std::string ZVInventoryFilterViewController::pageName() const {
    int state = inventoryQuery_ ? inventoryQuery_->publicationState : 1;
    std::string word = state == 0 ? "new" : state == 2 ? "cpo" : "used";
    return word + "_model_car_inventory_srp_filter";
}

// Decides whether there is a sort group; state 0 and a missing query have none. buildGroups,
// isSortGroup and the list of multiple-choice keys all ask it, so the groups must be built again
// after the query's state changes.
bool ZVInventoryFilterViewController::showSort() const { return inventoryQuery_ && inventoryQuery_->publicationState != 0; }

// Facets of which several values can be chosen at once. The two color keys join them only when the
// sort group is shown; for state 0 a new color choice replaces the one before.
std::vector<std::string> ZVInventoryFilterViewController::filtersAllowingMultipleSelection() const {
    if (showSort()) return {"trim", "feature", "intColorRGB", "extColorRGB"};
    return {"trim", "feature"};
}

os::Ref<ZCTrackingService> ZVInventoryFilterViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

unsigned ZVInventoryFilterViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

// ---- View life cycle ----

void ZVInventoryFilterViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto table = tableView()) {
        // The header nibs have to be in the registry before nibWithName asks for them below.
        ZVFilterHeaderView::registerNibs();
        table->registerNibForHeaderFooterViewReuseIdentifier(os::Nib::nibWithName(ZVFilterHeaderView::kCollapsedNib),
                                                             kFilterHeaderIdentifier);
        table->registerNibForHeaderFooterViewReuseIdentifier(os::Nib::nibWithName(ZVFilterHeaderView::kExpandedNib),
                                                             kFilterExpandedHeaderIdentifier);
        // The table runs the full height of the sheet, behind the footer, so its bottom inset
        // equals the footer's height, 64 in the scenes built below. Without it the last rows could
        // not be scrolled clear of the Apply button.
        double footer = footerView() ? footerView()->frame().size.height : 0;
        table->setContentInset(os::EdgeInsets{0, 0, footer, 0});
        table->setScrollIndicatorInsets(os::EdgeInsets{0, 0, footer, 0});
        table->setAccessibilityIdentifier("Inventory Filters");
    }
    setupKeyboardAccessoryView();
}

// Starts over from the query at each appearance: choices not yet applied are dropped and the
// groups are made anew. Without a query the controls stay as the scene built them.
void ZVInventoryFilterViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    if (!inventoryQuery_) return;
    takeChoicesFromQuery();
    buildGroups();
    fillControls();
}

void ZVInventoryFilterViewController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    if (auto button = applyFiltersButton()) {
        button->layer()->setCornerRadius(4);
        button->layer()->setMasksToBounds(true);
    }
}

// These are working copies. Rows and the switch change them and applyFilters writes them back;
// until then the query keeps its own filters and sort order.
void ZVInventoryFilterViewController::takeChoicesFromQuery() {
    selectedFilters_ = inventoryQuery_->inventoryFilters;
    selectedSorting_ = inventoryQuery_->sortOrder;
}

void ZVInventoryFilterViewController::buildGroups() {
    filterGroups_.clear();
    // The sort group must be pushed first, since isSortGroup looks for it at section 0. The option
    // whose code equals the query's sort order starts selected; an order without a row, such as 0,
    // selects none.
    if (showSort()) {
        std::vector<os::Ref<ZVFilter>> rows;
        for (const auto& row : kSortRows)
            rows.push_back(os::make<ZVFilter>(row.title, row.key, inventoryQuery_->sortOrder == row.code));
        filterGroups_.push_back(os::make<ZVFilterGroup>(kSortGroupName, "Sort By", false, std::move(rows)));
    }
    // The facets in the order the reply gave them: the two ranges set slider bounds, every other
    // key not excluded makes a group.
    for (const auto& [key, values] : availableFilters_) {
        // This test comes before the range keys, so excluding "price" or "mileage" leaves that
        // slider with the bounds it already has.
        if (std::find(excludedFilters_.begin(), excludedFilters_.end(), key) != excludedFilters_.end()) continue;
        // The bounds come from the facet's first value. When rangeBounds returns nothing, or the
        // scene has no such slider, nothing changes.
        if (!values.empty() && key == "mileage") {
            if (auto slider = mileageRangeSlider())
                if (auto b = ZVFilterFacetValues::rangeBounds(values.front(), kMileageStep, kMileageFallback)) {
                    slider->setMaximumValue(static_cast<float>(b->maximum));
                    slider->setMinimumValue(static_cast<float>(b->minimum));
                }
        } else if (!values.empty() && key == "price") {
            if (auto slider = priceRangeSlider())
                if (auto b = ZVFilterFacetValues::rangeBounds(values.front(), kPriceStep, kPriceFallback)) {
                    slider->setMaximumValue(static_cast<float>(b->maximum));
                    slider->setMinimumValue(static_cast<float>(b->minimum));
                }
        } else {
            appendFacetGroup(key, values);
        }
    }
}

// Each option keeps the raw facet value as its name, while selectedFilters_ holds comparison
// forms. A color is therefore converted before it is looked up; comparing the raw value could
// leave a chosen color unmarked.
void ZVInventoryFilterViewController::appendFacetGroup(const std::string& key, const std::vector<std::string>& values) {
    auto multiple = filtersAllowingMultipleSelection();
    bool allowsMultiple = std::find(multiple.begin(), multiple.end(), key) != multiple.end();
    const std::vector<std::string>* chosen = nullptr;
    // The pointer into the map stays valid through the loop below, because nothing there changes
    // selectedFilters_.
    if (auto it = selectedFilters_.find(key); it != selectedFilters_.end()) chosen = &it->second;
    std::vector<os::Ref<ZVFilter>> filters;
    for (const auto& value : values) {
        bool selected = chosen && std::find(chosen->begin(), chosen->end(), comparisonForm(key, value)) != chosen->end();
        filters.push_back(os::make<ZVFilter>(value, key, selected));
    }
    filterGroups_.push_back(os::make<ZVFilterGroup>(key, titleForKey(key), allowsMultiple, std::move(filters)));
}

// Needs the slider bounds from buildGroups: a limit missing from the query is replaced by the
// slider's own end. With bounds of 0 to 250000 and only a maxPrice of 20000, the thumbs go to 0
// and 20000.
void ZVInventoryFilterViewController::fillControls() {
    auto location = userLocation();
    auto settings = locationSettings();
    if (auto label = cityStateLabel()) label->setText(location ? location->cityStateCode().value_or("") : "");
    if (auto field = zipCodeTextField()) field->setText(location ? location->zipCode().value_or("") : "");
    if (auto label = rangeLabel())
        label->setText("within " + std::to_string(settings ? settings->searchRadius() : 0) + " mi");
    // The slider works on a scale of 0 to 1, not in miles. The stored scale puts the thumb back
    // where it was left, with no need to turn miles into a position.
    if (auto slider = rangeSlider()) {
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        slider->setValue(static_cast<float>(settings ? settings->searchRadiusScale() : 0));
    }
    if (auto toggle = dealAnchorSwitch()) toggle->setOn(selectedFilters_.contains(kDealAnchorOnlyKey), false);
    if (auto slider = priceRangeSlider()) {
        float upper = inventoryQuery_->maxPrice ? static_cast<float>(*inventoryQuery_->maxPrice) : slider->maximumValue();
        float lower = inventoryQuery_->minPrice ? static_cast<float>(*inventoryQuery_->minPrice) : slider->minimumValue();
        slider->setLowerValueUpperValue(lower, upper, false);
        writePriceLabel();
        if (auto label = minimumPriceLabel()) label->setText(priceText(slider->minimumValue()));
        if (auto label = maximumPriceLabel()) label->setText(priceText(slider->maximumValue()));
    }
    if (auto slider = mileageRangeSlider()) {
        float upper = inventoryQuery_->maxMileage ? static_cast<float>(*inventoryQuery_->maxMileage) : slider->maximumValue();
        float lower = inventoryQuery_->minMileage ? static_cast<float>(*inventoryQuery_->minMileage) : slider->minimumValue();
        slider->setLowerValueUpperValue(lower, upper, false);
        writeMileageLabel();
        if (auto label = minimumMileageLabel()) label->setText(mileageText(slider->minimumValue()));
        if (auto label = maximumMileageLabel()) label->setText(mileageText(slider->maximumValue()));
    }
    if (auto table = tableView()) table->reloadData();
}

// Rounds outward to steps of 500, so that the text covers the whole chosen range: thumbs at 12300
// and 17800 read as 12000 and 18000. applyFilters rounds the same way, so the two have to change
// together.
void ZVInventoryFilterViewController::writePriceLabel() {
    auto slider = priceRangeSlider();
    auto label = priceRangeLabel();
    if (!slider || !label) return;
    double low = std::floor(slider->lowerValue() / static_cast<float>(kPriceStep)) * kPriceStep;
    double high = std::ceil(slider->upperValue() / static_cast<float>(kPriceStep)) * kPriceStep;
    label->setText(priceText(low) + " - " + priceText(high));
}

// Rounds outward in steps of 5000: thumbs at 23000 and 41000 read as 20000 and 45000. In a scene
// without the slider or its label this does nothing.
void ZVInventoryFilterViewController::writeMileageLabel() {
    auto slider = mileageRangeSlider();
    auto label = mileageRangeLabel();
    if (!slider || !label) return;
    double low = std::floor(slider->lowerValue() / static_cast<float>(kMileageStep)) * kMileageStep;
    double high = std::ceil(slider->upperValue() / static_cast<float>(kMileageStep)) * kMileageStep;
    label->setText(mileageText(low) + " - " + mileageText(high) + " mi");
}

// The form in which a choice is stored in selectedFilters_ and goes into the query: the color's
// name for keys ending in "RGB", the value itself for others. Adding, finding and removing a
// choice all go through here, as otherwise they would not match each other.
std::string ZVInventoryFilterViewController::comparisonForm(const std::string& key, const std::string& value) {
    return endsWithRGB(key) ? ZVFilterFacetValues::colorName(value) : value;
}

// ---- Table ----

os::Ref<ZVFilterGroup> ZVInventoryFilterViewController::groupAt(long section) const {
    // The size is cast to long so that both sides of the comparison are signed. Callers take a
    // null result to mean that there is nothing to show or change.
    if (section < 0 || section >= static_cast<long>(filterGroups_.size())) return nullptr;
    return filterGroups_[section];
}

// Position alone is not enough: when no sort group was built, section 0 is a facet group.
bool ZVInventoryFilterViewController::isSortGroup(long section) const {
    return showSort() && section == 0;
}

long ZVInventoryFilterViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto group = groupAt(section);
    // A collapsed group reports no rows, but its options keep their selected flags for when it is
    // opened again.
    return group && group->expanded ? static_cast<long>(group->filters.size()) : 0;
}

os::Ref<os::TableViewCell> ZVInventoryFilterViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                         const os::IndexPath& path) {
    // The table needs a cell even for a path outside the groups, so a plain one is returned
    // without being filled.
    auto group = groupAt(path.section);
    if (!group || path.row < 0 || path.row >= static_cast<long>(group->filters.size()))
        return table.dequeueReusableCellWithIdentifierForIndexPath(kFilterCellIdentifier, path);
    const auto& filter = group->filters[path.row];
    os::Ref<os::TableViewCell> cell;
    // Color facets use the cell with a chip. Its text and its chip color are both derived from the
    // raw facet value, which is why the option keeps that value as its name.
    if (endsWithRGB(group->name)) {
        auto base = table.dequeueReusableCellWithIdentifierForIndexPath(kColorCellIdentifier, path);
        if (auto color = std::dynamic_pointer_cast<ZVFilterColorTableViewCell>(base)) {
            if (auto label = color->colorNameLabel()) label->setText(ZVFilterFacetValues::colorName(filter->name));
            color->setAccessibilityLabel(ZVFilterFacetValues::colorName(filter->name));
            if (auto chip = color->colorChip()) chip->setBackgroundColor(ZVFilterFacetValues::colorChipColor(filter->name));
        }
        cell = base;
    } else {
        auto base = table.dequeueReusableCellWithIdentifierForIndexPath(kFilterCellIdentifier, path);
        if (auto row = std::dynamic_pointer_cast<ZVFilterTableViewCell>(base))
            if (auto label = row->filterNameLabel()) label->setText(os::text::capitalized(filter->name));
        base->setAccessibilityLabel(os::text::capitalized(filter->name));
        cell = base;
    }
    // The option's flag decides, so a row gets its selection, and with it the check mark, when its
    // cell is made after a reload or on opening its group.
    if (filter->selected) table.selectRowAtIndexPath(path, false, os::TableViewScrollPosition::None);
    return cell;
}

os::Ref<os::View> ZVInventoryFilterViewController::tableViewViewForHeaderInSection(os::TableView& table, long section) {
    auto group = groupAt(section);
    if (!group) return nullptr;
    auto header = std::dynamic_pointer_cast<ZVFilterHeaderView>(table.dequeueReusableHeaderFooterViewWithIdentifier(
        group->expanded ? kFilterExpandedHeaderIdentifier : kFilterHeaderIdentifier));
    if (!header) return nullptr;
    // Only a collapsed header gets a summary: for the sort group the short text of the chosen
    // code, such as "Price" for 2, and for a facet the chosen values, joined and capitalized. With
    // no choice the text is empty, which also clears what a reused header showed before.
    if (!group->expanded) {
        std::string detail;
        if (isSortGroup(section)) {
            for (const auto& row : kSortRows)
                if (row.code == selectedSorting_) detail = row.detail;
        } else if (auto it = selectedFilters_.find(group->name); it != selectedFilters_.end()) {
            detail = os::text::capitalized(join(it->second, ", "));
        }
        if (auto label = header->detailLabel()) label->setText(detail);
    }
    auto background = os::make<os::View>(header->frame());
    background->setBackgroundColor(os::Color::white());
    header->setBackgroundView(background);
    if (auto label = header->titleLabel()) {
        label->setText(group->title);
        label->setUserInteractionEnabled(true);
    }
    // Headers are reused for other sections, so the number is set on each call.
    // changeExpansionAtSection picks the group by it.
    header->setSection(section);
    header->setDelegate(std::static_pointer_cast<ZVInventoryFilterHeaderDelegate>(self<ZVInventoryFilterViewController>()));
    return header;
}

// The table as a whole allows multiple selection, so a single-choice group is handled here: its
// other selected rows are deselected and their flags cleared before the new row is recorded.
// Selected rows of other sections are left alone.
void ZVInventoryFilterViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto group = groupAt(path.section);
    if (!group || path.row < 0 || path.row >= static_cast<long>(group->filters.size())) return;
    if (!group->allowsMultipleSelection) {
        for (const auto& selected : table.indexPathsForSelectedRows()) {
            if (selected.section != path.section || selected.row == path.row) continue;
            table.deselectRowAtIndexPath(selected, false);
            if (selected.row >= 0 && selected.row < static_cast<long>(group->filters.size()))
                group->filters[selected.row]->selected = false;
        }
        // Drops the former value, so that the push at the end leaves a list of one. In a
        // multiple-choice group the new value joins those already there.
        selectedFilters_.erase(group->name);
    }
    const auto& filter = group->filters[path.row];
    filter->selected = true;
    if (isSortGroup(path.section)) {
        // The sort order has a field of its own, so the method returns before the sort group could
        // get an entry among the filters.
        selectedSorting_ = path.row < 3 ? kSortCodes[path.row] : 0;
        return;
    }
    selectedFilters_[group->name].push_back(comparisonForm(group->name, filter->name));
}

void ZVInventoryFilterViewController::tableViewDidDeselectRowAtIndexPath(os::TableView&, const os::IndexPath& path) {
    auto group = groupAt(path.section);
    if (!group || path.row < 0 || path.row >= static_cast<long>(group->filters.size())) return;
    const auto& filter = group->filters[path.row];
    filter->selected = false;
    if (isSortGroup(path.section)) {
        // Deselecting the sort row leaves no sort order; 0 is also what resetFilters sets.
        selectedSorting_ = 0;
    } else if (group->allowsMultipleSelection) {
        auto it = selectedFilters_.find(group->name);
        if (it == selectedFilters_.end()) return;
        auto& list = it->second;
        // The list holds comparison forms, so a color is converted before the search. The test
        // against end is needed because erasing the end iterator is undefined.
        auto found = std::find(list.begin(), list.end(), comparisonForm(group->name, filter->name));
        if (found != list.end()) list.erase(found);
    } else {
        // In a single-choice group the whole entry goes with the row.
        selectedFilters_.erase(group->name);
    }
}

void ZVInventoryFilterViewController::changeExpansionAtSection(long section) {
    auto group = groupAt(section);
    auto table = tableView();
    if (!group || !table) return;
    // The flag has to change before the reload, because the row count and the header's nib are
    // chosen from it.
    group->expanded = !group->expanded;
    table->reloadSections({section}, os::TableViewRowAnimation::None);
    // The first row to the top, below its header (headers do not float in this table).
    if (group->expanded && !group->filters.empty()) {
        // Measured after the reload, so that the new rows count. The offset is held between 0 and
        // the furthest the content can scroll: with the header at 600, content 900 high, an inset
        // of 64 and a table 500 high, it stops at 464 instead of 600.
        double top = table->rectForHeaderInSection(section).origin.y;
        double most = table->contentSize().height + table->contentInset().bottom - table->bounds().size.height;
        table->setContentOffsetAnimated(os::Point{0, std::max(0.0, std::min(top, most))}, true);
    }
}

// ---- Location ----

void ZVInventoryFilterViewController::setupKeyboardAccessoryView() {
    auto field = zipCodeTextField();
    if (!field) return;
    // The bar's action holds the sheet weakly. The sheet owns the field through its view, so a
    // strong reference would close a circle and keep them all alive.
    os::Weak<ZVInventoryFilterViewController> weak = self<ZVInventoryFilterViewController>();
    field->setInputAccessoryView(ZCKeyboardBar::withDone(view()->frame().size.width, [weak] {
        if (auto self = weak.lock()) self->dismissKeyboard();
    }));
}

// Serves both the keyboard bar's button and the Return key. Only a text that differs from the
// stored ZIP code is validated; an unchanged one just switches off the use of the current
// location. The keyboard goes away at once, without waiting for the validation's result.
void ZVInventoryFilterViewController::dismissKeyboard() {
    auto field = zipCodeTextField();
    if (!field) return;
    std::string text = field->text();
    // With no ZIP code stored, an empty field stands for it.
    auto stored = storedZip();
    if (text != stored.value_or("")) {
        validateAndUpdateRegion(text);
    } else if (auto settings = locationSettings()) {
        settings->setUseCurrentLocation(false);
    }
    field->resignFirstResponder();
}

void ZVInventoryFilterViewController::validateAndUpdateRegion(const std::string& text) {
    // Any other length is refused without asking the ZIP controller. An empty text counts 0, so
    // clearing a stored ZIP code ends in the alert too.
    if (characterCount(text) != 5) {
        showInvalidZipAlert();
        return;
    }
    os::Weak<ZVInventoryFilterViewController> weak = self<ZVInventoryFilterViewController>();
    ZVZipController::sharedInstance()->validateAndSetZipWithCallback(text, [weak](std::optional<os::Error> error) {
        // The result is handled on the main queue because it touches views, whichever thread the
        // callback arrives on. The weak reference lets the sheet go away in the meantime.
        os::DispatchQueue::main()->async([weak, error] {
            if (error) {
                if (auto self = weak.lock()) self->showInvalidZipAlert();
                return;
            }
            // Done before the sheet is looked up, so the setting changes even when the sheet is
            // already gone.
            if (auto settings = locationSettings()) settings->setUseCurrentLocation(false);
            auto self = weak.lock();
            if (!self) return;
            auto location = userLocation();
            // Filled from the stored location and not from the typed text, so that the ZIP code
            // and the city shown belong together.
            if (auto field = self->zipCodeTextField()) field->setText(location ? location->zipCode().value_or("") : "");
            if (auto label = self->cityStateLabel()) label->setText(location ? location->cityStateCode().value_or("") : "");
        });
    });
}

void ZVInventoryFilterViewController::showInvalidZipAlert() {
    // This constructor shares ownership with the sheet while pointing at its AlertViewDelegate
    // part. A shared_ptr made from the bare pointer would have a count of its own and delete the
    // sheet a second time.
    auto me = std::shared_ptr<os::AlertViewDelegate>(self<ZVInventoryFilterViewController>(),
                                                     static_cast<os::AlertViewDelegate*>(this));
    os::make<os::AlertView>(zipCodeErrorTitle_, zipCodeErrorMessage_, me, std::string("Cancel"),
                            std::vector<std::string>{"Try Again"})
        ->show();
}

void ZVInventoryFilterViewController::showLocationServiceAccessAlert() {
    auto me = std::shared_ptr<os::AlertViewDelegate>(self<ZVInventoryFilterViewController>(),
                                                     static_cast<os::AlertViewDelegate*>(this));
    os::make<os::AlertView>(std::string("Location Service Access"),
                            std::string("Please turn on Location Services to allow \"Zemvale\" to determine your "
                                        "location. Open the Settings App > Location Services and set \"Zemvale\" to On."),
                            me, std::string("OK"), std::vector<std::string>{})
        ->show();
}

bool ZVInventoryFilterViewController::textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range,
                                                                           const std::string& replacement) {
    // A deletion is always allowed, so that a too-long text can be corrected.
    if (replacement.empty()) return true;
    return ZCZipEntryFilter::accepts(ZCZipEntryFilter::Rule::NonNegativeInt32, range, replacement);
}

// The ZIP already there is selected, so that the digits typed replace it.
void ZVInventoryFilterViewController::textFieldDidBeginEditing(os::TextField& field) {
    if (&field == zipCodeTextField().get()) field.setSelectedRange(os::TextRange{0, field.text().size()});
}

bool ZVInventoryFilterViewController::textFieldShouldReturn(os::TextField& field) {
    if (&field == zipCodeTextField().get()) dismissKeyboard();
    return true;
}

// ---- Actions ----

void ZVInventoryFilterViewController::rangeSliderChanged() {
    // The radius is stored at once, which is why cancel compares it with the query. Miles and
    // slider position are saved together, so that fillControls can restore both the text and the
    // thumb.
    auto slider = rangeSlider();
    if (!slider) return;
    long miles = rangeSliderService_->sliderValue(slider->value());
    if (auto label = rangeLabel()) label->setText("within " + std::to_string(miles) + " mi");
    if (auto settings = locationSettings())
        settings->setSearchRadiusWithScale(static_cast<std::int32_t>(miles), static_cast<double>(slider->value()));
}

void ZVInventoryFilterViewController::priceRangeSliderChanged() { writePriceLabel(); }

void ZVInventoryFilterViewController::mileageSliderChanged() { writeMileageLabel(); }

void ZVInventoryFilterViewController::dealAnchorOnlySwitchChanged() {
    auto toggle = dealAnchorSwitch();
    if (!toggle) return;
    // Off removes the key instead of storing "false", because fillControls takes the mere presence
    // of the key for on.
    if (toggle->isOn()) selectedFilters_[kDealAnchorOnlyKey] = {"true"};
    else selectedFilters_.erase(kDealAnchorOnlyKey);
}

// Clears the working copies and the rows' flags, but not the query, so Reset followed by Cancel
// leaves its filters as they were. The search radius and ZIP code are not touched.
void ZVInventoryFilterViewController::resetFilters() {
    trackClearFilters();
    selectedFilters_.clear();
    if (auto toggle = dealAnchorSwitch()) toggle->setOn(false, true);
    if (auto slider = mileageRangeSlider())
        slider->setLowerValueUpperValue(slider->minimumValue(), slider->maximumValue(), true);
    if (auto slider = priceRangeSlider())
        slider->setLowerValueUpperValue(slider->minimumValue(), slider->maximumValue(), true);
    // The flags must be cleared before the reload, as the new cells take their selection from
    // them.
    for (const auto& group : filterGroups_)
        for (const auto& filter : group->filters) filter->selected = false;
    selectedSorting_ = 0;
    if (auto table = tableView()) table->reloadData();
    // The labels are written directly, so that they follow the thumbs whether or not the sliders
    // report a change made in code.
    writePriceLabel();
    writeMileageLabel();
}

void ZVInventoryFilterViewController::cancel() {
    trackCancelFilters();
    if (inventoryQuery_) {
        auto settings = locationSettings();
        long radius = settings ? settings->searchRadius() : 0;
        // Radius and ZIP code are already stored by now, so even a cancelled sheet tells the
        // delegate when they differ from the query. A query without a range counts as 0: with a
        // stored radius of 50 that is a change. Edited filters and sorting are dropped.
        bool changed = inventoryQuery_->range.value_or(0) != radius || inventoryQuery_->zipcode != storedZip();
        if (changed)
            if (auto d = delegate()) d->applyFiltersWithInventoryQuery(inventoryQuery_);
    }
    dismissViewControllerAnimated(true);
}

void ZVInventoryFilterViewController::applyFilters() {
    if (!inventoryQuery_) {
        dismissViewControllerAnimated(true);
        return;
    }
    auto& query = *inventoryQuery_;
    query.inventoryFilters = selectedFilters_;
    query.sortOrder = selectedSorting_;
    // Writes the two limits of one slider. Both are cleared first, so that a thumb moved back to
    // its end removes a limit set earlier.
    auto bound = [](const os::Ref<os::RangeSlider>& slider, double step, std::optional<double>& minimum,
                    std::optional<double>& maximum) {
        minimum.reset();
        maximum.reset();
        // A thumb at its end sets no limit. On a price slider from 0 to 250000 with thumbs at
        // 12300 and 250000, the minimum becomes 12000 and the maximum stays empty.
        if (slider->lowerValue() != slider->minimumValue())
            minimum = std::floor(slider->lowerValue() / static_cast<float>(step)) * step;
        if (slider->upperValue() != slider->maximumValue())
            maximum = std::ceil(slider->upperValue() / static_cast<float>(step)) * step;
    };
    // A scene without these sliders leaves the query's limits as they are.
    if (auto slider = mileageRangeSlider()) bound(slider, kMileageStep, query.minMileage, query.maxMileage);
    if (auto slider = priceRangeSlider()) bound(slider, kPriceStep, query.minPrice, query.maxPrice);
    // Has to come after the changes above, because the events are built from the query and not
    // from the controls.
    trackAppliedFilters();
    if (auto d = delegate()) d->applyFiltersWithInventoryQuery(inventoryQuery_);
    dismissViewControllerAnimated(true);
}

// ---- Tracking ----

os::Ref<ZVVehicle> ZVInventoryFilterViewController::vehicleFromQuery() const {
    // Without a query the result is a blank vehicle and not null, so the tracking methods can pass
    // it on unchecked.
    auto vehicle = os::make<ZVVehicle>();
    if (!inventoryQuery_) return vehicle;
    vehicle->setMake(inventoryQuery_->make);
    vehicle->setModel(inventoryQuery_->model);
    if (inventoryQuery_->year) vehicle->setYear(std::to_string(*inventoryQuery_->year));
    return vehicle;
}

// The sheet's events all pass through here, which gives them the same page name and vehicle form.
void ZVInventoryFilterViewController::track(const ZCTrackingName& eventType, std::optional<os::Dictionary> extra,
                                            const os::Ref<ZVVehicle>& vehicle) {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), eventType, ZVListingTrackedVehicle::from(vehicle), nullptr, std::move(extra)));
}

void ZVInventoryFilterViewController::trackScreen() { track(kEventTypePageEnter, std::nullopt, vehicleFromQuery()); }

void ZVInventoryFilterViewController::trackClearFilters() {
    track(kEventTypeUserSelection, os::Dictionary{{"criteria", os::Value(std::string("cleared"))}}, vehicleFromQuery());
}

void ZVInventoryFilterViewController::trackCancelFilters() {
    track(kEventTypeUserSelection, os::Dictionary{{"criteria", os::Value(std::string("cancel"))}}, vehicleFromQuery());
}

void ZVInventoryFilterViewController::trackAppliedFilters() {
    if (!inventoryQuery_) return;
    const auto& query = *inventoryQuery_;
    auto vehicle = vehicleFromQuery();
    // The sort order goes out as an event of its own, and only when one is chosen; the selection
    // event below is sent in either case.
    if (query.sortOrder != 0)
        track(kEventTypeSort, os::Dictionary{{"criteria", os::Value(inventorySortOrderString(query.sortOrder))}}, vehicle);
    os::Dictionary params;
    // A limit that is not set stays out of the parameters instead of being sent as 0 or as an
    // empty text.
    auto put = [&params](const char* key, const std::optional<double>& v) {
        if (v) params[key] = os::Value(numberText(*v));
    };
    put("maxPrice", query.maxPrice);
    put("minPrice", query.minPrice);
    put("maxMileage", query.maxMileage);
    put("minMileage", query.minMileage);
    // The values of one key become one text, so the trims "LX" and "EX" are sent as "LX,EX". The
    // deal anchor switch is included, being an entry in the same map.
    for (const auto& [key, values] : query.inventoryFilters) params[key] = os::Value(join(values, ","));
    track(kEventTypeUserSelection, std::move(params), vehicle);
}

// ---- Scenes ----

namespace {

// Room for the Apply button, 40 high, with 12 above and 12 below: 12 + 40 + 12 = 64.
constexpr double kFooterHeight = 64;
const os::Color kInk = os::Color::fromRGB255(51, 51, 51);
const os::Color kMuted = os::Color::fromRGB255(119, 119, 119);
const os::Color kOrange = os::Color::fromRGB255(255, 102, 51);

os::Ref<os::Label> label(const os::Rect& frame, const os::Font& font, const os::Color& color,
                         os::TextAlignment alignment = os::TextAlignment::Left, const std::string& text = "") {
    auto l = zclabel::make(frame, font, color);
    l->setTextAlignment(alignment);
    l->setLineBreakMode(os::LineBreakMode::TruncateTail);
    if (!text.empty()) l->setText(text);
    return l;
}

os::Ref<os::View> rule(double y, double width) {
    auto r = os::make<os::View>(os::Rect(0, y, width, 0.5));
    r->setBackgroundColor(os::Color::fromRGB255(221, 221, 221));
    r->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    return r;
}

// The controls above the groups: location, the two ranges (used cars) and the switch.
os::Ref<os::View> buildControls(ZVInventoryFilterViewController& sheet, double width, bool withRanges) {
    os::Weak<ZVInventoryFilterViewController> weak = sheet.self<ZVInventoryFilterViewController>();
    // Turns a method of the sheet into a control's handler. It holds the sheet weakly, because the
    // control belongs to the sheet's own view, and does nothing once the sheet is gone.
    auto on = [weak](void (ZVInventoryFilterViewController::*action)()) {
        return [weak, action](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) (s.get()->*action)();
        };
    };
    auto controls = os::make<os::View>(os::Rect(0, 0, width, 0));
    controls->setBackgroundColor(os::Color::fromRGB255(245, 245, 245));
    // The top edge of the next row, and at the end the total height. The location block ends at 44
    // + 18 + 28 + 38 = 128, each range adds 32 + 31 + 22 = 85 and the switch 44, so the view is
    // 342 high with the ranges and 172 without.
    double y = 0;

    controls->addSubview(label(os::Rect(15, y + 12, 120, 20), os::Font::boldSystemFont(15), kInk, os::TextAlignment::Left, "ZIP Code"));
    auto zip = os::make<os::TextField>(os::Rect(width - 125, y + 7, 110, 30));
    zip->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    zip->setBorderStyle(os::TextBorderStyle::RoundedRect);
    zip->setKeyboardType(os::KeyboardType::NumberPad);
    zip->setTextAlignment(os::TextAlignment::Center);
    zip->setAccessibilityLabel("ZIP Code");
    zip->setDelegate(std::static_pointer_cast<os::TextFieldDelegate>(sheet.self<ZVInventoryFilterViewController>()));
    controls->addSubview(zip);
    y += 44;
    auto city = label(os::Rect(15, y - 4, width - 30, 18), os::Font::systemFont(13), kMuted);
    controls->addSubview(city);
    y += 18;
    controls->addSubview(label(os::Rect(15, y + 6, 140, 20), os::Font::boldSystemFont(15), kInk, os::TextAlignment::Left, "Search Radius"));
    auto radius = label(os::Rect(width - 175, y + 6, 160, 20), os::Font::systemFont(14), kOrange, os::TextAlignment::Right);
    radius->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    controls->addSubview(radius);
    y += 28;
    auto slider = os::make<os::Slider>(os::Rect(15, y, width - 30, 30));
    slider->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    slider->setMinimumTrackTintColor(kOrange);
    slider->setAccessibilityLabel("Search Radius");
    slider->addTarget(&sheet, on(&ZVInventoryFilterViewController::rangeSliderChanged), os::ControlEventValueChanged);
    controls->addSubview(slider);
    y += 38;
    sheet.setZipCodeTextField(zip);
    sheet.setCityStateLabel(city);
    sheet.setRangeLabel(radius);
    sheet.setRangeSlider(slider);

    if (withRanges) {
        // What differs between the two range rows; changed is the sheet's method that runs when a
        // thumb moves.
        struct Range {
            const char* caption;
            const char* accessibility;
            float maximum;
            void (ZVInventoryFilterViewController::*changed)();
        };
        for (const Range& range : {Range{"Price", "Price Range", 250000, &ZVInventoryFilterViewController::priceRangeSliderChanged},
                                   Range{"Mileage", "Mileage Range", 200000, &ZVInventoryFilterViewController::mileageSliderChanged}}) {
            controls->addSubview(rule(y, width));
            controls->addSubview(label(os::Rect(15, y + 10, 100, 20), os::Font::boldSystemFont(15), kInk, os::TextAlignment::Left, range.caption));
            auto chosen = label(os::Rect(115, y + 10, width - 130, 20), os::Font::systemFont(14), kOrange, os::TextAlignment::Right);
            chosen->setAutoresizingMask(os::AutoresizingFlexibleWidth);
            controls->addSubview(chosen);
            y += 32;
            auto twoThumbs = os::make<os::RangeSlider>(os::Rect(15, y, width - 30, 31));
            twoThumbs->setAutoresizingMask(os::AutoresizingFlexibleWidth);
            twoThumbs->setTrackTintColor(kOrange);
            twoThumbs->setMinimumValue(0);
            twoThumbs->setMaximumValue(range.maximum);
            // Starts with the full range, until buildGroups sets the facet's bounds and
            // fillControls places the thumbs.
            twoThumbs->setLowerValueUpperValue(0, range.maximum, false);
            twoThumbs->setAccessibilityLabel(range.accessibility);
            twoThumbs->addTarget(&sheet, on(range.changed), os::ControlEventValueChanged);
            controls->addSubview(twoThumbs);
            y += 31;
            auto low = label(os::Rect(15, y, (width - 30) / 2, 16), os::Font::systemFont(11), kMuted);
            auto high = label(os::Rect(width / 2, y, (width - 30) / 2, 16), os::Font::systemFont(11), kMuted, os::TextAlignment::Right);
            high->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
            controls->addSubview(low);
            controls->addSubview(high);
            y += 22;
            // The maximum tells the two rows apart, so this test has to change together with the
            // price row's figure above, and the mileage row must not be given the same one.
            if (range.maximum == 250000) {
                sheet.setPriceRangeLabel(chosen);
                sheet.setPriceRangeSlider(twoThumbs);
                sheet.setMinimumPriceLabel(low);
                sheet.setMaximumPriceLabel(high);
            } else {
                sheet.setMileageRangeLabel(chosen);
                sheet.setMileageRangeSlider(twoThumbs);
                sheet.setMinimumMileageLabel(low);
                sheet.setMaximumMileageLabel(high);
            }
        }
    }

    controls->addSubview(rule(y, width));
    controls->addSubview(label(os::Rect(15, y + 12, width - 100, 20), os::Font::boldSystemFont(15), kInk,
                               os::TextAlignment::Left, "Deal Anchor\u00AE Only"));
    auto toggle = os::make<os::Switch>(os::Rect(width - 66, y + 6, 51, 31));
    toggle->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    toggle->setOnTintColor(kOrange);
    toggle->setAccessibilityLabel("Deal Anchor Only");
    toggle->addTarget(&sheet, on(&ZVInventoryFilterViewController::dealAnchorOnlySwitchChanged), os::ControlEventValueChanged);
    controls->addSubview(toggle);
    sheet.setDealAnchorSwitch(toggle);
    y += 44;
    controls->addSubview(rule(y - 0.5, width));
    // The height is known only now. The masks set above flex only widths and left margins, so
    // growing from 0 does not shift the rows.
    controls->setFrame(os::Rect(0, 0, width, y));
    return controls;
}

// Builds the views and hands them to the sheet. The scene for new cars gets no price or mileage
// controls, which is why the sheet's methods test for those views before using them.
void buildSheetView(ZVInventoryFilterViewController& sheet, bool isNew) {
    auto screen = os::Device::currentDevice()->screenBounds();
    double width = screen.size.width, height = screen.size.height - 64;
    auto root = sheet.makeRootView(os::Rect(0, 0, width, height));
    root->setBackgroundColor(os::Color::white());
    os::Weak<ZVInventoryFilterViewController> weak = sheet.self<ZVInventoryFilterViewController>();

    auto table = os::make<os::TableView>(os::Rect(0, 0, width, height), os::TableViewStyle::Plain);
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // This holds for the whole table; without it a choice in one group would undo the choice in
    // another.
    table->setAllowsMultipleSelection(true);
    table->setRowHeight(44);
    table->setAccessibilityLabel("Filter Groups");
    // The width is captured by value, because the table may call these factories after this
    // function has returned.
    table->registerPrototypeCell(ZVFilterTableViewCell::kReuseIdentifier,
                                 [width] { return ZVFilterTableViewCell::prototype(width); });
    table->registerPrototypeCell(ZVFilterColorTableViewCell::kReuseIdentifier,
                                 [width] { return ZVFilterColorTableViewCell::prototype(width); });
    auto me = sheet.self<ZVInventoryFilterViewController>();
    table->setDataSource(me);
    table->setDelegate(me);
    table->setTableHeaderView(buildControls(sheet, width, !isNew));
    root->addSubview(table);

    auto footer = os::make<os::View>(os::Rect(0, height - kFooterHeight, width, kFooterHeight));
    footer->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    footer->setBackgroundColor(os::Color::withWhite(1, 0.95));
    footer->addSubview(rule(0, width));
    auto apply = os::make<os::Button>(os::Rect(15, 12, width - 30, 40));
    apply->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    apply->setBackgroundColor(kOrange);
    apply->setTitleForState(std::string("Apply"), os::ControlStateNormal);
    apply->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    apply->titleLabel()->setFont(os::Font::boldSystemFont(17));
    apply->addTarget(
        &sheet, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->applyFilters(); },
        os::ControlEventTouchUpInside);
    footer->addSubview(apply);
    root->addSubview(footer);

    // The sheet's methods reach the views only through these fields; viewDidLoad, for one, needs
    // the table and footer to set the insets.
    sheet.setView(root);
    sheet.setTableView(table);
    sheet.setFooterView(footer);
    sheet.setApplyFiltersButton(apply);

    auto item = sheet.navigationItem();
    item->setTitle("Filter");
    item->setLeftBarButtonItem(os::make<os::BarButtonItem>("Cancel", os::BarButtonItemStyle::Plain, [weak](os::BarButtonItem&) {
        if (auto s = weak.lock()) s->cancel();
    }));
    item->setRightBarButtonItem(os::make<os::BarButtonItem>("Reset", os::BarButtonItemStyle::Plain, [weak](os::BarButtonItem&) {
        if (auto s = weak.lock()) s->resetFilters();
    }));
}

}  // namespace

void ZVInventoryFilterViewController::registerScenes() {
    ZVFilterHeaderView::registerNibs();
    // Registers one scene for new cars and one for the rest. The lambdas below copy isNew and the
    // identifier, since the loop's variables are gone when a scene is made.
    for (bool isNew : {true, false}) {
        const char* identifier = isNew ? kNewScene : kUsedScene;
        os::Storyboard::registerScene(
            kStoryboard, identifier,
            {.controller = [identifier]() -> os::Ref<os::ViewController> {
                 // The navigation controller's root is this scene's sheet: its view comes from here.
                 auto sheet = os::make<ZVInventoryFilterViewController>();
                 sheet->setStoryboard(os::make<os::Storyboard>(kStoryboard), identifier);
                 sheet->awakeFromNib();
                 return os::make<os::NavigationController>(sheet);
             },
             .view = [isNew](os::ViewController& c) {
                 // The builder receives a plain ViewController, so the cast makes sure that only a
                 // filter sheet is filled.
                 if (auto sheet = dynamic_cast<ZVInventoryFilterViewController*>(&c)) buildSheetView(*sheet, isNew);
             },
             .segues = {},
             .objects = {}});
    }
}
