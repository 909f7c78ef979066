#pragma once
// The dealer block of the older listing detail: name, street, city and state, distance and the
// phone number in link style.
#include "os/ui/View.h"

namespace os {
class Label;
}

class ZVDealer;

class ZVInventoryDetailDealerInfoView : public os::View {
public:
    using os::View::View;
    // The view as its nib lays it out, every outlet connected.
    static os::Ref<ZVInventoryDetailDealerInfoView> loadFromNib(double width = 300);

    os::Ref<os::View> dealerInfoRow1, dealerInfoRow2, dealerInfoCell2_1, dealerInfoCell2_2;
    os::Ref<os::Label> dealerName, street, cityState, distance, phoneNumber;

    void updateWithDealer(const ZVDealer& dealer);
    std::string className() const override { return "ZVInventoryDetailDealerInfoView"; }
};
