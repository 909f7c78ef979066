/*
 * Holds the parsed years, trims and styles together with the current selection, which is stored as
 * indexes into these lists. A result owns its trims and years through references, and a trim owns
 * its styles in the same way. Objects are filled by their static builders; after that, the setters
 * and the update methods change the lists or the indexes. The selected... getters check an index
 * against the list at the time of the call and return null when it does not fit.
 */
#pragma once
// The years and trims of one submodel for one publication state, with the shopper's choice of
// year, trim and style.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

// A forward declaration is enough here because the header uses the class just by reference.
class ZHStyle;

// Carries its own publication state from the reply, while trims and styles are built with the
// state given by the caller.
class ZHYTRYear : public os::Object {
public:
    static os::Ref<ZHYTRYear> initWithDictionary(const os::Value& dictionary);
    std::optional<std::int64_t> year() const { return year_; }
    const std::optional<std::string>& enhancedPhotoUrl() const { return enhancedPhotoUrl_; }
    std::optional<std::int64_t> modelYearId() const { return modelYearId_; }
    // Between 0 and 3; missing or out-of-range states read as 0.
    std::int32_t publicationState() const { return publicationState_; }
    std::string description() const override;
    std::string className() const override { return "ZHYTRYear"; }

private:
    std::optional<std::int64_t> year_;
    std::optional<std::string> enhancedPhotoUrl_;
    std::optional<std::int64_t> modelYearId_;
    std::int32_t publicationState_ = 0;
};

// Amounts stay optional so that a missing one can be told from 0; price() is where absence turns
// into 0.
class ZHYTRStyle : public os::Object {
public:
    static os::Ref<ZHYTRStyle> initWithDictionaryPublicationState(const os::Value& dictionary, std::int32_t state);
    const std::vector<std::string>& features() const { return features_; }
    std::optional<std::int64_t> styleId() const { return styleId_; }
    const std::optional<std::string>& name() const { return name_; }
    std::optional<std::int64_t> msrp() const { return msrp_; }
    std::optional<std::int64_t> destination() const { return destination_; }
    std::optional<std::int64_t> invoice() const { return invoice_; }
    // Sort key of the styles within a trim; price() does not use it.
    std::optional<std::int64_t> grp() const { return grp_; }
    std::optional<std::int64_t> usedGrp() const { return usedGrp_; }
    std::int32_t publicationState() const { return publicationState_; }
    // Used GRP for states 1 and 2, else MSRP plus destination (absent ones count as 0).
    std::int64_t price() const;
    std::string description() const override;
    std::string className() const override { return "ZHYTRStyle"; }

private:
    std::vector<std::string> features_;
    std::optional<std::int64_t> styleId_;
    std::optional<std::string> name_;
    std::optional<std::int64_t> msrp_, destination_, invoice_, grp_, usedGrp_;
    std::int32_t publicationState_ = 0;
};

// Remembers its own style choice, so the choice belongs to the trim and not to the result.
class ZHYTRTrim : public os::Object {
public:
    static os::Ref<ZHYTRTrim> initWithDictionaryPublicationState(const os::Value& dictionary, std::int32_t state);
    const std::optional<std::string>& name() const { return name_; }
    // By GRP, lowest first (none counts as 0).
    const std::vector<os::Ref<ZHYTRStyle>>& styles() const { return styles_; }
    // Sorted by character code when built from a dictionary; empty when the reply has none.
    const std::vector<std::string>& features() const { return features_; }
    std::size_t selectedStyleIndex() const { return selectedStyleIndex_; }
    os::Ref<ZHYTRStyle> selectedStyle() const;
    // Stores the index without a range check; selectedStyle() does the checking.
    void updateUserStyleSelection(std::size_t index) { selectedStyleIndex_ = index; }
    std::string description() const override;
    std::string className() const override { return "ZHYTRTrim"; }

private:
    std::optional<std::string> name_;
    std::vector<os::Ref<ZHYTRStyle>> styles_;
    std::vector<std::string> features_;
    std::size_t selectedStyleIndex_ = 0;
};

class ZHYearTrimResult : public os::Object {
public:
    // Entries of "trims" and "years" that are not dictionaries are skipped, so list positions may
    // differ from those in the reply.
    static os::Ref<ZHYearTrimResult> initWithDictionaryPublicationState(const os::Value& reply, std::int32_t state);

    // Oldest first; absent when the reply has no "years".
    const std::optional<std::vector<os::Ref<ZHYTRYear>>>& yearPhotos() const { return yearPhotos_; }
    // Kept in the order of the reply, unlike the features of a trim.
    const std::vector<std::string>& commonTrimFeatures() const { return commonTrimFeatures_; }
    void setCommonTrimFeatures(std::vector<std::string> v) { commonTrimFeatures_ = std::move(v); }
    // By the price of each trim's first style, lowest first.
    const std::vector<os::Ref<ZHYTRTrim>>& trims() const { return trims_; }
    // Takes the list in the order given and leaves the selected indexes alone, so the same index
    // may then point to another trim.
    void setTrims(std::vector<os::Ref<ZHYTRTrim>> v) { trims_ = std::move(v); }
    std::size_t selectedYearIndex() const { return selectedYearIndex_; }
    std::size_t selectedTrimIndex() const { return selectedTrimIndex_; }
    const std::optional<std::string>& subModelIdentifier() const { return subModelIdentifier_; }

    os::Ref<ZHYTRYear> selectedYear() const;
    os::Ref<ZHYTRTrim> selectedTrim() const;
    // Points the selection at the year and style id of the given style, where they are found in
    // the lists.
    void setSelectedStyle(const ZHStyle& style);
    // Also resets the trim and its style to the first ones, so a caller restoring a full choice
    // must set the year before the trim.
    void updateUserYearSelection(std::size_t index);
    // Also resets the style of the chosen trim, so a style has to be picked after the trim.
    void updateUserTrimSelection(std::size_t index);
    std::string description() const override;
    std::string className() const override { return "ZHYearTrimResult"; }

private:
    std::optional<std::vector<os::Ref<ZHYTRYear>>> yearPhotos_;
    std::vector<std::string> commonTrimFeatures_;
    std::vector<os::Ref<ZHYTRTrim>> trims_;
    // Both start at 0, so the first year and the first trim count as selected until something else
    // is chosen.
    std::size_t selectedYearIndex_ = 0, selectedTrimIndex_ = 0;
    // Stays absent until setSelectedStyle() copies it from a style; the builder does not fill it.
    std::optional<std::string> subModelIdentifier_;
};
