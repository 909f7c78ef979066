/*
 * Converts between JSON and the options model of a style. A new style's reply builds a fresh
 * model, a used style's reply adds to the one in place, and a configurator reply only changes
 * selections and prices in what exists. Stored documents are written by writeStyleOptions and read
 * back by createStyleOptions, so the two must agree on their keys. The building paths share one
 * pattern: make a ZVStyleOption from its id, fill it, and file it under a group name, with price
 * objects coming from the shared ZVPriceAssembler.
 */
#include "app/pricing/ZVStyleOptionAssembler.h"

#include <algorithm>

#include "app/pricing/ZVPriceAssembler.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/base/Algorithm.h"
#include "os/text/Text.h"

namespace {

// No array gives none, while entries that are not numbers are dropped: [10, "x", 20] gives two
// values, too few for ZVStyleOption to derive a colour.
std::optional<std::vector<double>> numbers(const os::Value& object, std::string_view key) {
    const os::Array* a = zvjson::array(object, key);
    if (!a) return std::nullopt;
    std::vector<double> out;
    for (const os::Value& v : *a)
        if (v.isNumber()) out.push_back(*v.number());
    return out;
}

os::Value numberArray(const std::vector<double>& values) {
    os::Array a;
    for (double v : values) a.push_back(zvjson::numberValue(v));
    return os::Value(std::move(a));
}

// A list of texts; a list holding anything else counts as absent.
std::vector<std::string> idList(const os::Value& object, std::string_view key) {
    std::vector<std::string> ids;
    const os::Array* a = zvjson::array(object, key);
    if (!a) return ids;
    for (const os::Value& v : *a) {
        // Gives up on the whole list rather than return part of it, so half of a configurator
        // change is not applied as if it were complete.
        if (!v.text()) return {};
        ids.push_back(*v.text());
    }
    return ids;
}

// attributeGroups[group].attributes[attribute].value as a text.
std::optional<std::string> attributeText(const os::Value& attributeGroups, std::string_view group,
                                         std::string_view attribute) {
    // Each level may be missing; the lookup then stops and gives none, so callers need not check
    // the levels themselves.
    const os::Value* g = zvjson::dictionary(attributeGroups, group);
    const os::Value* attributes = g ? zvjson::dictionary(*g, "attributes") : nullptr;
    const os::Value* a = attributes ? zvjson::dictionary(*attributes, attribute) : nullptr;
    return a ? zvjson::text(*a, "value") : std::nullopt;
}

// Lower case, "_" as blanks, every word capitalised.
std::string capitalisedWords(const std::string& text) {
    // The underscores must become blanks before capitalising, so that each part counts as a word:
    // "LEATHER_SEAT" becomes "leather seat", then "Leather Seat".
    return os::text::capitalized(os::text::replacing(os::text::lowercased(text), "_", " "));
}

std::optional<std::vector<double>> chipValues(const os::Value& chips, const char* r, const char* g, const char* b) {
    std::vector<double> out;
    for (const char* key : {r, g, b}) {
        const os::Value* code = zvjson::dictionary(chips, key);
        auto value = code ? zvjson::number(*code, "value") : std::nullopt;
        // All three components or nothing: a partial list would shift the channels, with green
        // read as red.
        if (!value) return std::nullopt;
        out.push_back(*value);
    }
    return out;
}

// Lets the used-style methods run again on the same model without adding an option twice. The id
// is looked for only in groups of the given name, so the same id may exist in another group.
bool groupHoldsId(ZVStyleOptions& options, const std::string& groupName, const std::string& id) {
    for (const auto& group : options.styleOptionGroups()) {
        if (group->name() != groupName) continue;
        for (const auto& option : group->options())
            if (option->optionId() == id) return true;
    }
    return false;
}

// A whole decimal integer with an optional sign, else 0.
double wholeNumber(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    // Rejects an empty text or a lone sign, and more than 18 digits, which keeps std::stoll within
    // long long and so from throwing. "-12" gives -12; "12a" fails the digit check below and gives
    // 0.
    if (i == text.size() || text.size() - i > 18) return 0;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return 0;
    return static_cast<double>(std::stoll(text));
}

}  // namespace

