#pragma once
// One NHTSA row of the safety ratings: the test's title and its stars, absent when not tested.

#include <optional>
#include <string>

#include "os/base/Object.h"

class ZVNHTSASafetyRating : public os::Object {
public:
    ZVNHTSASafetyRating(std::string ratingCategory, std::optional<double> rating)
        : ratingCategory_(std::move(ratingCategory)), rating_(rating) {}

    const std::string& ratingCategory() const { return ratingCategory_; }
    std::optional<double> rating() const { return rating_; }

    std::string className() const override { return "ZVNHTSASafetyRating"; }

private:
    std::string ratingCategory_;
    std::optional<double> rating_;
};
