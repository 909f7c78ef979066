#pragma once
// One IIHS row of the safety ratings: the test's title and its grade text.

#include <string>

#include "os/base/Object.h"

class ZVIIHSSafetyRating : public os::Object {
public:
    ZVIIHSSafetyRating(std::string ratingCategory, std::string ratingGrade)
        : ratingCategory_(std::move(ratingCategory)), ratingGrade_(std::move(ratingGrade)) {}

    const std::string& ratingCategory() const { return ratingCategory_; }
    // "Good", "Acceptable", "Marginal", "Poor" or "Not Tested".
    const std::string& ratingGrade() const { return ratingGrade_; }

    std::string className() const override { return "ZVIIHSSafetyRating"; }

private:
    std::string ratingCategory_, ratingGrade_;
};