ZVStyleOptionAssembler::ZVStyleOptionAssembler() : priceAssembler_(ZVPriceAssembler::sharedInstance()) {}

// Builds the new model completely before handing it to the style. If the reply is null or has no
// featuresMap under the style's id, the style keeps the options it had.
void ZVStyleOptionAssembler::updateStyleOptionsJson(const os::Ref<ZVStyle>& style, const os::Value* reply) const {
    if (!style || !reply) return;
    const os::Value* entry = zvjson::dictionary(*reply, style->styleIdString());
    const os::Value* features = entry ? zvjson::dictionary(*entry, "featuresMap") : nullptr;
    if (!features) return;
    auto options = ZVStyleOptions::newInstance(style);
    // An empty map is a valid answer, "no options", and installs an empty model, unlike a missing
    // map, which changes nothing.
    if (features->dictionary()->empty()) {
        style->setOptions(options);
        return;
    }
    for (const auto& [key, feature] : *features->dictionary())
        if (feature.isDictionary()) addFeatureOptionFeatureDto(*options, &feature);
    // The features come from a dictionary, whose order carries no meaning for display, so the
    // groups are sorted once all are in.
    options->sortOptionGroups();
    style->setOptions(options);
}

// A feature without an id or attributeGroups is skipped. Otherwise the equipment class decides the
// group: a colour goes under its colour type, anything else under its option category.
void ZVStyleOptionAssembler::addFeatureOptionFeatureDto(ZVStyleOptions& options, const os::Value* featureDto) const {
    if (!featureDto) return;
    const os::Value* groups = zvjson::dictionary(*featureDto, "attributeGroups");
    auto id = zvjson::text(*featureDto, "id");
    if (!groups || !id) return;
    auto option = ZVStyleOption::optionWithOptionId(*id);
    if (auto name = attributeText(*groups, "MAIN", "NAME")) option->setName(name);
    option->setOptionDescription(attributeText(*groups, "OPTION_INFO", "OPTION_DESCRIPTION"));
    std::string groupName;
    auto equipmentClass = zvjson::text(*featureDto, "equipmentClass");
    if (equipmentClass == "COLOR") {
        if (auto type = attributeText(*groups, "COLOR_TYPE", "COLOR_TYPE")) {
            // For a colour named "Black" with type "INTERIOR" and fabric "LEATHER_SEAT", the group
            // becomes "Interior Color" and the name "Black - Leather Seat". The suffix tells apart
            // interiors of the same colour in different materials.
            std::string capitalised = capitalisedWords(*type);
            groupName = capitalised + " Color";
            if (capitalised == "Interior") {
                auto fabric = attributeText(*groups, "FABRIC_TYPE", "FABRIC_TYPE_1");
                if (fabric && !fabric->empty() && option->name())
                    option->setName(*option->name() + " - " + capitalisedWords(*fabric));
            }
        }
        // Read whether or not a colour type was found. A chip lacking any of its three codes gives
        // no values for that colour.
        const os::Value* chips = zvjson::dictionary(*groups, "COLOR_CHIPS");
        if (const os::Value* attributes = chips ? zvjson::dictionary(*chips, "attributes") : nullptr) {
            option->setPrimaryRgbColors(createPrimaryRGBValues(*attributes));
            option->setSecondaryRgbColors(createSecondaryRGBValues(*attributes));
        }
    } else if (equipmentClass) {
        groupName = attributeText(*groups, "OPTION_INFO", "OPTION_CATEGORY").value_or("");
    }
    // A feature with no equipment class, colour type or category is kept too, filed under an empty
    // group name.
    options.addStyleOptionGroupName(option, groupName);
    // The group and this method refer to the same option object, so a price set after filing still
    // reaches the model.
    if (const os::Value* price = zvjson::dictionary(*featureDto, "price")) option->setPrice(priceAssembler_->createPrice(price));
}

