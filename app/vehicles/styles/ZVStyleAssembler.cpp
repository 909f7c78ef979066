/*
 * Converts styles, with their names and features, between objects and JSON dictionaries, and
 * passes prices, options and ownership cost to their own assemblers. Writing leaves out parts that
 * are absent, and reading turns a missing amount into 0. On reading, the publication state must be
 * in place before the options, because it decides which selection they land in. createFeatures
 * also serves downloaded features, and writeFeatures produces the same two maps that it reads.
 */
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"

#include "app/pricing/lre/ZVLREAssembler.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "os/base/Singleton.h"

namespace {

os::Value textArray(const std::vector<std::string>& texts) {
    os::Array a;
    for (const auto& t : texts) a.push_back(os::Value(t));
    return os::Value(std::move(a));
}

}  // namespace

ZVStyleAssembler::ZVStyleAssembler()
    : priceAssembler_(ZVPriceAssembler::sharedInstance()), optionAssembler_(ZVStyleOptionAssembler::newInstance()) {}

os::Ref<ZVStyleAssembler> ZVStyleAssembler::sharedInstance() { return os::sharedSingleton<ZVStyleAssembler>(); }

std::optional<os::Array> ZVStyleAssembler::writeStyles(const std::vector<os::Ref<ZVStyle>>& styles) const {
    if (styles.empty()) return std::nullopt;
    // Holds its own references, so the styles stay alive and the loop stays valid even if the
    // caller's list changes meanwhile.
    auto copy = styles;
    os::Array out;
    for (const auto& s : copy)
        if (auto d = writeStyle(s)) out.push_back(os::Value(std::move(*d)));
    return out;
}

std::optional<os::Dictionary> ZVStyleAssembler::writeStyle(const os::Ref<ZVStyle>& style) const {
    if (!style) return std::nullopt;
    os::Dictionary d;
    // A style without an id gets no key, so it reads back without one instead of as id 0.
    if (style->styleId()) d.set("styleId", os::Value(*style->styleId()));
    zvjson::setText(d, style->name(), "name");
    setIntegerForKey(d, style->msrp(), "msrp");
    setIntegerForKey(d, style->usedGrp(), "usedGrpRetail");
    // The trim is reached through a weak link and may be gone, in which case its name is left out.
    if (auto trim = style->trim()) zvjson::setText(d, trim->name(), "trim");
    setIntegerForKey(d, style->selectedPublicationState(), "selectedPublicationState");
    setIntegerForKey(d, style->cityMPG(), "cityMpg");
    setIntegerForKey(d, style->highwayMPG(), "highwayMpg");
    setIntegerForKey(d, style->combinedMPG(), "combinedMpg");
    if (auto name = writeStyleName(style->styleName())) d.set("styleNameWithOptions", os::Value(std::move(*name)));
    zvjson::setText(d, style->longName(), "longStyleName");
    // 0 is the field's starting value and stands for no rating, so it is not written.
    if (style->averageConsumerRating() != 0.0f)
        d.set("avg-consumer-rating", zvjson::numberValue(static_cast<double>(style->averageConsumerRating())));
    // Written as 1 when set and left out otherwise; a missing key means not recommended.
    if (style->editorRecommended()) d.set("editor-recommended", os::Value(1));
    zvjson::setText(d, style->photoURLPath(), "photoUrl-T");
    zvjson::setText(d, style->smallPhotoURLPath(), "photoUrl-ST");
    if (auto features = writeFeatures(style->features())) d.set("features", os::Value(std::move(*features)));
    if (auto price = priceAssembler_->writePrice(style->price())) d.set("price", os::Value(std::move(*price)));
    // Both selections are written under their own keys whatever the selected state, so switching
    // state after a reload still finds the other one.
    if (auto options = optionAssembler_->writeStyleOptions(style->optionsNew()))
        d.set("newOptions", os::Value(std::move(*options)));
    if (auto options = optionAssembler_->writeStyleOptions(style->optionsUsed()))
        d.set("usedOptions", os::Value(std::move(*options)));
    // The parsed record wins; the stored dictionary is written just when the record yields
    // nothing.
    if (auto lre = ZVLREAssembler::sharedInstance()->writeStyleLRE(style->lre())) d.set("lre", os::Value(std::move(*lre)));
    else if (style->storedLRE()) d.set("lre", *style->storedLRE());
    return d;
}

