/*
 * Pairs a category code and its label with a score; setCategory keeps code and label together.
 */
#pragma once
// One category rating (performance, comfort ...) of an owner review.

#include <cstdint>
#include <optional>
#include <string>

#include "os/base/Object.h"

class ZVReviewRating : public os::Object {
public:
    static os::Ref<ZVReviewRating> reviewRating() { return os::make<ZVReviewRating>(); }
    // "Performance" ... "Reliability" for 0 to 7, nullopt otherwise.
    static std::optional<std::string> categoryName(std::int32_t category);

    std::int32_t category() const { return category_; }
    // Also sets categoryDisplayName.
    void setCategory(std::int32_t category);
    float value() const { return value_; }
    // Stored as given, with no range check or rounding.
    void setValue(float v) { value_ = v; }
    const std::optional<std::string>& categoryDisplayName() const { return categoryDisplayName_; }
    // Replaces the label alone, until the next setCategory.
    void setCategoryDisplayName(std::optional<std::string> v) { categoryDisplayName_ = std::move(v); }

    std::string className() const override { return "ZVReviewRating"; }

private:
    // Zero is also the code of "Performance", but the label stays empty until setCategory runs.
    std::int32_t category_ = 0;
    float value_ = 0;
    std::optional<std::string> categoryDisplayName_;
};