std::optional<std::vector<double>> ZVStyleOptionAssembler::createPrimaryRGBValues(const os::Value& chips) {
    return chipValues(chips, "PRIMARY_R_CODE", "PRIMARY_G_CODE", "PRIMARY_B_CODE");
}

std::optional<std::vector<double>> ZVStyleOptionAssembler::createSecondaryRGBValues(const os::Value& chips) {
    return chipValues(chips, "SECONDARY_R_CODE", "SECONDARY_G_CODE", "SECONDARY_B_CODE");
}

// Unlike the new-style path, this keeps an existing model and its selections and adds only what is
// missing. The model is created even when the reply is null, so a used style has one after this
// call.
void ZVStyleOptionAssembler::updateStyleUsedOptionsJson(const os::Ref<ZVStyle>& style, const os::Value* reply) const {
    if (!style) return;
    if (!style->options()) style->setOptions(ZVStyleOptions::newInstance(style));
    auto options = style->options();
    if (!options || !reply) return;
    addColorOptionsColorsDto(*options, zvjson::array(*reply, "colors"));
    addOtherOptionsOptionsDto(*options, zvjson::array(*reply, "options"));
}

void ZVStyleOptionAssembler::addColorOptionsColorsDto(ZVStyleOptions& options, const os::Array* colors) const {
    static const std::string kGroup = "Select Exterior Color";
    if (!colors) return;
    for (const os::Value& entry : *colors) {
        auto id = zvjson::text(entry, "value");
        // An option already in the group stays as it is, including its selection, and is not
        // refreshed from the reply.
        if (!id || groupHoldsId(options, kGroup, *id)) continue;
        auto option = ZVStyleOption::optionWithOptionId(*id);
        option->setName(zvjson::text(entry, "displayName"));
        // Without an rgbValue the option has no colour values at all; with one that cannot be
        // split into three parts it becomes white.
        if (auto rgb = zvjson::text(entry, "rgbValue")) {
            option->setPrimaryRgbColors(createRGBValuesFromString(rgb));
            option->setSecondaryRgbColors(std::nullopt);
        }
        options.addStyleOptionGroupName(option, kGroup);
    }
}

// "12, 34,56" gives 12, 34, 56. "12,34" has the wrong number of parts and gives white, while
// "12,x,56" keeps its three parts and gives 12, 0, 56. The result has three values in each case.
std::vector<double> ZVStyleOptionAssembler::createRGBValuesFromString(const std::optional<std::string>& text) {
    const std::vector<double> white{255, 255, 255};
    if (!text || text->empty()) return white;
    auto parts = os::text::split(*text, ",");
    if (parts.size() != 3) return white;
    std::vector<double> out;
    for (const auto& part : parts) out.push_back(wholeNumber(os::text::trimmed(part)));
    return out;
}

void ZVStyleOptionAssembler::addOtherOptionsOptionsDto(ZVStyleOptions& options, const os::Array* entries) const {
    static const std::string kGroup = "Add Optional Equipment";
    if (!entries) return;
    // Sorts pointers into the caller's array, which leaves the reply untouched and avoids copying
    // entries; they are valid only while that array lives, which is the length of this call.
    std::vector<const os::Value*> sorted;
    for (const os::Value& entry : *entries) sorted.push_back(&entry);
    // The order set here is the order in which options are added to the group. A stable sort keeps
    // entries with equal names as they came.
    os::stableSort(sorted.begin(), sorted.end(), [](const os::Value* a, const os::Value* b) {
        const std::string* left = a->find("name") ? a->find("name")->text() : nullptr;
        const std::string* right = b->find("name") ? b->find("name")->text() : nullptr;
        // An entry without a name is never ordered before another: they go last, in input order.
        return left && (!right || os::text::compareLiteral(*left, *right) < 0);
    });
    for (const os::Value* entry : sorted) {
        auto id = zvjson::text(*entry, "id");
        // Also catches repeats within one reply: since the list is sorted, the first by name is
        // kept and later entries with the same id are dropped.
        if (!id || groupHoldsId(options, kGroup, *id)) continue;
        auto option = ZVStyleOption::optionWithOptionId(*id);
        if (auto name = zvjson::text(*entry, "name")) option->setName(name);
        if (const os::Value* price = zvjson::dictionary(*entry, "price")) option->setPrice(priceAssembler_->createPrice(price));
        options.addStyleOptionGroupName(option, kGroup);
    }
}

