#pragma once
// A label that draws a rating as five stars with half stars, in its own font, colour and
// alignment; a rating of -1 shows "Not Tested" instead.
#include <array>
#include <optional>
#include <string>

#include "os/ui/Label.h"

class ZHSafetyRatingView : public os::Label {
public:
    enum class Star { Empty, Half, Full };
    static constexpr const char* kNotTestedText = "Not Tested";

    using os::Label::Label;

    double rating() const { return rating_; }
    // nullopt reads as 0.
    void setRating(std::optional<double> rating);
    bool showStarRatings() const { return showStarRatings_; }
    void setShowStarRatings(bool on) { showStarRatings_ = on; }
    bool hideEmptyStarRatings() const { return hideEmptyStarRatings_; }
    void setHideEmptyStarRatings(bool on) { hideEmptyStarRatings_ = on; setNeedsDisplay(); }

    // Star i is empty below 0.3 past i, full above 0.7 past i, half between.
    static std::array<Star, 5> starsForRating(double rating);

    void awakeFromNib() override;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    void drawStarOutOf5(double rating, const os::Color& emptyColor, const std::optional<std::string>& naText,
                        os::Context& context);

    std::string className() const override { return "ZHSafetyRatingView"; }

private:
    double rating_ = 0;
    bool showStarRatings_ = true;
    bool hideEmptyStarRatings_ = false;
};
