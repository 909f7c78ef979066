#include "app/pricing/ZVStyleOptionAssembler.h"

#include <algorithm>

#include "app/pricing/ZVPriceAssembler.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/ZVStyle.h"
#include "os/text/Text.h"

namespace {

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

std::vector<std::string> idList(const os::Value& object, std::string_view key) {
    std::vector<std::string> ids;
    if (const os::Array* a = zvjson::array(object, key))
        for (const os::Value& v : *a) {
            if (v.text()) ids.push_back(*v.text());
            else if (v.isInteger()) ids.push_back(std::to_string(*v.integer()));
        }
    return ids;
}

std::optional<std::string> idText(const os::Value& object, std::string_view key) {
    if (auto t = zvjson::text(object, key)) return t;
    if (auto i = zvjson::integer(object, key)) return std::to_string(*i);
    return std::nullopt;
}

}  // namespace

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

os::Ref<ZVStyleOptions> ZVStyleOptionAssembler::createStyleOptions(const os::Value* document,
                                                                   const os::Ref<ZVStyle>& style) const {
    if (!document || !document->isDictionary()) return nullptr;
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
    auto prices = ZVPriceAssembler::sharedInstance();
    for (const os::Value& group : groups) {
        auto name = zvjson::text(group, "name");
        const os::Array* entries = zvjson::array(group, "options");
        if (!group.isDictionary() || !name || !entries) continue;
        for (const os::Value& entry : *entries) {
            auto id = zvjson::text(entry, "optionId");
            if (!entry.isDictionary() || !id) continue;
            auto option = ZVStyleOption::optionWithOptionId(*id);
            option->setName(zvjson::text(entry, "name"));
            option->setOptionDescription(zvjson::text(entry, "description"));
            option->setPrimaryRgbColors(numbers(entry, "rgb"));
            option->setSecondaryRgbColors(numbers(entry, "secondaryRgb"));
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

os::Dictionary ZVStyleOptionAssembler::writeOption(const os::Ref<ZVStyleOption>& option) const {
    os::Dictionary d;
    if (!option) return d;
    d.set("optionId", os::Value(option->optionId()));
    zvjson::setText(d, option->name(), "name");
    zvjson::setText(d, option->optionDescription(), "description");
    if (option->primaryRgbColors()) d.set("rgb", numberArray(*option->primaryRgbColors()));
    if (option->secondaryRgbColors()) d.set("secondaryRgb", numberArray(*option->secondaryRgbColors()));
    if (auto price = ZVPriceAssembler::sharedInstance()->writePrice(option->price()))
        d.set("price", os::Value(std::move(*price)));
    d.set("selected", os::Value(option->selected()));
    d.set("included", os::Value(option->included()));
    d.set("excluded", os::Value(option->excluded()));
    return d;
}

void ZVStyleOptionAssembler::updateStyleOptionsStyleCurrentOptionsSelectedOption(
    const os::Value& reply, ZVStyle& style, ZVStyleOptions& currentOptions,
    const os::Ref<ZVStyleOption>& selectedOption) const {
    (void)selectedOption;
    currentOptions.reset();
    if (auto id = idText(reply, "deselectedOption")) currentOptions.deselect(*id);
    auto removals = idList(reply, "furtherRemovals");
    if (!removals.empty()) currentOptions.deselectOptions(removals);
    if (auto id = idText(reply, "selectedOption")) currentOptions.select(*id);
    auto additions = idList(reply, "furtherAdditions");
    if (!additions.empty()) currentOptions.selectOptions(additions);
    currentOptions.updateIncludedOptions(idList(reply, "includedItems"));
    currentOptions.updateExcludedOptions(idList(reply, "excludedItems"));
    auto price = style.price();
    const os::Value* grp = zvjson::dictionary(reply, "grp");
    const os::Value* total = grp ? zvjson::dictionary(*grp, "totalWithOptions") : nullptr;
    if (!price || !total) return;
    if (auto v = zvjson::number(*total, "baseInvoice")) price->setInvoice(v);
    if (auto v = zvjson::number(*total, "baseMSRP")) price->setMsrp(v);
    if (auto v = zvjson::number(*total, "grp")) price->setGrp(v);
}

namespace {

// attributeGroups.<group>.attributes.<name>.value
const os::Value* attribute(const os::Value& groups, std::string_view group, std::string_view name) {
    const os::Value* g = zvjson::dictionary(groups, group);
    const os::Value* attributes = g ? zvjson::dictionary(*g, "attributes") : nullptr;
    const os::Value* a = attributes ? zvjson::dictionary(*attributes, name) : nullptr;
    return a ? zvjson::valueForKey(*a, "value") : nullptr;
}

std::optional<std::string> attributeText(const os::Value& groups, std::string_view group, std::string_view name) {
    const os::Value* v = attribute(groups, group, name);
    return v && v->text() ? std::optional<std::string>(*v->text()) : std::nullopt;
}

std::optional<std::vector<double>> chips(const os::Value& groups, const char* which) {
    std::vector<double> rgb;
    for (const char* c : {"R", "G", "B"}) {
        const os::Value* v = attribute(groups, "COLOR_CHIPS", std::string(which) + "_" + c + "_CODE");
        if (!v || !v->isNumber()) return std::nullopt;
        rgb.push_back(*v->number());
    }
    return rgb;
}

// "INTERIOR_TRIM" -> "Interior Trim Color"
std::string colourGroupName(const std::string& type) {
    std::string words = type;
    for (char& c : words)
        if (c == '_') c = ' ';
    return os::text::capitalized(words) + " Color";
}

}  // namespace

std::vector<double> ZVStyleOptionAssembler::createRGBValuesFromString(const std::optional<std::string>& text) {
    std::vector<double> white{255, 255, 255};
    if (!text) return white;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto comma = text->find(',', start);
        parts.push_back(text->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 3) return white;
    std::vector<double> rgb;
    for (auto& p : parts) {
        auto b = p.find_first_not_of(" \t\n"), e = p.find_last_not_of(" \t\n");
        std::string trimmed = b == std::string::npos ? std::string() : p.substr(b, e - b + 1);
        rgb.push_back(static_cast<double>(os::leadingInteger64(trimmed)));
    }
    return rgb;
}

void ZVStyleOptionAssembler::updateStyleOptionsJson(ZVStyle& style, const os::Value* reply) const {
    if (!reply) return;
    const os::Value* entry = zvjson::dictionary(*reply, style.styleIdString());
    const os::Value* map = entry ? zvjson::dictionary(*entry, "featuresMap") : nullptr;
    if (!map) return;
    auto styleRef = style.self<ZVStyle>();
    auto options = ZVStyleOptions::newInstance(styleRef);
    auto prices = ZVPriceAssembler::sharedInstance();
    for (const auto& [key, feature] : *map->dictionary()) {
        (void)key;
        auto id = zvjson::text(feature, "id");
        const os::Value* groups = zvjson::dictionary(feature, "attributeGroups");
        if (!id || !groups) continue;
        auto option = ZVStyleOption::optionWithOptionId(*id);
        auto name = attributeText(*groups, "MAIN", "NAME");
        option->setOptionDescription(attributeText(*groups, "OPTION_INFO", "OPTION_DESCRIPTION"));
        option->setPrice(prices->createPrice(zvjson::dictionary(feature, "price")));
        std::optional<std::string> group;
        auto equipment = zvjson::text(feature, "equipmentClass");
        if (equipment == std::optional<std::string>("COLOR")) {
            auto type = attributeText(*groups, "COLOR_TYPE", "COLOR_TYPE");
            group = type ? colourGroupName(*type) : std::string();
            auto fabric = attributeText(*groups, "FABRIC_TYPE", "FABRIC_TYPE_1");
            if (name && fabric && type && os::text::containsIgnoringCase(*type, "INTERIOR"))
                name = *name + " - " + os::text::capitalized(os::text::lowercased(*fabric));
            option->setPrimaryRgbColors(chips(*groups, "PRIMARY"));
            option->setSecondaryRgbColors(chips(*groups, "SECONDARY"));
        } else if (equipment) {
            group = attributeText(*groups, "OPTION_INFO", "OPTION_CATEGORY").value_or("");
        } else {
            group = std::string();
        }
        option->setName(name);
        options->addStyleOptionGroupName(option, group);
    }
    options->sortOptionGroups();
    style.setOptionsNew(options);
}

void ZVStyleOptionAssembler::updateStyleUsedOptionsJson(ZVStyle& style, const os::Value* reply) const {
    if (!reply || !reply->isDictionary()) return;
    auto styleRef = style.self<ZVStyle>();
    auto options = style.optionsUsed() ? style.optionsUsed() : ZVStyleOptions::newInstance(styleRef);
    auto addOnce = [&](const os::Ref<ZVStyleOption>& option, const std::string& groupName) {
        auto group = options->optionGroupWithName(groupName);
        for (const auto& o : group->options())
            if (o->optionId() == option->optionId()) return;  // a second reply adds nothing twice
        options->addStyleOptionGroupName(option, groupName);
    };
    if (const os::Array* colours = zvjson::array(*reply, "colors")) {
        for (const os::Value& c : *colours) {
            auto id = zvjson::text(c, "value");
            if (!id) continue;
            auto option = ZVStyleOption::optionWithOptionId(*id);
            option->setName(zvjson::text(c, "displayName"));
            option->setPrimaryRgbColors(createRGBValuesFromString(zvjson::text(c, "rgbValue")));
            addOnce(option, "Select Exterior Color");
        }
    }
    if (const os::Array* list = zvjson::array(*reply, "options")) {
        auto prices = ZVPriceAssembler::sharedInstance();
        for (const os::Value& o : *list) {
            auto id = zvjson::text(o, "id");
            if (!id) continue;
            auto option = ZVStyleOption::optionWithOptionId(*id);
            option->setName(zvjson::text(o, "name"));
            option->setPrice(prices->createPrice(zvjson::dictionary(o, "price")));
            addOnce(option, "Add Optional Equipment");
        }
        options->optionGroupWithName(std::string("Add Optional Equipment"))->sortOptions();
    }
    style.setOptionsUsed(options);
}