// Style ids whose stored options createStyleOptions refuses when the document lacks the
// "plagueFree" key. The list is built once, on first use, and searched linearly, so its order does
// not matter.
const std::vector<long long>& ZVStyleOptionAssembler::plaguedStyles() {
    static const std::vector<long long> ids{
        101364435, 101364436, 101336909, 101364434, 101364532, 101364533, 101287556, 101336910, 101320714,
        101364014, 101364015, 101364012, 101364013, 101377194, 101377195, 101381667, 101381665, 101409210,
        101287989, 101287988, 101395591, 101319173, 101395584, 101393564, 101393565, 101362193, 101362094,
        101362095, 101366287, 101385814, 101235876, 101410894, 101410895, 101305522, 101305523, 101394039,
        101394034, 101394035, 101249299, 101357471, 101293762, 101357470, 101357498, 101396109, 101361117,
        101361119, 101254342, 101352235, 101277417, 101347400, 101347407, 101357200, 101357201, 101357214};
    return ids;
}

// Reads a document in the form writeStyleOptions produces. Null means the document was unusable or
// refused; a dictionary without groups gives an empty model instead, so callers must tell the two
// apart.
os::Ref<ZVStyleOptions> ZVStyleOptionAssembler::createStyleOptions(const os::Value* document,
                                                                   const os::Ref<ZVStyle>& style) const {
    if (!document || !document->isDictionary()) return nullptr;
    // Only the presence of the key counts, not its value. Without it, the style's id is looked up
    // in the list; a missing style or id passes, since there is nothing to match.
    if (!document->find("plagueFree")) {
        auto id = style ? style->styleId() : std::nullopt;
        const auto& plagued = plaguedStyles();
        if (id && std::find(plagued.begin(), plagued.end(), static_cast<long long>(*id)) != plagued.end())
            return nullptr;
    }
    auto options = ZVStyleOptions::newInstance(style);
    if (const os::Array* groups = zvjson::array(*document, "groups")) updateStyleOptionsGroupDtos(*options, *groups);
    return options;
}

void ZVStyleOptionAssembler::updateStyleOptionsGroupDtos(ZVStyleOptions& options, const os::Array& groups) const {
    const auto& prices = priceAssembler_;
    for (const os::Value& group : groups) {
        auto name = zvjson::text(group, "name");
        const os::Array* entries = zvjson::array(group, "options");
        // A malformed group is skipped on its own and the rest are still read; the same holds for
        // an entry without an optionId below.
        if (!group.isDictionary() || !name || !entries) continue;
        for (const os::Value& entry : *entries) {
            auto id = zvjson::text(entry, "optionId");
            if (!entry.isDictionary() || !id) continue;
            auto option = ZVStyleOption::optionWithOptionId(*id);
            option->setName(zvjson::text(entry, "name"));
            option->setOptionDescription(zvjson::text(entry, "description"));
            // Restores the raw values only; ZVStyleOption derives the colours from them when they
            // are first read.
            option->setPrimaryRgbColors(numbers(entry, "rgb"));
            option->setSecondaryRgbColors(numbers(entry, "secondaryRgb"));
            // A missing flag reads as false, so a document that lacks one of these keys still
            // loads.
            option->setSelected(zvjson::boolean(entry, "selected").value_or(false));
            option->setIncluded(zvjson::boolean(entry, "included").value_or(false));
            option->setExcluded(zvjson::boolean(entry, "excluded").value_or(false));
            option->setPrice(prices->createPrice(zvjson::dictionary(entry, "price")));
            options.addStyleOptionGroupName(option, name);
        }
    }
}

