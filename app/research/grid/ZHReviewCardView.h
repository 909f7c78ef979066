#pragma once
// The style tile's review card: the editor's pros and cons as two paragraphs with bold headings
// over a background picture, or a sentence saying there is no review.
#include <string>

#include "os/ui/View.h"

class ZHReviewCardView : public os::View {
public:
    static constexpr const char* kBackgroundImage = "overview_card_review_background.png";
    static constexpr const char* kNoReviewText = "Zemvale has no review at this time.";
    using os::View::View;

    const std::string& pros() const { return pros_; }
    void setPros(std::string pros) { pros_ = std::move(pros); }
    const std::string& cons() const { return cons_; }
    void setCons(std::string cons) { cons_ = std::move(cons); }
    // Drawing stores the texts back without "<p>" and "</p>".
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }
    static std::string cleaned(const std::string& text);

    std::string className() const override { return "ZHReviewCardView"; }

private:
    std::string pros_, cons_;
};
