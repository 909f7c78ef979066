/*
 * Holds an author's replies as plain codes plus optional display texts. The code setters, defined
 * in the source file, write both members of a pair, while the display setters write the text
 * alone. ZVReviewsAssembler fills an author through the code setters and leaves the texts to them.
 */
#pragma once
// The profile of an owner-review author: five coded replies, each with its display text.

#include <cstdint>
#include <optional>
#include <string>

#include "os/base/Object.h"

class ZVReviewAuthor : public os::Object {
public:
    // Starts with no name, zero codes and no display texts; nothing is looked up until a code
    // setter runs.
    static os::Ref<ZVReviewAuthor> reviewAuthor() { return os::make<ZVReviewAuthor>(); }

    // Display texts of the codes; nullopt for a code outside its table.
    static std::optional<std::string> milesPerYearText(std::int32_t code);
    static std::optional<std::string> drivingTerrainText(std::int32_t code);
    static std::optional<std::string> heightText(std::int32_t code);
    static std::optional<std::string> ageText(std::int32_t code);
    static std::optional<std::string> genderText(std::int32_t code);

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    // 1 has children under twelve, 0 has none, nullopt not stated.
    std::optional<std::int32_t> hasKids() const { return hasKids_; }
    // Takes the value as given, without checking that it is 0 or 1.
    void setHasKids(std::optional<std::int32_t> v) { hasKids_ = v; }

    // Each code setter also sets the matching display text.
    std::int32_t milesPerYear() const { return milesPerYear_; }
    // Accepts codes without a range check. Code 3 gives the text "Over 20,000", and code 9 is
    // stored with no text.
    void setMilesPerYear(std::int32_t code);
    std::int32_t drivingTerrain() const { return drivingTerrain_; }
    void setDrivingTerrain(std::int32_t code);
    std::int32_t height() const { return height_; }
    void setHeight(std::int32_t code);
    std::int32_t age() const { return age_; }
    void setAge(std::int32_t code);
    std::int32_t gender() const { return gender_; }
    void setGender(std::int32_t code);

    const std::optional<std::string>& milesPerYearDisplayValue() const { return milesPerYearDisplayValue_; }
    // The display setters replace only the text and leave the code alone, so the pair can differ
    // afterwards. A later call of the matching code setter overwrites the text again.
    void setMilesPerYearDisplayValue(std::optional<std::string> v) { milesPerYearDisplayValue_ = std::move(v); }
    const std::optional<std::string>& drivingTerrainDisplayValue() const { return drivingTerrainDisplayValue_; }
    void setDrivingTerrainDisplayValue(std::optional<std::string> v) { drivingTerrainDisplayValue_ = std::move(v); }
    const std::optional<std::string>& heightDisplayValue() const { return heightDisplayValue_; }
    void setHeightDisplayValue(std::optional<std::string> v) { heightDisplayValue_ = std::move(v); }
    const std::optional<std::string>& ageDisplayValue() const { return ageDisplayValue_; }
    void setAgeDisplayValue(std::optional<std::string> v) { ageDisplayValue_ = std::move(v); }
    const std::optional<std::string>& genderDisplayValue() const { return genderDisplayValue_; }
    void setGenderDisplayValue(std::optional<std::string> v) { genderDisplayValue_ = std::move(v); }

    std::string className() const override { return "ZVReviewAuthor"; }

private:
    std::optional<std::string> name_;
    std::optional<std::int32_t> hasKids_;
    // Zero is also the first real reply in each table, so a code of 0 alone does not show that a
    // reply was set.
    std::int32_t milesPerYear_ = 0, drivingTerrain_ = 0, height_ = 0, age_ = 0, gender_ = 0;
    // Empty until a setter runs, and emptied again by a code outside its table.
    std::optional<std::string> milesPerYearDisplayValue_, drivingTerrainDisplayValue_, heightDisplayValue_,
        ageDisplayValue_, genderDisplayValue_;
};
