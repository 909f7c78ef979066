#pragma once
// A row of star pictures (full, half, empty; touching each other) with a message to the right.
#include <string>

#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZCRatingView : public os::View {
public:
    explicit ZCRatingView(const os::Rect& frame = os::Rect::zero());

    unsigned scale() const { return scale_; }
    void setScale(unsigned s) { scale_ = s; }
    float rating() const { return rating_; }
    unsigned numberOfReview() const { return numberOfReview_; }
    const std::string& message() const { return message_; }
    // Only its font and text colour are used (it stays hidden).
    const os::Ref<os::Label>& msgLabel() const { return msgLabel_; }
    void setMsgLabel(os::Ref<os::Label> label) { msgLabel_ = std::move(label); }

    void setUserRatingMessage(float rating, std::string message);
    void setAverageRating(float rating);
    void setAverageRatingOutOfNumberOfReview(float rating, unsigned scale, unsigned numberOfReview);
    // The size of "Star-empty.png"; zero without it.
    os::Size ratingStarSize() const;
    void reload();
    // The picture names of the stars shown, in order.
    std::vector<std::string> starNames() const;

    void awakeFromNib() override;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    void initStarLayers();

    unsigned scale_ = 5;
    float rating_ = 1.0f;
    unsigned numberOfReview_ = 0;
    std::string message_;
    os::Ref<os::Label> msgLabel_;
    std::vector<std::string> starNames_;
};