std::optional<os::Dictionary> ZVStyleAssembler::writeStyleName(const os::Ref<ZVStyleName>& styleName) const {
    if (!styleName) return std::nullopt;
    os::Dictionary d;
    zvjson::setText(d, styleName->shortName(), "shortName");
    // An absent list gets no key, while a list that is present but empty is written as an empty
    // array. The next two lists follow the same rule.
    if (styleName->driveTypes()) d.set("driveTypes", textArray(*styleName->driveTypes()));
    if (styleName->engines()) d.set("engines", textArray(*styleName->engines()));
    if (styleName->transmissions()) d.set("transmissions", textArray(*styleName->transmissions()));
    return d;
}

os::Ref<ZVStyle> ZVStyleAssembler::createStyle(const os::Value& dictionary) const {
    if (!dictionary.isDictionary()) return nullptr;
    const os::Value& d = dictionary;
    // Created without a trim, so vehicle() is null until the caller sets one.
    auto style = ZVStyle::styleWithTrim(nullptr);
    style->setStyleId(zvjson::integer(d, "styleId"));
    style->setName(zvjson::text(d, "name"));
    style->setMsrp(zvjson::integer(d, "msrp").value_or(0));
    style->setUsedGrp(zvjson::integer(d, "usedGrpRetail").value_or(0));
    style->setCityMPG(zvjson::integer(d, "cityMpg").value_or(0));
    style->setHighwayMPG(zvjson::integer(d, "highwayMpg").value_or(0));
    style->setCombinedMPG(zvjson::integer(d, "combinedMpg").value_or(0));
    // Must come before setOptions below, which picks the new or used selection by this state.
    style->setSelectedPublicationState(zvjson::integer<std::int32_t>(d, "selectedPublicationState").value_or(0));
    style->setStyleName(createStyleName(zvjson::dictionary(d, "styleNameWithOptions")));
    style->setPhotoURLPath(zvjson::text(d, "photoUrl-T"));
    style->setSmallPhotoURLPath(zvjson::text(d, "photoUrl-ST"));
    // Checked first because createFeatures returns an object even for nullptr. Without the check a
    // style stored without features would answer hasFeatures with true, and ZVFeaturesRepository
    // would not fetch them.
    if (const os::Value* features = zvjson::dictionary(d, "features")) style->setFeatures(createFeatures(features));
    auto price = priceAssembler_->createPrice(zvjson::dictionary(d, "price"));
    // A missing or unreadable price is replaced by ZVPrice::stylePrice().
    style->setPrice(price ? price : ZVPrice::stylePrice());
    // A single "options" entry belongs to the selected state: with state 1 it becomes the used
    // selection, with state 0 the new one. The separate "newOptions" and "usedOptions" entries are
    // read just when it gives nothing.
    if (auto options = optionAssembler_->createStyleOptions(zvjson::dictionary(d, "options"), style)) {
        style->setOptions(options);
    } else {
        style->setOptionsNew(optionAssembler_->createStyleOptions(zvjson::dictionary(d, "newOptions"), style));
        style->setOptionsUsed(optionAssembler_->createStyleOptions(zvjson::dictionary(d, "usedOptions"), style));
    }
    // A stored estimate without its total reads as absent.
    auto lre = ZVLREAssembler::sharedInstance()->createStyleLRE(zvjson::dictionary(d, "lre"), style);
    if (lre && lre->isValid()) style->setLre(lre);
    return style;
}

os::Ref<ZVStyleName> ZVStyleAssembler::createStyleName(const os::Value* dictionary) const {
    if (!dictionary || !dictionary->isDictionary()) return nullptr;
    auto name = ZVStyleName::styleName();
    name->setShortName(zvjson::text(*dictionary, "shortName"));
    name->setDriveTypes(zvjson::texts(*dictionary, "driveTypes"));
    name->setEngines(zvjson::texts(*dictionary, "engines"));
    name->setTransmissions(zvjson::texts(*dictionary, "transmissions"));
    return name;
}

// Returns an object in every case, empty when the dictionary is missing or of another kind, so
// callers need no null check but can't tell bad input from a style without features. Colors are
// added first and so come before the other groups.
os::Ref<ZVStyleFeatures> ZVStyleAssembler::createFeatures(const os::Value* dictionary) const {
    auto features = ZVStyleFeatures::styleFeatures();
    if (!dictionary || !dictionary->isDictionary()) return features;
    createColorFeaturesAndAddToFeatures(zvjson::valueForKey(*dictionary, "colorsMap"), *features);
    createFeaturesAndAddToFeatures(zvjson::valueForKey(*dictionary, "featuresMap"), *features);
    return features;
}

