#pragma once
// One card of the saved-cars carousel: picture, title and style lines, the price line, the four
// line buttons (payment, incentives, on this lot, nearby), the save button and the marks. The
// owner fills it through the setters; taps go to the delegate, which acts on the centred card.
#include <map>
#include <memory>
#include <utility>

#include "app/yardmate/card/ZVYardMateDelegate.h"
#include "os/gfx/AttributedString.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/CollectionViewCell.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

class ZVVehicleInventory;

class ZVSavedCarMatchView_iPhone : public os::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SavedInventoryCell";
    static constexpr double kImageRatio = 1.6;
    // The four captions, blanks and tabs exactly.
    static constexpr const char* kIncentivesCaption = "   Incentives & Rebates: \t";
    static constexpr const char* kPaymentCaption = "   Payment Calculator:\t\t";
    static constexpr const char* kOnLotCaption = "   Also on this Lot: \t\t";
    static constexpr const char* kNearbyCaption = "   Same Model Nearby";
    static os::Color accentBlue() { return os::Color::fromRGB255(0, 170, 253); }
    static os::Ref<ZVSavedCarMatchView_iPhone> prototype();

    std::shared_ptr<ZVYardMateDelegate> yardMateDelegate() const { return yardMateDelegate_.lock(); }
    void setYardMateDelegate(const std::shared_ptr<ZVYardMateDelegate>& d) { yardMateDelegate_ = d; }

    os::Ref<os::View> imageContainterView;
    os::Ref<os::ImageView> imageView, noHaggleImage, dealAnchorLogo, cardHeader;
    os::Ref<os::Label> yearMakeModelLabel, styleNameLabel, msrpLabel;
    os::Ref<os::ActivityIndicatorView> activityIndicatorView;
    os::Ref<os::Button> saveButton, calculateButton, incentivesButton, otherCarsOnLotButton, otherCarsNearbyButton,
        vinDetailsButton;
    long calculatedMonthlyLoanAmount = 0;
    long cellId = 0;

    long incentiveCount() const { return incentiveCount_; }
    void setIncentiveCount(long count);
    void setCalculatedMonthlyPayment(double amount);
    void setOnLotCountWithDealerName(long count, const std::optional<std::string>& dealerName);
    void setNearbyCountWithRange(long count, long range);
    void setPriceForSoldInventory(const os::Ref<ZVVehicleInventory>& listing);
    void setMSRPForInventory(const ZVVehicleInventory& listing);
    void setDealAnchorPriceForInventoryShowDealAnchorPrice(const ZVVehicleInventory& listing, bool show);

    void setupViews();
    void prepareForReuse() override;
    void layoutSubviews() override;

    void handleImageViewTouch();
    void vinDetailsButtonPressed();
    void calculatePressed();
    void incentivesRebatesPressed();
    void carsOnLotPressed();
    void carsNearbyPressed();
    void saveButtonPressed();

    std::string className() const override { return "ZVSavedCarMatchView_iPhone"; }

private:
    void buildSubviews();
    void navigate(const char* identifier);
    static os::AttributedString lineTitle(const std::string& caption, const std::optional<std::string>& value,
                                          double pointSize = 14);
    void setLine(const os::Ref<os::Button>& button, const std::string& caption, const std::optional<std::string>& value);
    // A line wider than its button is drawn a little smaller (to 80 %) rather than cut off.
    void fitLine(const os::Ref<os::Button>& button);

    std::weak_ptr<ZVYardMateDelegate> yardMateDelegate_;
    long incentiveCount_ = 0;
    bool tapInstalled_ = false;
    std::map<const os::Button*, std::pair<std::string, std::optional<std::string>>> lines_;
};
