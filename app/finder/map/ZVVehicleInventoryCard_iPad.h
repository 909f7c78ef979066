/*
 * Gives a table a card whose views are made in code, filled from a listing and placed by hand.
 * registerNib or loadFromNib provides it; the display flags are set next and the listing after
 * them, since setVehicleInventory reads showDealerInfo and onSavedScreen while it fills the
 * labels. Each layout pass then runs updateFrame, which measures those labels and skips a hidden
 * dealer box. Labels, images and buttons are reached through weak outlets, so a lookup can come
 * back empty.
 */
#pragma once
// The tablet listing card: title, photo, year and condition badge, style, mileage and price, the
// dealer box, and in its expanded part the vehicle's feature rows and additional details. Lays itself
// out collapsed or expanded for portrait and landscape.
#include <optional>
#include <string>

#include "app/core/ZVOutlet.h"
#include "app/finder/map/ZVInventoryCard.h"
#include "os/gfx/Geometry.h"

namespace os {
class Label;
}

class ZVVehicleInventoryTableController_iPad_old;

class ZVVehicleInventoryCard_iPad : public ZVInventoryCard {
public:
    static constexpr const char* kNibName = "ZVVehicleInventoryCard_iPad";
    // Used for a price that could be formatted; "Not Listed" is drawn in black.
    static constexpr std::uint32_t kPriceColor = 0x90BE3F;
    // Registers the nib (once).
    static void registerNib();
    // A card as the nib lays it out at `width`, awakeFromNib run.
    static os::Ref<ZVVehicleInventoryCard_iPad> loadFromNib(double width = 728);

    using ZVInventoryCard::ZVInventoryCard;

    // The second and third arguments name the getter and the setter, here name() and setName().
    // The fields behind them are the weak ones at the end of the class.
    ZV_OUTLET(os::Label, name, Name)
    ZV_OUTLET(os::ImageView, nameGradientImageView, NameGradientImageView)
    ZV_OUTLET(os::Button, thumbnailButton, ThumbnailButton)
    ZV_OUTLET(os::Label, style, Style)
    ZV_OUTLET(os::Label, price, Price)
    ZV_OUTLET(os::Label, miles, Miles)
    ZV_OUTLET(os::View, yearPubStateView, YearPubStateView)
    ZV_OUTLET(os::Label, yearLabel, YearLabel)
    ZV_OUTLET(os::Label, pubStateLabel, PubStateLabel)
    ZV_OUTLET(os::ImageView, pubStateImageView, PubStateImageView)
    ZV_OUTLET(os::View, specView, SpecView)
    ZV_OUTLET(os::Label, highlightsLabel, HighlightsLabel)
    ZV_OUTLET(os::Label, body, Body)
    ZV_OUTLET(os::Label, mpg, Mpg)
    ZV_OUTLET(os::Label, color, Color)
    ZV_OUTLET(os::Label, interior, Interior)
    ZV_OUTLET(os::Label, engine, Engine)
    ZV_OUTLET(os::Label, transmission, Transmission)
    ZV_OUTLET(os::Label, drive, Drive)
    ZV_OUTLET(os::Label, stockNumber, StockNumber)
    ZV_OUTLET(os::Label, vin, Vin)
    ZV_OUTLET(os::Label, additionalDetailsLabel, AdditionalDetailsLabel)
    ZV_OUTLET(os::Label, additionalDetails, AdditionalDetails)
    ZV_OUTLET(os::View, dealerView, DealerView)
    ZV_OUTLET(os::ImageView, premierDealerLogoImageView, PremierDealerLogoImageView)
    ZV_OUTLET(os::ImageView, dealerLogoSeparator, DealerLogoSeparator)
    ZV_OUTLET(os::Label, dealerInfo, DealerInfo)
    ZV_OUTLET(os::Button, dealerInfoButton, DealerInfoButton)
    ZV_OUTLET(os::View, cardView, CardView)
    ZV_OUTLET(os::ImageView, cardBackgroundImageView, CardBackgroundImageView)
    ZV_OUTLET(os::View, topView, TopView)
    ZV_OUTLET(os::View, centerView, CenterView)
    ZV_OUTLET(os::ImageView, noLongerAvailableBackgroundImageView, NoLongerAvailableBackgroundImageView)
    ZV_OUTLET(ZVVehicleInventoryTableController_iPad_old, controller, Controller)
    bool added() const { return added_; }

    void prepareForReuse() override;
    void awakeFromNib() override;
    void layoutSubviews() override;
    os::Size intrinsicContentSize() const override;
    void setVehicleInventory(const os::Ref<ZVVehicleInventory>& listing) override;
    void updateSaveButton() override;
    void setInventoryDataNotAvailable(bool v) override;

    // Empty without a listing; otherwise the parts are joined by spaces.
    std::string modelName() const;
    // Needs the card, centre and style views, and returns at once if one of them is gone.
    void updateFrame();
    static void placeViewBelowWithSpacing(os::View& view, const os::View& below, double spacing);
    // Fills column by column, not row by row: nine rows in three columns put the first three in
    // the left one.
    os::Size layoutSpecViewWithColumns(int columns);
    void addDividerToSpecViewItems();
    static os::Size labelSizeWithText(const os::Label& label, const std::string& text);
    static os::Size labelSizeConstrainedToWidth(const os::Label& label, double width);
    // This and the next one measure the text at the label's present width. They return an empty
    // size when the label is gone, and this one does so for an "N/A" style as well.
    os::Size sizeStyleNameLabel() const;
    os::Size sizeAdditionalDetailsLabel() const;
    // Portrait: the status bar in either portrait orientation.
    static bool isPortrait();

    std::string className() const override { return "ZVVehicleInventoryCard_iPad"; }

private:
    // Makes the views and sets the outlets, so it has to run before awakeFromNib, which styles the
    // dealer box.
    void build(double width);

    // Set once the dividers are in, so repeated layouts do not stack new ones on the rows.
    bool added_ = false;
    os::Weak<os::Label> name_, style_, price_, miles_, yearLabel_, pubStateLabel_, highlightsLabel_, body_, mpg_,
        color_, interior_, engine_, transmission_, drive_, stockNumber_, vin_, additionalDetailsLabel_,
        additionalDetails_, dealerInfo_;
    os::Weak<os::ImageView> nameGradientImageView_, pubStateImageView_, premierDealerLogoImageView_,
        dealerLogoSeparator_, cardBackgroundImageView_, noLongerAvailableBackgroundImageView_;
    os::Weak<os::Button> thumbnailButton_, dealerInfoButton_;
    os::Weak<os::View> yearPubStateView_, specView_, dealerView_, cardView_, topView_, centerView_;
    os::Weak<ZVVehicleInventoryTableController_iPad_old> controller_;
};
