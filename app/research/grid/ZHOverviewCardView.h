#pragma once
// The style tile's overview card: price, fuel economy and the number of cars for sale nearby.
#include <optional>

#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"

class ZHOverviewCardView : public os::View {
public:
    static constexpr const char* kSearchingText = "Searching...";
    static constexpr const char* kNoneNearbyText = "None nearby";
    using os::View::View;

    os::Ref<os::Label> priceVal, mpgVal, inventoryVal;
    // The price box's caption: what the price is.
    os::Ref<os::Label> priceCaption;
    os::Ref<os::View> priceContainer, mpgContainer, inventoryContainer;
    os::Ref<os::ImageView> inventoryMapIcon;

    // Gives the three containers their borders.
    void awakeFromNib() override;
    // "%@ Nearby" for a count above 0, else "None nearby", in a 0.2 s cross-dissolve.
    void updateInventoryMapCount(std::optional<long> count);
    static std::string countText(std::optional<long> count);

    std::string className() const override { return "ZHOverviewCardView"; }
};
