#pragma once
// Five stars showing a rating from 0 to 5 in half steps, small or big, optionally followed by an
// asterisk or by the review count in brackets, bare or spelled out as sales reviews.
#include <vector>

#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZVRatingView : public os::View {
public:
    ZVRatingView();
    explicit ZVRatingView(const os::Rect& frame);

    bool usesBigStars() const { return usesBigStars_; }
    void setUsesBigStars(bool on) { usesBigStars_ = on; }
    bool wrapRatingsSpellOut() const { return wrapRatingsSpellOut_; }
    void setWrapRatingsSpellOut(bool on) { wrapRatingsSpellOut_ = on; }
    // The set-up (five empty big stars 5 points apart) happens on first use, once the view is owned.
    const std::vector<os::Ref<os::ImageView>>& stars() {
        setUp();
        return stars_;
    }
    const os::Ref<os::ImageView>& asteriskView() {
        setUp();
        return asteriskView_;
    }
    const os::Ref<os::Label>& spellOutLabel() const { return spellOutLabel_; }
    os::Ref<os::Image> full() const;
    os::Ref<os::Image> half() const;
    os::Ref<os::Image> empty() const;

    // A star is full from 0.7 of it, half from 0.3, in single precision.
    void setRating(float rating);
    void setReviewCountSpellItOut(float count, bool spellItOut);
    void showAsterisk();
    void hideReviewCount();
    void sizeToFit();

    std::string className() const override { return "ZVRatingView"; }

private:
    void setUp();
    double lastStarRight() const;
    double lastStarBottom() const;

    bool isSetUp_ = false;
    bool usesBigStars_ = false;
    bool wrapRatingsSpellOut_ = false;
    std::vector<os::Ref<os::ImageView>> stars_;
    os::Ref<os::ImageView> asteriskView_;
    os::Ref<os::Label> spellOutLabel_;
};
