#pragma once
// The dealer block at the top of the tablet dealer page: on top of the base header's stars and
// distance line, the premier badge, name, street, city line, phone, the review count (or the
// asterisk of old reviews) and a button for driving directions. The block grows with the name
// and address lines it is given.
#include <string>

#include "app/dealers/old/ZVDealerDetailHeaderView.h"

namespace os {
class Button;
class Label;
}  // namespace os

class ZVDealerDetailHeaderView_iPad : public ZVDealerDetailHeaderView {
public:
    static constexpr const char* kTrackingPage = "dealer_detail_header_iPad";
    // Registers the tablet's header nib (once); an owner that is a ZVDealerDetailHeaderOwner
    // receives the header.
    static void registerNib();
    explicit ZVDealerDetailHeaderView_iPad(const os::Rect& frame);
    // A header with its lines and button, as the nib gives it.
    static os::Ref<ZVDealerDetailHeaderView_iPad> headerView();

    os::Ref<os::Label> dealerPhoneLabel() const { return dealerPhoneLabel_.lock(); }
    os::Ref<os::View> contentView() const { return contentView_.lock(); }
    os::Ref<os::Button> getDirectionsButton() const { return getDirectionsButton_.lock(); }

    // The base header's stars and distance, then the badge, name, address, phone and review count.
    void initWithDealer(const os::Ref<ZVDealer>& dealer) override;
    // Lays the lines out under each other and sets the header's height.
    void updateView();
    // The laid-out header's height; the tablet block lays itself out rather than the base way.
    os::Ref<ZVDealerDetailSize> idealSizeForDealer(const os::Ref<ZVDealer>& dealer) override;
    void getDirections();

    std::string className() const override { return "ZVDealerDetailHeaderView_iPad"; }

private:
    void build();
    void connectActions();

    os::Weak<os::Label> dealerPhoneLabel_;
    os::Weak<os::View> contentView_;
    os::Weak<os::Button> getDirectionsButton_;
};

// Whoever loads the header's nib and wants it handed over.
class ZVDealerDetailHeaderOwner {
public:
    virtual ~ZVDealerDetailHeaderOwner() = default;
    virtual void setDealerHeaderView(const os::Ref<ZVDealerDetailHeaderView_iPad>& header) = 0;
};