std::optional<os::Dictionary> ZVStyleOptionAssembler::writeStyleOptions(const os::Ref<ZVStyleOptions>& options) const {
    if (!options) return std::nullopt;
    os::Dictionary document;
    // Written into each document, so createStyleOptions accepts it later even for a style on the
    // plaguedStyles list.
    document.set("plagueFree", os::Value(1));
    os::Array groups;
    for (const auto& g : options->styleOptionGroups()) {
        os::Dictionary group;
        zvjson::setText(group, g->name(), "name");
        os::Array entries;
        for (const auto& o : g->options()) entries.push_back(os::Value(writeOption(o)));
        group.set("options", os::Value(std::move(entries)));
        groups.push_back(os::Value(std::move(group)));
    }
    document.set("groups", os::Value(std::move(groups)));
    return document;
}

// The keys must match those read in updateStyleOptionsGroupDtos. A null option gives an empty
// dictionary, which the reader then skips because it has no optionId.
os::Dictionary ZVStyleOptionAssembler::writeOption(const os::Ref<ZVStyleOption>& option) const {
    os::Dictionary d;
    if (!option) return d;
    d.set("optionId", os::Value(option->optionId()));
    zvjson::setText(d, option->name(), "name");
    zvjson::setText(d, option->optionDescription(), "description");
    // Absent colour values leave the key out rather than write an empty array, so that reading
    // gives "none" again and not an empty list.
    if (option->primaryRgbColors()) d.set("rgb", numberArray(*option->primaryRgbColors()));
    if (option->secondaryRgbColors()) d.set("secondaryRgb", numberArray(*option->secondaryRgbColors()));
    if (auto price = priceAssembler_->writePrice(option->price()))
        d.set("price", os::Value(std::move(*price)));
    // The expanded flag is not stored, so an option read back starts with it false.
    d.set("selected", os::Value(option->selected()));
    d.set("included", os::Value(option->included()));
    d.set("excluded", os::Value(option->excluded()));
    return d;
}

// The last two parameters are unused: the selection changes go to the model the style holds now.
// Options and price are handled independently, so a style lacking one still gets the other
// updated.
void ZVStyleOptionAssembler::updateStyleOptionsStyleCurrentOptionsSelectedOption(
    const os::Value& reply, ZVStyle& style, const os::Ref<ZVStyleOptions>&, const os::Ref<ZVStyleOption>&) const {
    if (auto options = style.options()) {
        // The order matters. Removals run before additions, so an id named in both is selected
        // last, and the included and excluded lists are applied once the selection is settled.
        options->reset();
        if (auto id = zvjson::text(reply, "deselectedOption")) options->deselect(*id);
        options->deselectOptions(idList(reply, "furtherRemovals"));
        if (auto id = zvjson::text(reply, "selectedOption")) options->select(*id);
        options->selectOptions(idList(reply, "furtherAdditions"));
        options->updateIncludedOptions(idList(reply, "includedItems"));
        options->updateExcludedOptions(idList(reply, "excludedItems"));
    }
    auto price = style.price();
    const os::Value* grp = zvjson::dictionary(reply, "grp");
    const os::Value* total = grp ? zvjson::dictionary(*grp, "totalWithOptions") : nullptr;
    // Prices are only updated, not created: a style without a price object keeps none.
    if (!price || !total) return;
    // Each figure is applied on its own, so one missing from the reply keeps its former value.
    // With only baseMSRP and grp present, the invoice stays as it was.
    if (auto v = zvjson::number(*total, "baseInvoice")) price->setInvoice(v);
    if (auto v = zvjson::number(*total, "baseMSRP")) price->setMsrp(v);
    if (auto v = zvjson::number(*total, "grp")) price->setGrp(v);
}
