#pragma once
// The tablet's dealer card: it places its lines under the badge (or at its place for a dealer that
// is not premier), sizes its panel, and measures the height its dealer needs.
#include "app/dealers/tablet/ZVFindDealerCardView.h"
#include "app/dealers/tablet/ZVDealerCardSize.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"

class ZVFindDealerCardView_iPad : public ZVFindDealerCardView {
public:
    using ZVFindDealerCardView::ZVFindDealerCardView;
    // The tablet's card as its nib lays it out (not yet awoken), `width` wide.
    static os::Ref<ZVFindDealerCardView_iPad> makeCard(double width);

    os::Ref<os::View> cardView() const { return cardView_.lock(); }
    void setCardView(const os::Ref<os::View>& v) { cardView_ = v; }
    os::Ref<os::ImageView> cardBackgroundImageView() const { return cardBackgroundImageView_.lock(); }
    void setCardBackgroundImageView(const os::Ref<os::ImageView>& v) { cardBackgroundImageView_ = v; }

    os::Ref<os::Button> callButton() const { return callButton_.lock(); }

    void setDealer(const os::Ref<ZVDealer>& dealer) override;
    float intrinsicHeight() override;
    os::Size sizeAddressStreetLabel() override;

    std::string className() const override { return "ZVFindDealerCardView_iPad"; }

private:
    // The call link reads the dealer's phone number; without a dialable one it is hidden.
    os::Weak<os::Button> callButton_;
    os::Weak<os::Label> callLabel_;
    os::Weak<os::View> cardView_;
    os::Weak<os::ImageView> cardBackgroundImageView_;
};