// Gathers the whole map into a single group named "Colors", with one category per map key and one
// feature per colour dictionary. An entry such as "Exterior": [{"title": "Red"}, 7] gives the
// category "Exterior" with the one feature "Red", as the 7 is not a dictionary.
void ZVStyleAssembler::createColorFeaturesAndAddToFeatures(const os::Value* colorsMap, ZVStyleFeatures& features) const {
    if (!colorsMap || !colorsMap->dictionary()) return;
    auto group = ZVStyleFeatureGroup::featureGroupWithName("Colors");
    for (const auto& [name, colours] : *colorsMap->dictionary()) {
        auto category = ZVStyleFeatureCategory::featureCategoryWithNameAndParentGroup(name, group);
        group->addFeatureCategory(category);
        // A value that is not an array leaves its category in the group, but empty.
        if (const os::Array* list = colours.array()) {
            for (const os::Value& colour : *list) {
                if (!colour.isDictionary()) continue;
                auto feature = ZVStyleFeature::featureWithName(zvjson::text(colour, "title"));
                feature->setPrimaryRGBValue(zvjson::text(colour, "primaryRgbValue"));
                feature->setSecondaryRGBValue(zvjson::text(colour, "secondaryRgbValue"));
                category->addFeature(feature);
            }
        }
    }
    // An empty map adds no group, so the features don't show a "Colors" heading with nothing under
    // it.
    if (group->categoriesCount() > 0) features.addFeatureGroup(group);
}

// Reads two nested levels: group name to category name to a list of texts. For "Safety":
// {"Airbags": ["Front", "Side", 3]} it adds the group "Safety" with the category "Airbags" and the
// features "Front" and "Side"; the 3 is skipped because it is not text.
void ZVStyleAssembler::createFeaturesAndAddToFeatures(const os::Value* featuresMap, ZVStyleFeatures& features) const {
    if (!featuresMap || !featuresMap->dictionary()) return;
    for (const auto& [groupName, categories] : *featuresMap->dictionary()) {
        const os::Dictionary* map = categories.dictionary();
        // Groups without categories are dropped here, but a category with an empty list is kept.
        if (!map || map->empty()) continue;
        auto group = ZVStyleFeatureGroup::featureGroupWithName(groupName);
        for (const auto& [categoryName, names] : *map) {
            auto category = ZVStyleFeatureCategory::featureCategoryWithNameAndParentGroup(categoryName, group);
            if (const os::Array* list = names.array())
                for (const os::Value& n : *list)
                    if (n.text()) category->addFeature(ZVStyleFeature::featureWithName(*n.text()));
            group->addFeatureCategory(category);
        }
        features.addFeatureGroup(group);
    }
}

// Reverses createFeatures: colour groups go to one map as dictionaries with their RGB values, the
// others to a second map as plain names.
std::optional<os::Dictionary> ZVStyleAssembler::writeFeatures(const os::Ref<ZVStyleFeatures>& features) const {
    if (!features) return std::nullopt;
    os::Dictionary colorsMap, featuresMap;
    for (const auto& group : features->groups()) {
        if (group->isColorType()) {
            for (const auto& category : group->featureCategories()) {
                os::Array colours;
                for (const auto& f : category->features()) {
                    os::Dictionary c;
                    zvjson::setText(c, f->name(), "title");
                    zvjson::setText(c, f->primaryRGBValue(), "primaryRgbValue");
                    zvjson::setText(c, f->secondaryRGBValue(), "secondaryRgbValue");
                    colours.push_back(os::Value(std::move(c)));
                }
                // Stored by category name alone; the group's name is not needed, since reading
                // puts the whole map under "Colors" again.
                colorsMap.set(category->name(), os::Value(std::move(colours)));
            }
        } else {
            os::Dictionary categories;
            for (const auto& category : group->featureCategories()) {
                os::Array names;
                // A feature without a name is left out, as the name is all that this map stores of
                // it.
                for (const auto& f : category->features())
                    if (f->name()) names.push_back(os::Value(*f->name()));
                categories.set(category->name(), os::Value(std::move(names)));
            }
            featuresMap.set(group->groupName(), os::Value(std::move(categories)));
        }
    }
    // Both keys are written even when their maps are empty; reading an empty map adds no groups.
    return os::Dictionary{{"colorsMap", os::Value(std::move(colorsMap))}, {"featuresMap", os::Value(std::move(featuresMap))}};
}
